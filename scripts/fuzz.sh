#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, ASan + UBSan) and runs every fuzz target: first once
# over its seed corpus and its regression inputs, then fuzzing for a bounded time.
#   scripts/fuzz.sh [seconds per target, default 30]
# A crash leaves its input in build/fuzz/artifacts/<target>/; once the fault is fixed, keep that
# input in fuzz/regressions/<target>/ so every later run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

cmake --preset fuzz
cmake --build --preset fuzz -j 2

mapfile -t targets < build/fuzz/fuzz_targets.txt
((${#targets[@]})) || { echo "no fuzz targets were configured" >&2; exit 1; }
for target in "${targets[@]}"; do
  binary=build/fuzz/fuzz/${target}_fuzzer
  seeds=fuzz/corpus/$target
  regressions=fuzz/regressions/$target
  work=build/fuzz/work/$target        # what fuzzing learns stays out of the source tree
  artifacts=build/fuzz/artifacts/$target/
  mkdir -p "$work" "$artifacts" "$regressions"
  echo "== $target: seeds and regression inputs"
  "$binary" -runs=0 "$seeds" "$regressions"
  echo "== $target: fuzzing for ${seconds}s"
  # -close_fd_mask=1: the month's trace on standard output would only slow the fuzzing down.
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -close_fd_mask=1 \
    -artifact_prefix="$artifacts" "$work" "$seeds"
done
