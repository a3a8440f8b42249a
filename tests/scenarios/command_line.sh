#!/usr/bin/env bash
# The command line: help, version, a headless run with a report, and bad input.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --help | grep -q -- "--headless" || fail "--help does not list --headless"
"$bin" --help | grep -q "vox" || fail "--help does not list vox"
"$bin" --version | grep -qE '^tumbleyard [0-9]' || fail "--version"

printf 'at 0.5 log hello from the script\nat 1 timescale 0.5  # slow down\n' > "$tmp/script.txt"
"$bin" run --headless --scene TestScene --frames 120 --script "$tmp/script.txt" --data-dir "$tmp/data" --report "$tmp/r.json" \
  || fail "headless run exited $?"
python3 - "$tmp/r.json" <<'PY' || fail "report contents"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scene"] == "TestScene", r["scene"]
assert r["frames"] == 120, r["frames"]
assert abs(r["seconds"] - 2.0) < 1e-9, r["seconds"]
# Half the second second ran at half speed.
assert abs(r["gameSeconds"] - 1.5) < 1e-6, r["gameSeconds"]
assert [a["action"] for a in r["actions"]] == ["log", "timescale"], r["actions"]
assert all(a["ok"] for a in r["actions"])
assert any("hello from the script" in l for l in r["log"]), r["log"]
PY

# Same seed, same run.
"$bin" run --headless --scene TestScene --seconds 1 --seed 7 --data-dir "$tmp/data" --report "$tmp/a.json" || fail "run a"
"$bin" run --headless --scene TestScene --seconds 1 --seed 7 --data-dir "$tmp/data" --report "$tmp/b.json" || fail "run b"
# Everything but the wall-clock figures, in the same order.
python3 - "$tmp/a.json" "$tmp/b.json" <<'PY' || fail "two runs with one seed differ"
import json, sys
a, b = ([kv for kv in json.load(open(p), object_pairs_hook=list) if kv[0] not in ("wallSeconds", "fps", "timing")]
        for p in sys.argv[1:3])
assert a == b, [x[0] for x, y in zip(a, b) if x != y]
PY

expect_usage_error() {
  local what="$1"; shift
  "$bin" "$@" >"$tmp/out" 2>"$tmp/err"
  local rc=$?
  [ "$rc" -eq 2 ] || fail "$what: exit $rc, expected 2"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "$what: expected one line on stderr, got: $(cat "$tmp/err")"
}
expect_usage_error "unknown scene" run --headless --scene NoSuchScene --data-dir "$tmp/data"
grep -q "NoSuchScene" "$tmp/err" || fail "unknown scene message does not name it"
expect_usage_error "unknown flag" run --headless --scene TestScene --bogus
expect_usage_error "unknown command" frobnicate
printf 'at 1 nosuchaction\n' > "$tmp/bad.txt"
expect_usage_error "unknown script action" run --headless --scene TestScene --script "$tmp/bad.txt"
printf 'whenever log x\n' > "$tmp/bad2.txt"
expect_usage_error "bad script line" run --headless --scene TestScene --script "$tmp/bad2.txt"
printf 'at 1 timescale\n' > "$tmp/bad3.txt"
expect_usage_error "missing action argument" run --headless --scene TestScene --script "$tmp/bad3.txt"
# Every subcommand has --help: usage on stdout, exit 0.
for sub in "run" "vox" "vox mesh"; do
  # shellcheck disable=SC2086
  "$bin" $sub --help >"$tmp/out" 2>"$tmp/err" || fail "$sub --help exited $?"
  grep -q "usage" "$tmp/out" || fail "$sub --help printed no usage"
  [ ! -s "$tmp/err" ] || fail "$sub --help wrote to stderr: $(cat "$tmp/err")"
done

# Hostile input is refused at once, in one line.
mkfifo "$tmp/fifo"
timeout 10 "$bin" run --headless --scene TestScene --script "$tmp/fifo" --data-dir "$tmp/data" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 2 ] || fail "FIFO script: exit $rc, expected 2 (124 = it waited)"
grep -q "not a regular file" "$tmp/err" || fail "FIFO script message: $(cat "$tmp/err")"
expect_usage_error "overlong run" run --headless --scene TestScene --seconds 4e7
grep -q "86400" "$tmp/err" || fail "overlong run message does not give the limit: $(cat "$tmp/err")"
printf 'at 4e7 log late\n' > "$tmp/late.txt"
expect_usage_error "script time out of range" run --headless --scene TestScene --script "$tmp/late.txt"
printf 'at 1 \033[2J\033[31mboom\a\n' > "$tmp/esc.txt"
expect_usage_error "control bytes in a script" run --headless --scene TestScene --script "$tmp/esc.txt"
if grep -q "$(printf '[\033\a]')" "$tmp/err"; then fail "control bytes echoed raw"; fi
grep -qF "'\e[2J\e[31mboom\a'" "$tmp/err" || fail "escaped action name missing: $(cat "$tmp/err")"

# A huge time scale is clamped and each frame's simulated time stays capped.
printf 'at 0.5 timescale 1e30\n' > "$tmp/fast.txt"
timeout 60 "$bin" run --headless --scene TestScene --seconds 2 --script "$tmp/fast.txt" --data-dir "$tmp/data" --report "$tmp/fast.json" \
  || fail "timescale 1e30 run exited $?"
python3 - "$tmp/fast.json" <<'PY' || fail "timescale report"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["frames"] == 120, r["frames"]
# 30 frames at normal speed, then at most a third of a second per frame.
assert 0.5 < r["gameSeconds"] <= 0.5 + 90 / 3 + 1e-3, r["gameSeconds"]
assert any("clamped to 100" in l for l in r["log"]), r["log"]
PY
echo "command line ok"
