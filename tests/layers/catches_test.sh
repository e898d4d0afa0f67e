#!/usr/bin/env bash
# The layer check on a small tree: each case is one file with one #include, and whether the
# check must report it (with its file and line) or let it pass.
set -uo pipefail
check="$(dirname "$0")/include_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# verdict  file                          line 3 of the file
cases=(
  "bad  platform/qt/peer.cpp          #include \"settings/app.h\""
  "bad  platform/win32/store.h        #include \"platform/posix/file_store.h\""
  "bad  platform/sim/clock.h          #include \"platform/qt/key_codes.h\""
  "bad  render/loop.cpp               #include \"saver/saver_modes.h\""
  "bad  settings/app.h                #include \"startup/program.h\""
  "bad  saver/svr.cpp                 #include \"config/quorvels_cfg.h\""
  "bad  platform/ui/form.h            #include \"platform/store/settings_store.h\""
  "bad  platform/raster/image.h       #include \"platform/ui/form.h\""
  "bad  base/numbers.h                #include \"platform/raster/color.h\""
  "bad  config/cfg.cpp                #include \"app/helper_modes.h\""
  "bad  startup/program.cpp           #include \"tools/extra.h\""
  "bad  config/dialog.cpp             #include <QWidget>"
  "bad  platform/ui/control.cpp       #  include <xcb/xcb.h>"
  "bad  render/present.cpp            #include <windows.h>"
  "bad  extras/thing.cpp              #include <string>"
  "bad  render/window.cpp             #include <saver/window_number.h>"
  "bad  platform/ui/store_use.cpp     #include <platform/posix/file_store.h>"
  "good platform/qt/widget.cpp        #include <QWidget>"
  "good platform/qt/store.cpp         #include \"platform/posix/file_store.h\""
  "good platform/win32/store.cpp      #include \"platform/store/settings_store.h\""
  "good startup/dispatch.cpp          #include \"config/config_mode.h\""
  "good config/cfg2.cpp               #include \"saver/saver_modes.h\""
  "good render/tile.cpp               #include \"settings/settings.h\""
  "good platform/ui/label.cpp         #include \"platform/raster/image.h\""
  "good app/main.cpp                  #include \"platform/qt/qt_platform.h\""
  "good saver/modes.cpp               #include \"saver/svr.h\""
  "good saver/other.cpp               #include \"svr.h\""
  "good render/commented.cpp          // #include \"startup/program.h\""
  "good render/angle.cpp              #include <settings/settings.h>"
  "good render/system.cpp             #include <sys/mman.h>"
)

for entry in "${cases[@]}"; do
  read -r verdict file text <<<"$entry"
  mkdir -p "$tree/$(dirname "$file")"
  printf '#pragma once\n// a case\n%s\n' "$text" >"$tree/$file"
done

output=$(bash "$check" "$tree")
status=$?
failed=0
for entry in "${cases[@]}"; do
  read -r verdict file text <<<"$entry"
  # An include is reported at its own line, a file outside every layer at its first.
  line=3
  [[ $file == extras/* ]] && line=1
  if [[ $verdict == bad ]] && ! grep -qF -- "$file:$line: " <<<"$output"; then
    echo "not reported: $file: $text"
    failed=1
  fi
  if [[ $verdict == good ]] && grep -qF -- "$file:" <<<"$output"; then
    echo "reported though allowed: $file: $text"
    failed=1
  fi
done
if ((status == 0)); then
  echo "the check passed a tree with bad includes"
  failed=1
fi
if ((failed)); then
  echo "--- the check said:"
  echo "$output"
  exit 1
fi
echo "every bad include reported at its file and line, no good one"
