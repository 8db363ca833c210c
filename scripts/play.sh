#!/usr/bin/env bash
# Builds ZDays and starts it in a window. Extra arguments go to the game (see `zdays --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZDAYS_TESTS=OFF -DZDAYS_BENCH=OFF >/dev/null
cmake --build build-release --target zdays
exec build-release/zdays "$@"
