#!/usr/bin/env bash
# The portal gun on the Playground: two shots put a portal on the hilltop at the
# character's left and one ahead of it. Walking ahead sends the character to the
# first; a ragdoll thrown ahead is sent the same way. One shot alone links nothing.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# AimAt turns the view from where the camera is, which moves as it turns: repeated.
aim() { for t in "$2" "$3" "$4"; do printf 'at %s AimAt %s\n' "$t" "$1"; done; }
{
  printf 'at 0.5 GiveWeapon 1\n'
  aim "-2.5 0 0" 0.6 0.7 0.8
  printf 'at 0.9 Fire\n'
} > "$tmp/one.txt"
{
  cat "$tmp/one.txt"
  aim "0 0 2.5" 1.0 1.1 1.2
  printf 'at 1.3 Fire\n'
} > "$tmp/two.txt"

# One portal: walking over where the other would be goes nowhere.
{ cat "$tmp/one.txt"; printf 'at 1.0 AimAt 0 0 2.5\nat 1.6 hold W\nat 2.1 release W\n'; } > "$tmp/alone.txt"
"$bin" run --headless --scene Playground --seconds 3 --script "$tmp/alone.txt" --data-dir "$tmp/d" --report "$tmp/alone.json" \
  || fail "one-portal run exited $?"
{ cat "$tmp/two.txt"; printf 'at 1.6 hold W\nat 2.1 release W\n'; } > "$tmp/walk.txt"
"$bin" run --headless --scene Playground --seconds 3 --script "$tmp/walk.txt" --data-dir "$tmp/d" --report "$tmp/walk.json" \
  || fail "walk run exited $?"
{ cat "$tmp/two.txt"; printf 'at 1.6 ActiveRagdoll\nat 1.6 SetPlevisVelocity 0 2 4\n'; } > "$tmp/throw.txt"
"$bin" run --headless --scene Playground --seconds 4 --script "$tmp/throw.txt" --data-dir "$tmp/d" --report "$tmp/throw.json" \
  || fail "ragdoll run exited $?"

python3 - "$tmp/alone.json" "$tmp/walk.json" "$tmp/throw.json" <<'PY' || fail "report contents"
import json, math, sys
alone, walk, throw = (json.load(open(f)) for f in sys.argv[1:4])
def xz(v): return (v["x"], v["z"])
assert [p["id"] for p in alone["portals"]] == [1], alone["portals"]
assert alone["portals"][0]["linked"] is False and alone["portals"][0]["teleports"] == 0
assert alone["player"]["z"] > 1.0, ("walked on, ahead", alone["player"])

p1, p2 = walk["portals"]
assert p1["linked"] and p2["linked"], walk["portals"]
# Both on the hilltop floor, lying flat, 0.1 m up.
for p in (p1, p2):
    assert abs(p["position"]["y"] - 0.1) < 0.02 and p["forward"]["y"] > 0.99, p
assert math.dist(xz(p1["position"]), (-2.5, 0)) < 0.6, p1
assert math.dist(xz(p2["position"]), (0, 2.5)) < 0.6, p2
# Walked into the portal ahead, came out of the one on the left and is not sent back.
assert p2["teleports"] == 1 and p1["teleports"] == 0, walk["portals"]
assert p1["waiting"] == 0 and p2["waiting"] == 0, walk["portals"]
assert walk["gameState"] == "Player", walk["gameState"]
assert math.dist(xz(walk["player"]), xz(p1["position"])) < 1.5, (walk["player"], p1)
assert any("TELEPORT Character" in l for l in walk["log"]), walk["log"]

t1, t2 = throw["portals"]
assert throw["gameState"] == "Ragdoll", throw["gameState"]
assert t2["teleports"] >= 1, throw["portals"]
assert any("TELEPORT Pelvis" in l for l in throw["log"]), throw["log"]
assert math.dist(xz(throw["pelvis"]), xz(t1["position"])) < 2.5, (throw["pelvis"], t1)
print("walked through to", walk["player"], "; ragdoll came out at", throw["pelvis"])
PY
echo "portals ok"
