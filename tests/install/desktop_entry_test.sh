#!/usr/bin/env bash
# The desktop entry is valid, opens the settings dialog of the program it installs beside, and
# names an icon that the install provides; the PNG icons are the SVG's renderings at their
# folders' sizes. The screen savers' entry is valid and runs the installed program as a hack.
source "$(dirname "$0")/lib.sh"

stage=$WORK/stage
DESTDIR=$stage cmake --install "$BUILD_DIR" --component Unspecified --prefix /usr >"$WORK/install.log" ||
  fail "cmake --install failed: $(cat "$WORK/install.log")"
root=$stage/usr
entry=$root/share/applications/quorvels.desktop
desktop-file-validate "$entry" >"$WORK/validate.out" 2>&1 || true
[[ ! -s $WORK/validate.out ]] || fail "desktop-file-validate: $(cat "$WORK/validate.out")"
note "desktop-file-validate has nothing to say"

key() { sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$entry"; }
[[ $(key Exec) == "quorvels /c" ]] || fail "Exec is '$(key Exec)', not the settings dialog"
[[ -x $root/bin/$(key Exec | cut -d' ' -f1) ]] || fail "Exec's program is not installed in bin"
[[ $(key Categories) == *"DesktopSettings;"* ]] || fail "not in the desktop settings menu"
icon=$(key Icon)
for file in scalable/apps/$icon.svg 48x48/apps/$icon.png 256x256/apps/$icon.png; do
  [[ -f $root/share/icons/hicolor/$file ]] || fail "icon $icon: no hicolor/$file"
done
note "Exec opens the installed program's dialog; icon '$icon' is in hicolor at every size"

for size in 48 256; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [[ $(identify -format '%wx%h' "$png") == "${size}x${size}" ]] || fail "$png is not ${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$root/share/icons/hicolor/scalable/apps/$icon.svg" \
    -o "$WORK/fresh.png"
  differing=$(compare -metric AE -fuzz 2% "$png" "$WORK/fresh.png" null: 2>&1 || true)
  [[ $differing == 0 ]] ||
    fail "the ${size}px icon is not the SVG's rendering ($differing pixels differ; run scripts/render_icons.sh)"
done
note "the PNG icons are the SVG rendered at 48 and 256 pixels"

# The entry MATE's and Xfce's savers read. Screensaver is a category of its own, for those
# desktops only; the one hint desktop-file-validate gives, that no menu category is named,
# is what keeps it out of the application menu.
saver_entry=$root/share/applications/screensavers/quorvels.desktop
[[ -f $saver_entry ]] || fail "no applications/screensavers/quorvels.desktop"
desktop-file-validate "$saver_entry" >"$WORK/validate.out" 2>&1 ||
  fail "desktop-file-validate: $(cat "$WORK/validate.out")"
unexpected=$(grep -v 'hint: value "Screensaver;" for key "Categories" .* does not contain a registered main category' \
  "$WORK/validate.out" || true)
[[ -z $unexpected ]] || fail "desktop-file-validate: $unexpected"
saver_key() { sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$saver_entry"; }
[[ $(saver_key Categories) == "Screensaver;" ]] || fail "Categories is '$(saver_key Categories)'"
[[ $(saver_key Exec) == "quorvels --root" ]] || fail "Exec is '$(saver_key Exec)', not the hack"
[[ $(saver_key TryExec) == quorvels && -x $root/bin/quorvels ]] || fail "TryExec '$(saver_key TryExec)'"
[[ -L $root/libexec/xscreensaver/$(saver_key TryExec) ]] ||
  fail "no hack link in libexec/xscreensaver, the one folder mate-screensaver runs it from"
note "the screen savers' entry is valid and runs quorvels --root from the hack folder"
