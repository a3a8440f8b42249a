#!/usr/bin/env bash
# Watching the last run again inside the map: the live ragdoll moves to its
# recorded poses, the figures follow the frame shown, and leaving puts every
# body, the score and the clock back as the end of the run had them. Saving
# writes a replay the headless player reads; with a display, the window shows
# the controls at a quarter speed from a free camera.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() {  # name seconds script-lines...
  local name=$1 seconds=$2
  shift 2
  printf '%s\n' "$@" > "$tmp/$name.txt"
  "$bin" run --headless --scene Playground --seconds "$seconds" --script "$tmp/$name.txt" \
    --data-dir "$tmp/d" --report "$tmp/$name.json" 2> "$tmp/$name.err"
}

run base 9.5 'at 1 ActiveRagdoll' 'at 9 ReplaySave' || fail "base run exited $? $(cat "$tmp/base.err")"
run watching 8 'at 1 ActiveRagdoll' 'at 7.5 ReplayStart' 'at 7.6 ReplaySeek 150' \
  'at 7.7 ReplaySpeed 0.25' 'at 7.7 ReplayCamera orbit' || fail "watching run exited $?"
run paused 8 'at 1 ActiveRagdoll' 'at 7.5 press BtnReplay' 'at 7.6 ReplaySeek 300' 'at 7.6 ReplayStep -1' \
  'at 7.7 ReplayPause on' || fail "paused run exited $?"
run left 10 'at 1 ActiveRagdoll' 'at 7.5 hold T' 'at 7.55 release T' 'at 7.6 ReplaySeek 150' \
  'at 8 ReplayExit' \
  || fail "left run exited $?"
run escaped 8.5 'at 1 ActiveRagdoll' 'at 7.5 ReplayStart' 'at 8 hold Esc' 'at 8.05 release Esc' \
  || fail "escaped run exited $?"
run first 8 'at 1 ActiveRagdoll' 'at 7.5 ReplayStart' 'at 7.6 ReplayPause on' 'at 7.6 ReplaySeek 1' \
  || fail "first-frame run exited $?"
run last 8 'at 1 ActiveRagdoll' 'at 7.5 ReplayStart' 'at 7.6 ReplayStep 100000' \
  || fail "last-frame run exited $?"
run early 1 'at 0.5 ReplayStart' && fail "a replay started before any run"
grep -q "no ragdoll run" "$tmp/early.err" || fail "no reason given: $(cat "$tmp/early.err")"

saved=$(ls "$tmp/d/data/replays/"*.replay 2>/dev/null | head -1)
[ -n "$saved" ] || fail "ReplaySave wrote nothing under replays/: $(ls -R "$tmp/d" | head)"
"$bin" replay "$saved" --headless --data-dir "$tmp/d2" --report "$tmp/saved.json" \
  || fail "the saved replay did not play: exit $?"

python3 - "$tmp" "$saved" <<'PY' || fail "replay viewer figures"
import json, os, sys
tmp, saved = sys.argv[1], sys.argv[2]
j = {n: json.load(open(f"{tmp}/{n}.json"))
     for n in ("base", "watching", "paused", "left", "escaped", "saved", "first", "last")}
base, w, p, left = j["base"], j["watching"]["replayView"], j["paused"]["replayView"], j["left"]
assert base["isFinalActivated"], "the run did not end in time"
# The end of the run offers the replay; watching it puts the offer away.
assert base["replayView"]["endPanel"] and not base["replayView"]["active"], base["replayView"]
assert not w["endPanel"], w
name = os.path.basename(saved)
assert name.startswith("Playground ") and base["replayView"]["message"].endswith(name), \
    (name, base["replayView"]["message"])
assert j["saved"]["score"] == base["score"], (j["saved"]["score"], base["score"])

# Watching: 0.1 s at full speed after frame 150, then 0.3 s at a quarter: about 17 frames on.
assert w["active"] and w["speed"] == 0.25 and w["camera"] == "orbit", w
assert 164 <= w["frame"] <= 170, w["frame"]
# The live pelvis stands where the recording has it, far from where the run left it.
for axis in "xyz":
    assert abs(j["watching"]["pelvis"][axis] - w["pelvis"][axis]) < 1e-3, (j["watching"]["pelvis"], w)
gap = sum((base["pelvis"][a] - w["pelvis"][a]) ** 2 for a in "xyz") ** 0.5
assert gap > 0.5, ("the replayed pelvis sits where the run ended", gap)
# Mid-run figures: fewer cracks and points than the whole run, none of the body count lost.
assert 0 < w["score"] < base["score"] and w["boneCracks"] <= base["boneCracks"], (w, base["score"])
assert w["movedBodies"] > 10, w["movedBodies"]
# The orbit camera circles the pelvis at a distance.
d = sum((w["cameraPosition"][a] - w["pelvis"][a]) ** 2 for a in "xyz") ** 0.5
assert 1.4 < d < 41, d

