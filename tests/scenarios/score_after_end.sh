#!/usr/bin/env bash
# Bone cracks after a run has ended still count everywhere: the score line,
# the high score, the store and the report agree on every point.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The ragdoll drops still and the run ends; then it is thrown up and cracks on landing.
printf 'at 1 ActiveRagdoll\nat 1 SetPlevisVelocity 0 0 0\nat 4.5 SetPlevisVelocity 0 40 0\n' > "$tmp/s.txt"
"$bin" run --headless --scene Playground --seconds 11 --script "$tmp/s.txt" --data-dir "$tmp/d" --report "$tmp/r.json" \
  || fail "run exited $?"
python3 - "$tmp/r.json" <<'PY' || fail "report contents"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["isFinalActivated"] is True
cracked = sum(e["points"] for e in r["scoreEvents"])
# The run has ended by 4 s; every crack must come after the throw at 4.5 s.
assert cracked > 0 and all(e["time"] > 4.5 for e in r["scoreEvents"]), r["scoreEvents"]
assert r["score"] >= cracked, (r["score"], cracked)
assert r["scoreText"] == "SCORE: %04d" % r["score"], (r["scoreText"], r["score"])
assert r["highScore"] == r["score"], (r["highScore"], r["score"])
assert r["highScoreText"] == "HIGH SCORE: %04d" % r["highScore"], r["highScoreText"]
assert r["settings"]["HighScore"]["value"] == r["highScore"], r["settings"]
print("score", r["score"], "of which cracks after the end", cracked)
PY
echo "score after end ok"
