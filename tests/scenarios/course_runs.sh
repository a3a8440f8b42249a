#!/usr/bin/env bash
# The Playground's courses give ragdoll runs worth watching: a launch from the
# spawn tumbles for seconds and breaks props, a few steps to any side lead to a
# different run, and a kick or punch at a crate on the hilltop breaks it.
# (tools/launch_table.py measures the same runs over many seeds.)
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

pids=()
run() {  # NAME SEED SECONDS SCRIPT-TEXT, in the background
  printf "$4" > "$tmp/$1.txt"
  "$bin" run --headless --scene Playground --seconds "$3" --seed "$2" --script "$tmp/$1.txt" \
    --data-dir "$tmp/d-$1" --report "$tmp/$1.json" &
  pids+=($!)
}

for seed in 1 2 3; do run "spawn$seed" "$seed" 12 'at 1 ActiveRagdoll\n'; done
for key in W A S D; do run "walk$key" 1 12 "at 1 hold $key\nat 2 release $key\nat 2 ActiveRagdoll\n"; done
# The hilltop crates stand diagonally ahead: step towards one and strike.
run kick 1 2.5 'at 0.5 hold W\nat 0.5 hold D\nat 0.95 release W\nat 0.95 release D\nat 1.3 KickPlayer\n'
run punch 1 2.5 'at 0.5 hold W\nat 0.5 hold A\nat 0.95 release W\nat 0.95 release A\nat 1.3 PunchPlayer\n'
for p in "${pids[@]}"; do wait "$p" || fail "a run exited $?"; done

python3 - "$tmp" <<'PY' || fail "report contents"
import json, math, sys
d = sys.argv[1]
load = lambda n: json.load(open("%s/%s.json" % (d, n)))
runs = {n: load(n) for n in ["spawn1", "spawn2", "spawn3", "walkW", "walkA", "walkS", "walkD"]}
for name, r in runs.items():
    assert r["isFinalActivated"] is True, (name, "the run did not end")
    assert r["runSeconds"] >= 3.0, (name, r["runSeconds"])
    assert r["propCellsRemoved"] > 0, (name, "no prop broken")
    assert 0 < r["score"] < 2000, (name, r["score"])
    print("%-7s %.2f s, score %d, cracks %d, prop cells %d, %s" % (
        name, r["runSeconds"], r["score"], r["boneCracks"], r["propCellsRemoved"], r["finalDistanceText"]))
assert sum(r["boneCracks"] > 0 for r in runs.values()) >= 5, "bones crack in most runs"
# Each direction is a course of its own: the runs end far apart.
ends = {k: runs["walk" + k]["pelvis"] for k in "WASD"}
for a in ends:
    for b in ends:
        if a < b:
            gap = math.dist([ends[a]["x"], ends[a]["z"]], [ends[b]["x"], ends[b]["z"]])
            assert gap > 10, (a, b, gap)
for strike in ["kick", "punch"]:
    r = load(strike)
    assert r["gameState"] == "Player", r["gameState"]
    assert r["propCellsRemoved"] >= 100, (strike, r["propCellsRemoved"])
    assert r["fragmentsSpawned"] >= 3, (strike, r["fragmentsSpawned"])
    print(strike, "took", r["propCellsRemoved"], "cells off a crate in", r["fragmentsSpawned"], "pieces")
PY
echo "course runs ok"
