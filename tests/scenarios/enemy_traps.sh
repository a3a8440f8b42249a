#!/usr/bin/env bash
# Traps and standing enemies on the Playground: an enemy dropped onto a bounce
# pad, a mine, a push belt or in front of a boxing glove, and one the character
# shoves onto a pad, is knocked over and thrown by the trap itself (well before a
# fall would fell it). The mine and the web, whose volumes the editor's view ray
# passes through, can still be picked up in the editor.
scene=Playground
source "$(dirname "$0")/lib/scripted_runs.sh"
# Down in the yard's corner, clear of the courses and far from the character on the hill.
drop='at 0.3 SpawnEnemy 1 20 -8.4 20 0'
run pad 2 'at 0.2 SpawnTrap 17 20 -9 20' "$drop"
run mine 2 'at 0.2 SpawnTrap 16 20 -9 20' "$drop"
run belt 2 'at 0.2 SpawnTrap 18 20 -9 20' "$drop"
run nothing 2 "$drop"
run glove 2 'at 0.2 SpawnTrap 30 20 -9 20' 'at 0.3 SpawnEnemy 1 20 -8.4 20.8 0'
run push 3 'at 0.2 SpawnTrap 17 0 0 2.6' 'at 0.3 SpawnEnemy 1 0 0 1.5 180' 'at 0.5 hold W' 'at 2.5 release W'
pick='at 0.3 OpenEditor
at 0.5 press BtnEditorShopClose
at 0.6 EditorMove 1 2.5 1'
run pickmine 1.3 'at 0.2 SpawnTrap 16 0 0 4' "$pick" 'at 0.7 EditorLookAt 0 0.06 4' 'at 1.0 press BtnPickUp'
run pickweb 1.3 'at 0.2 SpawnTrap 20 3 0 4' "$pick" 'at 0.7 EditorLookAt 4.3 1.3 4' 'at 1.0 press BtnPickUp'
python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
def rep(n): return json.load(open(f"{sys.argv[1]}/{n}.json"))
def enemy_launches(r, trap): return [l for l in r.get("launches", []) if l["trap"] == trap and not l["player"]]
def near(a, b): return all(abs(a[k] - b[k]) < 0.01 for k in "xyz")

for name, trap in (("pad", "Bounce Pad"), ("mine", "Mine"), ("belt", "Push Belt")):
    r = rep(name)
    ls = enemy_launches(r, trap)
    assert ls, (name, r["launches"])
    # Dropped at 0.3 s from 0.6 m: thrown on landing, long before 0.7 s of falling fells it.
    assert ls[0]["time"] < 0.8, (name, ls[0])
    assert [e["state"] for e in r["enemies"]] == ["fallen"], (name, r["enemies"])
    assert r["gameState"] == "Player", (name, "the character was not touched", r["gameState"])
    print(name, ls[0])
pad, mine, belt = rep("pad"), rep("mine"), rep("belt")
assert near(enemy_launches(pad, "Bounce Pad")[0]["velocity"], {"x": 0, "y": 16, "z": 0})
# Straight above the mine: its up axis twice (direction and up), 12 m/s each.
assert near(enemy_launches(mine, "Mine")[0]["velocity"], {"x": 0, "y": 24, "z": 0})
b = enemy_launches(belt, "Push Belt")[0]
assert b["added"] and b["pushes"] > 10 and b["velocity"]["z"] > 5, b
# Without a trap the dropped enemy lands and stands.
nothing = rep("nothing")
assert [e["state"] for e in nothing["enemies"]] == ["standing"], nothing["enemies"]
assert not nothing.get("launches"), nothing["launches"]

# Dropped in front of a boxing glove, punched away along +z (the glove faces it).
glove = rep("glove")
assert glove["weapon"]["glovePunches"] >= 1, glove["weapon"]
[e] = glove["enemies"]
assert e["state"] == "fallen" and e["pelvis"]["z"] > 25, e

# Shoved onto the pad by the walking character: the enemy goes up first.
push = rep("push")
first = [l for l in push["launches"] if l["trap"] == "Bounce Pad"][0]
assert not first["player"], push["launches"]
assert [e["state"] for e in push["enemies"]] == ["fallen"], push["enemies"]

for name, trap_id in (("pickmine", 16), ("pickweb", 20)):
    held = rep(name)["editor"]["held"]
    assert held and held["id"] == trap_id, (name, held)
PY
echo "enemy traps ok"
