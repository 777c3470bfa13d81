#!/usr/bin/env bash
# Cross-builds the Windows preset and tests it under wine64 in a private wine prefix: the core and
# service suites, kavro-web.exe through the web shell's own test (driven from the Linux build,
# stopped with Ctrl+C), and kavro.exe with a stand-in msedge.exe. Then times a new game and a month
# of the shipped configuration through kavro-web.exe and through the Linux kavro-web, side by side.
# Expects the Linux release build (build/release) to be there.
set -euo pipefail
cd "$(dirname "$0")/.."

export PATH="/usr/lib/wine:$PATH"  # Debian's wine64 and wineserver
WINEPREFIX=$(mktemp -d /tmp/kavro-wine.XXXXXX)
export WINEPREFIX WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and wine would offer to download them.
export WINEDLLOVERRIDES="mscoree=;mshtml="
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# One wineserver for the whole script. Left to itself it exits a few seconds after its last
# client, and a test starting just then is cut off ("wine client error:0: recvmsg: Connection
# reset by peer"); the parallel tests below leave such gaps now and then.
wineserver --persistent
# Made once before the build, whose generators run under wine too.
wine64 wineboot --init >/dev/null 2>&1
cmake --preset windows
cmake --build --preset windows -j "$(nproc)"

# GoogleTest built for Windows has only its simple regular expressions (no [], {} or groups):
# the two checks of a dated or timed trace line that use them run on Linux only.
ctest --preset windows -j "$(nproc)" -E 'TheStepTracesItsTime|ConfigurationsThatCannotMakeAPopulationStopTheProcess'


KAVRO_WEB_PROGRAM="$PWD/build/windows/bin/kavro-web.exe" KAVRO_WEB_RUNNER=wine64 \
  build/release/tests/shell/web_shell_test --gtest_brief=1

scripts/time-month.sh - build/release/bin/kavro-web Linux wine64 build/windows/bin/kavro-web.exe wine64
