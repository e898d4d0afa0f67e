#!/usr/bin/env bash
# The dialog as a screen reader reads it through oleacc (AccessibleObjectFromWindow, from
# another process): a dialog named "Quorvels Configure" whose buttons, lists and bars have
# their roles, names and access keys; each bar's value and range are the numbers its boxes
# show; setting a bar's value through the interface changes the number shown, and pressing OK
# through it saves that number.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
reset_store

start_bg dialog wine "$SCR" /c
wait_until 20 viewable "Quorvels Configure" || fail "no dialog"
dialog=$(probe find "Quorvels Configure")
# Once the last value box holds its number.
filled() { probe controls "$dialog" | grep -q $'^Static\t.*\t1\t11$'; }
wait_until 20 filled || fail "the dialog's value boxes stay empty"
tree=$(probe accessible "Quorvels Configure")
printf '%s\n' "$tree" >"$E2E_WORK/tree.txt"

[[ $(head -n1 <<<"$tree") == $'dialog\tQuorvels Configure\t\t\t' ]] ||
  fail "the client is not a dialog named Quorvels Configure: $(head -n1 <<<"$tree")"
# role, name, access key of the controls, in Tab order
controls=$(awk -F '\t' 'NR > 1 && $1 !~ /static text|graphic/ { sub(/^ +/, "", $1); print $1 "|" $2 "|" $5 }' <<<"$tree")
expected='push button|OK|
push button|Cancel|
push button|Test|Alt+T
combo box|Scheme|Alt+H
push button|Save Scheme|Alt+V
push button|Delete Scheme|Alt+L
slider|Minimum|Alt+I
slider|Maximum|Alt+A
slider|Minimum|Alt+N
slider|Maximum|Alt+X
slider|Minimum|Alt+U
slider|Maximum|Alt+M
slider|Draw Speed|Alt+D
combo box|Clear Screen|Alt+C
slider|Wiggliness|Alt+W
slider|Smoothness|Alt+S'
[[ $controls == "$expected" ]] || fail "the controls read: $controls"
grep -q $'^  graphic\t' <<<"$tree" || fail "the preview is not in the tree"
note "the client reads as a dialog named Quorvels Configure, with its buttons, lists and bars by role, name and access key"

# Each bar's name, value and range, as read; and each row as the screen shows it: its title,
# its value box and its range box (the static controls in the order the form made them).
read_bars() {
  awk -F '\t' '$1 == "  slider" { print $2 "|" $3 "|" $4 }' <<<"$(probe accessible "Quorvels Configure")" | sort
}
shown_rows() {
  probe controls "$dialog" | awk -F '\t' '$1 == "Static" { print $4 }' |
    sed -n '/^&Draw Speed:$/,$p' | paste - - - | tr -d '&' |
    awk -F '\t' '{ sub(/:$/, "", $1); gsub(/[()]/, "", $3); split($3, r, " - "); print $1 "|" $2 "|from " r[1] " to " r[2] }' | sort
}
bars=$(read_bars)
rows=$(shown_rows)
[[ $(wc -l <<<"$rows") == 9 ]] || fail "not nine rows on the screen: $rows"
[[ $bars == "$rows" ]] || fail "the bars read"$'\n'"$bars"$'\n'"but the screen shows"$'\n'"$rows"
note "each of the nine bars reads the value and the range its boxes show"

# --- set the speed through the interface: the box shows it; OK through it saves it ---
[[ $(probe accessible-do "Quorvels Configure" "Draw Speed" 7) == 0x00000000 ]] ||
  fail "setting Draw Speed to 7 failed"
speed_shown() { shown_rows | grep -qx 'Draw Speed|7|from 1 to 9'; }
wait_until 10 speed_shown || fail "the speed box does not show 7: $(shown_rows | grep Speed)"
read_bars | grep -qx 'Draw Speed|7|from 1 to 9' || fail "the bar reads $(read_bars | grep Speed)"
! probe accessible-do "Quorvels Configure" "Draw Speed" 10 >/dev/null ||
  fail "a speed of 10, beyond the bar's end, was taken"
read_bars | grep -qx 'Draw Speed|7|from 1 to 9' || fail "a refused value changed the bar: $(read_bars | grep Speed)"
note "setting Draw Speed to 7 through the interface shows 7 in its box; 10 is refused"
[[ $(probe accessible-do "Quorvels Configure" OK press) == 0x00000000 ]] || fail "pressing OK failed"
wait_exit "$BG_PID" 10 || fail "the dialog stayed open after OK was pressed through the interface"
[[ $(reg_value "$STORE_KEY" Speed) == 7 ]] || fail "Speed is $(reg_value "$STORE_KEY" Speed), not 7"
note "pressing OK through the interface saves Speed 7"
