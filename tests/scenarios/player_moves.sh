#!/usr/bin/env bash
# The character walks along its facing, kicks and returns to idle.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Half a second: the hilltop around the spawn ends 3.5 m ahead.
printf 'at 0.5 hold W\nat 1.0 release W\n' > "$tmp/walk.txt"
"$bin" run --headless --scene Playground --seconds 3 --script "$tmp/walk.txt" --data-dir "$tmp/d" --report "$tmp/walk.json" \
  || fail "walk run exited $?"
printf 'at 0.5 KickPlayer\n' > "$tmp/kick.txt"
"$bin" run --headless --scene Playground --seconds 0.7 --script "$tmp/kick.txt" --data-dir "$tmp/d" --report "$tmp/kick1.json" \
  || fail "kick run exited $?"
"$bin" run --headless --scene Playground --seconds 2 --script "$tmp/kick.txt" --data-dir "$tmp/d" --report "$tmp/kick2.json" \
  || fail "kick run exited $?"
python3 - "$tmp/walk.json" "$tmp/kick1.json" "$tmp/kick2.json" <<'PY' || fail "report contents"
import json, sys
w, k1, k2 = (json.load(open(p)) for p in sys.argv[1:4])
p = w["player"]
# The character spawns at the origin facing +Z.
assert 1.5 < p["z"] < 3.5, p
assert abs(p["x"]) < 0.5, p
assert w["gameState"] == "Player"
# Walking on the ground never shows an air pose, and the state changes only on start and stop.
assert not {"jump", "fall"} & set(w["animationStates"]), w["animationStates"]
assert 1 <= w["animationChanges"] <= 2, w["animationChanges"]
assert k1["animation"] == "kick", k1["animation"]
assert k2["animation"] == "idle", k2["animation"]
print("walked to", p)
PY
echo "player moves ok"
