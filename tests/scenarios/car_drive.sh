#!/usr/bin/env bash
# Driving by the keys as a player would: the shop's spawn puts a car in front of
# the character on the Street's terrace, the DRIVE button gets in and W drives it
# east off the terrace's edge, through the air and down onto all four wheels on
# the road; Space with A there throws it into a slide; three enemies on the road
# all go down; E gets out while driving and, once the car is back on its layer,
# DRIVE gets back in. The `car` report is there only while someone drives.
scene=Street
source "$(dirname "$0")/lib/scripted_runs.sh"
in=('at 0.5 SpawnCar 0' 'at 1.2 press BtnDrive')
go=("${in[@]}" 'at 1.3 hold W')
run parked 1.1 'at 0.5 SpawnCar 0' &
run early 2.0 "${go[@]}" &
run airborne 3.3 "${go[@]}" &
run landed 6 "${go[@]}" 'at 3.3 release W' &
run straight 4.6 "${go[@]}" 'at 3.6 release W' &
run slide 4.6 "${go[@]}" 'at 3.6 release W' 'at 3.6 hold Space' 'at 3.6 hold A' &
run enemies 6 'at 0.3 SpawnEnemy 1 24 1.2 -1 -90' 'at 0.3 SpawnEnemy 2 29 1.2 -1.8 -90' \
    'at 0.3 SpawnEnemy 1 34 1.2 -0.2 -90' "${go[@]}" 'at 4.5 release W' &
run out 3.0 "${go[@]}" 'at 1.8 hold E' 'at 1.9 release E' &
run back 3.8 "${in[@]}" 'at 2.0 hold E' 'at 2.1 release E' 'at 3.5 press BtnDrive' &
wait
python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
def rep(n): return json.load(open(f"{sys.argv[1]}/{n}.json"))
def car(n):
    [c] = rep(n)["cars"]
    return c
p = rep("parked")
assert not p["inCar"] and "car" not in p, p
# The shop's spawn stands the car across the character's view, a step ahead.
[c] = p["cars"]
assert c["grounded"] and not c["driven"], c
early, airborne, landed = rep("early")["car"], rep("airborne")["car"], rep("landed")["car"]
assert set(early) == {"kmh", "gear", "groundedWheels", "nitro", "driftAngle"}, early
assert early["groundedWheels"] == 4 and not early["nitro"] and early["kmh"] > 5, early
assert airborne["groundedWheels"] == 0 and airborne["kmh"] > early["kmh"] + 15, airborne
assert landed["groundedWheels"] == 4 and car("landed")["upright"] > 0.98, landed
straight, slide = rep("straight")["car"], rep("slide")["car"]
assert straight["driftAngle"] < 5 and slide["driftAngle"] > 30, (straight, slide)
assert car("slide")["skidMarks"] > car("straight")["skidMarks"] + 50
assert car("slide")["upright"] > 0.98, car("slide")
enemies = rep("enemies")["enemies"]
assert len(enemies) == 3 and all(e["state"] == "fallen" for e in enemies), enemies
o = rep("out")
assert not o["inCar"] and "car" not in o and o["gameState"] == "Player", o
[c] = o["cars"]
assert not c["driven"], c
b = rep("back")
assert b["inCar"] and b["car"]["groundedWheels"] == 4 and car("back")["driven"], b
PY
for bad in 'SpawnCar 9' 'SpawnCar 1 2'; do
    printf 'at 0.5 %s\n' "$bad" > "$tmp/bad.txt"
    "$bin" run --headless --scene Street --seconds 1 --script "$tmp/bad.txt" --data-dir "$tmp/bad" \
        --report "$tmp/bad.json" 2> "$tmp/bad.err" && fail "$bad succeeded"
    grep -q "SpawnCar" "$tmp/bad.err" || fail "$bad: $(cat "$tmp/bad.err")"
done
echo ok
