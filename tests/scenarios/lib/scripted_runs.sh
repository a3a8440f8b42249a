# Sourced by a scenario that plays short scripted runs of one scene ($scene):
# sets up $bin, a temporary $tmp and fail, and run NAME SECONDS LINE... plays
# the lines as a script and leaves the report in $tmp/NAME.json; with $map set,
# each run opens that map of the scene, and $options adds further run options.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() {  # name, seconds, script lines
    local name="$1" seconds="$2"
    shift 2
    printf '%s\n' "$@" > "$tmp/$name.txt"
    "$bin" run --headless --scene "$scene" ${map:+--map "$map"} ${options:-} --seconds "$seconds" --script "$tmp/$name.txt" \
        --data-dir "$tmp/$name" --report "$tmp/$name.json" 2> "$tmp/$name.err" \
        || fail "$name exited $?: $(cat "$tmp/$name.err")"
}
