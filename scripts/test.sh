#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the C++ suites (release build;
# the core and service suites again on 16 workers and pinned to one processor, then under
# ASan+UBSan and under TSan), the balance of the Standard rules (scripts/balance.py), the page's
# unit tests and the end-to-end tests of the page in Chromium against kavro-web, the Debian package
# (scripts/package-linux.sh, lintian, then unpacked and played by tests/package), every fuzz target
# for a bounded time under ASan+UBSan (scripts/fuzz.sh), the Windows build under wine64, and the
# formatter and linters on the whole tree (scripts/lint.sh).
#
# Usage: scripts/test.sh [STAGE...], stages among release workers balance page e2e package windows
# asan tsan fuzz lint; none means all, in that order. Every stage but asan, tsan, fuzz, windows and
# lint needs the release build, which it makes first (lint only configures it).
set -euo pipefail
cd "$(dirname "$0")/.."

all_stages=(release workers balance page e2e package windows asan tsan fuzz lint)
stages=("$@")
((${#stages[@]})) || stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
  [[ " ${all_stages[*]} " == *" $stage "* ]] || { echo "test.sh: unknown stage '$stage' (stages: ${all_stages[*]})" >&2; exit 2; }
done

scripts/install-deps.sh game test windows package

release_built=false
build_release() {
  $release_built && return
  cmake --preset release
  cmake --build --preset release -j "$(nproc)"
  release_built=true
}

# The suites that need no window and no network: the core, the service, the start-up and kavro-batch.
core_suites=(platform simulation service batch)
for stage in "${stages[@]}"; do
  echo "==== test.sh: $stage"
  case $stage in
    release)
      build_release
      ctest --preset release
      ;;
    workers)
      # Many workers on a machine with few processors, and one processor for all of them on a
      # machine with many: the month must not depend on either.
      build_release
      first_processor=$(python3 -c 'import os; print(min(os.sched_getaffinity(0)))')
      for suite in "${core_suites[@]}"; do
        KAVRO_WORKERS=16 ctest --test-dir "build/release/tests/$suite" --output-on-failure -j "$(nproc)"
        taskset -c "$first_processor" ctest --test-dir "build/release/tests/$suite" --output-on-failure
      done
      ;;
    balance)
      # The Standard rules' balance on 20,000 customers (under a minute): fails when a criterion fails.
      build_release
      scripts/balance.py --batch build/release/bin/kavro-batch --output build/release/BALANCE.md
      ;;
    page)
      build_release
      (cd frontend && npm run test:unit)
      ;;
    e2e)
      build_release
      (cd frontend && KAVRO_WEB="$PWD/../build/release/bin/kavro-web" npm run test:e2e)
      ;;
    package)
      build_release
      package=$(scripts/package-linux.sh)
      tests/package/package_test.sh "$package"
      ;;
    windows)
      scripts/test-windows.sh
      ;;
    asan | tsan)
      cmake --preset "$stage"
      cmake --build --preset "$stage" -j "$(nproc)"
      ctest --preset "$stage"
      ;;
    fuzz)
      scripts/fuzz.sh
      ;;
    lint)
      scripts/lint.sh
      ;;
  esac
done
