#!/usr/bin/env bash
# The three cars on the Street's flat west road, flat out from a standstill: the
# buggy pulls hardest and the truck least; the sedan and buggy shift up on the way.
scene=Street
source "$(dirname "$0")/lib/scripted_runs.sh"
for id in 0 1 2; do
    run "short$id" 1.2 "at 0.2 SpawnCar -30 1.5 -20 90 $id" 'at 0.2 Drive 1 0 0' &
    run "long$id" 3.2 "at 0.2 SpawnCar -30 1.5 -20 90 $id" 'at 0.2 Drive 1 0 0' &
done
wait
python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
def car(n):
    [c] = json.load(open(f"{sys.argv[1]}/{n}.json"))["cars"]
    return c
sedan, truck, buggy = (car(f"long{i}") for i in range(3))
for c in (sedan, truck, buggy):
    assert c["grounded"] and c["upright"] > 0.98, c
for i in range(3):
    s, l = car(f"short{i}"), car(f"long{i}")
    assert l["speedKmh"] > s["speedKmh"] + 15, (i, s, l)
    # The truck is still in first at 50 km/h; the others have shifted.
    assert l["gear"] > s["gear"] or i == 1, (i, s, l)
assert buggy["speedKmh"] > sedan["speedKmh"] + 5 > truck["speedKmh"] + 10, (sedan, truck, buggy)
PY
echo ok
