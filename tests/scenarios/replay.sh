#!/usr/bin/env bash
# A recorded ragdoll run played back headless reports the run's own figures
# (the score and where it came from, the sounds started among them); a
# damaged or foreign replay file is refused with one line and exit 1.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'at 1 ActiveRagdoll\n' > "$tmp/launch.txt"
for scene in Playground Street; do
  "$bin" run --headless --scene "$scene" --seconds 12 --script "$tmp/launch.txt" --data-dir "$tmp/d" \
    --report "$tmp/run.json" --record "$tmp/$scene.replay" || fail "$scene: recorded run exited $?"
  "$bin" replay "$tmp/$scene.replay" --headless --data-dir "$tmp/d2" --report "$tmp/replay.json" \
    || fail "$scene: replay exited $?"
  python3 - "$tmp/run.json" "$tmp/replay.json" "$scene" <<'PY' || fail "$scene: replay figures differ from the run"
import json, sys
run, rep, scene = json.load(open(sys.argv[1])), json.load(open(sys.argv[2])), sys.argv[3]
assert run["isFinalActivated"] is True, "the run did not end inside 12 s"
assert rep["scene"] == scene
for k in ("score", "cellsRemoved", "boneCracks"):
    assert run[k] == rep[k], (k, run[k], rep[k])
assert run["score"] > 0 and run["boneCracks"] > 0, (run["score"], run["boneCracks"])
assert rep["scoreBreakdown"] == run["scoreBreakdown"], (rep["scoreBreakdown"], run["scoreBreakdown"])
assert rep["sounds"] == run["recording"]["sounds"] > 0, (rep["sounds"], run["recording"])
p = run["pelvis"]
for axis in "xyz":
    assert abs(p[axis] - rep["pelvis"][axis]) <= 0.0006, (axis, p[axis], rep["pelvis"])
# The recording lasts from the launch to 2 s after the end marker.
assert abs(rep["seconds"] - (run["runSeconds"] + 2.0)) < 0.02, (rep["seconds"], run["runSeconds"])
print(scene, "score", rep["score"], "cracks", rep["boneCracks"], "cells", rep["cellsRemoved"],
      "frames", rep["frames"], "bodies", rep["bodies"], "sounds", rep["sounds"])
PY
done

good="$tmp/Playground.replay"
head -c 100 "$good" > "$tmp/truncated.replay"
python3 - "$good" "$tmp/flipped.replay" <<'PY'
import sys
b = bytearray(open(sys.argv[1], "rb").read())
b[len(b) // 2] ^= 0x10
open(sys.argv[2], "wb").write(b)
PY
printf '{"scene": "Playground"}\n' > "$tmp/foreign.replay"
for f in truncated flipped foreign missing; do
  "$bin" replay "$tmp/$f.replay" --headless > "$tmp/out.txt" 2> "$tmp/err.txt"
  rc=$?
  [ "$rc" -eq 1 ] || fail "$f replay exited $rc, not 1"
  [ "$(wc -l < "$tmp/err.txt")" -eq 1 ] || fail "$f replay said more than one line: $(cat "$tmp/err.txt")"
  [ ! -s "$tmp/out.txt" ] || fail "$f replay printed a report"
  echo "$f: $(cat "$tmp/err.txt")"
done

# No ragdoll run, nothing to record.
printf 'at 1 KickPlayer\n' > "$tmp/walk.txt"
"$bin" run --headless --scene Playground --seconds 2 --script "$tmp/walk.txt" --data-dir "$tmp/d" \
  --record "$tmp/none.replay" 2> "$tmp/err.txt"
[ $? -eq 1 ] || fail "a run without a ragdoll run should exit 1 with --record"
grep -q "no ragdoll run" "$tmp/err.txt" || fail "no reason given: $(cat "$tmp/err.txt")"
[ ! -e "$tmp/none.replay" ] || fail "a replay was written for no run"
echo "ok"
