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
cmp -s "$tmp/a.json" "$tmp/b.json" || fail "two runs with one seed differ"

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
echo "command line ok"
