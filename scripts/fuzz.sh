#!/usr/bin/env bash
# Builds the fuzzers with clang (build-fuzz/) and runs each one.
#   scripts/fuzz.sh                 10 minutes per fuzzer (the long form)
#   scripts/fuzz.sh --seconds 20    the short form CI runs
# Each fuzzer first replays its seed corpus (fuzz/corpus/NAME) and every past crash
# (fuzz/regressions/NAME), then explores. A new crash is kept as fuzz/regressions/NAME/crash-*:
# commit it with the fix, and it is replayed from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
if [ "${1:-}" = "--seconds" ]; then seconds="$2"; fi
scripts/deps.sh
build="${ZDAYS_FUZZ_BUILD_DIR:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZDAYS_FUZZ=ON -DZDAYS_TESTS=OFF -DZDAYS_BENCH=OFF >/dev/null
cmake --build "$build" --target zdays_fuzzers
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ZDAYS_CONTENT_DIR="$PWD/content"
total=0
for name in content bindings store; do
  bin="$build/zdays_fuzz_$name"
  [ -x "$bin" ] || continue
  work="$build/corpus-$name"
  mkdir -p "$work" "fuzz/regressions/$name"
  # Every past crash must pass.
  if compgen -G "fuzz/regressions/$name/*" >/dev/null; then
    "$bin" -rss_limit_mb=4096 fuzz/regressions/$name/*
  fi
  log="$build/fuzz-$name.log"
  "$bin" -max_total_time="$seconds" -rss_limit_mb=4096 -max_len=65536 -timeout=20 \
    -artifact_prefix="fuzz/regressions/$name/" -print_final_stats=1 \
    "$work" "fuzz/corpus/$name" >"$log" 2>&1 || { tail -40 "$log"; echo "fuzz: $name found a crash (kept in fuzz/regressions/$name)" >&2; exit 1; }
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  echo "fuzz: $name: $runs executions in ${seconds} s, no crash"
  total=$((total + runs))
done
echo "fuzz: $total executions in all"
