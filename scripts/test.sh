#!/usr/bin/env bash
# Builds ZDays with its tests and runs them all. Tests that need a window run under Xvfb when
# there is no display. Set ZDAYS_BUILD_DIR or pass extra cmake options in ZDAYS_CMAKE_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build="${ZDAYS_BUILD_DIR:-build}"
scripts/build.sh
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
jobs="$(nproc)"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$build" --output-on-failure -j "$jobs"
fi
exec ctest --test-dir "$build" --output-on-failure -j "$jobs"
