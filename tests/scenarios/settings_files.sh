#!/usr/bin/env bash
# Whole runs on damaged settings files: the game starts, plays and exits
# normally, keeps every good value and never destroys what it cannot read.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'at 1 ActiveRagdoll\n' > "$tmp/launch.txt"
entry() { printf '"%s": {"type": "%s", "value": %s}' "$1" "$2" "$3"; }

# 1. One bad entry and an out-of-range skin among good values, plus a
#    temporary file left by an interrupted save.
s="$tmp/one/settings"
mkdir -p "$s"
printf '{%s, %s, %s}\n' "$(entry HighScore int 500)" "$(entry sensivity float '"fast"')" \
  "$(entry PlayerSkin int 99)" > "$s/settings.json"
printf '{"Hi' > "$s/settings.json.tmp-999999999-0"
"$bin" run --headless --scene MainMenu --seconds 1 --data-dir "$tmp/one" --report "$tmp/menu.json" \
  || fail "main menu on a bad entry exited $?"
"$bin" run --headless --scene Playground --seconds 10 --script "$tmp/launch.txt" --data-dir "$tmp/one" \
  --report "$tmp/map.json" || fail "ragdoll run on an out-of-range skin exited $?"
python3 - "$tmp/menu.json" "$tmp/map.json" "$s" <<'PY' || fail "bad entry"
import json, os, sys
menu, run = (json.load(open(p)) for p in sys.argv[1:3])
folder = sys.argv[3]
assert any('dropped entry "sensivity"' in l for l in menu["log"]), menu["log"]
assert any('Setting "PlayerSkin" holds 99' in l for l in run["log"]), run["log"]
assert run["gameState"] == "Ragdoll" and run["isFinalActivated"] is True
assert run["highScore"] >= 500, run["highScore"]
stored = json.load(open(os.path.join(folder, "settings.json")))
assert stored["HighScore"]["value"] == run["highScore"], stored
assert "sensivity" not in stored, stored
assert stored["PlayerSkin"]["value"] == 99, stored  # read as skin 0, kept as it was
assert os.listdir(folder) == ["settings.json"], os.listdir(folder)
print("bad entry: high score", run["highScore"], "kept")
PY

# 2. A file that cannot be parsed (a NUL and more after a valid document) is
#    set aside whole before the run's high score is saved.
s="$tmp/two/settings"
mkdir -p "$s"
printf '{%s}\0{"HighScore": 9}' "$(entry HighScore int 500)" > "$s/settings.json"
cp "$s/settings.json" "$tmp/original"
"$bin" run --headless --scene Playground --seconds 10 --script "$tmp/launch.txt" --data-dir "$tmp/two" \
  --report "$tmp/corrupt.json" || fail "ragdoll run on a corrupt file exited $?"
aside=$(ls "$s" | grep '^settings\.json\.corrupt-[0-9]\{8\}T[0-9]\{6\}Z$')
[ -n "$aside" ] || fail "corrupt file not set aside: $(ls "$s")"
cmp -s "$s/$aside" "$tmp/original" || fail "the set-aside file differs from the original"
python3 - "$tmp/corrupt.json" "$s/settings.json" <<'PY' || fail "corrupt file"
import json, sys
run = json.load(open(sys.argv[1]))
stored = json.load(open(sys.argv[2]))
assert any("is corrupt (NUL byte at byte" in l for l in run["log"]), run["log"]
assert run["score"] > 0 and stored["HighScore"]["value"] == run["highScore"], (run["highScore"], stored)
print("corrupt file: set aside, new high score", run["highScore"])
PY

# 3. Things that are not files in its place: the game does not wait on them,
#    plays with defaults and leaves them exactly as they were.
for kind in fifo zero folder; do
  s="$tmp/$kind/settings"
  mkdir -p "$s"
  case $kind in
    fifo) mkfifo "$s/settings.json" ;;
    zero) ln -s /dev/zero "$s/settings.json" ;;
    folder) mkdir "$s/settings.json" ;;
  esac
  timeout 60 "$bin" run --headless --scene Playground --seconds 4 --script "$tmp/launch.txt" \
    --data-dir "$tmp/$kind" --report "$tmp/$kind.json" || fail "run with a $kind in place exited $?"
  case $kind in
    fifo) [ -p "$s/settings.json" ] || fail "the FIFO was replaced" ;;
    zero) [ "$(readlink "$s/settings.json")" = /dev/zero ] || fail "the link was replaced" ;;
    folder) [ -d "$s/settings.json" ] || fail "the folder was replaced" ;;
  esac
  [ "$(ls "$s")" = settings.json ] || fail "files left beside the $kind: $(ls "$s")"
  python3 - "$tmp/$kind.json" <<'PY' || fail "$kind report"
import json, sys
run = json.load(open(sys.argv[1]))
lines = [l for l in run["log"] if "could not be read" in l]
assert len(lines) == 1 and "will not be saved over it" in lines[0], run["log"]
assert run["score"] > 0, run["score"]
PY
done
echo "settings files ok"
