#!/usr/bin/env bash
# Sets up, builds and starts the guide.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target guide
exec ./build/default/src/app/guide "$@"
