#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize: the AddressSanitizer +
# UndefinedBehaviorSanitizer build instead. The desktop shell's tests (label "desktop")
# run on a virtual display of their own under xvfb-run, else on the display; with
# neither they are skipped with a message.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
[ "${1:-}" = "--sanitize" ] && preset=asan
bash tools/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -LE desktop
if [ -x "build/$preset/tests/platform/desktop/platform_desktop_tests" ]; then
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -L desktop
  elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    ctest --preset "$preset" -L desktop
  else
    echo "desktop tests skipped: no display and no xvfb-run (tools/setup.sh installs xvfb)"
  fi
fi
