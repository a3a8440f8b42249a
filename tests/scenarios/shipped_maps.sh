#!/usr/bin/env bash
# Every shipped map passes `tumbleyard level validate` once encoded as the
# installer writes it, sits in the folder of the scene it names and carries a
# shipped name; and the `level` tool is on the command line.
set -u
bin="$1"
maps="$(cd "$(dirname "$0")/../../assets/maps" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --help | grep -q "tumbleyard level validate" || fail "--help does not list level"
"$bin" level --help >"$tmp/out" 2>"$tmp/err" || fail "level --help exited $?"
grep -q usage "$tmp/out" || fail "level --help printed no usage"

count=0
files=()
for json in "$maps"/*/*.json; do
  scene=$(basename "$(dirname "$json")")
  name=$(basename "$json" .json)
  lower=$(printf '%s' "$name" | tr '[:upper:]' '[:lower:]')
  case "$lower" in *default*|*modified*) ;; *) fail "$name: a shipped map needs \"default\" or \"modified\" in its name";; esac
  out="$tmp/$name.level"
  "$bin" level encode "$json" -o "$out" || fail "$json does not encode"
  "$bin" level info "$out" | grep -qxF "scene: '$scene'" || fail "$name does not name its folder's scene $scene"
  files+=("$out")
  count=$((count + 1))
done
[ "$count" -ge 2 ] || fail "expected the shipped maps under $maps, found $count"
"$bin" level validate "${files[@]}" || fail "level validate refused a shipped map"

# A file that is not a map fails with one line, exit 1.
printf 'not a map' > "$tmp/bad.level"
"$bin" level validate "$tmp/bad.level" >/dev/null 2>"$tmp/err"
rc=$?
[ "$rc" -eq 1 ] || fail "bad map: exit $rc, expected 1"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "bad map: expected one line, got: $(cat "$tmp/err")"
echo "shipped maps ok ($count)"
