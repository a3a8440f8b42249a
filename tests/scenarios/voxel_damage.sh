#!/usr/bin/env bash
# A ragdoll thrown hard down the Playground's main course, and slammed down
# once more while it flies, breaks props, cracks bones for points (pop-ups
# rate-limited), wears holes into its own body parts and ends its run with
# the distance bonus.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'at 1 ActiveRagdoll\nat 1.02 SetPlevisVelocity 0 8 20\nat 1.8 SetPlevisVelocity 0 -8 18\n' > "$tmp/throw.txt"
"$bin" run --headless --scene Playground --seconds 10 --script "$tmp/throw.txt" --data-dir "$tmp/d" --report "$tmp/r.json" \
  || fail "run exited $?"
# The tower at the foot of the stairs course loses its top once a cut goes right
# through its base.
printf 'at 2 CutVoxels Tower -22 -8.5 -1.8 6\n' > "$tmp/tower.txt"
"$bin" run --headless --scene Playground --seconds 1.9 --data-dir "$tmp/d" --report "$tmp/t0.json" \
  || fail "still run exited $?"
"$bin" run --headless --scene Playground --seconds 4 --script "$tmp/tower.txt" --data-dir "$tmp/d" --report "$tmp/t.json" \
  || fail "tower run exited $?"
python3 - "$tmp/t0.json" "$tmp/t.json" <<'PY' || fail "tower report"
import json, sys
before, after = (json.load(open(p)) for p in sys.argv[1:3])
assert before["fragmentsSpawned"] == 0 and before["cellsRemoved"] == 0, before
assert after["voxelDestructions"] == 1, after
# Chunks of the cut fly off, and the cut-off top comes down as a piece of its own.
assert after["fragmentsSpawned"] >= 2, after["fragmentsSpawned"]
assert after["isolationFragments"] >= 1, after["isolationFragments"]
assert after["voxelObjects"] > before["voxelObjects"], (before["voxelObjects"], after["voxelObjects"])
print("tower cut: fragments", after["fragmentsSpawned"], "cut off", after["isolationFragments"], "objects", before["voxelObjects"], "->", after["voxelObjects"])
PY

python3 - "$tmp/r.json" <<'PY' || fail "report contents"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["gameState"] == "Ragdoll", r["gameState"]
assert r["voxelObjects"] > 20, r["voxelObjects"]
assert r["cellsRemoved"] > 0, r["cellsRemoved"]
assert r["propCellsRemoved"] > 0 and r["propDestructions"] > 0, (r["propCellsRemoved"], r["propDestructions"])
assert r["fragmentsSpawned"] > 0, r["fragmentsSpawned"]
ev = r["scoreEvents"]
assert r["boneCracks"] >= 1 and len(ev) == r["boneCracks"], (r["boneCracks"], ev)
assert all(e["points"] >= 10 for e in ev), ev
popups = sum(e["popup"] for e in ev)
assert popups >= 1, ev
# Pop-ups: after one is shown, cracks in the next half second show none.
shown = [e["time"] for e in ev if e["popup"]]
for i, e in enumerate(ev):
    if e["popup"]:
        assert not any(x["popup"] for x in ev[i + 1:] if x["time"] < e["time"] + 0.5), ev
assert all(b - a >= 0.5 for a, b in zip(shown, shown[1:])), shown
parts = r["carvedParts"]
assert parts and sum(p["cellsLost"] for p in parts) > 0, parts
assert r["isFinalActivated"] is True
# The marker shows the distance and pays it on top of the cracks.
bonus = int(r["finalScoreText"].lstrip("+ "))
assert bonus >= 3, r["finalScoreText"]
assert r["score"] >= sum(e["points"] for e in ev) + bonus, (r["score"], ev, bonus)
print("cells removed", r["cellsRemoved"], "fragments", r["fragmentsSpawned"], "cracks", r["boneCracks"],
      "pop-ups", popups, "parts carved", len(parts), "score", r["score"], "final", r["finalDistanceText"], r["finalScoreText"])
PY
echo "voxel damage ok"
