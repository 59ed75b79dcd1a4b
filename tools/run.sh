#!/usr/bin/env bash
# Sets up, builds and starts the guide, with the demo board served on loopback beside it
# (http://127.0.0.1:8080, the address the shipped data names; stopped when the guide ends).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target guide board-server demo_board
./build/default/tools/board-server/board-server --dir build/default/demo-board --port 8080 &
board=$!
trap 'kill "$board" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  (exec 3<>/dev/tcp/127.0.0.1/8080) 2>/dev/null && break
  sleep 0.1
done
./build/default/src/app/guide "$@"