# The REPLAY button starts it; a step back from 300 pauses on 299, and it stays there.
assert p["active"] and p["paused"] and p["frame"] == 299, p

# Leaving (the replay started with T): the map is back as the run left it, the offer too.
assert left["replayView"]["active"] is False and left["replayView"]["endPanel"], left["replayView"]
assert [a["action"] for a in left["actions"] if a["action"] == "ReplaySeek" and a["ok"]], \
    "T did not start the replay"
assert 9.4 < left["gameSeconds"] < 9.6, ("the clock ran under the replay", left["gameSeconds"])
for axis in "xyz":
    assert abs(left["pelvis"][axis] - base["pelvis"][axis]) <= 0.002, (left["pelvis"], base["pelvis"])
assert left["score"] == base["score"], (left["score"], base["score"])
# While it plays the game's own pause and HIDE buttons, score line and end-of-run breakdown
# are put away (the replay has its own); leaving by EXIT or by Esc brings them back, and Esc
# opens no pause.
shown = {"pause": True, "hide": True, "score": True, "pauseMenu": False, "breakdown": True}
assert base["replayView"]["gameUi"] == shown, base["replayView"]["gameUi"]
assert w["gameUi"] == dict(shown, pause=False, hide=False, score=False, breakdown=False), \
    w["gameUi"]
esc = j["escaped"]["replayView"]
assert not esc["active"] and [a for a in j["escaped"]["actions"] if a["action"] == "ReplayStart"], esc
for name, view in (("exit", left["replayView"]), ("esc", esc)):
    assert view["gameUi"] == shown, (name, view["gameUi"])
# The walls are whole again at the first frame and lose their cells as the frames go by;
# fragments appear only once broken off.
first, last = j["first"]["replayView"], j["last"]["replayView"]
assert first["frame"] == 1 and last["frame"] == last["frames"], (first["frame"], last["frame"])
assert first["voxelObjects"] == last["voxelObjects"] > 0, (first, last)
cut = last["cellsRemoved"] - first["cellsRemoved"]
# (A cut may list cells already gone, which the game counts as removed all the same.)
assert cut > 0 and first["objectCells"] > last["objectCells"], (cut, first, last)
assert first["objectCells"] >= w["objectCells"] >= last["objectCells"], (first, w, last)
assert first["fragmentsShown"] == 0 and last["fragmentsShown"] > 0 and last["fragmentCells"] > 0, \
    (first, last)
print("cells shown", first["objectCells"], "->", last["objectCells"], "cut", cut, "fragments",
      last["fragmentsShown"])
print("watching frame", w["frame"], "score", w["score"], "of", base["score"], "moved", w["movedBodies"],
      "saved", name)
PY

# The window: the controls over the map at a quarter speed, from a free camera.
if [ -z "${DISPLAY:-}" ]; then
  echo "ok (no display: the windowed part was left out)"
  exit 0
fi
# With a window the character's models are built by workers, so on a busy machine the run
# could start late: the jobs run inline here, and the ragdoll has two seconds before the
# replay seeks into it.
printf '%s\n' 'at 0.3 ActiveRagdoll' 'at 2.3 ReplayStart' 'at 2.35 ReplaySpeed 0.25' \
  'at 2.35 ReplaySeek 40' 'at 2.4 ReplayCamera free 4 2 -4 -40 12' > "$tmp/window.txt"
"$bin" run --scene Playground --seconds 2.6 --threads 0 --script "$tmp/window.txt" --data-dir "$tmp/d3" \
  --screenshot "$tmp/window.png" --at 2.55 --report "$tmp/window.json" 2> "$tmp/window.err" \
  || fail "windowed replay run exited $?: $(tail -3 "$tmp/window.err")"
python3 - "$tmp/window.json" "$tmp/window.png" <<'PY' || fail "windowed replay"
import json, sys, zlib, struct
r = json.load(open(sys.argv[1]))["replayView"]
assert r["active"] and r["speed"] == 0.25 and r["camera"] == "free", r
assert abs(r["cameraPosition"]["x"] - 4) < 1e-3 and abs(r["cameraPosition"]["z"] + 4) < 1e-3, r
png = open(sys.argv[2], "rb").read()
assert png[:8] == b"\x89PNG\r\n\x1a\n" and len(png) > 20000, len(png)
print("window: frame", r["frame"], "png bytes", len(png))
PY
# tumbleyard replay FILE opens its map and keeps playing until the viewer is left.
timeout 6 "$bin" replay "$saved" --data-dir "$tmp/d4" 2> "$tmp/watch.err"
rc=$?
[ "$rc" -eq 124 ] || fail "tumbleyard replay FILE ended by itself with $rc: $(tail -3 "$tmp/watch.err")"
echo "ok"
