#!/usr/bin/env bash
# A scripted editing session on the Playground's yard floor: six objects
# placed (two through the shop's buttons), one moved, one turned, one copied,
# one deleted, two undos and two redos, the spawn point moved, then saved under
# a name. The saved file holds what was left; a second run opens it and finds
# the same objects, with the character on the moved spawn point.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Objects stand on the floor (y = -9) off the courses. Each is spawned, aimed
# at its spot with the view pitched 30 degrees down, then placed a second later,
# once it has followed the view there.
cat > "$tmp/edit.txt" <<'EOF'
at 0.3 OpenEditor
at 0.5 EditorView 0 30
at 0.6 EditorSpawn 5
at 0.7 EditorAim 26 -9 30
at 1.7 press BtnPlace
at 1.8 press BtnEditorShop
at 1.9 press BtnSlot9
at 2.0 EditorAim 30 -9 30
at 3.0 press BtnPlace
at 3.1 EditorSpawn 10
at 3.2 EditorAim 34 -9 30
at 4.2 press BtnPlace
at 4.3 EditorSpawn 12
at 4.4 EditorAim 26 -9 38
at 5.4 press BtnPlace
at 5.5 press BtnEditorShop
at 5.6 press BtnEditorTab1
at 5.7 press BtnSlot1
at 5.8 EditorAim 30 -9 38
at 6.8 press BtnPlace
at 6.9 EditorSpawn 2
at 7.0 EditorAim 34 -9 38
at 8.0 press BtnPlace
# Move the pillar 4 m along x.
at 8.1 EditorMove 34 -7 24
at 8.2 EditorLookAt 34 -8 30
at 8.3 press BtnPickUp
at 8.4 EditorView 0 30
at 8.5 EditorAim 38 -9 30
at 9.5 press BtnPlace
# Turn the wall a quarter round where it stands.
at 9.6 EditorMove 26 -7 24
at 9.7 EditorLookAt 26 -8.5 30
at 9.8 press BtnPickUp
at 9.9 EditorView 0 30
at 10.0 EditorAim 26 -9 30
at 10.1 EditorRotate Y 0.5
at 11.0 press BtnPlace
# Copy the crate and set the copy down 4 m behind it.
at 11.1 EditorMove 30 -7 33
at 11.2 EditorLookAt 30 -8.7 38
at 11.3 press BtnCopy
at 11.4 EditorView 0 30
at 11.5 EditorAim 30 -9 42
at 12.5 press BtnPlace
# Delete the barrel.
at 12.6 EditorMove 34 -7 33
at 12.7 EditorLookAt 34 -8.6 38
at 12.8 press BtnPickUp
at 12.9 press BtnDelete
# Undo the delete and the copy, then redo both.
at 13.0 press BtnUndo
at 13.1 EditorUndo
at 13.2 EditorRedo
at 13.3 press BtnRedo
# Move the spawn point 1.2 m to the right on the hilltop.
at 13.4 EditorMove 0 2 -6
at 13.5 EditorLookAt 0 0.1 0
at 13.6 press BtnPickUp
at 13.7 EditorAim 1.2 0 0
at 14.7 press BtnPlace
at 14.8 EditorSave My Yard
EOF
"$bin" run --headless --scene Playground --seconds 15 --seed 3 --script "$tmp/edit.txt" \
  --data-dir "$tmp/d" --report "$tmp/edit.json" || fail "the editing run exited $?"
map="$tmp/d/data/Playground/My Yard.level"
[ -f "$map" ] || fail "no map saved: $(find "$tmp/d" -name '*.level')"
"$bin" level decode "$map" > "$tmp/saved.json" || fail "the saved map does not decode"
"$bin" level validate "$map" || fail "the saved map does not validate"
"$bin" level thumbnail "$map" -o "$tmp/thumb.png" || fail "the saved map has no thumbnail"
python3 - "$tmp/thumb.png" <<'PY' || fail "thumbnail size"
import struct, sys
head = open(sys.argv[1], "rb").read(24)
assert head[:8] == b"\x89PNG\r\n\x1a\n", head
assert struct.unpack(">II", head[16:24]) == (450, 325), struct.unpack(">II", head[16:24])
PY

