#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quorvels needs, skipping
# what is already there. This is the one place where the dependency list lives.
set -euo pipefail

PACKAGES=(
  # build (binutils: readelf and strip, which the package tests and the install step run)
  cmake g++ make pkg-config binutils
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev
  # Linux desktop backend
  qt6-base-dev libxcb1-dev libxcb-screensaver0-dev libxcb-xfixes0-dev
  # the picture windows are presented from X shared memory
  libxcb-shm0-dev
  # end-to-end tests: a virtual X server, input, screenshots, clipboard, window queries, and a
  # window manager for the runs behind its frames
  xvfb xdotool xclip imagemagick x11-utils x11-xserver-utils openbox
  # reading text and marks off the screenshots, and parsing the package's copyright file
  python3
  # the tests' look at processes (ps, pgrep) and the private mounts of the hosts' hack folder
  procps mount
  # end-to-end tests against the real X11 screen-saver host: its daemon, settings program and
  # hack entries (also deco, which bench/screen_cost.sh measures beside the saver), and
  # xmllint to check ours
  xscreensaver xscreensaver-data libxml2-utils
  # ... and against mate-screensaver: its daemon on a session bus of its own, set through
  # gsettings
  mate-screensaver dbus-daemon libglib2.0-bin
  # the soak benchmark (bench/soak.sh) reads the saver's X resources with xrestop
  xrestop
  # the monitors beside the saver's (Xinerama), and two monitors side by side for its test
  libxcb-xinerama0-dev xserver-xephyr
  # the toolkit's Xlib display: its handler of a lost X server is replaced by ours
  libx11-dev
  # Wayland backend: the client library and wayland-scanner, the protocol descriptions
  # (xdg-shell), XKB keymaps, Qt's Wayland platform for the dialog, and wl-clipboard, whose
  # wl-copy holds a copied picture after the saver exits
  libwayland-dev wayland-protocols libxkbcommon-dev qt6-wayland wl-clipboard
  # KDE's idle protocol (org_kde_kwin_idle, all that sway 1.7 offers) for the idle watcher, and
  # KDE's fake input for the tests' keys on KWin
  plasma-wayland-protocols
  # end-to-end tests on Wayland: headless sway and its swaynag bar and background (swaybg),
  # screenshots, keys, the idle daemon, and Weston for a compositor without the layer shell
  # and for GL (through llvmpipe)
  sway swaybg grim wtype swayidle weston
  # the dialog read as a screen reader reads it: a session bus of the test's own (dbus), the
  # accessibility bus and its registry (at-spi2-core), and the reader (python3-pyatspi)
  dbus at-spi2-core python3-pyatspi
  # the windows' geometry and state in sway's tree (swaymsg -t get_tree), for the dialog's
  # test at every output scale
  jq
  # end-to-end tests on GNOME: the headless shell, its buses (dbus-daemon) and gdbus for the
  # shell's overview
  gnome-shell dbus-daemon libglib2.0-bin
  # end-to-end tests on KDE's compositor: kwin_wayland with virtual outputs (also for its
  # fractional scales), under a session bus of its own (dbus-run-session), whose screenshot
  # interface the tests call
  kwin-wayland dbus
  # the idle watcher's end-to-end tests: a private session bus, gdbus to ask it, and a
  # player's inhibit held from Python (GObject's Gio)
  dbus-daemon libglib2.0-bin python3-gi
  # ...and on a headless GNOME Shell 43, with its session manager (builtin mode) and settings
  # daemon, which offers org.freedesktop.ScreenSaver and hands the inhibits to the former
  gnome-shell gnome-session-bin gnome-settings-daemon
  # ...and on KWin as Plasma runs it: PowerDevil, to which KWin's screen locker hands the
  # inhibits, and upowerd, without which PowerDevil does not start
  powerdevil upower
  # ...and on KWin's X11 session
  kwin-x11
  # code style checks
  clang-format clang-tidy
  # install and package tests: the package's Depends (dpkg-shlibdeps), lintian, the desktop
  # entry check, man and lexgrog, XML queries, the icon renderer, fakeroot for dpkg as a user
  dpkg-dev lintian desktop-file-utils man-db libxml2-utils librsvg2-bin fakeroot
  # Debian's parser of the machine-readable copyright file, to read the package's back
  python3-debian
  # Windows program: the MinGW-w64 cross compilers, GoogleTest's sources to build for them, and
  # Wine to run the Windows tests (its 32-bit part needs the i386 architecture)
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest wine wine32:i386 wine64
  # the Windows presets build with Ninja, which uses every core without being told
  ninja-build
  # the Windows release: its zip and its installer (makensis); wrestool to read the icon back
  # out of the installer
  zip nsis icoutils
  # ... and the release test's look into the zip
  unzip
  # the sanitizer build (asan preset) and the fuzz targets: clang with its sanitizer and
  # libFuzzer runtimes
  clang libclang-rt-14-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
