#!/usr/bin/env bash
# The duck launchers on the Playground, fired at an enemy two metres from the
# character: the plain duck bowls it over; the exploding duck leaves a bomb on
# it that goes off about 4.5 s later and throws the enemy and the character.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# AimAt turns the view from where the camera is, which moves as it turns: repeated.
shot() {  # weapon id
  printf 'at 0.3 SpawnEnemy 1 -1.5 0 2.5 180\nat 0.8 GiveWeapon %s\n' "$1"
  for t in 0.9 0.92 0.94; do echo "at $t AimAt -1.5 1.0 2.5"; done
  echo 'at 1.3 Fire'
}
run() {  # name seconds script
  "$bin" run --headless --scene Playground --seconds "$2" --script "$3" --data-dir "$tmp/d$1" --report "$tmp/$1.json" \
    || fail "$1 run exited $?"
}

shot 4 > "$tmp/duck.txt"
run duck 3 "$tmp/duck.txt"
shot 5 > "$tmp/boom.txt"
run ticking 4 "$tmp/boom.txt"
run boom 7.5 "$tmp/boom.txt"

python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
r = {n: json.load(open(f"{sys.argv[1]}/{n}.json")) for n in ("duck", "ticking", "boom")}
d = r["duck"]
assert d["weapon"]["id"] == 4 and d["weapon"]["shots"] == 1, d["weapon"]
assert d["weapon"]["ducks"]["duckLaunches"] == 1, d["weapon"]["ducks"]
assert d["weapon"]["ducks"]["bombsStuck"] == 0, d["weapon"]["ducks"]
assert [x["state"] for x in d["enemies"]] == ["fallen"], d["enemies"]
assert d["gameState"] == "Player", d["gameState"]
t = r["ticking"]
assert t["weapon"]["id"] == 5, t["weapon"]
assert t["weapon"]["ducks"]["bombsStuck"] == 1 and t["weapon"]["ducks"]["ticking"] == 1, t["weapon"]["ducks"]
assert t["weapon"]["ducks"]["explosions"] == 0, t["weapon"]["ducks"]
assert [x["state"] for x in t["enemies"]] == ["standing"], t["enemies"]
b = r["boom"]
ducks = b["weapon"]["ducks"]
assert ducks["explosions"] == 1 and ducks["ticking"] == 0, ducks
assert ducks["blastEnemies"] == 1 and ducks["blastPlayers"] == 1, ducks
assert [x["state"] for x in b["enemies"]] == ["fallen"], b["enemies"]
assert b["gameState"] == "Ragdoll", b["gameState"]
# The bomb went off 4.5 s (and a frame or two) after the duck landed, shortly after 1.3 s.
assert 5.8 < b["runStartedAt"] < 6.3, b["runStartedAt"]
print("duck", d["weapon"]["ducks"], "; boom", ducks, "at", round(b["runStartedAt"], 2))
PY
echo "weapons_duck ok"
