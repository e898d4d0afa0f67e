#!/usr/bin/env bash
# Renders the PNG sizes of the icon from data/icons/quorvels.svg; run it after editing the
# SVG and commit the PNGs (a test checks that they match the SVG).
set -euo pipefail
source "$(dirname "$0")/../tests/lib/needs.sh"
needs librsvg2-bin rsvg-convert
cd "$(dirname "$0")/.."
for size in 48 256; do
  rsvg-convert -w "$size" -h "$size" data/icons/quorvels.svg -o "data/icons/quorvels-$size.png"
done
