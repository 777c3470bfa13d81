#!/usr/bin/env bash
# Runs the page's end-to-end suite RUNS times in a row (20 unless told) while two busy loops keep
# every processor of a 2-processor machine occupied, and stops at the first failing run: the check
# that the suite does not depend on the machine being idle. Needs the release build
# (build/release/bin/kavro-web) and the page's npm packages, as scripts/test.sh leaves them.
# Each run's output is kept in build/e2e-under-load/run<N>.log.
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
repo=$PWD
logs=$repo/build/e2e-under-load
mkdir -p "$logs"

busy() { while :; do :; done; }
busy & first_loop=$!
busy & second_loop=$!
trap 'kill "$first_loop" "$second_loop" 2>/dev/null' EXIT

cd frontend
for run in $(seq 1 "$runs"); do
  started=$(date +%s)
  if KAVRO_WEB="$repo/build/release/bin/kavro-web" npm run --silent test:e2e > "$logs/run$run.log" 2>&1; then
    echo "run $run of $runs passed in $(( $(date +%s) - started )) s"
  else
    echo "run $run of $runs FAILED after $(( $(date +%s) - started )) s; see $logs/run$run.log"
    exit 1
  fi
done
echo "the end-to-end suite passed $runs times in a row under two busy loops"
