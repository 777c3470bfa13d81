#!/usr/bin/env bash
# Renders kavro-icon.svg into kavro.ico in the six sizes Windows picks from (ImageMagick).
set -euo pipefail
cd "$(dirname "$0")"
convert -background none kavro-icon.svg -depth 8 -define icon:auto-resize=256,64,48,32,24,16 kavro.ico
