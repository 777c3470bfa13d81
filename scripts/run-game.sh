#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: the desktop window when there is a
# display, otherwise kavro-web on 127.0.0.1, which prints the address to open in a browser.
# Arguments are passed to kavro-web (--port N, --token T).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release
# Only the game: the two executables, which build the page they embed; tests and benchmarks are
# left for scripts/test.sh, so a first start compiles as little as it can.
cmake --build --preset release -j "$(nproc)" --target kavro kavro-web

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec build/release/bin/kavro
fi
echo "No display found: serving the game to a browser instead (Ctrl+C stops it)."
exec build/release/bin/kavro-web "$@"
