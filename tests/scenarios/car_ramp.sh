#!/usr/bin/env bash
# The Street's Default map parks a sedan, a truck and a buggy on the north road
# below the terrace. The character walks down the back slide to the road, gets
# into the sedan and drives it east off the jump: in the air, then down on all
# four wheels. A restart or the editor puts the sedan back on its spot; a car
# from the shop is gone after a restart while the parked ones stay.
scene=Street
map="Street Default"
options="--ads off"  # the weapon pick-ups on the way down are given, not offered for an advertisement
source "$(dirname "$0")/lib/scripted_runs.sh"
maps="$(cd "$(dirname "$0")/../../assets/maps" && pwd)"
walk=('at 0.5 AimAt 0 7 30' 'at 0.6 hold W' 'at 4.1 release W')
drive=("${walk[@]}" 'at 4.3 AimAt 2 0.6 22' 'at 4.5 EnterCar' 'at 4.6 hold W')
run parked 4.4 "${walk[@]}" &
run driving 5.0 "${drive[@]}" &
run airborne 6.5 "${drive[@]}" &
run landed 7.3 "${drive[@]}" &
run restart 7.7 "${drive[@]}" 'at 7.6 ActivePlayer' &
run editor 8.8 "${drive[@]}" 'at 7.6 ActiveEditor' &
run shop 1.4 'at 0.5 SpawnCar 2' &
run shopgone 2.0 'at 0.5 SpawnCar 2' 'at 1.5 ActivePlayer' &
wait
python3 - "$tmp" "$maps/Street/Street Default.json" <<'PY' || fail "report contents"
import json, math, sys
d, doc = sys.argv[1], json.load(open(sys.argv[2]))
def rep(n):
    r = json.load(open(f"{d}/{n}.json"))
    bad = [a for a in r["actions"] if not a["ok"]]
    assert not bad, (n, bad)
    return r
flat = lambda p: (p["x"], p["z"])
spots = {o["id"]: o["pos"] for o in doc["Objects"] if o["type"] == 0 and o["id"] in (38, 39, 40)}
assert len(spots) == 3, spots
def at_spots(r, tol=0.2):
    """Each parked car stands still, upright on its wheels, on its spot of the map."""
    cars = r["cars"]
    for i, s in spots.items():
        near = [c for c in cars if math.dist(flat(c["position"]), flat(s)) < tol]
        assert len(near) == 1, (i, s, cars)
        c = near[0]
        assert c["grounded"] and c["upright"] > 0.99 and c["speedKmh"] < 1 and not c["driven"], c
    return cars
sedan = flat(spots[38])

p = rep("parked")
assert not p["inCar"] and "car" not in p, p
assert len(at_spots(p)) == 3, p["cars"]

def driven(n):
    r = rep(n)
    assert r["inCar"], n
    [c] = [c for c in r["cars"] if c["driven"]]
    return r["car"], c
car, c = driven("driving")
assert car["groundedWheels"] == 4 and car["kmh"] > 5, car
assert math.dist(flat(c["position"]), sedan) < 3, c  # the sedan it looked at
car, c = driven("airborne")
assert car["groundedWheels"] == 0 and c["position"]["y"] > 1.5 and c["position"]["x"] > 16, (car, c)
car, c = driven("landed")
assert car["groundedWheels"] == 4 and c["upright"] > 0.98 and c["position"]["x"] > 25, (car, c)

for n in ("restart", "editor"):
    r = rep(n)
    assert not r["inCar"] and "car" not in r, n
    assert r["gameState"] == ("Player" if n == "restart" else "Editor"), r["gameState"]
    assert len(r["cars"]) == 3, (n, r["cars"])
    for i, s in spots.items():
        assert any(math.dist([c["position"][k] for k in "xyz"], [s[k] for k in "xyz"]) < 0.1
                   for c in r["cars"]), (n, i, s, r["cars"])

assert len(rep("shop")["cars"]) == 4, rep("shop")["cars"]
assert len(at_spots(rep("shopgone"))) == 3
PY
echo ok
