#!/usr/bin/env bash
# The shop through the local ad network, headless: a skin bought with an
# advertisement stays free for the rest of the run and is locked again in the
# next one; a weapon and a car taken from the shop arrive.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() {  # name, then the run's own words
    local name="$1"
    shift
    "$bin" run --headless --scene Playground --data-dir "$tmp/data" --report "$tmp/$name.json" "$@" \
        2> "$tmp/$name.err" || fail "$name exited $?: $(tail -3 "$tmp/$name.err")"
}

# Rewarded countdowns are 5 s: each advertisement is closed 6 s after it opens, and
# the next is asked for once it has loaded again.
cat > "$tmp/first.txt" <<'S'
at 0.5 press BtnShop
at 0.7 press BtnShopSkin1
at 6.8 press BtnAdClose
at 8.0 press BtnShop
at 8.2 press BtnShopSkin2
at 14.3 press BtnAdClose
at 15.5 press BtnShop
at 15.7 press BtnShopSkin1
at 16.0 press BtnShop
at 16.2 press BtnShopWeapons
at 16.4 press BtnShopWeapon1
at 22.5 press BtnAdClose
at 23.7 press BtnShop
at 23.9 press BtnShopCars
at 24.1 press BtnShopCar0
at 30.2 press BtnAdClose
S
run first --seconds 31 --script "$tmp/first.txt"
# The next run of the app: the skin bought before asks again.
printf 'at 0.5 press BtnShop\nat 0.7 press BtnShopSkin2\n' > "$tmp/second.txt"
run second --seconds 1.5 --script "$tmp/second.txt"

python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
tmp = sys.argv[1]
first, second = (json.load(open(f"{tmp}/{n}.json")) for n in ("first", "second"))
for r in (first, second):
    assert all(a["ok"] for a in r["actions"]), r["actions"]
by = first["ads"]["byPlacement"]
# Two skins bought; pressing the first one again later took no advertisement.
assert by["get_skin"]["requests"] == 2 and by["get_skin"]["rewarded"] == 2, by
assert by["set_weapon"]["rewarded"] == 1 and by["set_car"]["rewarded"] == 1, by
assert first["unlocked"] == ["Skin-Tomato", "Skin-Lime", "Weapon-PortalGun", "Car-Sedan"], first["unlocked"]
skins = [e["parameters"]["skin_name"] for e in first["analytics"]["events"] if e["event"] == "set_skin"]
assert skins == ["Tomato", "Lime", "Tomato"], skins
assert first["weapon"]["id"] == 1, first["weapon"]
assert len(first["cars"]) == 1, first["cars"]
items = [e["event"] for e in first["analytics"]["events"] if e["event"].startswith("set_")]
assert items == ["set_skin", "set_skin", "set_skin", "set_weapon"], items  # no car event

assert second["unlocked"] == [], second["unlocked"]
assert second["ads"]["byPlacement"]["get_skin"]["requests"] == 1, second["ads"]["byPlacement"]
print("shop ok:", first["unlocked"])
PY
echo "shop scenario ok"
