#!/usr/bin/env bash
# dpkg installs the package into a throwaway root (its own database, nothing of this machine's
# /usr touched), the installed hack runs, and both removing and purging leave nothing behind.
source "$(dirname "$0")/lib.sh"
deb=$(package_file)

root=$WORK/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
: >"$admin/status"
# dpkg wants ldconfig and start-stop-daemon on the PATH, which a user's PATH may lack.
dpkg_here=(env PATH="$PATH:/usr/sbin:/sbin" dpkg --root="$root" --log=/dev/null)
# As a user, fakeroot stands in for the ownership dpkg sets.
if (($(id -u) != 0)); then dpkg_here=(fakeroot "${dpkg_here[@]}" --force-not-root); fi

# The throwaway database has none of the libraries, so their check is left to the Depends
# test; the files are what is checked here.
install_package() {
  "${dpkg_here[@]}" --force-depends -i "$deb" >"$WORK/dpkg.log" 2>&1 ||
    fail "dpkg -i failed:"$'\n'"$(cat "$WORK/dpkg.log")"
  [[ $("${dpkg_here[@]}" -s quorvels 2>/dev/null | sed -n 's/^Status: //p') == "install ok installed" ]] ||
    fail "quorvels is not installed after dpkg -i"
}

# left_over: what is under the root besides dpkg's own database.
left_over() { find "$root" -mindepth 1 ! -path "$root/var" ! -path "$root/var/lib" ! -path "$admin" ! -path "$admin/*"; }

install_package
hack=$root/usr/libexec/xscreensaver/quorvels
[[ $(readlink -f "$hack") == "$root/usr/bin/quorvels" ]] || fail "the installed hack link does not resolve"
env -u DISPLAY "$hack" --version >"$WORK/version" || fail "the installed hack does not run"
[[ $(head -n1 "$WORK/version") == "quorvels $(program_version)" ]] || fail "hack --version: $(cat "$WORK/version")"
"${dpkg_here[@]}" -L quorvels >"$WORK/listed"
grep -qx /usr/share/xscreensaver/config/quorvels.xml "$WORK/listed" || fail "dpkg -L lacks the hack entry"
note "dpkg -i into a throwaway root: the hack runs from /usr/libexec/xscreensaver"

for removal in -r -P; do
  [[ $removal == -r ]] || install_package
  "${dpkg_here[@]}" "$removal" quorvels >"$WORK/dpkg.log" 2>&1 ||
    fail "dpkg $removal failed:"$'\n'"$(cat "$WORK/dpkg.log")"
  left=$(left_over)
  [[ -z $left ]] || fail "dpkg $removal left:"$'\n'"$left"
  status=$("${dpkg_here[@]}" -s quorvels 2>/dev/null | sed -n 's/^Status: //p' || true)
  [[ -z $status || $status == "deinstall ok not-installed" || $status == "purge ok not-installed" ]] ||
    fail "after dpkg $removal the package is '$status'"
  note "dpkg $removal leaves nothing behind"
done
