#!/usr/bin/env bash
# `cmake --install` into a staging folder (DESTDIR) under a prefix of its own: exactly the
# expected files, folders 755 under a group-writable umask, a hack link that resolves
# to the installed program, and a program and a hack entry xscreensaver can use.
source "$(dirname "$0")/lib.sh"

stage=$WORK/stage
prefix=/opt/quorvels-test
(umask 002 && DESTDIR=$stage cmake --install "$BUILD_DIR" --component Unspecified --prefix "$prefix" >"$WORK/install.log") ||
  fail "cmake --install failed: $(cat "$WORK/install.log")"
root=$stage$prefix
[[ -d $root ]] || fail "nothing installed under DESTDIR + prefix ($root)"

cat >"$WORK/expected" <<'LIST'
file bin/quorvels
file lib/systemd/user/quorvels-idle.service
file share/applications/quorvels.desktop
file share/applications/screensavers/quorvels.desktop
file share/icons/hicolor/256x256/apps/quorvels.png
file share/icons/hicolor/48x48/apps/quorvels.png
file share/icons/hicolor/scalable/apps/quorvels.svg
file share/man/man6/quorvels.6
file share/xscreensaver/config/quorvels.xml
link libexec/xscreensaver/quorvels -> ../../bin/quorvels
LIST
tree_listing "$stage" | sed "s|^\([a-z]*\) ${prefix#/}/|\1 |" >"$WORK/actual"
expect_same "the install tree" "$WORK/expected" "$WORK/actual"
note "the install tree holds exactly the expected files"

bad_modes=$(find "$stage" \( \( -type d ! -perm 755 \) -o \( -type f ! -perm 644 ! -path "*/bin/*" \) \
  -o \( -path "*/bin/*" -type f ! -perm 755 \) \) -printf '%m %p\n')
[[ -z $bad_modes ]] || fail "unexpected modes under umask 002:"$'\n'"$bad_modes"
note "folders 755, program 755, data 644 under umask 002"

hack=$root/libexec/xscreensaver/quorvels
[[ $(readlink -f "$hack") == "$root/bin/quorvels" ]] ||
  fail "the hack link resolves to $(readlink -f "$hack"), not the installed program"
for program in "$root/bin/quorvels" "$hack"; do
  version=$(env -u DISPLAY "$program" --version) || fail "$program --version failed"
  [[ $(head -n1 <<<"$version") == "quorvels $(program_version)" ]] ||
    fail "$program --version printed: $version"
done
note "the hack link resolves to the installed program, and both run --version"

# xscreensaver finds a hack's XML entry by the name it runs, and starts it full screen with
# the command's argument.
hack_entry=$root/share/xscreensaver/config/quorvels.xml
xmllint --noout "$hack_entry" 2>"$WORK/xml.err" || fail "the hack entry is not XML: $(cat "$WORK/xml.err")"
[[ $(xmllint --xpath 'string(/screensaver/@name)' "$hack_entry") == quorvels ]] ||
  fail "the hack entry's name is not the hack's file name"
[[ $(xmllint --xpath 'string(/screensaver/command/@arg)' "$hack_entry") == --root ]] ||
  fail "the hack entry's command does not pass --root"
[[ $(xmllint --xpath 'string(/screensaver/@_label)' "$hack_entry") == Quorvels ]] ||
  fail "the hack entry's label is not Quorvels"
note "the hack entry names the hack, labels it Quorvels and runs it with --root"
