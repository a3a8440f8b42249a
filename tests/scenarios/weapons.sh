#!/usr/bin/env bash
# Weapons on the Playground: the guitar gun given, aimed at a crate and at the sky,
# fired and dropped; a boxing glove placed in a map punches the character who walks
# into it; a guitar pick-up gives the guitar, behind its advertisement or at once.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The crate on the hilltop stands at (2.4, 0, 2.4), 1 m high.
printf 'at 0.5 GiveWeapon 0\nat 0.6 AimAt 2.4 0.5 2.4\nat 1.0 Fire\nat 1.2 AimAt 0 40 20\nat 1.5 Fire\n' > "$tmp/guitar.txt"
"$bin" run --headless --scene Playground --seconds 2 --script "$tmp/guitar.txt" --data-dir "$tmp/d" --report "$tmp/a.json" \
  || fail "guitar run exited $?"
printf 'at 0.5 GiveWeapon 0\nat 1.0 DropWeapon\nat 1.2 Fire\n' > "$tmp/drop.txt"
"$bin" run --headless --scene Playground --seconds 1.5 --script "$tmp/drop.txt" --data-dir "$tmp/d" --report "$tmp/b.json" \
  || fail "drop run exited $?"
# A weapon id the spawner does not have is refused.
printf 'at 0.5 GiveWeapon 7\n' > "$tmp/bad.txt"
if "$bin" run --headless --scene Playground --seconds 1 --script "$tmp/bad.txt" --data-dir "$tmp/d" --report "$tmp/c.json" 2> "$tmp/bad.err"; then
  fail "GiveWeapon 7 was accepted"
fi
grep -q "GiveWeapon" "$tmp/bad.err" || fail "no word on the refused GiveWeapon: $(cat "$tmp/bad.err")"

# A map with a boxing glove 3 m ahead of the spawn point, facing it.
cat > "$tmp/glove.json" <<'J'
{"Scene": "Playground", "CreateDate": "", "EditDate": "",
 "Spawner": {"pos": {"x": 0.0, "y": 0.0, "z": 0.0}, "rot": {"x": 0.0, "y": 0.0, "z": 0.0}},
 "Objects": [{"id": 30, "type": 0, "uid": "GloveScenario01", "pos": {"x": 0.0, "y": 0.025, "z": 3.0},
              "rot": {"x": 0.0, "y": 180.0, "z": 0.0}}],
 "LevelImage": ""}
J
"$bin" level encode "$tmp/glove.json" -o "$tmp/Glove Yard.level" || fail "level encode exited $?"
printf 'at 0.5 hold W\nat 2.0 release W\n' > "$tmp/walk.txt"
"$bin" run --headless --open "$tmp/Glove Yard.level" --seconds 3 --script "$tmp/walk.txt" --data-dir "$tmp/g" --report "$tmp/g.json" \
  || fail "glove run exited $?"

# A guitar pick-up 2.5 m ahead: walked into, it asks for its advertisement and gives the
# guitar when the reward is paid; with no advertising it gives it at once.
cat > "$tmp/pickup.json" <<'J'
{"Scene": "Playground", "CreateDate": "", "EditDate": "",
 "Spawner": {"pos": {"x": 0.0, "y": 0.0, "z": 0.0}, "rot": {"x": 0.0, "y": 0.0, "z": 0.0}},
 "Objects": [{"id": 31, "type": 0, "uid": "PickupScenari01", "pos": {"x": 0.0, "y": 0.0, "z": 2.5},
              "rot": {"x": 0.0, "y": 0.0, "z": 0.0}}],
 "LevelImage": ""}
J
"$bin" level encode "$tmp/pickup.json" -o "$tmp/Pickup Yard.level" || fail "level encode exited $?"
# The rewarded card's countdown is 5 s of real time; close it after.
printf 'at 0.5 hold W\nat 1.3 release W\nat 8 press BtnAdClose\n' > "$tmp/pick.txt"
"$bin" run --headless --open "$tmp/Pickup Yard.level" --seconds 9 --script "$tmp/pick.txt" --data-dir "$tmp/p" --report "$tmp/p.json" \
  || fail "pick-up run exited $?"
printf 'at 0.5 hold W\nat 1.3 release W\n' > "$tmp/pick_off.txt"
"$bin" run --headless --open "$tmp/Pickup Yard.level" --seconds 2 --ads off --script "$tmp/pick_off.txt" --data-dir "$tmp/po" --report "$tmp/po.json" \
  || fail "pick-up run without ads exited $?"

# An enemy 3 m ahead, struck by the guitar: it falls and counts as a launch. AimAt
# turns the view from where the camera is, which moves as it turns, so it is
# repeated until the camera settles.
printf 'at 0.3 SpawnEnemy 1 -1.5 0 2.5 180\nat 0.8 GiveWeapon 0\nat 0.9 AimAt -1.5 1.0 2.5\nat 1.1 AimAt -1.5 1.0 2.5\nat 1.2 AimAt -1.5 1.0 2.5\nat 1.3 Fire\n' > "$tmp/enemy.txt"
"$bin" run --headless --scene Playground --seconds 3 --script "$tmp/enemy.txt" --data-dir "$tmp/e" --report "$tmp/e.json" \
  || fail "enemy run exited $?"

python3 - "$tmp/a.json" "$tmp/b.json" "$tmp/g.json" "$tmp/p.json" "$tmp/po.json" "$tmp/e.json" <<'PY' || fail "report contents"
import json, math, sys
a, b, g, p, po, en = (json.load(open(f)) for f in sys.argv[1:7])
assert en["weapon"]["hits"] == 1 and en["weapon"]["launches"] == 1, en["weapon"]
assert [x["state"] for x in en["enemies"]] == ["fallen"], en["enemies"]
w = a["weapon"]
assert a["gameState"] == "Player", a["gameState"]
assert w["id"] == 0 and w["state"] == "active", w
# Two strums: the first meets the crate, the second goes up into an empty sky.
assert w["shots"] == 2, w
assert w["hits"] == 1, w
# The sky shot aims at the end of its 75 m ray (from the camera, near the head).
aim = w["lastAim"]
assert 60 < math.dist((aim["x"], aim["y"], aim["z"]), (0, 1.5, 0)) < 80, aim
assert aim["y"] > 30, aim
assert w["launches"] == 0, "a crate is no enemy"
bw = b["weapon"]
assert bw["id"] == -1 and bw["state"] == "none", bw
assert g["weapon"]["glovePunches"] >= 1, g["weapon"]
assert g["gameState"] == "Ragdoll", g["gameState"]
assert 0.5 < g["runStartedAt"] < 2.0, g["runStartedAt"]
# Punched back the way the character came.
assert g["pelvis"]["z"] < -1.0, g["pelvis"]
ad = p["ads"]["byPlacement"]["set_weapon_at_scene"]
assert ad["requests"] == 1 and ad["rewarded"] == 1, ad
assert p["weapon"]["id"] == 0 and p["weapon"]["state"] == "active", p["weapon"]
events = [(e["event"], e["parameters"]) for e in p["analytics"]["events"]]
assert ("rv_started", {"set_weapon_at_scene": "Weapon-Guitar Gun"}) in events, events
assert ("set_weapon", {"obj_name": "Guitar Gun"}) in events, events
assert po["weapon"]["id"] == 0, po["weapon"]
print("guitar", w, "; glove punched at", g["runStartedAt"], "s, pelvis at", g["pelvis"])
PY
echo "weapons ok"
