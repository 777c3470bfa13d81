#!/usr/bin/env bash
# Cross-builds the Windows release and packs dist/Kavro-<version>-windows-x64.zip: kavro.exe (the
# game), kavro-web.exe (the game for any browser), the licences of everything built into them and a
# short README.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows
cmake --preset windows
cmake --build --preset windows --target kavro kavro-web -j "$(nproc)"

version=$(sed -n 's/^project(kavro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="Kavro-$version-windows-x64"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder="$stage/$name"
mkdir -p "$folder/licences"

for program in kavro kavro-web; do
  x86_64-w64-mingw32-strip -o "$folder/$program.exe" "build/windows/bin/$program.exe"
done

# Built into the programs: the HTTP server, the JSON parser, the C++ and thread runtimes of
# mingw-w64, and the page's script library and font.
cp third_party/cpp-httplib/LICENSE "$folder/licences/cpp-httplib.txt"
cp /usr/share/doc/nlohmann-json3-dev/copyright "$folder/licences/nlohmann-json.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$folder/licences/gcc-runtime.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$folder/licences/mingw-w64-runtime.txt"
cp frontend/node_modules/svelte/LICENSE.md "$folder/licences/svelte.txt"
cp frontend/node_modules/@fontsource/nunito/LICENSE "$folder/licences/nunito-font.txt"

sed 's/$/\r/' >"$folder/README.txt" <<TEXT
Kavro $version for Windows (64-bit)

Start kavro.exe. The game opens in a window of Microsoft Edge and ends when you close that window.
Without Edge it opens in your default browser, and a small "Kavro is running" window ends it.

The game keeps its settings in the folder "simulation" beside kavro.exe; when that folder cannot
be written to (for example under Program Files), in %LOCALAPPDATA%\\Kavro instead. Edit
simulation\\config\\sim_config.json to change the simulation. kavro.log there holds the game's trace.

kavro-web.exe serves the same game to any browser on this computer only: start it from a command
prompt, open the address it prints, and press Ctrl+C to end it. Options: --port N, --token T.

The game reaches no other computer. The licences of the parts built into it are in "licences".
TEXT

mkdir -p dist
rm -f "dist/$name.zip"
(cd "$stage" && zip -q -X -r "$OLDPWD/dist/$name.zip" "$name")
echo "dist/$name.zip"
