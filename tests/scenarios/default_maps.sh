#!/usr/bin/env bash
# Each scene's Default map, opened as a first-time player would: every weapon
# pick-up, every trap, the glove and the darts are placed, its enemies stand on
# their spots; walking ahead from the spawn picks up the guitar, and a ragdoll
# launched from the spawn meets the traps (and, on the Playground and the Street,
# knocks enemies over).
set -u
bin="$1"
maps="$(cd "$(dirname "$0")/../../assets/maps" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'at 1 ActiveRagdoll\n' > "$tmp/launch.txt"
printf 'at 0.5 hold W\nat 1.4 release W\n' > "$tmp/walk.txt"
pids=()
for scene in Playground Cliffs Street; do
  "$bin" run --headless --scene "$scene" --map "$scene Default" --seconds 14 --seed 1 \
    --script "$tmp/launch.txt" --data-dir "$tmp/l-$scene" --report "$tmp/$scene-launch.json" &
  pids+=($!)
  "$bin" run --headless --scene "$scene" --map "$scene Default" --seconds 2.5 --seed 1 --ads off \
    --script "$tmp/walk.txt" --data-dir "$tmp/w-$scene" --report "$tmp/$scene-walk.json" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || fail "a run exited $?"; done

python3 - "$tmp" "$maps" <<'PY' || fail "report contents"
import json, sys
d, maps = sys.argv[1:3]
WEAPONS = set(range(31, 38))           # a pick-up per weapon
TRAPS = set(range(16, 23)) | {23, 30}  # the traps, the darts board and the glove
# Where a launch from the spawn goes down, an enemy in its way.
KNOCKS_ENEMY = {"Playground", "Street"}
for scene in ("Playground", "Cliffs", "Street"):
    doc = json.load(open("%s/%s/%s Default.json" % (maps, scene, scene)))
    launch = json.load(open("%s/%s-launch.json" % (d, scene)))
    walk = json.load(open("%s/%s-walk.json" % (d, scene)))
    for name, r in (("launch", launch), ("walk", walk)):
        assert r["map"]["openError"] == "", (scene, name, r["map"])
        bad = [l for l in r["log"] if l.startswith(("error", "warning"))]
        assert not bad, (scene, name, bad)
    placed = [o for o in doc["Objects"] if o["type"] == 0]
    ids = {o["id"] for o in placed}
    assert WEAPONS <= ids and TRAPS <= ids, (scene, sorted(WEAPONS - ids), sorted(TRAPS - ids))
    # Every entry of the map is in the scene, the enemies among them.
    assert walk["map"]["placed"] == len(doc["Objects"]), (scene, walk["map"])
    spots = sorted((o["id"], round(o["pos"]["x"], 2), round(o["pos"]["z"], 2))
                   for o in doc["Objects"] if o["type"] == 1)
    assert len(spots) >= 3, (scene, spots)
    seen = sorted((e["id"], round(e["spot"]["x"], 2), round(e["spot"]["z"], 2)) for e in walk["enemies"])
    assert seen == spots, (scene, seen, spots)
    # Nobody fell from where the map put them: they stand until something hits them.
    assert all(e["state"] == "standing" for e in walk["enemies"]), (scene, walk["enemies"])
    assert not any("ENEMY FALL" in l for l in walk["log"]), scene
    assert [b["down"] for b in walk["darts"]] == [0], (scene, walk["darts"])
    # The guitar lies on the way ahead: a few steps pick it up (no advertisement here).
    assert walk["gameState"] == "Player", (scene, walk["gameState"])
    assert walk["weapon"]["id"] == 0 and walk["weapon"]["state"] == "active", (scene, walk["weapon"])
    # The launched ragdoll runs into traps on its way down, and scores.
    traps = sorted({l["trap"] for l in launch.get("launches", [])})
    assert traps, (scene, "no trap threw the ragdoll")
    assert launch["score"] > 0, (scene, launch["score"])
    fallen = [e for e in launch["enemies"] if e["state"] == "fallen"]
    if scene in KNOCKS_ENEMY:
        assert fallen, (scene, launch["enemies"])
    # It bounces on: no pad keeps it hopping on the spot.
    assert len(launch["launches"]) < 8, (scene, [(l["trap"], l["time"]) for l in launch["launches"]])
    print("%s: %d placed, %d enemies; launch met %s, knocked %d enemies, score %d" % (
        scene, len(doc["Objects"]), len(spots), ", ".join(traps), len(fallen), launch["score"]))
PY
echo "default maps ok"
