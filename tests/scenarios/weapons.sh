#!/usr/bin/env bash
# Weapons on the Playground: the guitar gun given, aimed at a crate and at the sky,
# fired and dropped; a boxing glove placed in a map punches the character who walks
# into it.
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

python3 - "$tmp/a.json" "$tmp/b.json" "$tmp/g.json" <<'PY' || fail "report contents"
import json, math, sys
a, b, g = (json.load(open(p)) for p in sys.argv[1:4])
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
print("guitar", w, "; glove punched at", g["runStartedAt"], "s, pelvis at", g["pelvis"])
PY
echo "weapons ok"
