#!/usr/bin/env bash
# Cliffs: a ragdoll launched from the rock table goes down the staircase and the
# ski jump all the way to the valley floor, thirty metres below.
source "$(dirname "$0")/lib/map_scene.sh"
map_scene_runs "$1" Cliffs
python3 - "$tmp/launch.json" <<'PY' || fail "the long fall"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["pelvis"]["y"] < -25, ("the body should reach the valley", r["pelvis"])
assert r["runSeconds"] >= 5, r["runSeconds"]
PY
echo "cliffs ok"
