#!/usr/bin/env bash
# Skins on the Playground: the in-map panel grants a free skin at once and an
# advertised one after its advertisement; a pick-up walked into puts its skin
# on; a stored skin out of range falls back to the first.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() {  # name, seconds, script text, then more run options
    local name="$1" secs="$2" script="$3"
    shift 3
    printf "$script" > "$tmp/$name.txt"
    "$bin" run --headless --scene Playground --seconds "$secs" --script "$tmp/$name.txt" \
        --data-dir "$tmp/$name" --report "$tmp/$name.json" "$@" 2> "$tmp/$name.err" \
        || fail "$name exited $?: $(cat "$tmp/$name.err")"
}

run plain 1 ''
run free 2 'at 0.5 press BtnMapSkins\nat 0.8 press BtnSkin6\nat 1.0 press BtnSelectSkin\n'
# The countdown is 5 s of real time; the close button is pressed after it.
run advertised 9 'at 0.5 press BtnMapSkins\nat 0.8 press BtnSkin3\nat 1.0 press BtnSelectSkin\nat 7.5 press BtnAdClose\n'
run closed 4 'at 0.5 press BtnMapSkins\nat 0.8 press BtnSkin3\nat 1.0 press BtnSelectSkin\nat 2.0 press BtnAdClose\n'
# The zombie pick-up stands 3 m to the left of the spawn and a step back.
run pickup 3 'at 0.5 hold S\nat 0.75 release S\nat 0.8 hold A\nat 1.6 release A\n' --ads off
mkdir -p "$tmp/stored/settings"
printf '{"PlayerSkin": {"type": "int", "value": 42}}\n' > "$tmp/stored/settings/settings.json"
"$bin" run --headless --scene Playground --seconds 1 --data-dir "$tmp/stored" --report "$tmp/stored.json" \
    2> "$tmp/stored.err" || fail "stored run exited $?"

python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
rep = lambda name: json.load(open(sys.argv[1] + "/" + name + ".json"))
for name, skin in (("plain", "Rookie"), ("free", "Chef"), ("advertised", "Knight"),
                   ("closed", "Rookie"), ("pickup", "Zombie"), ("stored", "Rookie")):
    r = rep(name)
    assert r["skins"] == 8, (name, r["skins"])
    assert r["skin"] == skin, (name, r["skin"], skin)
print("skins ok")
PY
