#!/usr/bin/env bash
# Every given executable imports only DLLs that come with Windows itself: the C and C++
# runtimes are linked in, so nothing of ours has to be installed beside the program.
# Usage: imports_test.sh OBJDUMP FILE...
set -euo pipefail
objdump=$1
shift
allowed='^(kernel32|user32|gdi32|advapi32|comctl32|comdlg32|shell32|ole32|oleaut32|version|msvcrt|ws2_32|winmm|imm32|uxtheme|dwmapi|shcore)\.dll$'
status=0
for file in "$@"; do
  mapfile -t dlls < <("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
  if ((${#dlls[@]} == 0)); then
    echo "$file: no import table found" >&2
    status=1
    continue
  fi
  echo "$(basename "$file"): ${dlls[*]}"
  for dll in "${dlls[@]}"; do
    if ! grep -qiE "$allowed" <<<"$dll"; then
      echo "$file imports $dll, which is not part of Windows" >&2
      status=1
    fi
  done
done
exit $status
