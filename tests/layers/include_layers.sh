#!/usr/bin/env bash
# Fails on an #include in the source tree (its one argument, src/) that runs against the layer
# order: upward, or sideways between the backends and the core. Linking alone cannot catch
# this, since every header is reachable by its path. Prints each offence as file:line.
#
# Layers, bottom to top: base; the platform layer (raster, ui, store); then two sides that never
# include each other, the backends and the core (settings, render, saver, config, startup);
# app on top. A folder may include itself and what its line below names.
set -uo pipefail
root=${1:?usage: include_layers.sh SRC_FOLDER}

platform="base platform/raster platform/ui platform/store"
declare -A may=(
  [base]=""
  [platform/raster]="base"
  [platform/ui]="base platform/raster"
  [platform/store]="base"
  [platform/sim]="$platform"
  [platform/posix]="$platform"
  # The Linux backends share the POSIX file store.
  [platform/qt]="$platform platform/posix"
  [platform/wayland]="$platform platform/posix"
  [platform/win32]="$platform"
  [platform/dbus]="$platform"
  [settings]="$platform"
  [render]="$platform settings"
  [saver]="$platform settings render"
  [idle]="$platform settings render saver"
  [config]="$platform settings render saver idle"
  [startup]="$platform settings render saver idle config"
  [app]="*"
)
# Headers of a window toolkit or of a system's window interface: for the backends (and app) only.
toolkit='^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|xcb/.*|X11/.*|wayland-.*|xkbcommon/.*|windows\.h|winuser\.h|wingdi\.h|commctrl\.h|shellapi\.h|objbase\.h)$'
declare -A backend=([platform/sim]=1 [platform/posix]=1 [platform/qt]=1 [platform/wayland]=1
  [platform/win32]=1 [platform/dbus]=1 [app]=1)

# The layer folder of a path inside src, the longest prefix that is one, into `layer` (no
# subshell: this runs for every include).
layer_of() {
  local dir=$1
  layer=
  while [[ -n $dir && $dir != . ]]; do
    if [[ -v may[$dir] ]]; then
      layer=$dir
      return
    fi
    if [[ $dir == */* ]]; then dir=${dir%/*}; else dir=; fi
  done
}

failures=0
report() {
  echo "$1: $2"
  failures=$((failures + 1))
}

cd "$root" || exit 2
# Files in no layer first, then every include of every file, as file:line:text.
while IFS= read -r file; do
  file=${file#./}
  layer_of "${file%/*}"
  [[ -n $layer ]] || report "$file:1" "folder ${file%/*} belongs to no layer (add it to include_layers.sh)"
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
# Reports the include of `target`, a path in src, by `file` at `line` in layer `from` unless it
# points to the same layer or one below.
check_layers() {
  local target=$1 to
  layer_of "${target%/*}"
  to=$layer
  if [[ -z $to ]]; then
    report "$file:$line" "includes $target, which is in no layer"
    return
  fi
  [[ $to == "$from" || ${may[$from]} == "*" ]] && return
  [[ " ${may[$from]} " == *" $to "* ]] && return
  report "$file:$line" "$from includes $target ($to is not below it)"
}

while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  file=${file#./}
  layer_of "${file%/*}"
  from=$layer
  [[ -n $from ]] || continue
  if [[ $text =~ $include\"([^\"]+)\" ]]; then
    target=${BASH_REMATCH[1]}
    # A path without a folder is the includer's own folder's.
    [[ $target == */* ]] || continue
    check_layers "$target"
  elif [[ $text =~ $include\<([^\>]+)\> ]]; then
    target=${BASH_REMATCH[1]}
    # The compiler finds the project's own headers in angle brackets too, through the same
    # include path: they obey the same order.
    if [[ $target == */* ]]; then
      layer_of "${target%/*}"
      if [[ -n $layer ]]; then
        check_layers "$target"
        continue
      fi
    fi
    if [[ ! -v backend[$from] && $target =~ $toolkit ]]; then
      report "$file:$line" "$from includes <$target>, a toolkit's header (backends only)"
    fi
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' "$include" . | sort -t: -k1,1 -k2,2n)

if ((failures > 0)); then
  echo "include_layers: $failures include(s) against the layer order"
  exit 1
fi
echo "include_layers: every include points down"
