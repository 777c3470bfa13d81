#!/usr/bin/env bash
# Installs what is missing to build and run the game (not the test tools), builds the game and
# starts it: the desktop window when there is a display, otherwise kavro-web on 127.0.0.1, which
# prints the address to open in a browser. Arguments are passed to kavro-web (--port N, --token T).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh game
# A fresh tree is configured for the game alone, which needs no test or benchmark framework. A tree
# configured before (by scripts/test.sh, say) keeps its tests: both presets share build/release.
[[ -f build/release/CMakeCache.txt ]] || cmake --preset game
# Only the game: the executables, which build the page they embed; tests and benchmarks are left
# for scripts/test.sh, so a first start compiles as little as it can.
cmake --build --preset game -j "$(nproc)"

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec build/release/bin/kavro
fi
echo "No display found: serving the game to a browser instead (Ctrl+C stops it)."
exec build/release/bin/kavro-web "$@"
