#!/usr/bin/env bash
# Every run's report carries its wall-clock timing, inline and with worker
# threads, and the stress script in bench/ still does what it is for: nine
# ragdolls launched and at least 20 props broken, the last cut by 4 s.
set -u
bin="$1"
stress="$(dirname "$0")/../../bench/stress.script"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" run --headless --scene Playground --seconds 4.2 --script "$stress" --data-dir "$tmp/s" --report "$tmp/stress.json" \
  || fail "stress run exited $?"
printf 'at 0.5 ActiveRagdoll\nat 1 CutVoxels Crate 2.4 0.53 2.4 3\n' > "$tmp/short.txt"
"$bin" run --headless --threads 2 --scene Playground --seconds 2 --script "$tmp/short.txt" --data-dir "$tmp/t" --report "$tmp/threads.json" \
  || fail "threaded run exited $?"

python3 - "$tmp/stress.json" "$tmp/threads.json" "$stress" <<'PY' || fail "report contents"
import json, sys
stress, threads = (json.load(open(p)) for p in sys.argv[1:3])
for name, r in (("inline", stress), ("threads", threads)):
    assert r["wallSeconds"] > 0, (name, r["wallSeconds"])
    assert r["fps"] > 0 and abs(r["fps"] * r["wallSeconds"] - r["frames"]) < 1e-6 * r["frames"], (name, r["fps"])
    t = r["timing"]
    assert list(t) == ["frame", "physicsStep", "voxelMain", "jobs"], (name, list(t))
    for series, s in t.items():
        assert list(s) == ["mean", "p50", "p99", "max"], (name, series, s)
        assert 0 <= s["p50"] <= s["p99"] <= s["max"] and 0 <= s["mean"] <= s["max"], (name, series, s)
        # Each stage really is timed: the scene meshes its props and the ragdolls fall.
        assert s["max"] > 0, (name, series, s)
    assert t["frame"]["max"] >= t["physicsStep"]["max"], (name, t)

assert all(a["ok"] for a in stress["actions"]), [a for a in stress["actions"] if not a["ok"]]
assert stress["clones"] == 8 and stress["gameState"] == "Ragdoll", (stress["clones"], stress["gameState"])
cuts = [a for a in stress["actions"] if a["action"] == "CutVoxels"]
assert max(a["at"] for a in cuts) <= 4.0, "a cut after 4 s"
props = {(a["args"][0], a["args"][1], a["args"][3]) for a in cuts}  # name and ground position
assert len(props) >= 20, len(props)
assert stress["propDestructions"] >= 20, stress["propDestructions"]
print("stress: %d cuts on %d props, %d prop destructions; frame p99 %.2f ms, step p99 %.2f ms" % (
    len(cuts), len(props), stress["propDestructions"], stress["timing"]["frame"]["p99"],
    stress["timing"]["physicsStep"]["p99"]))
PY
echo "run timing ok"
