#!/usr/bin/env bash
# A Playground launch reports where its points came from: the breakdown's lines
# add up to the score, one crack line per bone crack with its part and impact
# speed, and the distance bonus of the end marker.
scene=Playground
source "$(dirname "$0")/lib/scripted_runs.sh" "$@"

run launch 12 'at 1 ActiveRagdoll'
python3 - "$tmp/launch.json" <<'PY' || fail "the score breakdown does not match the run"
import json, sys
r = json.load(open(sys.argv[1]))
b = r["scoreBreakdown"]
assert r["isFinalActivated"] is True, "the run did not end inside 12 s"
assert sum(l["points"] for l in b["lines"]) == b["total"] == r["score"], (b, r["score"])
cracks = [l for l in b["lines"] if l["kind"] == "crack"]
assert len(cracks) == r["boneCracks"] > 0, (len(cracks), r["boneCracks"])
# A crack scores its impact speed, truncated, and only from 10 m/s.
for c in cracks:
    assert c["speed"] >= 10 and c["points"] == int(c["speed"]), c
    assert c["partName"] and not c["partName"].startswith("part "), c
# The same cracks, in the same order, as the ragdoll's own score events.
assert [(c["part"], c["points"]) for c in cracks] == \
    [(e["partId"], e["points"]) for e in r["scoreEvents"]], (cracks, r["scoreEvents"])
kinds = [l["kind"] for l in b["lines"]]
assert kinds.count("distance") == 1 and kinds[-1] == "distance", kinds
assert "double" not in kinds, kinds
print("score", r["score"], "lines", len(b["lines"]), "cracks", len(cracks))
PY
echo "ok"
