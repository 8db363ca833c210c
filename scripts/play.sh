#!/usr/bin/env bash
# Builds ZDays (the same build as scripts/test.sh, which it reuses when current) and starts it in
# a window. Extra arguments go to the game (see `zdays --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh zdays
exec "${ZDAYS_BUILD_DIR:-build}/zdays" "$@"
