#!/usr/bin/env bash
# Serves the built demo board on a free loopback port, in the foreground until stopped:
#   bash tools/board.sh [BUILD_DIR] [board-server options...]
# The board server of BUILD_DIR (build/default by default) serves BUILD_DIR/demo-board; its
# first line names the address ("board-server: serving ... on http://127.0.0.1:PORT/"), and
# it writes that address wherever the board names its own, so the configuration, the pages
# and the packages point at where the board is served. tools/run.sh starts the board
# through this script, and so does the window session test (tests/app/desktop/).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
[ $# -gt 0 ] && shift
exec "$build/tools/board-server/board-server" --dir "$build/demo-board" --port 0 "$@"
