#!/usr/bin/env bash
# A car placed on the Street's south road and driven flat out along it: it moves
# off, stays on its wheels and upright, and an empty car stays parked.
scene=Street
source "$(dirname "$0")/lib/scripted_runs.sh"
run drive 3.2 'at 0.2 SpawnCar -28 1.5 -20 90' 'at 0.2 Drive 1 0 0'
run parked 5.2 'at 0.2 SpawnCar -28 1.5 -20 90'
python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
def rep(n): return json.load(open(f"{sys.argv[1]}/{n}.json"))
[d] = rep("drive")["cars"]
assert d["position"]["x"] > 0 and abs(d["position"]["z"] + 20) < 2, d
assert d["grounded"] and d["upright"] > 0.98 and d["speedKmh"] > 60, d
[p] = rep("parked")["cars"]
assert abs(p["position"]["x"] + 28) < 0.2 and p["grounded"] and p["speedKmh"] < 1, p
PY
# Driving before any car is placed is a script error, not a crash.
printf 'at 0.2 Drive 1 0 0\n' > "$tmp/nocar.txt"
"$bin" run --headless --scene Street --seconds 1 --script "$tmp/nocar.txt" --data-dir "$tmp/nocar" \
    --report "$tmp/nocar.json" 2> "$tmp/nocar.err" && fail "Drive without a car succeeded"
grep -q "no car has been spawned" "$tmp/nocar.err" || fail "Drive without a car: $(cat "$tmp/nocar.err")"
echo ok
