#!/usr/bin/env bash
# Maps opened from the command line: a shipped map through --map is played,
# autosaved on quit to "<scene> AUTOSAVE" and left untouched; a shared file
# through --open is checked, copied in under its own (or a numbered) name and
# opened in its scene; a bad one is refused with one line, exit 1, nothing
# copied; a map that is missing plays empty with a notice.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { "$bin" run --headless --seconds 1.5 "$@"; }

printf 'at 1 quit\n' > "$tmp/quit.txt"
run --scene Playground --map "Playground Default" --script "$tmp/quit.txt" --data-dir "$tmp/a" \
  --report "$tmp/shipped.json" || fail "--map run exited $?"
pg="$tmp/a/data/Playground"
[ -f "$pg/Playground AUTOSAVE.level" ] || fail "no autosave: $(ls "$pg")"
"$bin" level encode "$(dirname "$0")/../../assets/maps/Playground/Playground Default.json" -o "$tmp/fresh.level" \
  || fail "encode"
cmp -s "$tmp/fresh.level" "$pg/Playground Default.level" || fail "the shipped map was written over"

# A shared map: the autosave just written, as someone might send it on.
cp "$tmp/a/data/Playground/Playground AUTOSAVE.level" "$tmp/Shared run.level"
run --open "$tmp/Shared run.level" --data-dir "$tmp/a" --report "$tmp/open1.json" 2>"$tmp/open1.err" \
  || fail "--open exited $?: $(cat "$tmp/open1.err")"
run --open "$tmp/Shared run.level" --data-dir "$tmp/a" --report "$tmp/open2.json" 2>/dev/null \
  || fail "second --open exited $?"
[ -f "$pg/Shared run.level" ] && [ -f "$pg/Shared run (2).level" ] || fail "imports: $(ls "$pg")"

# Bad files: truncated, not Base64, naming no scene of the game.
good=$(cat "$pg/Shared run.level")
printf '%s' "${good:0:40}" > "$tmp/truncated.level"
printf '%%%% no map %%%%' > "$tmp/notbase64.level"
printf '{"Scene":"Moon"}' | base64 -w0 > "$tmp/moon.level"
for f in truncated notbase64 moon; do
  run --open "$tmp/$f.level" --data-dir "$tmp/a" >/dev/null 2>"$tmp/$f.err"
  rc=$?
  [ "$rc" -eq 1 ] || fail "$f: exit $rc, expected 1"
  [ "$(wc -l <"$tmp/$f.err")" -eq 1 ] || fail "$f: expected one line, got: $(cat "$tmp/$f.err")"
  grep -q "Map not imported" "$tmp/$f.err" || fail "$f: $(cat "$tmp/$f.err")"
done
[ "$(ls "$tmp/a/data/Playground" | wc -l)" -eq 5 ] || fail "a refused file was copied: $(ls "$tmp"/a/data/*)"
[ ! -e "$tmp/a/data/Moon" ] || fail "a folder was made for a scene that does not exist"

# Saved under a typed name through the pause menu (no ads: the save opens at once).
printf 'at 0.5 press BtnPause\nat 0.6 press BtnSave\nat 0.7 type MapNameField My Ski run\nat 0.8 press BtnSaveConfirm\n' \
  > "$tmp/save.txt"
run --scene Cliffs --map "Cliffs Modified" --ads off --script "$tmp/save.txt" --data-dir "$tmp/a" \
  --report "$tmp/saved.json" || fail "the save run exited $?"
[ -f "$tmp/a/data/Cliffs/My Ski run.level" ] || fail "not saved: $(ls "$tmp/a/data/Cliffs")"

run --scene Cliffs --map "No such map" --data-dir "$tmp/a" --report "$tmp/missing.json" \
  || fail "a missing map should still play"

python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
d = sys.argv[1]
load = lambda n: json.load(open("%s/%s.json" % (d, n)))
shipped, one, two, missing = load("shipped"), load("open1"), load("open2"), load("missing")
saved = load("saved")
assert saved["map"]["message"] == "Map saved with name: My Ski run", saved["map"]
assert saved["map"]["isNeedSave"] is False and saved["map"]["objects"] == 6, saved["map"]
assert shipped["map"]["fileName"] == "Playground Default", shipped["map"]
assert shipped["map"]["openError"] == "", shipped["map"]
assert one["scene"] == "Playground" and one["map"]["fileName"] == "Shared run", one["map"]
assert two["map"]["fileName"] == "Shared run (2)", two["map"]
assert "Shared run (2)" in two["map"]["notice"], two["map"]
assert missing["gameState"] == "Player", missing["gameState"]
assert "could not be opened" in missing["map"]["openError"], missing["map"]
# The player reads why, without the data folder's path.
assert missing["map"]["notice"].startswith("Map 'No such map' could not be opened"), missing["map"]
assert missing["map"]["noticeShown"] and d not in missing["map"]["notice"], missing["map"]
assert missing["map"]["placed"] == 0, missing["map"]
PY
echo "map files ok"
