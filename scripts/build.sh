#!/usr/bin/env bash
# The one build both README commands share: scripts/play.sh and scripts/test.sh build in the
# same folder (build/, or $ZDAYS_BUILD_DIR) with the same settings, so whichever runs second
# reuses the first one's work. Configures the folder when it is new or when ZDAYS_CMAKE_ARGS /
# ZDAYS_BUILD_TYPE ask for something; then builds the given targets (all when none), showing
# the progress.
# Usage: scripts/build.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${ZDAYS_BUILD_DIR:-build}"
if [ ! -f "$build/build.ninja" ] || [ -n "${ZDAYS_CMAKE_ARGS:-}" ] || [ -n "${ZDAYS_BUILD_TYPE:-}" ]; then
  echo "zdays: configuring the build in $build/" >&2
  # shellcheck disable=SC2086
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${ZDAYS_BUILD_TYPE:-RelWithDebInfo}" \
    ${ZDAYS_CMAKE_ARGS:-} >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
echo "zdays: building in $build/ (the first build takes a few minutes; later ones only redo what changed)" >&2
cmake --build "$build" "${targets[@]}"
