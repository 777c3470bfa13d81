#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the C++ suites (release build,
# then the core and service suites under ASan+UBSan and under TSan), the balance of the Standard
# rules (scripts/balance.py), the page's unit tests and the end-to-end tests of the page in
# Chromium against kavro-web, every fuzz target for a bounded time under ASan+UBSan
# (scripts/fuzz.sh), and the Windows build under wine64.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset release
cmake --build --preset release -j "$(nproc)"
ctest --preset release
# The Standard rules' balance on 20,000 customers (under a minute): fails when a criterion fails.
scripts/balance.py --batch build/release/bin/kavro-batch --output build/release/BALANCE.md

(cd frontend && npm run test:unit)
(cd frontend && KAVRO_WEB="$PWD/../build/release/bin/kavro-web" npm run test:e2e)

scripts/test-windows.sh

for preset in asan tsan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$(nproc)"
  ctest --preset "$preset"
done

scripts/fuzz.sh
