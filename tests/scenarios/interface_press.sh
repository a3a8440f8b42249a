#!/usr/bin/env bash
# Scripts drive the game through its on-screen controls, as a player's finger would.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'at 0.3 joystick Joystick 0 1\nat 1.3 joystick Joystick 0 0\nat 1.5 press BtnRagdoll\n' > "$tmp/s.txt"
"$bin" run --headless --scene Playground --seconds 2.5 --script "$tmp/s.txt" --data-dir "$tmp/d" --report "$tmp/r.json" \
  || fail "run exited $?"
printf 'at 0.5 press NoSuchButton\n' > "$tmp/bad.txt"
"$bin" run --headless --scene Playground --seconds 1 --script "$tmp/bad.txt" --data-dir "$tmp/d" --report "$tmp/bad.json"
[ $? -eq 1 ] || fail "a press on a missing button should fail the run"
python3 - "$tmp/r.json" "$tmp/bad.json" <<'PY' || fail "report contents"
import json, sys
r, bad = (json.load(open(p)) for p in sys.argv[1:3])
assert r["gameState"] == "Ragdoll", r["gameState"]
assert all(a["ok"] for a in r["actions"]), r["actions"]
# The joystick walked the character forward before the ragdoll took over.
assert r["pelvis"]["z"] > 2.0, r["pelvis"]
assert bad["actions"][0]["ok"] is False and "NoSuchButton" in bad["actions"][0]["error"]
PY
echo "interface press ok"
