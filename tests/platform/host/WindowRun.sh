#!/usr/bin/env bash
# The host's window as a person uses it: the host runs with --window on a virtual X screen
# (Xvfb), a real X mouse click (xdotool) lands on the launch screen's start button, the hub
# opens, and the window, held on its last frame, is photographed (ImageMagick's import) and
# compared with the host's own snapshot of that frame.
# usage: WindowRun.sh HOST OUT_DIR; exits 77 (skipped) where the tools are missing, the
# host has no window, or Xvfb cannot start.
set -u
host=$1
out=$2
frames=300  # five seconds at the window's pace: the start button shows at about two and a half
tries=450   # polls of 0.1 s: a loaded machine draws slowly, but no step waits past 45 s

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*"
  [ -f "$out/host.log" ] && tail -n 20 "$out/host.log"
  exit 1
}
for tool in Xvfb xdotool import convert compare stdbuf; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (Debian: xvfb, xdotool, imagemagick)"
done

rm -rf "$out"
mkdir -p "$out"
xvfb_pid=""
host_pid=""
cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# Polls `check` until it succeeds, at most $tries times; false when it never does.
poll() {
  local i
  for ((i = 0; i < tries; ++i)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
logged() { grep -q -- "$1" "$out/host.log"; }
host_running() { kill -0 "$host_pid" 2>/dev/null; }

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
display_ready() { [ -s "$out/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
poll display_ready
[ -s "$out/display" ] || skip "Xvfb cannot start: $(tail -n 1 "$out/xvfb.log")"
export DISPLAY=":$(head -n 1 "$out/display")"
poll xdotool getdisplaygeometry >/dev/null 2>&1 || skip "the X server on $DISPLAY does not answer"

# Line-buffered, to read the host's progress as it comes; stdbuf's preloaded library comes
# before the sanitizer's runtime in an ASan build, which the runtime must be told is fine.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
stdbuf -oL "$host" --writable "$out/writable" --seed 2 --window --hold --frames "$frames" \
  --snapshot "$frames:$out/snapshot.png" >"$out/host.log" 2>&1 &
host_pid=$!

find_window() { window=$(xdotool search --name '^inkfist$' 2>/dev/null | head -n 1); [ -n "$window" ] || ! host_running; }
window=""
poll find_window
if [ -z "$window" ]; then
  grep -q "without a window\|no window" "$out/host.log" &&
    skip "the host has no window: $(grep -m1 "without a window\|no window" "$out/host.log")"
  fail "no window appeared"
fi
eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT

start_shown() { logged "start button shown at" || ! host_running; }
poll start_shown && logged "start button shown at" || fail "the launch screen showed no start button"
# The design point to window pixels, through the show-all fit (rows from the top).
read -r px py < <(grep -m1 "start button shown at" "$out/host.log" |
  sed -E 's/.*at \(([-0-9.]+), ([-0-9.]+)\).*/\1 \2/' |
  awk -v w="$WIDTH" -v h="$HEIGHT" '{
    s = w / 2048 < h / 1152 ? w / 2048 : h / 1152
    printf "%d %d\n", (w - 2048 * s) / 2 + $1 * s, (h - 1152 * s) / 2 + (1152 - $2) * s }')
xdotool mousemove --window "$window" "$px" "$py" click 1 || fail "xdotool could not click"

hub_shown() { logged "scene MainScene" || ! host_running; }
poll hub_shown && logged "scene MainScene" || fail "the click at $px,$py did not open the hub"
held() { logged "holding the last frame" || ! host_running; }
poll held && logged "holding the last frame" || fail "the host did not hold its last frame"
logged "snapshot $out/snapshot.png" || fail "no snapshot of frame $frames"

import -window "$window" "$out/window.png" || fail "import could not photograph the window"
kill "$host_pid"
wait "$host_pid"
host_pid=""

# The window draws the frame at its own size; the snapshot is at the design size.
convert "$out/snapshot.png" -resize "${WIDTH}x${HEIGHT}!" "$out/snapshot-small.png"
error=$(compare -metric MAE "$out/window.png" "$out/snapshot-small.png" null: 2>&1 | sed -E 's/.*\(([0-9.e-]+)\).*/\1/')
echo "window ${WIDTH}x${HEIGHT}, clicked at $px,$py; mean difference from the snapshot: $error"
awk -v e="$error" 'BEGIN { exit !(e + 0 < 0.03) }' || fail "the window differs from the snapshot of the same frame (mean $error)"
exit 0
