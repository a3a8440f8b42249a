#!/usr/bin/env bash
# A long scripted run's report holds counts of all its actions and log lines but
# only the newest few of each, so it does not grow with the run.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

python3 - "$tmp/long.txt" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    for i in range(20000):
        f.write(f"at {i * 0.0002:.4f} log step {i}\n")
        if i == 10000:
            f.write(f"at {i * 0.0002:.4f} timescale -1\n")  # refused: one failure, warned
PY
"$bin" run --headless --scene Playground --seconds 5 --script "$tmp/long.txt" --data-dir "$tmp/d" \
    --report "$tmp/long.json" 2> "$tmp/long.err"
code=$?
[ "$code" = 1 ] || fail "a run with a refused action exits 1, got $code: $(tail -3 "$tmp/long.err")"
python3 - "$tmp/long.json" <<'PY' || fail "report contents"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["actionCount"] == 20001, r["actionCount"]
assert r["actionFailures"] == 1, r["actionFailures"]
acts = r["actions"]
assert 100 <= len(acts) <= 1000, len(acts)
assert [a["args"] for a in acts[-2:]] == [["step", "19998"], ["step", "19999"]], acts[-2:]
first = int(acts[0]["args"][1])
assert [int(a["args"][1]) for a in acts] == list(range(first, 20000)), "kept actions are the newest, in order"
log = r["log"]
assert 100 <= len(log) <= 1000, len(log)
assert log[-1].endswith("'step 19999'"), log[-1]
counts = r["logCounts"]
assert counts["info"] >= 20000 and counts["warning"] >= 1, counts
assert counts["info"] + counts["warning"] + counts["error"] + counts["debug"] > len(log)
print("report keeps", len(acts), "actions and", len(log), "lines of", r["actionCount"], "and", sum(counts.values()))
PY
echo "report bounded ok"
