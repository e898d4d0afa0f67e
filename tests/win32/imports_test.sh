#!/usr/bin/env bash
# Every given executable imports only DLLs that come with Windows itself: the C and C++
# runtimes are linked in, so nothing of ours has to be installed beside the program. The
# program (the first file) says in its header that it needs Windows Vista (6.0), the floor its
# imports set (GetTickCount64, CompareStringOrdinal), so an older Windows refuses it at once.
# Usage: imports_test.sh OBJDUMP PROGRAM [FILE...]
set -euo pipefail
objdump=$1
shift
header=$("$objdump" -p "$1")
for field in MajorSubsystemVersion:6 MinorSubsystemVersion:0 MajorOSystemVersion:6 MinorOSystemVersion:0; do
  value=$(awk -v name="${field%%:*}" '$1 == name { print $2 }' <<<"$header")
  if [[ $value != "${field#*:}" ]]; then
    echo "$1: ${field%%:*} is '$value', not ${field#*:} (Windows Vista)" >&2
    exit 1
  fi
done
echo "$(basename "$1"): asks for Windows 6.0 (Vista) or later"
allowed='^(kernel32|user32|gdi32|advapi32|comctl32|comdlg32|shell32|ole32|oleaut32|oleacc|version|msvcrt|ws2_32|winmm|imm32|uxtheme|dwmapi|shcore)\.dll$'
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
