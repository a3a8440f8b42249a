#!/usr/bin/env bash
# Paths the player's system may hand the game: a data folder named with spaces
# and non-ASCII letters, a link inside it pointing elsewhere, and a shared map
# far larger than any real one.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
data="$tmp/Mes données – 遊び"
run() { "$bin" run --headless --scene Playground --seconds 1.5 --data-dir "$data" "$@"; }

# 1. Plays, saves settings and a map, and reads both back on the next start.
printf 'at 0.2 setint PathMarker 7\nat 0.5 EditorSave Über Map\n' > "$tmp/save.txt"
run --script "$tmp/save.txt" --report "$tmp/save.json" || fail "saving run exited $?"
grep -q '"value": 7' "$data/settings/settings.json" || fail "settings not saved"
run --map "Über Map" --report "$tmp/open.json" || fail "opening run exited $?"
python3 - "$tmp/open.json" <<'PY' || fail "the saved map did not open"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["map"]["notice"] == "", r["map"]["notice"]
assert not any("could not" in l for l in r["log"]), r["log"]
PY

# 2. A link in the data folder to a folder outside it: the save is refused and
#    said so; nothing lands outside. The settings file as a link is replaced.
mkdir "$tmp/outside"
printf 'theirs' > "$tmp/outside/settings.json"
mv "$data/data/Playground" "$tmp/kept"
ln -s "$tmp/outside" "$data/data/Playground"
rm "$data/settings/settings.json"
ln -s "$tmp/outside/settings.json" "$data/settings/settings.json"
printf 'at 0.2 setint PathMarker 8\nat 0.5 EditorSave Linked\n' > "$tmp/link.txt"
run --script "$tmp/link.txt" --report "$tmp/link.json"
[ $? -eq 1 ] || fail "the refused save should fail the script"
[ "$(ls "$tmp/outside")" = "settings.json" ] || fail "written outside: $(ls "$tmp/outside")"
[ "$(cat "$tmp/outside/settings.json")" = "theirs" ] || fail "written through the settings link"
[ ! -L "$data/settings/settings.json" ] && grep -q '"value": 8' "$data/settings/settings.json" \
  || fail "the settings link was not replaced by the settings"
python3 - "$tmp/link.json" <<'PY' || fail "the refusal was not told"
import json, sys
r = json.load(open(sys.argv[1]))
assert "Map 'Linked' could not be saved" in r["map"]["notice"], r["map"]["notice"]
assert "outside" in r["map"]["notice"], r["map"]["notice"]
PY

# 3. A shared map of a terabyte (sparse: it takes no room) is refused by its
#    size before any of it is read.
truncate -s 1T "$tmp/huge.level"
start=$(date +%s%N)
"$bin" run --headless --open "$tmp/huge.level" --data-dir "$data" > /dev/null 2> "$tmp/huge.err"
rc=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ $rc -eq 1 ] || fail "huge map: exit $rc"
grep -q "Map not imported" "$tmp/huge.err" && grep -q "over the limit" "$tmp/huge.err" \
  || fail "huge map: $(cat "$tmp/huge.err")"
echo "a 1 TiB map refused in ${elapsed_ms} ms: $(cat "$tmp/huge.err")"
