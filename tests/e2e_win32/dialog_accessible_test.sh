#!/usr/bin/env bash
# The dialog as a screen reader reads it through oleacc (AccessibleObjectFromWindow, from
# another process): a dialog named "Quorvels Configure" whose frames are groups named by
# their headings, holding their controls and texts; buttons, lists and bars have their roles,
# names (each bar one of its own, "Size minimum") and access keys; the preview is a graphic
# named "Preview"; each bar's value and range are the numbers its boxes show; setting a bar's
# value through the interface changes the number shown, and pressing OK through it saves it.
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
# Each element as "group|role|name|value|description|shortcut", its group the grouping it
# sits in directly ("" for the dialog's own children), in the order a reader goes.
placed() {
  awk -F '\t' 'NR > 1 {
    match($1, /^ */); depth = RLENGTH / 2; role = substr($1, RLENGTH + 1)
    if (role == "grouping") group[depth] = $2
    print (depth > 1 ? group[depth - 1] : "") "|" role "|" $2 "|" $3 "|" $4 "|" $5 }' <<<"$1"
}
elements=$(placed "$tree")
# group, role, name, access key of the controls and groups, in Tab order
controls=$(awk -F '|' '$2 !~ /static text|graphic/ { print $1 "|" $2 "|" $3 "|" $6 }' <<<"$elements")
expected='|push button|OK|
|push button|Cancel|
|push button|Test|Alt+T
|grouping|Quorvels|
Quorvels|combo box|Scheme|Alt+H
Quorvels|push button|Save Scheme|Alt+V
Quorvels|push button|Delete Scheme|Alt+L
Quorvels|grouping|Size|
Size|slider|Size minimum|Alt+I
Size|slider|Size maximum|Alt+A
Quorvels|grouping|Graininess|
Graininess|slider|Graininess minimum|Alt+N
Graininess|slider|Graininess maximum|Alt+X
Quorvels|grouping|Color Depth|
Color Depth|slider|Color Depth minimum|Alt+U
Color Depth|slider|Color Depth maximum|Alt+M
|slider|Draw Speed|Alt+D
|combo box|Clear Screen|Alt+C
|grouping|Borders|
Borders|slider|Wiggliness|Alt+W
Borders|slider|Smoothness|Alt+S'
[[ $controls == "$expected" ]] || fail "the controls read:"$'\n'"$controls"
note "the client reads as a dialog named Quorvels Configure, its frames as named groups holding their controls, each bar by a name of its own"

# The texts of each group: its heading, and each bar's title, value box and range box with
# the bar (numbers as N).
texts_of() {
  awk -F '|' -v g="$1" '$1 == g && $2 == "static text" { print $3 }' <<<"$elements" |
    sed 's/[0-9]\+/N/g' | paste -sd '|'
}
for group in 'Quorvels|Quorvels|Scheme' \
  'Size|Size|Minimum|N|(N - N)|Maximum|N|(N - N)' \
  'Graininess|Graininess|Minimum|N|(N - N)|Maximum|N|(N - N)' \
  'Color Depth|Color Depth|Minimum|N|(N - N)|Maximum|N|(N - N)' \
  'Borders|Borders|Wiggliness|N|(N - N)|Smoothness|N|(N - N)'; do
  name=${group%%|*}
  [[ $(texts_of "$name") == "${group#*|}" ]] ||
    fail "the texts of the group $name read: $(texts_of "$name")"
done
note "each group holds its heading and its bars' titles, value boxes and range boxes"
grep -qx '|graphic|Preview|||' <<<"$elements" ||
  fail "the preview is not a graphic named Preview: $(grep '|graphic|' <<<"$elements")"
note "the preview is a graphic named Preview"

# Each bar's name, value and range, as read; and each row as the screen shows it: its title,
# its value box and its range box (the static controls in the order the form made them), by
# the name of the bar the row's title stands for.
read_bars() {
  placed "$(probe accessible "Quorvels Configure")" | awk -F '|' '$2 == "slider" { print $3 "|" $4 "|" $5 }' | sort
}
shown_rows() {
  probe controls "$dialog" | awk -F '\t' '$1 == "Static" { print $4 }' |
    sed -n '/^&Draw Speed:$/,$p' | paste - - - | tr -d '&' |
    awk -F '\t' -v names='Draw Speed|Wiggliness|Smoothness|Size minimum|Size maximum|Graininess minimum|Graininess maximum|Color Depth minimum|Color Depth maximum' '
      BEGIN { split(names, name, "|") }
      { sub(/:$/, "", $1); gsub(/[()]/, "", $3); split($3, r, " - ")
        title = tolower($1); bar = tolower(name[NR])
        if (substr(bar, length(bar) - length(title) + 1) != title) bar = "the title " $1 " of " name[NR]
        else bar = name[NR]
        print bar "|" $2 "|from " r[1] " to " r[2] }' | sort
}
bars=$(read_bars)
rows=$(shown_rows)
[[ $(wc -l <<<"$rows") == 9 ]] || fail "not nine rows on the screen: $rows"
[[ $bars == "$rows" ]] || fail "the bars read"$'\n'"$bars"$'\n'"but the screen shows"$'\n'"$rows"
note "each of the nine bars reads the value and the range its boxes show"

# --- the focus, as a reader follows it: through the groups that hold it ---
# Until the dialog takes the keyboard the key goes nowhere: again until it lands.
focus_after() {
  xdotool key "alt+$1"
  [[ $(probe accessible-focus "Quorvels Configure") == "$2" ]]
}
wait_until 30 focus_after n 'Quorvels > Graininess > Graininess minimum' ||
  fail "after Alt+N the focus reads $(probe accessible-focus "Quorvels Configure")"
wait_until 10 focus_after w 'Borders > Wiggliness' ||
  fail "after Alt+W the focus reads $(probe accessible-focus "Quorvels Configure")"
wait_until 10 focus_after d 'Draw Speed' ||
  fail "after Alt+D the focus reads $(probe accessible-focus "Quorvels Configure")"
note "the focus reads through the groups that hold it: Quorvels > Graininess > Graininess minimum"

# --- a bar inside a group, set through the interface: its box shows it ---
wiggle=$(read_bars | awk -F '|' '$1 == "Wiggliness" { print $2 }')
[[ $wiggle == 2 ]] && wanted=6 || wanted=2
[[ $(probe accessible-do "Quorvels Configure" Wiggliness "$wanted") == 0x00000000 ]] ||
  fail "setting Wiggliness to $wanted inside its group failed"
wiggle_shown() { shown_rows | grep -qx "Wiggliness|$wanted|from 2 to 6"; }
wait_until 10 wiggle_shown || fail "the Wiggliness box does not show $wanted: $(shown_rows | grep Wiggl)"
note "setting Wiggliness, inside the Borders group, to $wanted shows it in its box"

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
[[ $(reg_value "$STORE_KEY" Wiggliness) == "$wanted" ]] ||
  fail "Wiggliness is $(reg_value "$STORE_KEY" Wiggliness), not $wanted"
note "pressing OK through the interface saves Speed 7 and Wiggliness $wanted"
