#!/usr/bin/env bash
# Remakes the README's pictures: one seeded picture after 1, 3, 8 and 30 passes, at the default
# settings (a private, empty settings folder), so the strip shows how the saver's picture grows.
# The snapshots are deterministic, and tests/readme_images_test.sh checks that the committed
# files are byte for byte what this script makes.
#   scripts/readme_images.sh [QUORVELS [FOLDER]]   defaults: build/quorvels, docs/images
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/quorvels}
folder=${2:-docs/images}
[[ -x $program ]] || { echo "readme_images: $program is not built (scripts/build.sh)" >&2; exit 1; }
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
mkdir -p "$folder"
for passes in 1 3 8 30; do
  XDG_CONFIG_HOME=$settings "$program" --snapshot "$folder/passes-$passes.png" \
    --size 320x180 --passes "$passes" --seed 2026
done
