#!/usr/bin/env bash
# On the Street's terrace a car stands across the character's view with an
# enemy ahead of its bonnet: EnterCar gets in (as the DRIVE button), Drive
# takes the driven car into the enemy, which falls; ActiveRagdoll takes the
# character out of the car, which is left parked. Getting in with no car in
# view is a script error.
scene=Street
source "$(dirname "$0")/lib/scripted_runs.sh"
setup=('at 0.3 SpawnCar 0 6.9 -2.6 90' 'at 0.3 SpawnEnemy 1 4.2 6 -2.6 -90' 'at 1.2 EnterCar'
       'at 1.3 Drive 0.6 0 0' 'at 2.0 Drive 0 0 1')
run driving 2.4 "${setup[@]}"
run out 2.8 "${setup[@]}" 'at 2.4 ActiveRagdoll'
python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
def rep(n): return json.load(open(f"{sys.argv[1]}/{n}.json"))
d = rep("driving")
[car] = d["cars"]
assert d["inCar"] and car["driven"] and car["position"]["x"] > 1.5, (d["inCar"], car)
[enemy] = d["enemies"]
assert enemy["state"] == "fallen", enemy
# Thrown away from the car (+x) and up off the deck.
assert enemy["pelvis"]["x"] > enemy["spot"]["x"] + 0.5, enemy
o = rep("out")
[car] = o["cars"]
assert not o["inCar"] and not car["driven"] and o["gameState"] == "Ragdoll", (o["inCar"], car)
assert car["grounded"] and car["upright"] > 0.98, car
PY
printf 'at 0.5 EnterCar\n' > "$tmp/nocar.txt"
"$bin" run --headless --scene Street --seconds 1 --script "$tmp/nocar.txt" --data-dir "$tmp/nocar" \
    --report "$tmp/nocar.json" 2> "$tmp/nocar.err" && fail "EnterCar without a car succeeded"
grep -q "looks at no car" "$tmp/nocar.err" || fail "EnterCar without a car: $(cat "$tmp/nocar.err")"
echo ok
