#!/usr/bin/env bash
# Sets up, builds and starts the guide: the demo board served on a free loopback port by
# tools/board.sh (its address handed to the guide as GUIDE_BOARD_URL; stopped when the
# guide ends), then the guide in a window (any arguments go to it: --device phone|tablet,
# --size WxH). Without a display it says so and runs the headless host on the same board,
# writing a snapshot every 30 frames to build/default/snapshots/. With --headless, the
# headless host whatever the display (the arguments go to it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target guide board-server demo_board

board_log=$(mktemp)
bash tools/board.sh build/default >"$board_log" 2>&1 &
board_pid=$!
trap 'kill "$board_pid" 2>/dev/null || true; wait "$board_pid" 2>/dev/null || true; rm -f "$board_log"' EXIT
for _ in $(seq 1 100); do
  grep -q "serving" "$board_log" && break
  kill -0 "$board_pid" 2>/dev/null || { cat "$board_log"; exit 1; }
  sleep 0.05
done
GUIDE_BOARD_URL=$(sed -n 's/.* on \(http[^ ]*\).*/\1/p' "$board_log" | head -n 1)
[ -n "$GUIDE_BOARD_URL" ] || { cat "$board_log"; exit 1; }
export GUIDE_BOARD_URL
echo "run: the demo board is served on $GUIDE_BOARD_URL"

headless=0
for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
if [ "$headless" = 1 ]; then
  ./build/default/src/app/guide "$@"
elif [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless," \
    "snapshots in build/default/snapshots/"
  mkdir -p build/default/snapshots
  shots=()
  for f in 30 60 90 120 150; do shots+=(--shot "$f:build/default/snapshots/frame-$f.png"); done
  ./build/default/src/app/guide --headless --frames 150 "${shots[@]}" "$@"
else
  ./build/default/src/app/guide "$@"
fi
