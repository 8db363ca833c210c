#!/usr/bin/env bash
# Every test's name reads as words: a parameterised test names its case (a PrintTo for its
# parameter), never the raw bytes of the value ("GetParam() = 24-byte object <45-19 ...>").
# Usage: readable_test_names.sh BUILD_DIR
set -euo pipefail
bad="$(ctest --test-dir "$1" -N | grep -E 'GetParam\(\)|[0-9]+-byte object' || true)"
if [ -n "$bad" ]; then
  echo "these test names carry raw parameter values; give the parameter type a PrintTo:" >&2
  echo "$bad" >&2
  exit 1
fi