# The second run opens the saved map, as the level panel would.
python3 - "$tmp/d/settings/settings.json" <<'PY' || fail "settings"
import json, sys
p = sys.argv[1]
s = json.load(open(p))
s["FileName"] = {"type": "string", "value": "My Yard"}
json.dump(s, open(p, "w"))
PY
"$bin" run --headless --scene Playground --seconds 0.3 --seed 4 --data-dir "$tmp/d" \
  --report "$tmp/open.json" || fail "the run on the saved map exited $?"
"$bin" level decode "$map" > "$tmp/after.json" || fail "the map no longer decodes"

python3 - "$tmp" <<'PY' || fail "editor run contents"
import json, math, sys
d = sys.argv[1]
load = lambda n: json.load(open("%s/%s.json" % (d, n)))
edit, saved, opened, after = load("edit"), load("saved"), load("open"), load("after")
bad = [a for a in edit["actions"] if not a["ok"]]
assert not bad, bad
assert not [l for l in edit["log"] if l.startswith("error")], edit["log"]
near = lambda p, q, tol=0.05: math.dist([p["x"], p["y"], p["z"]], q) <= tol
yaw = lambda r: r["y"] % 360

objs = saved["Objects"]
assert saved["Scene"] == "Playground", saved["Scene"]
assert len(objs) == 6, [(o["id"], o["pos"]) for o in objs]
uids = [o["uid"] for o in objs]
assert len(set(uids)) == 6 and all(len(u) == 15 and u.isalnum() for u in uids), uids
ids = sorted(o["id"] for o in objs)
assert ids == [1, 1, 5, 9, 10, 12], ids  # the barrel (2) is gone, the crate copied
by_id = lambda i: [o for o in objs if o["id"] == i]
pillar, wall = by_id(10)[0], by_id(5)[0]
assert near(pillar["pos"], [38, -9, 30]), pillar["pos"]
assert abs(yaw(wall["rot"]) - 270) < 0.5 and near(wall["pos"], [26, -9, 30]), wall
crates = sorted(by_id(1), key=lambda o: o["pos"]["z"])
assert near(crates[0]["pos"], [30, -9, 38]) and near(crates[1]["pos"], [30, -9, 42]), crates
# The copy takes its source's turn as it is when copied; a loose crate settling
# on the ground may have turned a few degrees since it was placed.
turn = abs(yaw(crates[0]["rot"]) - yaw(crates[1]["rot"]))
assert min(turn, 360 - turn) < 8.0, crates

ed = edit["editor"]
assert ed["documentEntries"] == 6 and ed["placedCount"] == 6, ed
assert ed["held"] is None and ed["panel"] == "Idle", ed
assert ed["redo"] == 0 and ed["undo"] >= 8 and ed["isNeedSave"] is True, ed
assert "Item-Crate" in ed["unlockedItems"], ed["unlockedItems"]

# Opened again: the same objects with their uids, poses and turns; the file stays.
op = opened["editor"]
assert op["fileName"] == "My Yard" and op["documentEntries"] == 6, op
assert op["undo"] == 0 and op["isNeedSave"] is False, op
back = {o["uid"]: o for o in op["placed"]}
assert sorted(back) == sorted(uids), (sorted(back), sorted(uids))
for o in objs:
    b = back[o["uid"]]
    assert b["id"] == o["id"], (b, o)
    assert near(b["pos"], [o["pos"][k] for k in "xyz"]), (b, o)
    assert abs((yaw(b["rot"]) - yaw(o["rot"]) + 180) % 360 - 180) < 1.0, (b, o)
# The spawn point is saved apart from the objects, and the character starts there.
assert near(saved["Spawner"]["pos"], [1.2, 0, 0]), saved["Spawner"]
assert near(opened["player"], [1.2, 0, 0], 0.1), opened["player"]
assert after["CreateDate"] == saved["CreateDate"] and after["EditDate"] == saved["EditDate"]
assert after["Objects"] == saved["Objects"], "the opened map was written over"
print("editor run: %d objects saved and reopened; pillar at %s, wall turned to %.0f" % (
    len(objs), [round(pillar["pos"][k], 2) for k in "xyz"], yaw(wall["rot"])))
PY
echo "editor run ok"
