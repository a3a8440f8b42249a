#!/usr/bin/env bash
# Traps placed on the Playground's hilltop in front of the character: what each
# one does to the character walking into it or to its ragdoll flying into it.
scene=Playground
source "$(dirname "$0")/lib/scripted_runs.sh"
walk='at 0.5 hold W'
run mine 4 'at 0.2 SpawnTrap 16 0 0 1.5' "$walk" 'at 2 release W'
run pad 4 'at 0.2 SpawnTrap 17 0 0 1.5' "$walk" 'at 2 release W'
run belt 4 'at 0.2 SpawnTrap 18 0 0 3' "$walk" 'at 3 release W'
run web 4 'at 0.2 SpawnTrap 20 0 0 2' 'at 1 ActiveRagdoll' 'at 1 SetPlevisVelocity 0 2 8'
run noweb 4 'at 1 ActiveRagdoll' 'at 1 SetPlevisVelocity 0 2 8'
run gear 4 'at 0.2 SpawnTrap 19 0 0 2.5' 'at 1 ActiveRagdoll' 'at 1 SetPlevisVelocity 0 0 5'
# The gate's advertisement is watched to its end, or closed before its reward.
run gate 9 'at 0.2 SpawnTrap 21 0 0 2' "$walk" 'at 1.5 release W' 'at 8 press BtnAdClose'
run gateclosed 4 'at 0.2 SpawnTrap 21 0 0 2' "$walk" 'at 1.5 release W' 'at 3 press BtnAdClose'
python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
def rep(n): return json.load(open(f"{sys.argv[1]}/{n}.json"))
def launches(r, trap): return [l for l in r.get("launches", []) if l["trap"] == trap]

m = rep("mine")
assert m["gameState"] == "Ragdoll", m["gameState"]
[l] = launches(m, "Mine")
# Away from the mine (behind the character) and up, 12 m/s each way.
assert l["player"] and not l["added"], l
assert abs(l["velocity"]["y"] - 12) < 0.01 and l["velocity"]["z"] < -11, l
assert not any("AddVelocity" in str(x) for x in m["log"]), "the walking character was not yet physical"

p = rep("pad")
assert p["gameState"] == "Ragdoll"
# Thrown straight up, and again each time it lands back on the pad.
l = launches(p, "Bounce Pad")[0]
assert abs(l["velocity"]["y"] - 16) < 0.01 and abs(l["velocity"]["z"]) < 0.01, l

b = rep("belt")
assert b["gameState"] == "Ragdoll"
[l] = launches(b, "Push Belt")
assert l["added"] and l["pushes"] > 10 and l["velocity"]["z"] > 1, l

w, nw = rep("web"), rep("noweb")
# A part stuck in the web holds the body near it; without it the body tumbles on.
assert w["pelvis"]["z"] < 4, w["pelvis"]
assert nw["pelvis"]["z"] > w["pelvis"]["z"] + 1.5, (nw["pelvis"], w["pelvis"])

g = rep("gear")
gl = launches(g, "Gear")
assert gl and gl[0]["added"] and gl[0]["speed"] > 0.5, g.get("launches")

gate, closed = rep("gate"), rep("gateclosed")
assert gate["clones"] == 2, gate["clones"]
assert closed["clones"] == 0, closed["clones"]
# The copy waits for the reward: one advertisement each, paid out only when watched.
assert gate["ads"]["byPlacement"]["gate+2"]["rewarded"] == 1, gate["ads"]
assert closed["ads"]["byPlacement"]["gate+2"]["shown"] == 1, closed["ads"]
assert closed["ads"]["byPlacement"]["gate+2"]["rewarded"] == 0, closed["ads"]
print("mine", m["launches"][0]["velocity"], "pad", p["launches"][0]["velocity"], "belt", b["launches"][0]["velocity"],
      "gear", gl[0]["velocity"], "web pelvis", w["pelvis"], "free pelvis", nw["pelvis"])
PY
echo "traps ok"
