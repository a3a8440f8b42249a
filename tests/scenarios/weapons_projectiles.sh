#!/usr/bin/env bash
# The plunger gun and the balloon gun on the Playground: each fired at the hilltop
# crate (a wall to them) and at an enemy, the report telling where the shots went.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The crate on the hilltop stands at (2.4, 0, 2.4), 1 m high. AimAt turns the view from
# where the camera is, which moves as it turns, so it is repeated until the camera settles.
aim() { printf 'at %s AimAt %s\nat %s AimAt %s\nat %s AimAt %s\n' "$1" "$2" "$1"2 "$2" "$1"4 "$2"; }
run() {  # name seconds script
  "$bin" run --headless --scene Playground --seconds "$2" --script "$3" --data-dir "$tmp/d$1" --report "$tmp/$1.json" \
    || fail "$1 run exited $?"
}

{ echo 'at 0.5 GiveWeapon 2'; aim 0.6 '2.4 0.5 2.4'; echo 'at 1.0 Fire'; } > "$tmp/wall.txt"
run wall 2.5 "$tmp/wall.txt"
# Gone five seconds after firing.
run wall_late 6.5 "$tmp/wall.txt"
{ echo 'at 0.3 SpawnEnemy 1 -1.5 0 2.5 180'; echo 'at 0.8 GiveWeapon 2'; aim 0.9 '-1.5 1.0 2.5'; echo 'at 1.3 Fire'; } > "$tmp/pl_enemy.txt"
run pl_enemy 3 "$tmp/pl_enemy.txt"

# The balloon gun: at the crate (tied to its body), at the sky (it drifts off), and at
# an enemy, whose body part it lifts.
{ echo 'at 0.5 GiveWeapon 3'; aim 0.6 '2.4 0.5 2.4'; echo 'at 1.0 Fire'; aim 1.1 '0 40 20'; echo 'at 1.5 Fire'; } > "$tmp/b_wall.txt"
run b_wall 2.5 "$tmp/b_wall.txt"
{ echo 'at 0.3 SpawnEnemy 1 -1.5 0 2.5 180'; echo 'at 0.8 GiveWeapon 3'; aim 0.9 '-1.5 1.0 2.5'; echo 'at 1.3 Fire'; } > "$tmp/b_enemy.txt"
run b_enemy 4 "$tmp/b_enemy.txt"

python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
r = {n: json.load(open(f"{sys.argv[1]}/{n}.json")) for n in ("wall", "wall_late", "pl_enemy", "b_wall", "b_enemy")}
w = r["wall"]["weapon"]
assert w["id"] == 2 and w["shots"] == 1 and w["hits"] == 1, w
assert w["plungers"] == {"flying": 0, "stuck": 1, "launches": 0}, w["plungers"]
assert r["wall_late"]["weapon"]["plungers"] == {"flying": 0, "stuck": 0, "launches": 0}, r["wall_late"]["weapon"]
e = r["pl_enemy"]
assert e["weapon"]["plungers"]["launches"] == 1, e["weapon"]
assert e["weapon"]["plungers"]["stuck"] == 1, e["weapon"]
assert [x["state"] for x in e["enemies"]] == ["fallen"], e["enemies"]
b = r["b_wall"]["weapon"]
assert b["id"] == 3 and b["shots"] == 2, b
assert b["balloons"] == {"tied": 1, "free": 1}, b["balloons"]
be = r["b_enemy"]
assert be["weapon"]["balloons"] == {"tied": 1, "free": 0}, be["weapon"]
assert [x["state"] for x in be["enemies"]] == ["fallen"], be["enemies"]
print("plunger", w["plungers"], e["weapon"]["plungers"], "; balloons", b["balloons"], be["weapon"]["balloons"])
PY
echo "weapons_projectiles ok"
