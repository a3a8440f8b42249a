#!/usr/bin/env bash
# A car driven hard on the Street: flat out it shifts up, thrown into the
# south-east corner on the handbrake it slides with skid marks and tyre smoke
# and comes out on its wheels; held Shift fires the nitro; a parked car leaves
# no marks. The buggy drives the same way.
scene=Street
source "$(dirname "$0")/lib/scripted_runs.sh"
run_drift() {  # name, car id, when the throttle lifts before the corner
    run "$1" 4.6 "at 0.2 SpawnCar -30 1.5 -20 90 $2" 'at 0.2 Drive 1 0 0' "at $3 Drive 0 0 0" \
        'at 3.5 Drive 0 -0.8 1' 'at 4.1 Drive 1 -0.6 0'
}
run flat 2.9 'at 0.2 SpawnCar -30 1.5 -20 90' 'at 0.2 Drive 1 0 0'
run nitro 2.9 'at 0.2 SpawnCar -30 1.5 -20 90' 'at 0.2 Drive 1 0 0' 'at 1.0 hold Shift'
run_drift drift 0 2.6
# The buggy pulls harder, so it lifts sooner to reach the corner at the same speed.
run_drift buggy 2 2.0
run parked 3 'at 0.2 SpawnCar -28 1.5 -20 90' 'at 1.5 hold Shift'
python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
def car(n):
    [c] = json.load(open(f"{sys.argv[1]}/{n}.json"))["cars"]
    return c
flat, nitro = car("flat"), car("nitro")
assert flat["gear"] >= 2 and flat["speedKmh"] > 80, flat
assert not flat["boosting"] and nitro["boosting"], (flat, nitro)
assert nitro["speedKmh"] > flat["speedKmh"] + 10, (flat, nitro)
for name in ("drift", "buggy"):
    d = car(name)
    # Round the corner onto the east road, still sliding, still fast, wheels down.
    assert 26 < d["position"]["x"] < 34 and d["position"]["z"] > -16, d
    assert d["driftAngle"] > 20 and d["speedKmh"] > 35, d
    assert d["grounded"] and d["upright"] > 0.98, d
    assert d["skidMarks"] > 100 and d["smokeParticles"] > 20, d
p = car("parked")
assert p["skidMarks"] == 0 and p["smokeParticles"] == 0 and not p["boosting"], p
assert p["speedKmh"] < 1, p
PY
echo ok
