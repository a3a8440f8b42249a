#!/usr/bin/env bash
# Advertising through the interface, headless: the x2 SCORE reward watched to
# the end or closed early, every --ads mode, and an analytics file that cannot
# be used, which never stops the game.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() {  # name, expected exit code, then the run's own words
    local name="$1" want="$2"
    shift 2
    "$bin" run --headless --data-dir "$tmp/$name" --report "$tmp/$name.json" "$@" 2> "$tmp/$name.err"
    local got=$?
    [ "$got" -eq "$want" ] || fail "$name exited $got, not $want: $(cat "$tmp/$name.err")"
}

# The countdown is 5 s of real time; the close button is pressed after it, or before.
printf 'at 1 press BtnX2Score\nat 7 press BtnAdClose\n' > "$tmp/watch.txt"
printf 'at 1 press BtnX2Score\nat 2 press BtnAdClose\n' > "$tmp/early.txt"
printf 'at 1 press BtnX2Score\n' > "$tmp/press.txt"
run watched 0 --scene Playground --seconds 8 --script "$tmp/watch.txt"
run early 0 --scene Playground --seconds 3 --script "$tmp/early.txt"
run off 1 --scene Playground --seconds 2 --script "$tmp/press.txt" --ads off
run noload 0 --scene Playground --seconds 12 --script "$tmp/press.txt" --ads fail-load
run nodisplay 0 --scene Playground --seconds 3 --script "$tmp/press.txt" --ads fail-display
"$bin" run --headless --scene Playground --seconds 1 --ads sometimes 2> "$tmp/bad.err"
[ $? -eq 2 ] || fail "an unknown --ads mode should be bad usage"
grep -q -- "--ads needs off, local, fail-load or fail-display, got 'sometimes'" "$tmp/bad.err" || fail "bad mode message: $(cat "$tmp/bad.err")"

# The analytics file's place is taken by a directory; playing a map from the menu
# sends the level start at once, and later events go nowhere, with one warning.
mkdir -p "$tmp/blocked/data/analytics/events.jsonl"
printf 'at 0.5 press BtnPlay\nat 3 press BtnRagdoll\n' > "$tmp/play.txt"
run blocked 0 --scene MainMenu --seconds 4 --script "$tmp/play.txt"

python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys, os
tmp = sys.argv[1]
r = {n: json.load(open(f"{tmp}/{n}.json")) for n in ("watched", "early", "off", "noload", "nodisplay", "blocked")}
def events(n): return [(e["event"], e["parameters"]) for e in r[n]["analytics"]["events"]]

w = r["watched"]
assert all(a["ok"] for a in w["actions"]), w["actions"]
assert w["isX2Score"] is True and w["ads"]["timeScale"] == 1.0, (w["isX2Score"], w["ads"])
assert w["ads"]["byPlacement"]["x2_score"]["rewarded"] == 1, w["ads"]
assert events("watched") == [("rv_started", {"x2_score": "Playground"}), ("rv_completed", {"x2_score": "Playground"})], events("watched")
# The run's analytics file, written at its end, holds both.
lines = [json.loads(l) for l in open(f"{tmp}/watched/data/analytics/events.jsonl")]
assert [(l["event"], l["parameters"]) for l in lines] == events("watched"), lines
assert all(l["time"].endswith("Z") for l in lines), lines

e = r["early"]
assert e["isX2Score"] is False and e["ads"]["timeScale"] == 1.0, e["ads"]
assert e["ads"]["closedEarly"] == 1 and e["ads"]["rewarded"] == 0, e["ads"]
assert events("early") == [("rv_started", {"x2_score": "Playground"})], events("early")

o = r["off"]
assert o["ads"]["manager"] is False and o["isX2Score"] is False, o["ads"]
# Greyed out: the press is refused, so the run reports the failed action.
assert o["actions"][0]["ok"] is False, o["actions"]
assert any('"BtnX2Score" is not interactable' in l for l in o["log"]), o["log"]

n = r["noload"]
assert n["ads"]["refused"] == 1 and n["ads"]["shown"] == 0 and n["ads"]["timeScale"] == 1.0, n["ads"]
assert n["ads"]["retryRewardAttempt"] >= 3, n["ads"]  # 0.5 s, then 2 s and 4 s later
assert events("noload") == [] and n["isX2Score"] is False

d = r["nodisplay"]
assert d["ads"]["displayFailed"] == 1 and d["ads"]["timeScale"] == 1.0 and d["isX2Score"] is False, d["ads"]

b = r["blocked"]
assert b["scene"] == "Playground" and b["gameState"] == "Ragdoll", (b["scene"], b.get("gameState"))
assert b["analytics"]["fileRefused"] is True and b["analytics"]["written"] == 0, b["analytics"]
warnings = [l for l in b["log"] if "analytics:" in l]
assert len(warnings) == 1 and "is a directory" in warnings[0], warnings
assert os.path.isdir(f"{tmp}/blocked/data/analytics/events.jsonl")
print("ads ok: watched", w["ads"]["byPlacement"], "| blocked analytics:", warnings[0])
PY
# The refusal is said once in the whole run, the end-of-run flush included.
[ "$(grep -c 'analytics:' "$tmp/blocked.err")" -eq 1 ] || fail "analytics warnings: $(grep 'analytics:' "$tmp/blocked.err")"
echo "ads scenario ok"
