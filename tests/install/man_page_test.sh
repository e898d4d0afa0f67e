#!/usr/bin/env bash
# The manual page renders without a warning at the usual widths, its NAME line is one that
# apropos can index, and it documents every option that the program's --help lists and
# that the xscreensaver hack entry passes.
source "$(dirname "$0")/lib.sh"

page=$SOURCE_DIR/data/man/quorvels.6
for width in 80 60 120; do
  warnings=$(MANWIDTH=$width man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man at $width columns warns:"$'\n'"$warnings"
done
note "renders without warnings at 60, 80 and 120 columns"

whatis=$(lexgrog "$page") || fail "lexgrog cannot read the NAME section"
[[ $whatis == *'"quorvels - '* ]] || fail "NAME section reads as: $whatis"
note "NAME section: $whatis"

MANWIDTH=200 man -l "$page" 2>/dev/null >"$WORK/page.txt"
env -u DISPLAY "$BUILD_DIR/quorvels" --help >"$WORK/help.txt" || fail "--help failed"
# Each switch (/s) and option (--speed, -root) that --help lists, from its first column.
mapfile -t options < <(grep -oE '^ +(/[a-zA-Z]|--?[a-z][a-z-]*)' "$WORK/help.txt" | tr -d ' ' | sort -u)
((${#options[@]} >= 4)) || fail "found no options in --help: $(cat "$WORK/help.txt")"
missing=()
for option in "${options[@]}"; do
  grep -qE "(^|[^a-z-])$option([^a-z-]|$)" "$WORK/page.txt" || missing+=("$option")
done
((${#missing[@]} == 0)) || fail "--help lists options the manual page leaves out: ${missing[*]}"
note "documents all ${#options[@]} options of --help: ${options[*]}"

# The options xscreensaver's settings program passes, as the hack's XML entry gives them.
hack_entry=$SOURCE_DIR/data/xscreensaver/quorvels.xml
mapfile -t passed < <(xmllint --xpath '//@arg | //@arg-set' "$hack_entry" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
((${#passed[@]} >= 10)) || fail "found only ${#passed[@]} options in the hack entry"
missing=()
for option in "${passed[@]}"; do
  grep -qE "(^|[^a-z-])$option([^a-z-]|$)" "$WORK/page.txt" || missing+=("$option")
done
((${#missing[@]} == 0)) || fail "the xscreensaver hack entry passes options the manual page leaves out: ${missing[*]}"
note "documents all ${#passed[@]} options the xscreensaver hack entry passes"
