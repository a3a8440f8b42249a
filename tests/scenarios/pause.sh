#!/usr/bin/env bash
# A pause in the middle of a ragdoll run stops its clock: resumed, the run ends
# exactly as an unpaused run with the same game time does.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'at 1 ActiveRagdoll\nat 2.5 press BtnPause\nat 5 press BtnResume\n' > "$tmp/paused.txt"
"$bin" run --headless --scene Playground --seconds 12 --script "$tmp/paused.txt" --data-dir "$tmp/p" --report "$tmp/paused.json" \
  || fail "paused run exited $?"
printf 'at 1 ActiveRagdoll\n' > "$tmp/plain.txt"
"$bin" run --headless --scene Playground --seconds 9.5 --script "$tmp/plain.txt" --data-dir "$tmp/q" --report "$tmp/plain.json" \
  || fail "plain run exited $?"
python3 - "$tmp/paused.json" "$tmp/plain.json" <<'PY' || fail "report contents"
import json, sys
paused, plain = (json.load(open(p)) for p in sys.argv[1:3])
assert all(a["ok"] for a in paused["actions"]), paused["actions"]
assert abs(paused["gameSeconds"] - 9.5) < 1e-6, paused["gameSeconds"]
assert paused["isFinalActivated"] is True
for r in (paused, plain):
    for k in ("log", "frames", "seconds", "actions", "actionCount", "logCounts", "wallSeconds", "fps", "timing"):
        r.pop(k)
diff = [k for k in paused if paused[k] != plain.get(k)]
assert not diff, {k: (paused[k], plain.get(k)) for k in diff}
print("paused run matches the plain one: score", paused["score"], "pelvis", paused["pelvis"])
PY
echo "pause ok"
