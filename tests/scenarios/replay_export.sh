#!/usr/bin/env bash
# A recorded run exported off-screen to MP4 and animated WebP: the clips, read back
# with the codec libraries, hold the frames and size asked for; a refused export says
# one line, exits 1 and leaves no file behind.
set -u
bin="$1"
probe="$(dirname "$bin")/../tools/videoprobe/videoprobe"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$probe" ] || fail "no videoprobe next to the build ($probe)"

printf 'at 1 ActiveRagdoll\n' > "$tmp/launch.txt"
"$bin" run --headless --scene Playground --seconds 3 --script "$tmp/launch.txt" --data-dir "$tmp/d" \
  --record "$tmp/run.replay" || fail "recorded run exited $?"
"$bin" replay "$tmp/run.replay" --headless --data-dir "$tmp/d" --report "$tmp/replay.json" \
  || fail "headless replay exited $?"

# clip, speed, camera, size
while read -r clip speed camera size; do
  "$bin" replay "$tmp/run.replay" --export "$tmp/$clip" --speed "$speed" --camera "$camera" \
    --size "$size" --data-dir "$tmp/d" 2> "$tmp/err.txt" || fail "$clip: export exited $?: $(cat "$tmp/err.txt")"
  # Not a terminal: no progress bar, only the closing line.
  [ "$(wc -l < "$tmp/err.txt")" -eq 1 ] || fail "$clip: more than the closing line: $(cat "$tmp/err.txt")"
  grep -q "^exported " "$tmp/err.txt" || fail "$clip: no closing line: $(cat "$tmp/err.txt")"
  grep -q $'\r' "$tmp/err.txt" && fail "$clip: a progress bar was drawn into a file"
  "$probe" "$tmp/$clip" > "$tmp/probe.json" || fail "$clip: the codec library cannot read it"
  python3 - "$tmp/replay.json" "$tmp/probe.json" "$clip" "$speed" "$size" <<'PY' || fail "$clip: not as asked"
import json, sys
rep, got, clip, speed, size = (json.load(open(sys.argv[1])), json.load(open(sys.argv[2])),
                               sys.argv[3], float(sys.argv[4]), sys.argv[5])
w, h = map(int, size.split("x"))
want = round(rep["seconds"] / speed * 30)  # 30 fps
assert (got["width"], got["height"]) == (w, h), got
if clip.endswith(".mp4"):
    assert got["frames"] == want, (got["frames"], want)
else:
    # Animated WebP stores a run of identical frames as one; its length still counts them all.
    assert round(got["seconds"] * 30) == want, (got["seconds"], want)
    assert 1 < got["frames"] <= want, (got["frames"], want)
print(clip, got["codec"], size, "x%g" % speed, got["frames"], "frames", got["seconds"], "s")
PY
done <<'EOF2'
half.mp4 0.5 follow 160x90
orbit.webp 1 orbit 96x54
EOF2
ls -a "$tmp" | grep -q partial && fail "a temporary clip was left behind"

python3 - "$tmp/run.replay" "$tmp/flipped.replay" <<'PY'
import sys
b = bytearray(open(sys.argv[1], "rb").read())
b[len(b) // 2] ^= 0x10
open(sys.argv[2], "wb").write(b)
PY
mkdir "$tmp/out"
while read -r name replay clip extra; do
  # shellcheck disable=SC2086
  "$bin" replay "$tmp/$replay" --export "$tmp/out/$clip" $extra --data-dir "$tmp/d" \
    > "$tmp/out.txt" 2> "$tmp/err.txt"
  rc=$?
  [ "$rc" -eq 1 ] || fail "$name: exited $rc, not 1"
  [ "$(wc -l < "$tmp/err.txt")" -eq 1 ] || fail "$name: said more than one line: $(cat "$tmp/err.txt")"
  [ -z "$(ls -A "$tmp/out")" ] || fail "$name: left $(ls -A "$tmp/out")"
  echo "$name: $(cat "$tmp/err.txt")"
done <<'EOF2'
corrupt flipped.replay a.mp4
missing none.replay a.mp4
odd-size run.replay a.mp4 --size 161x90
no-size run.replay a.mp4 --size big
zero-size run.replay a.webp --size 0x0
extension run.replay a.gif
no-extension run.replay a
unwritable run.replay no/such/dir/a.mp4
speed run.replay a.mp4 --speed 0
camera run.replay a.mp4 --camera free
EOF2
echo "ok"
