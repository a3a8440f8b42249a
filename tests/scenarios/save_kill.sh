#!/usr/bin/env bash
# Saves that survive a kill: the settings, a map and the analytics events are
# saved over and over and the writer is killed with SIGKILL at random moments.
# After every kill each file is one generation's content, whole, as the next
# start reads it; then a real game starts on what is left.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
dir="$tmp/data dir"
trials=${TY_KILL_TRIALS:-200}

# The first kill waits for a first save, so every later one lands on old content.
"$bin" save-stress write "$dir" & writer=$!
for _ in $(seq 100); do [ -f "$dir/data/analytics/events.jsonl" ] && break; sleep 0.02; done
kill -9 $writer; wait $writer 2>/dev/null
"$bin" save-stress check "$dir" >/dev/null || fail "no whole first save"

RANDOM=7
settings="$dir/settings/settings.json"
seen=""
for trial in $(seq "$trials"); do
  cp "$settings" "$tmp/before.json"
  "$bin" save-stress write "$dir" & writer=$!
  # A slow start on a busy machine must not make every kill land before the
  # writer's first save: wait for it, then kill at a random moment.
  for _ in $(seq 400); do
    cmp -s "$settings" "$tmp/before.json" || break
    sleep 0.005
  done
  sleep "$(printf '0.%03d' $((RANDOM % 40)))"
  kill -9 $writer 2>/dev/null; wait $writer 2>/dev/null
  got=$("$bin" save-stress check "$dir") || fail "trial $trial: not whole after the kill"
  seen="$seen${got%%,*}"$'\n'
done
generations=$(printf '%s' "$seen" | sort -u | wc -l)
# Kills that all landed before the first new save would prove nothing.
[ "$generations" -gt $((trials / 4)) ] || fail "only $generations generations in $trials kills"

"$bin" run --headless --scene MainMenu --seconds 1 --data-dir "$dir" --report "$tmp/menu.json" \
  || fail "the game did not start on the saved files"
python3 - "$tmp/menu.json" "$dir" <<'PY' || fail "the next start"
import json, os, sys
log = json.load(open(sys.argv[1]))["log"]
bad = [l for l in log if "corrupt" in l or "could not" in l.lower()]
assert not bad, bad
assert os.listdir(os.path.join(sys.argv[2], "settings")) == ["settings.json"]
PY
echo "$trials kills, $generations generations seen, every file whole"
