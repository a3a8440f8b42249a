#!/usr/bin/env bash
# Three seconds of heavy cuts on the Playground's tower and fixed wall with a
# debris budget of 20: the pieces past it go, what is left is asleep soon
# after it comes to rest, a restart begins within the budget, and a stored
# budget out of range is refused with a warning.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

store() {  # store DIR VALUE: a settings file holding only the debris budget
    mkdir -p "$1/settings"
    printf '{"DebrisBudget": {"type": "int", "value": %s}}\n' "$2" > "$1/settings/settings.json"
}
store "$tmp/d" 20
# Cuts of eight voxels, every quarter second from 1 s to 4 s.
python3 - "$tmp" <<'PY'
import sys
targets = [("Tower", -22, -8.0, -1.8), ("VoxelWall", 35.1, -8.6, -0.6), ("Tower", -22, -6.5, -1.8),
           ("VoxelWall", 35.1, -8.0, 0.6), ("Tower", -22, -8.0, -1.8), ("VoxelWall", 35.1, -8.3, 0),
           ("Tower", -22, -6.5, -1.8)]
cuts = [f"at {1 + 0.25 * i:.2f} CutVoxels {n} {x} {y} {z} 8"
        for i, (n, x, y, z) in ((i, targets[i % len(targets)]) for i in range(13))]
open(sys.argv[1] + "/cuts.txt", "w").write("\n".join(cuts) + "\n")
open(sys.argv[1] + "/restart.txt", "w").write("\n".join(cuts) + "\nat 4.2 ActivePlayer\n")
PY
run() {  # run SECONDS SCRIPT REPORT
    "$bin" run --headless --scene Playground --seconds "$1" --script "$tmp/$2" --data-dir "$tmp/d" \
        --report "$tmp/$3" || fail "run to $1 s with $2 exited $?"
}
run 8 cuts.txt rest.json
run 4.1 cuts.txt moving.json
run 4.3 restart.txt restart.json
store "$tmp/bad" 5
"$bin" run --headless --scene Playground --seconds 0.1 --data-dir "$tmp/bad" --report "$tmp/bad.json" \
    || fail "run with a bad budget exited $?"

python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
rep = lambda name: json.load(open(sys.argv[1] + "/" + name))
rest, moving, restart, bad = (rep(n) for n in ("rest.json", "moving.json", "restart.json", "bad.json"))
d = rest["debris"]
assert rest["fragmentsSpawned"] > 3 * d["budget"], rest["fragmentsSpawned"]
# Past the budget the pieces went, oldest first, and it holds.
assert d["budget"] == 20 and d["count"] <= 20 and d["sentAway"] > 0, d
assert d["count"] + d["sentAway"] <= rest["fragmentsSpawned"], (d, rest["fragmentsSpawned"])
# Four seconds after the last cut everything loose is asleep but the standing
# character's own body, which its walker keeps moving.
b = rest["bodies"]
assert b["awake"] <= 1 and b["asleep"] >= d["count"], b
# Just after the last cut many pieces still fly, more than the budget; a
# restart then brings them down to it at once.
assert moving["debris"]["count"] > 20, moving["debris"]
assert restart["gameState"] == "Player"
assert restart["debris"]["count"] <= 20 and restart["debris"]["shrinking"] > 0, restart["debris"]
assert bad["debris"]["budget"] == 150, bad["debris"]
assert any("DebrisBudget" in l and l.startswith("warning") for l in bad["log"]), bad["log"]
print("spawned", rest["fragmentsSpawned"], "kept", d["count"], "sent away", d["sentAway"],
      "bodies", b, "; 0.1 s after the cuts", moving["debris"]["count"], "-> restart", restart["debris"]["count"])
PY
echo "debris ok"
