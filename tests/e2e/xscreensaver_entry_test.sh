#!/usr/bin/env bash
# The hack's XML entry for xscreensaver's settings program agrees with the program: it is
# well-formed, runs "--root", and every control's option takes the control's whole range and
# default and nothing beyond it, as the program itself answers (no display is needed: a value
# the program accepts gets as far as looking for the display).
source "$(dirname "$0")/lib.sh"
needs libxml2-utils xmllint
XML=$(cd "$(dirname "$0")/../.." && pwd)/data/xscreensaver/quorvels.xml
unset DISPLAY

xmllint --noout "$XML" || fail "the hack entry is not well-formed XML"
xpath() { xmllint --xpath "$1" "$XML"; }
[[ $(xpath 'string(/screensaver/@name)') == quorvels ]] || fail "name"
[[ $(xpath 'string(/screensaver/@_label)') == Quorvels ]] || fail "label"
[[ $(xpath 'string(/screensaver/command/@arg)') == --root ]] || fail "command"
xpath 'string(/screensaver/_description)' | grep -q '"quorvels /c"' ||
  fail "the hack entry's text does not point to quorvels /c"

# run_value ARGS...: the program's status and its stderr line for one command line.
run_value() {
  set +e
  LAST_ERR=$(timeout 10 "$QUORVELS" --root "$@" 2>&1 >/dev/null)
  LAST_STATUS=$?
  set -e
}
accepted() {
  run_value "$@"
  ((LAST_STATUS == 1)) && [[ $LAST_ERR == *"no X display"* ]] ||
    fail "$* was refused: $LAST_STATUS $LAST_ERR"
}

count=$(xpath 'count(//number)')
((count == 9)) || fail "$count sliders, not one per numeric setting"
for ((i = 1; i <= count; i++)); do
  arg=$(xpath "string((//number)[$i]/@arg)")
  low=$(xpath "string((//number)[$i]/@low)")
  high=$(xpath "string((//number)[$i]/@high)")
  default=$(xpath "string((//number)[$i]/@default)")
  [[ $arg =~ ^--[a-z-]+\ %$ ]] || fail "slider $i: arg '$arg'"
  option=${arg% %}
  ((low <= default && default <= high)) || fail "$option: default $default outside $low..$high"
  for value in "$low" "$default" "$high"; do accepted "$option" "$value"; done
  for value in $((low - 1)) $((high + 1)); do
    run_value "$option" "$value"
    ((LAST_STATUS == 2)) || fail "$option $value: status $LAST_STATUS"
    [[ $LAST_ERR == "quorvels: $option $value: out of range ($low to $high)" ]] ||
      fail "$option $value: the program's range differs from the slider's: $LAST_ERR"
  done
done
note "$count sliders: each option takes exactly the slider's range"

# The clear-screen list: one entry per value 0 to 5; the one without an option is the default.
options=$(xpath 'count(//select/option)')
((options == 6)) || fail "$options clear-screen entries"
plain=$(xpath 'count(//select/option[not(@arg-set)])')
((plain == 1)) || fail "$plain entries pass nothing; one (the default) should"
sets=$(xmllint --xpath '//select/option/@arg-set' "$XML" | sed 's/.*="\(.*\)"/\1/' | sort)
[[ $sets == $(printf -- '--clear-freq %s\n' 0 1 2 4 5) ]] || fail "clear-screen options: $sets"
while read -r option value; do accepted "$option" "$value"; done <<<"$sets"
note "the clear-screen list passes --clear-freq 0 to 5, its default nothing"
