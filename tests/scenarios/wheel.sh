#!/usr/bin/env bash
# The spin wheel on a pinned clock: the day's free spin from the main menu, a
# paid spin watched to the end, the won object placed in the editor without
# an advertisement 23 hours later, and an hour after that locked again.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
data="$tmp/data"
run() {  # name, then the run's own words; every run shares one data folder
    local name="$1"
    shift
    "$bin" run --headless --data-dir "$data" --report "$tmp/$name.json" "$@" 2> "$tmp/$name.err" ||
        fail "$name exited $?: $(cat "$tmp/$name.err")"
}
field() {  # report, python expression over r
    python3 -c "import json,sys; r=json.load(open(sys.argv[1])); print($2)" "$tmp/$1.json"
}

# The free spin at 10:00:01 (the wheel turns for 4.5 s), collected; then a paid
# one: the advertisement's countdown is 5 s, its close pays the reward.
cat > "$tmp/spin.txt" <<'TXT'
at 0.5 press BtnSpinWheel
at 1 press BtnSpin
at 6.5 press BtnWinCollect
at 7 press BtnSpin
at 13 press BtnAdClose
at 19 press BtnWinCollect
TXT
run spin --scene MainMenu --seconds 20 --script "$tmp/spin.txt" --clock 2026-03-01T10:00:00

# 23 hours after the first win its slot spawns at once.
won=$(field spin 'r["wheel"]["wins"][0]["objectId"]')
printf 'at 0.5 OpenEditor\nat 1 EditorSpawn %s\n' "$won" > "$tmp/free.txt"
run free --scene Playground --seconds 2 --script "$tmp/free.txt" --clock 2026-03-02T09:00:05

# A new start an hour later: the win is 24 hours old and the slot wants its advertisement.
# The shop's own button opens the wheel too.
printf 'at 0.2 AdvanceClock 1h\nat 0.3 load Playground\nat 1 OpenEditor\nat 1.2 press BtnEditorSpinWheel\nat 1.5 EditorSpawn %s\n' \
    "$won" > "$tmp/locked.txt"
run locked --scene Playground --seconds 2 --script "$tmp/locked.txt" --clock 2026-03-02T09:00:05

printf 'at 0.2 AdvanceClock soon\n' > "$tmp/bad.txt"
"$bin" run --headless --data-dir "$tmp/bad" --scene MainMenu --seconds 1 --script "$tmp/bad.txt" \
    --report "$tmp/bad.json" 2> /dev/null
"$bin" run --headless --scene MainMenu --seconds 1 --clock tomorrow 2> "$tmp/badclock.err"
[ $? -eq 2 ] || fail "a bad --clock should be bad usage"
grep -q -- "--clock needs a local date-time" "$tmp/badclock.err" || fail "bad clock message: $(cat "$tmp/badclock.err")"

python3 - "$tmp" "$won" <<'PY' || fail "report contents"
import json, sys
tmp, won = sys.argv[1], int(sys.argv[2])
r = {n: json.load(open(f"{tmp}/{n}.json")) for n in ("spin", "free", "locked", "bad")}

s = r["spin"]
assert all(a["ok"] for a in s["actions"]), s["actions"]
w = s["wheel"]
assert w["freeSpinAt"] == "2026-03-01T10:00:01" and w["freeSpinReady"] is False, w
assert w["countdown"] == "23 hours 59 minutes", w["countdown"]
wins = [x["objectId"] for x in w["wins"]]
assert len(wins) == 2 and len(set(wins)) == 2, w["wins"]
assert w["wins"][0]["wonAt"] == "2026-03-01T10:00:05", w["wins"]  # the first spin's end
assert not set(wins) & set(w["onWheel"]), w
# Three prizes, two won: the one left is all the wheel holds.
assert len(w["onWheel"]) == 1 and w["adBadge"] is True and w["spinButton"] is True, w
assert s["ads"]["byPlacement"]["spin_wheel"]["rewarded"] == 1, s["ads"]

f = r["free"]
assert all(a["ok"] for a in f["actions"]), f["actions"]
assert won in [x["objectId"] for x in f["wheel"]["wins"]], f["wheel"]
assert "editor_spawn" not in f["ads"]["byPlacement"], f["ads"]
assert f["editor"]["held"] is not None and f["editor"]["held"]["id"] == won, f["editor"]
assert any(l.endswith("WAIT HOUR 23") for l in f["log"]), f["log"]  # since the first win

l = r["locked"]
assert all(a["ok"] for a in l["actions"]), l["actions"]
assert won not in [x["objectId"] for x in l["wheel"]["wins"]], l["wheel"]
assert l["wheel"]["clock"] == "2026-03-02T10:00:07", l["wheel"]["clock"]
assert "editor_spawn" in l["ads"]["byPlacement"], l["ads"]
assert l["editor"]["held"] is None, l["editor"]
# The day is over for the free spin too.
assert l["wheel"]["freeSpinReady"] is True and l["wheel"]["freeSpinAt"] is None, l["wheel"]
assert l["wheel"]["open"] is True and l["wheel"]["adBadge"] is False, l["wheel"]

b = r["bad"]
assert b["actions"][0]["ok"] is False and "AdvanceClock needs" in b["actions"][0]["error"], b["actions"]
print("wheel ok: won", wins, "then placed", won, "free, and locked a day later")
PY
