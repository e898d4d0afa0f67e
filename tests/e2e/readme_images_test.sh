#!/usr/bin/env bash
# The README's pictures are what scripts/readme_images.sh makes with this build, byte for byte,
# so they cannot drift from the program.
source "$(dirname "$0")/lib.sh"
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
unset DISPLAY
made=$E2E_WORK/images
"$SOURCE_DIR/scripts/readme_images.sh" "$QUORVELS" "$made" 2>"$E2E_WORK/images.err" ||
  fail "scripts/readme_images.sh failed: $(cat "$E2E_WORK/images.err")"
committed=$SOURCE_DIR/docs/images
count=0
for file in "$made"/*.png; do
  name=$(basename "$file")
  [[ -f $committed/$name ]] || fail "docs/images/$name is not committed (run scripts/readme_images.sh)"
  cmp -s "$file" "$committed/$name" ||
    fail "docs/images/$name differs from what the program makes now (run scripts/readme_images.sh)"
  grep -qF "(docs/images/$name)" "$SOURCE_DIR/README.md" || fail "the README does not show docs/images/$name"
  size=$(stat -c %s "$file")
  ((size < 200000)) || fail "docs/images/$name is $size bytes, too large for the README"
  count=$((count + 1))
done
((count >= 3)) || fail "the script made $count pictures"
for file in "$committed"/*.png; do
  [[ -f $made/$(basename "$file") ]] || fail "docs/images/$(basename "$file") is no longer made by the script"
done
note "the README's $count pictures are what this build makes"
