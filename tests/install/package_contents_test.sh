#!/usr/bin/env bash
# The package holds the install tree under /usr, laid out as Debian's policy asks (compressed
# manual page, copyright and changelog), owned by root; its fields name the Qt 6, xcb and PNG
# libraries it needs (each a package installed here that satisfies the version asked),
# suggest xscreensaver, and carry the program's version.
source "$(dirname "$0")/lib.sh"
deb=$(package_file)

cat >"$WORK/expected" <<'LIST'
-rwxr-xr-x ./usr/bin/quorvels
-rw-r--r-- ./usr/lib/systemd/user/quorvels-idle.service
lrwxrwxrwx ./usr/libexec/xscreensaver/quorvels -> ../../bin/quorvels
-rw-r--r-- ./usr/share/applications/quorvels.desktop
-rw-r--r-- ./usr/share/applications/screensavers/quorvels.desktop
-rw-r--r-- ./usr/share/doc/quorvels/changelog.gz
-rw-r--r-- ./usr/share/doc/quorvels/copyright
-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/quorvels.png
-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/quorvels.png
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/quorvels.svg
-rw-r--r-- ./usr/share/man/man6/quorvels.6.gz
-rw-r--r-- ./usr/share/xscreensaver/config/quorvels.xml
LIST
dpkg-deb -c "$deb" >"$WORK/contents" || fail "dpkg-deb -c cannot read the package"
# Columns: mode, owner, size, date, time, path [-> target].
awk '$1 !~ /^d/ { $2 = $3 = $4 = $5 = ""; print }' "$WORK/contents" | tr -s ' ' | sort -k2 >"$WORK/actual"
expect_same "the package's files" "$WORK/expected" "$WORK/actual"
awk '$2 != "root/root" { print }' "$WORK/contents" >"$WORK/not-root"
[[ ! -s $WORK/not-root ]] || fail "entries not owned by root:"$'\n'"$(cat "$WORK/not-root")"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print }' "$WORK/contents" >"$WORK/bad-dirs"
[[ ! -s $WORK/bad-dirs ]] || fail "folders not 755:"$'\n'"$(cat "$WORK/bad-dirs")"
note "the package holds exactly the expected files, owned by root"

dpkg-deb -x "$deb" "$WORK/tree"
zcat "$WORK/tree/usr/share/man/man6/quorvels.6.gz" | cmp -s - "$SOURCE_DIR/data/man/quorvels.6" ||
  fail "the packaged manual page is not data/man/quorvels.6"
note "the compressed manual page is the source page"

unit=$WORK/tree/usr/lib/systemd/user/quorvels-idle.service
grep -qx 'ExecStart=/usr/bin/quorvels --idle --wait ${WAIT}' "$unit" ||
  fail "the packaged unit does not run /usr/bin/quorvels: $(grep ExecStart "$unit")"
dpkg-deb -e "$deb" "$WORK/control"
maintainer_scripts=$(ls "$WORK/control" | grep -vx -e control -e md5sums || true)
[[ -z $maintainer_scripts ]] || fail "maintainer scripts (which could enable the unit): $maintainer_scripts"
note "the user unit runs /usr/bin/quorvels --idle, and no maintainer script enables it"

field() { dpkg-deb -f "$deb" "$1"; }
version=$(program_version)
[[ $(field Package) == quorvels ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version $(field Version), the program says $version"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "Architecture: $(field Architecture)"
[[ $(field Section) == x11 ]] || fail "Section: $(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[[ -n $(field Description | sed -n 2p) ]] || fail "no long description"
changelog_version=$(zcat "$WORK/tree/usr/share/doc/quorvels/changelog.gz" | sed -n '1s/^quorvels (\([^)]*\)).*/\1/p')
[[ $changelog_version == "$version" ]] ||
  fail "the changelog's latest entry is '$changelog_version', the package $version"
note "Package, Version $version (program and changelog agree), Architecture, Section, Maintainer"

depends=$(field Depends)
declare -A depended=()
IFS=',' read -ra items <<<"$depends"
for item in "${items[@]}"; do
  item=$(echo "$item" | xargs)
  [[ $item != *"|"* ]] || fail "unexpected alternative in Depends: $item"
  name=${item%% *}
  depended[$name]=1
  installed=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) ||
    fail "Depends names $name, which is not an installed package here"
  if [[ $item =~ \((.+)\ (.+)\) ]]; then
    dpkg --compare-versions "$installed" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" ||
      fail "Depends asks $item, the installed $name is $installed"
  fi
done
for library in libqt6widgets6 libqt6gui6 libqt6core6 libxcb1 libpng16-16 libwayland-client0 \
  libxkbcommon0 wl-clipboard qt6-wayland; do
  [[ -n ${depended[$library]:-} ]] || fail "Depends lacks $library: $depends"
done
[[ ",$(field Suggests | tr -d ' ')," == *",xscreensaver,"* ]] || fail "Suggests: $(field Suggests)"
note "Depends: $depends"
note "Suggests: $(field Suggests)"
