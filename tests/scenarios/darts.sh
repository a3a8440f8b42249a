#!/usr/bin/env bash
# A darts board placed 2.5 m ahead of the spawn point, facing it: the character's
# ragdoll thrown at it knocks darts down; entering the editor puts every dart back,
# and back in play the next throw knocks them down again.
scene=Playground
source "$(dirname "$0")/lib/scripted_runs.sh"
board='at 0.2 SpawnTrap 23 0 0 2.5 180'
throw() { printf 'at %s ActiveRagdoll\nat %s SetPlevisVelocity 0 3 8' "$1" "$1"; }
run still 1 "$board"
run hit 3 "$board" "$(throw 1)"
run reset 3.2 "$board" "$(throw 1)" 'at 2.5 ActiveEditor'
run again 6 "$board" "$(throw 1)" 'at 2.5 ActiveEditor' 'at 3 ActivePlayer' "$(throw 4)"
python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
def board(n):
    [b] = json.load(open(f"{sys.argv[1]}/{n}.json"))["darts"]
    return b
still, hit, reset, again = (board(n) for n in ("still", "hit", "reset", "again"))
assert still["down"] == 0 and still["stuck"] >= 5, still
assert hit["down"] >= 1 and hit["down"] + hit["stuck"] == still["stuck"], hit
assert reset["down"] == 0 and reset["stuck"] == still["stuck"], reset
assert again["down"] >= 1, again
print("darts: thrown", hit, "; after the editor", reset, "; thrown again", again)
PY
echo "darts ok"
