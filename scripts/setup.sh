#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quorvels needs, skipping
# what is already there. This is the one place where the dependency list lives.
set -euo pipefail

PACKAGES=(
  # build
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev
  # Linux desktop backend
  qt6-base-dev libxcb1-dev libxcb-screensaver0-dev libxcb-xfixes0-dev
  # end-to-end tests: a virtual X server, input, screenshots, clipboard, window queries, and a
  # window manager for the runs behind its frames
  xvfb xdotool xclip imagemagick x11-utils x11-xserver-utils openbox
  # code style checks
  clang-format clang-tidy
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
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
