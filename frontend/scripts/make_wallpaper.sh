#!/bin/bash
# Draws the desktop wallpaper (637x358 JPEG): a dark backdrop with a glowing neon ring emblem at its centre.
# Usage: scripts/make_wallpaper.sh [output]   (needs ImageMagick's convert)
set -euo pipefail
out="${1:-$(dirname "$0")/../src/assets/wallpaper.jpg}"
size=637x358
layers=()

# One neon stroke: a wide blurred copy for the glow, then a thin sharp copy for the tube.
neon() { # colour, stroke width, draw primitive
  local colour=$1 width=$2 shape=$3
  layers+=(\( -size "$size" xc:none -fill none -stroke "$colour" -strokewidth $((width * 4)) -draw "$shape" -blur 0x16 \)
           -compose screen -composite
           \( -size "$size" xc:none -fill none -stroke "$colour" -strokewidth "$width" -draw "$shape" -blur 0x1 \)
           -compose screen -composite)
}

neon '#00d8ff' 5 'circle 318,179 318,84'
neon '#ff3df2' 3 'circle 318,179 318,115'
neon '#7dffb0' 4 'polygon 318,134 357,179 318,224 279,179'

convert -size "$size" radial-gradient:'#15203a-#03050a' "${layers[@]}" -strip -quality 90 "$out"
