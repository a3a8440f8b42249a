#!/usr/bin/env bash
# The rainbow cat gun on the Playground: held fire at an enemy streams cats along
# the beam until let go; the enemy is thrown and keeps the sparkles.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# AimAt turns the view from where the camera is, which moves as it turns, so it is
# repeated until the camera settles.
aim() { printf 'at %s AimAt %s\nat %s AimAt %s\nat %s AimAt %s\n' "$1" "$2" "$1"2 "$2" "$1"4 "$2"; }
run() {  # name seconds script
  "$bin" run --headless --scene Playground --seconds "$2" --script "$3" --data-dir "$tmp/d$1" --report "$tmp/$1.json" \
    || fail "$1 run exited $?"
}

{ echo 'at 0.3 SpawnEnemy 1 -1.5 0 2.5 180'; echo 'at 0.8 GiveWeapon 6'; aim 0.9 '-1.5 1.0 2.5'; echo 'at 1.3 Fire down'; } > "$tmp/held.txt"
run held 2.3 "$tmp/held.txt"
{ cat "$tmp/held.txt"; echo 'at 2.3 Fire up'; } > "$tmp/released.txt"
run released 3.5 "$tmp/released.txt"

python3 - "$tmp" <<'PY' || fail "report contents"
import json, sys
r = {n: json.load(open(f"{sys.argv[1]}/{n}.json")) for n in ("held", "released")}
h, l = r["held"]["weapon"], r["released"]["weapon"]
assert h["id"] == 6 and h["state"] == "active", h
c = h["cats"]
# A second of held fire at one cat every 0.15 s (and the frame that fires it).
assert 5 <= c["fired"] <= 8 and c["fired"] == h["shots"], c
assert c["beam"] is True, c
assert c["launches"] >= 1, c
assert [x["state"] for x in r["held"]["enemies"]] == ["fallen"], r["held"]["enemies"]
assert any("rainbow cat struck" in str(x) for x in r["held"]["log"]), "no sparkles left on the enemy"
cl = l["cats"]
assert cl["beam"] is False, cl
assert c["fired"] <= cl["fired"] <= c["fired"] + 1, (c, cl)
# No cat has run out of time yet: each is in flight or has struck.
assert cl["flying"] + cl["launches"] == cl["fired"], cl
print("held", c, "; released", cl)
PY
echo "rainbow_cat ok"
