#!/usr/bin/env bash
# A ragdoll run on the Playground is scored to its end and the best score is kept.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'at 1 ActiveRagdoll\n' > "$tmp/launch.txt"
"$bin" run --headless --scene Playground --seconds 10 --script "$tmp/launch.txt" --data-dir "$tmp/d" --report "$tmp/a.json" \
  || fail "first run exited $?"
# A second run in the same data folder whose ragdoll starts from standstill.
printf 'at 1 ActiveRagdoll\nat 1 SetPlevisVelocity 0 0 0\n' > "$tmp/drop.txt"
"$bin" run --headless --scene Playground --seconds 5 --script "$tmp/drop.txt" --data-dir "$tmp/d" --report "$tmp/b.json" \
  || fail "second run exited $?"
python3 - "$tmp/a.json" "$tmp/b.json" <<'PY' || fail "report contents"
import json, sys
a = json.load(open(sys.argv[1]))
b = json.load(open(sys.argv[2]))
assert a["gameState"] == "Ragdoll", a["gameState"]
assert a["score"] > 0, a["score"]
assert a["isFinalActivated"] is True
assert a["settings"]["HighScore"]["value"] == a["highScore"] >= a["score"], (a["settings"], a["highScore"])
assert b["isFinalActivated"] is True
assert b["score"] < a["highScore"], (b["score"], a["highScore"])
assert b["highScore"] == a["highScore"], (b["highScore"], a["highScore"])
assert b["settings"]["HighScore"]["value"] == a["highScore"]
print("first run", a["score"], "points, pelvis at", a["pelvis"], "; drop run", b["score"])
PY
# The same seed gives the same run, voxel damage included.
"$bin" run --headless --scene Playground --seconds 10 --script "$tmp/launch.txt" --seed 9 --data-dir "$tmp/e1" --report "$tmp/e1.json" \
  || fail "repeat run 1 exited $?"
"$bin" run --headless --scene Playground --seconds 10 --script "$tmp/launch.txt" --seed 9 --data-dir "$tmp/e2" --report "$tmp/e2.json" \
  || fail "repeat run 2 exited $?"
python3 - "$tmp/e1.json" "$tmp/e2.json" <<'PY' || fail "two runs with one seed differ"
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
# Wall-clock figures differ from run to run.
for r in (a, b):
    for k in ("log", "wallSeconds", "fps", "timing"):
        r.pop(k)
assert a == b, [k for k in a if a[k] != b.get(k)]
PY
echo "ragdoll run ok"
