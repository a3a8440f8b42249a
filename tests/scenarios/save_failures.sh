#!/usr/bin/env bash
# Saves on a read-only data folder and on a full disk, each a real mount in a
# private mount namespace: the run goes on to its end, the player is told on
# the notice banner, every file keeps its old content and nothing half-written
# is left. The data folder's name has spaces and non-ASCII letters.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
if ! unshare -rm true 2>/dev/null; then
  echo "SKIPPED: this system gives no private mount namespaces"
  exit 0
fi
data="$tmp/Spiel dätä – ünï"

# A first run leaves settings and maps to keep.
printf 'at 0.2 setint StressMarker 111\nat 0.5 EditorSave Mine\n' > "$tmp/first.txt"
"$bin" run --headless --scene Playground --seconds 1 --script "$tmp/first.txt" --data-dir "$data" \
  --report "$tmp/first.json" || fail "first run exited $?"
grep -q '"value": 111' "$data/settings/settings.json" || fail "the first run saved no settings"
[ -s "$data/data/Playground/Mine.level" ] || fail "the first run saved no map"
snapshot() { (cd "$data" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
snapshot > "$tmp/before.sums"

# A change, a state change that saves it at once, and the map saved again.
printf 'at 0.2 setint StressMarker 222\nat 0.5 ActiveRagdoll\nat 1 EditorSave Mine\nat 2.5 log still running\n' > "$tmp/change.txt"
# In its own mount namespace: MOUNT-SETUP (a shell command on "$data"), then
# the run, then what the folder holds seen from inside, into NAME.sums.
cat > "$tmp/inside.sh" <<'SH'
set -u
bin="$1" script="$2" data="$3" out="$4" setup="$5"
eval "$setup" || exit 90
"$bin" run --headless --scene Playground --seconds 3 --script "$script" --data-dir "$data" \
  --report "$out.json"
rc=$?
(cd "$data" && find . -type f ! -name filler -print0 | sort -z | xargs -0 sha256sum) > "$out.sums"
exit $rc
SH
run_under() {  # NAME MOUNT-SETUP
  # 1: the script's map save failed, as it must; the run itself went on.
  unshare -rm bash "$tmp/inside.sh" "$bin" "$tmp/change.txt" "$data" "$tmp/$1" "$2"
  rc=$?
  [ $rc -eq 1 ] || fail "$1: the run exited $rc"
  python3 - "$tmp/$1.json" "$1" <<'PY' || fail "$1"
import json, sys
r = json.load(open(sys.argv[1]))
assert any("still running" in l for l in r["log"]), "the run stopped early"
told = [l for l in r["log"] if "could not be saved" in l]
assert any(l.find("Settings could not be saved") >= 0 for l in told), r["log"][-8:]
assert any(l.find("Map 'Mine' could not be saved") >= 0 for l in told), told
failed = [a["action"] for a in r["actions"] if not a["ok"]]
assert failed == ["EditorSave"], failed
assert "could not be saved" in r["map"]["notice"], r["map"]["notice"]
print(sys.argv[2] + ":", r["map"]["notice"])
PY
  diff "$tmp/$1.sums" "$tmp/before.sums" || fail "$1: a file changed or a partial one was left"
}

# 1. Read-only: the folder bound onto itself without write access.
run_under read-only 'mount --bind "$data" "$data" && mount -o remount,bind,ro "$data"'
# 2. Full: the folder's content on a small file system filled to the last block.
run_under full-disk 'cp -a "$data" "$data.copy" && mount -t tmpfs -o size=1m tmpfs "$data" &&
  cp -a "$data.copy/." "$data" && rm -rf "$data.copy" &&
  { head -c 2m /dev/zero > "$data/filler" 2>/dev/null; true; }'

# The next start reads what was kept.
"$bin" run --headless --scene Playground --seconds 1 --data-dir "$data" --report "$tmp/after.json" \
  || fail "the run after exited $?"
grep -q '"value": 111' "$data/settings/settings.json" || fail "the old settings are gone"
