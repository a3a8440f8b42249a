#!/usr/bin/env bash
# The three cars as map objects: placed on the Street's north road in the editor
# (one from the shop's PROPS tab), one of them picked up again, moved and turned,
# then saved. The file validates and holds the three cars where they were set
# down, standing on their wheels; opened again, they stand there still.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat > "$tmp/edit.txt" <<'EOF2'
at 0.3 OpenEditor
at 0.5 EditorView 0 30
at 0.6 EditorSpawn 38
at 0.7 EditorAim -20 0 22
at 1.7 press BtnPlace
at 1.8 press BtnEditorShop
at 1.9 press BtnEditorTab1
at 2.0 press BtnSlot39
at 2.1 EditorAim -2 0 22
at 3.1 press BtnPlace
at 3.2 EditorSpawn 40
at 3.3 EditorAim 6 0 22
at 4.3 press BtnPlace
# The buggy goes 6 m east and 4 m south, turned a half round.
at 4.4 EditorMove 6 3 16
at 4.5 EditorLookAt 6 0.6 22
at 4.6 press BtnPickUp
at 4.7 EditorView 0 30
at 4.8 EditorAim 12 0 18
at 4.9 EditorRotate Y 0.5
at 5.8 press BtnPlace
at 5.9 EditorSave Car Park
EOF2
"$bin" run --headless --scene Street --seconds 6.2 --seed 3 --script "$tmp/edit.txt" \
  --data-dir "$tmp/d" --report "$tmp/edit.json" || fail "the editing run exited $?"
map="$tmp/d/data/Street/Car Park.level"
"$bin" level validate "$map" || fail "the saved map does not validate"
"$bin" level decode "$map" > "$tmp/saved.json" || fail "the saved map does not decode"
python3 - "$tmp/d/settings/settings.json" <<'PY' || fail "settings"
import json, sys
p = sys.argv[1]
s = json.load(open(p))
s["FileName"] = {"type": "string", "value": "Car Park"}
json.dump(s, open(p, "w"))
PY
"$bin" run --headless --scene Street --seconds 2 --seed 4 --data-dir "$tmp/d" \
  --report "$tmp/open.json" || fail "the run on the saved map exited $?"

python3 - "$tmp" <<'PY' || fail "report contents"
import json, math, sys
d = sys.argv[1]
load = lambda n: json.load(open(f"{d}/{n}.json"))
edit, saved, opened = load("edit"), load("saved"), load("open")
bad = [a for a in edit["actions"] if not a["ok"]]
assert not bad, bad
assert not [l for l in edit["log"] if l.startswith(("error", "warning"))], edit["log"]
objs = sorted(saved["Objects"], key=lambda o: o["id"])
assert [o["id"] for o in objs] == [38, 39, 40], objs
xz = lambda p: (p["x"], p["z"])
# Set down where the view ray met the road, the origin over the wheels.
for o, spot in zip(objs, [(-20, 22), (-2, 22), (12, 18)]):
    assert math.dist(xz(o["pos"]), spot) < 0.05, o
    assert 0.7 < o["pos"]["y"] < 1.2, o
assert abs(objs[2]["rot"]["y"] % 360 - 270) < 0.5, objs[2]
assert edit["editor"]["documentEntries"] == 3, edit["editor"]

# Opened again: in play, the three stand on their wheels on those spots, still.
assert opened["map"]["openError"] == "" and opened["map"]["placed"] == 3, opened["map"]
cars = opened["cars"]
assert len(cars) == 3, cars
for o in objs:
    [c] = [c for c in cars if math.dist(xz(c["position"]), xz(o["pos"])) < 0.1]
    assert c["grounded"] and c["upright"] > 0.99 and c["speedKmh"] < 0.5, (o, c)
    assert abs(c["position"]["y"] - o["pos"]["y"]) < 0.2, (o, c)
    turn = abs(c["yaw"] - o["rot"]["y"]) % 360
    assert min(turn, 360 - turn) < 1, (o, c)
PY
echo ok
