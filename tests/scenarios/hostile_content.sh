#!/usr/bin/env bash
# Hostile inputs are refused with one line, quickly and before anything is built,
# and what stays within the limits is handled: maps far past the object limit,
# nested JSON, numbers beyond float range, a script of a million lines and one
# very long line. Inputs are written here at test time.
set -u
bin="$1"
lib="$(dirname "$0")/lib"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
gen() { python3 "$lib/hostile_inputs.py" "$@" || fail "generating $*"; }

# refused CODE PATTERN COMMAND...: exits CODE with one line on stderr matching PATTERN.
refused() {
  local code="$1" pattern="$2"
  shift 2
  "$@" >/dev/null 2>"$tmp/err"
  local rc=$?
  [ "$rc" -eq "$code" ] || fail "$*: exit $rc, expected $code: $(head -c 300 "$tmp/err")"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "$*: expected one line, got: $(head -c 300 "$tmp/err")"
  grep -q -- "$pattern" "$tmp/err" || fail "$*: $(cat "$tmp/err")"
}

# Maps: the largest allowed map passes the check; one object more is refused by
# count, ten times more by size before it is read.
gen map "$tmp/limit.level" 10000
gen map "$tmp/over.level" 10001
gen map "$tmp/huge.level" 100000
gen map-nested "$tmp/nested.level" 100000
gen map-number "$tmp/overflow.level" 1e999
gen map-number "$tmp/digits.level" "$(printf '9%.0s' $(seq 400))"
gen map-number "$tmp/double.level" 1e300
"$bin" level validate "$tmp/limit.level" >/dev/null || fail "a map at the object limit is refused"
refused 1 "Objects holds 10001 entries, more than 10000" "$bin" level validate "$tmp/over.level"
refused 1 "over the limit of 4194304 bytes" "$bin" level validate "$tmp/huge.level"
refused 1 "not JSON" "$bin" level validate "$tmp/nested.level"
refused 1 "number overflow" "$bin" level validate "$tmp/overflow.level"
refused 1 "number overflow" "$bin" level validate "$tmp/digits.level"
refused 1 "Spawner.pos.x" "$bin" level validate "$tmp/double.level"
for f in over huge nested overflow double; do
  refused 1 "Map not imported" "$bin" run --headless --frames 2 --open "$tmp/$f.level" --data-dir "$tmp/d"
done
for f in over huge nested overflow double; do
  [ ! -e "$tmp/d/data/Playground/$f.level" ] || fail "the refused map $f was copied"
done

# Scripts: a million lines is far past the size a script may have; a line of
# half a megabyte within it is parsed and run (its field is not on screen, so
# the action fails, is reported, and the run goes on to its end: exit 1).
gen script "$tmp/million.txt" 1000000
gen script-line "$tmp/line.txt" 500000
refused 2 "cannot read script" "$bin" run --headless --scene Playground --frames 2 --script "$tmp/million.txt"
"$bin" run --headless --scene Playground --seconds 1 --script "$tmp/line.txt" --data-dir "$tmp/d" \
  --report "$tmp/line.json" 2>"$tmp/line.err"
rc=$?
[ "$rc" -eq 1 ] || fail "the long line: exit $rc: $(head -c 300 "$tmp/line.err")"
python3 - "$tmp/line.json" <<'PY' || fail "the long line's action did not run"
import json, sys
r = json.load(open(sys.argv[1]))
a = r["actions"]
assert len(a) == 1 and a[0]["action"] == "type" and len(a[0]["args"]) > 200000, a[0]["action"]
assert r["gameSeconds"] >= 0.99, r["gameSeconds"]
PY
echo "hostile content: ok"
