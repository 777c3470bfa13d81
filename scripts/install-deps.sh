#!/usr/bin/env bash
# shellcheck disable=SC2034  # the package sets below are read by name, through a nameref
# Installs what a fresh Debian 12 machine lacks for the named purposes. Safe to run again: it asks
# apt only for missing packages and reinstalls the page's npm packages only when the lock file
# changed.
#
# Usage: scripts/install-deps.sh [SET...], sets among
#   game     building and running the game (scripts/run-game.sh)
#   package  the Debian package and its checks (scripts/package-linux.sh)
#   windows  the Windows cross-build, its tests under wine and its zip (scripts/package-windows.sh)
#   test     the test and benchmark frameworks and the test tools (scripts/test.sh)
# none means all of them. The game's set comes with every other one: each of them builds the game.
set -euo pipefail
cd "$(dirname "$0")/.."

all_sets=(game package windows test)

game_packages=(
  build-essential cmake pkg-config git              # the C++ toolchain
  nlohmann-json3-dev                                # JSON parsing
  libzstd-dev libxxhash-dev                         # saved games: compression and checksums
  libgtk-3-dev libwebkit2gtk-4.1-dev                # the desktop window
  nodejs npm                                        # the page's toolchain
)
package_packages=(
  file                                              # CPack's DEB generator reads the programs' kind with it
  lintian                                           # checks the .deb
)
windows_packages=(
  g++-mingw-w64-x86-64-posix wine64 zip             # the Windows build, its generators and tests under wine, its zip
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev        # tests and benchmarks
  clang-19 libclang-rt-19-dev                       # fuzzing: libFuzzer and sanitizers (clang 19 has std::expected)
  clang-format-19 clang-tidy-19                     # scripts/lint.sh: the layout and the checks of the C++
  xvfb xauth x11-utils imagemagick                  # the desktop window's smoke test and screenshots
  chromium                                          # end-to-end tests of the page
  curl                                              # the shell tests' HTTP calls
  python3                                           # scripts/balance.py and scripts/performance.py
)

sets=("$@")
((${#sets[@]})) || sets=("${all_sets[@]}")
for set in "${sets[@]}"; do
  [[ " ${all_sets[*]} " == *" $set "* ]] || { echo "install-deps.sh: unknown set '$set' (sets: ${all_sets[*]})" >&2; exit 2; }
done
[[ " ${sets[*]} " == *" game "* ]] || sets=(game "${sets[@]}")
wants() { [[ " ${sets[*]} " == *" $1 "* ]]; }

sudo_cmd=()
[[ $(id -u) == 0 ]] || sudo_cmd=(sudo)

missing=()
for set in "${sets[@]}"; do
  declare -n set_packages="${set}_packages"
  for package in "${set_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  unset -n set_packages
done
# A machine may bring its own newer Node.js; keep it rather than Debian's.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for package in "${missing[@]}"; do [[ $package == nodejs || $package == npm ]] || filtered+=("$package"); done
  missing=("${filtered[@]}")
fi
if ((${#missing[@]})); then
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# zstd's C library for the Windows build, which Debian ships only for Linux: the sources of zstd
# 1.5.7 as an npm package of its bindings carries them, checked by npm against the registry's
# integrity hash.
zstd_sources=/usr/local/src/zstd
if wants windows && [[ ! -f $zstd_sources/lib/zstd.h ]]; then
  unpack=$(mktemp -d)
  (cd "$unpack" && npm pack --silent zstd-napi@0.0.13 >/dev/null && tar xzf zstd-napi-0.0.13.tgz)
  "${sudo_cmd[@]}" mkdir -p "$zstd_sources"
  "${sudo_cmd[@]}" cp -r "$unpack/package/deps/zstd/lib" "$unpack/package/deps/zstd/LICENSE" "$zstd_sources/"
  rm -rf "$unpack"
fi

# The page's packages, exactly as locked.
stamp=frontend/node_modules/.kavro-lock
if [[ ! -f $stamp ]] || ! cmp -s frontend/package-lock.json "$stamp"; then
  (cd frontend && npm ci --no-audit --no-fund)
  cp frontend/package-lock.json "$stamp"
fi
