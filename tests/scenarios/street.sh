#!/usr/bin/env bash
# Street: a ragdoll launched from the terrace comes down its stairs and slide
# into the breakables by the south road.
source "$(dirname "$0")/lib/map_scene.sh"
map_scene_runs "$1" Street
python3 - "$tmp/launch.json" <<'PY' || fail "the run to the road"
import json, sys
r = json.load(open(sys.argv[1]))
p = r["pelvis"]
assert p["z"] < -10 and p["y"] < 1, ("the body should reach the road side", p)
PY
echo "street ok"
