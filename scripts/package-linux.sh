#!/usr/bin/env bash
# Builds the game and packs dist/kavro_<version>_<arch>.deb: kavro, kavro-web and kavro-batch in
# /usr/bin, the menu entry and its icon, the manual pages; then checks the package with lintian,
# failing on any error. Prints the package's path on standard output, everything else on
# standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
exec 3>&1 1>&2

scripts/install-deps.sh package
# The same tree as scripts/run-game.sh: a tree configured before keeps its tests, and is configured
# again first, since a tree from before the package's rules knows none of its targets.
if [[ -f build/release/CMakeCache.txt ]]; then cmake build/release; else cmake --preset game; fi
cmake --build build/release -j "$(nproc)" --target kavro kavro-web kavro-batch kavro_package_docs

version=$(sed -n 's/^project(kavro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package="dist/kavro_${version}_$(dpkg --print-architecture).deb"
rm -f "$package"
# CPack writes the package's files as root's, whoever builds it.
(cd build/release && cpack -G DEB >/dev/null)
[[ -f $package ]] || { echo "package-linux.sh: cpack made no $package" >&2; exit 1; }

lintian --fail-on error "$package"
echo "$package" >&3
