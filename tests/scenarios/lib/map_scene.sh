# Sourced by a map scene's scenario: runs the scene headless three ways and
# checks what every map must do. Call map_scene_runs BIN SCENE; the reports are
# left in $tmp (launch.json, stand.json, walk.json) for the scene's own checks.
set -u
fail() { echo "FAIL: $*"; exit 1; }

map_scene_runs() {
  local bin="$1" scene="$2"
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  printf 'at 1 ActiveRagdoll\n' > "$tmp/launch.txt"
  printf 'at 0.5 hold W\nat 1.5 release W\n' > "$tmp/walk.txt"
  : > "$tmp/stand.txt"
  local pids=() n
  for n in launch:20 stand:0.4 walk:2; do
    "$bin" run --headless --scene "$scene" --seconds "${n#*:}" --seed 1 --script "$tmp/${n%%:*}.txt" \
      --data-dir "$tmp/d-${n%%:*}" --report "$tmp/${n%%:*}.json" &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || fail "a run of $scene exited $?"; done
  python3 - "$tmp" "$scene" <<'PY' || fail "$scene: report contents"
import json, math, sys
d, scene = sys.argv[1:3]
load = lambda n: json.load(open("%s/%s.json" % (d, n)))
launch, stand, walk = load("launch"), load("stand"), load("walk")
for name, r in (("launch", launch), ("stand", stand), ("walk", walk)):
    assert r["scene"] == scene, (name, r["scene"])
    bad = [l for l in r["log"] if l.startswith(("error", "warning"))]
    assert not bad, (name, bad)
# The character stands on the spawn and walks off it.
assert stand["gameState"] == "Player" and walk["gameState"] == "Player", (stand["gameState"], walk["gameState"])
a, b = stand["player"], walk["player"]
moved = math.dist([a["x"], a["z"]], [b["x"], b["z"]])
assert moved > 2.0, ("the character should have walked", moved)
# Launched from the spawn, the ragdoll tumbles, breaks bones and props, and scores.
assert launch["gameState"] == "Ragdoll" and launch["isFinalActivated"] is True, launch["gameState"]
assert launch["score"] > 0 and launch["boneCracks"] > 0, (launch["score"], launch["boneCracks"])
assert launch["propCellsRemoved"] > 0, "no prop broken"
print("%s: walked %.1f m; run %.2f s, score %d, cracks %d, prop cells %d, %s" % (
    scene, moved, launch["runSeconds"], launch["score"], launch["boneCracks"],
    launch["propCellsRemoved"], launch["finalDistanceText"]))
PY
}
