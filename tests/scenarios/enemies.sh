#!/usr/bin/env bash
# Enemies on the Playground: one placed from the editor shop's ENEMIES tab in
# front of the spawn point, one put in mid-air. Play: the mid-air one falls and
# collapses ("ENEMY FALL"), the launched ragdoll knocks the other over. The map
# is saved, validates and, opened again, holds both enemies; a restart stands
# every enemy up again on its spot.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat > "$tmp/play.txt" <<'EOF2'
at 0.3 OpenEditor
at 0.5 EditorView 0 30
at 0.7 press BtnEditorTab2
at 0.8 press BtnEnemySlot1
at 0.9 EditorAim 0 0 3
at 1.9 press BtnPlace
at 2.0 SpawnEnemy 2 3 3 3
at 2.8 CloseEditor
at 3.6 ActiveRagdoll
at 6.0 EditorSave Enemy Yard
EOF2
"$bin" run --headless --scene Playground --seconds 6.5 --seed 5 --script "$tmp/play.txt" \
  --data-dir "$tmp/d" --report "$tmp/play.json" || fail "the play run exited $?"
map="$tmp/d/data/Playground/Enemy Yard.level"
[ -f "$map" ] || fail "no map saved: $(find "$tmp/d" -name '*.level')"
"$bin" level validate "$map" || fail "the saved map does not validate"
"$bin" level decode "$map" > "$tmp/saved.json" || fail "the saved map does not decode"

# Opened again: knocked over once more, then restarted.
python3 - "$tmp/d/settings/settings.json" <<'PY' || fail "settings"
import json, sys
p = sys.argv[1]
s = json.load(open(p))
s["FileName"] = {"type": "string", "value": "Enemy Yard"}
json.dump(s, open(p, "w"))
PY
printf 'at 0.5 ActiveRagdoll\nat 3.0 ActivePlayer\n' > "$tmp/again.txt"
"$bin" run --headless --scene Playground --seconds 3.2 --seed 6 --script "$tmp/again.txt" \
  --data-dir "$tmp/d" --report "$tmp/again.json" || fail "the run on the saved map exited $?"

python3 - "$tmp" <<'PY' || fail "enemy run contents"
import json, math, sys
d = sys.argv[1]
load = lambda n: json.load(open("%s/%s.json" % (d, n)))
play, saved, again = load("play"), load("saved"), load("again")
bad = [a for a in play["actions"] + again["actions"] if not a["ok"]]
assert not bad, bad
dist = lambda p, q: math.dist([p[k] for k in "xyz"], [q[k] for k in "xyz"])

# The placed enemy stood on the ground 3 m ahead; the one in mid-air fell and
# collapsed after 0.7 s of falling, the other went down to the ragdoll.
en = {e["id"]: e for e in play["enemies"]}
assert sorted(en) == [1, 2], play["enemies"]
assert all(e["state"] == "fallen" for e in en.values()), play["enemies"]
assert dist(en[1]["spot"], {"x": 0, "y": 0, "z": 3}) < 0.1, en[1]
assert dist(en[2]["spot"], {"x": 3, "y": 3, "z": 3}) < 1e-3, en[2]
assert play["log"].count("info: ENEMY FALL") == 1, [l for l in play["log"] if "ENEMY" in l]
assert en[2]["pos"]["y"] < 2.0, en[2]  # it had fallen some way when it collapsed
assert play["gameState"] == "Ragdoll", play["gameState"]

# The map lists both, as enemies, where they were placed.
objs = sorted(saved["Objects"], key=lambda o: o["id"])
assert [(o["id"], o["type"]) for o in objs] == [(1, 1), (2, 1)], objs
assert dist(objs[1]["pos"], en[2]["spot"]) < 1e-3, objs[1]

# Opened again, the restart stands them up on their spots: the one on the ground
# where it was placed, the other in mid-air, falling again.
back = {e["id"]: e for e in again["enemies"]}
assert sorted(back) == [1, 2], again["enemies"]
assert all(e["state"] == "standing" for e in back.values()), again["enemies"]
assert again["log"].count("info: ENEMY FALL") == 1, [l for l in again["log"] if "ENEMY" in l]
assert again["gameState"] == "Player", again["gameState"]
assert dist(back[1]["pos"], objs[0]["pos"]) < 0.02, (back[1], objs[0])
assert dist(back[1]["pelvis"], back[1]["pos"]) < 1.0, back[1]  # the body is back on its feet
assert back[2]["pos"]["y"] < 3.0 and abs(back[2]["pos"]["x"] - 3) < 1e-3, back[2]
print("enemies: both knocked over, saved as type 1 and stood up again at", back[1]["pos"])
PY
echo "enemies ok"
