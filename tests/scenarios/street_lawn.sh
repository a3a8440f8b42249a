#!/usr/bin/env bash
# Enemies on the Street park's lawn stand, as they do on the pavement beside it:
# across the lawn, set down on its top or let drop a little onto it, none falls
# over in 3 s. One placed 4 m over the lawn still drops and collapses.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The lawn's top is 0.22 m up, from x -18 to 18 and z 5 to 14; the island's pavement 0.12 m.
cat > "$tmp/lawn.txt" <<'EOF2'
at 0.2 SpawnEnemy 1 -14 0.22 6
at 0.2 SpawnEnemy 2 -4 0.22 9.5
at 0.2 SpawnEnemy 1 4 0.22 7
at 0.2 SpawnEnemy 2 12 0.22 12 90
at 0.2 SpawnEnemy 1 -10 0.5 8
at 0.2 SpawnEnemy 2 6 0.3 6
at 0.2 SpawnEnemy 1 -20 0.12 -5
at 0.2 SpawnEnemy 2 -3 4.2 12
EOF2
"$bin" run --headless --scene Street --seconds 3.4 --seed 1 --script "$tmp/lawn.txt" \
  --data-dir "$tmp/d" --report "$tmp/lawn.json" || fail "the run exited $?"

python3 - "$tmp/lawn.json" <<'PY' || fail "lawn run contents"
import json, sys
r = json.load(open(sys.argv[1]))
bad = [a for a in r["actions"] if not a["ok"]]
assert not bad, bad
en = r["enemies"]
assert len(en) == 8, en
high = [e for e in en if e["spot"]["y"] > 4]
grounded = [e for e in en if e["spot"]["y"] <= 4]
fallen = [(e["spot"], e["pos"]) for e in grounded if e["state"] != "standing"]
assert not fallen, ("fell over on the ground", fallen)
for e in grounded:
    top = 0.12 if e["spot"]["z"] < 5 else 0.22
    p = e["pos"]
    assert abs(p["y"] - top) < 0.02, ("not stood on the ground", e)
    assert abs(p["x"] - e["spot"]["x"]) < 0.05 and abs(p["z"] - e["spot"]["z"]) < 0.05, e
assert high[0]["state"] == "fallen", high
falls = [l for l in r["log"] if "ENEMY FALL" in l]
assert len(falls) == 1, falls
print("street lawn: %d enemies stand on the lawn and pavement, the dropped one fell" % len(grounded))
PY
