#!/usr/bin/env bash
# Fails when a program that the scripts, tests or benchmarks under SOURCE_DIR use would be
# missing on a fresh machine after scripts/setup.sh:
#   - a `needs PACKAGE ...` line (tests/lib/needs.sh) names a package that setup.sh does not list;
#   - a needs line names the wrong package for a program installed here (its owner is neither
#     the package nor one that the package depends on);
#   - a shell script (or a C++ string, or a CMake COMMAND) names a program installed here that
#     comes from outside the base system (the essential packages and apt, with what they depend
#     on) and that no needs line declares.
# Words of the scripts that happen to be program names but are not run as programs are listed
# in NOT_RUN below.
#   tests/setup/packages_listed.sh SOURCE_DIR
set -euo pipefail
src=$(cd "${1:?usage: $0 SOURCE_DIR}" && pwd)
setup=$src/scripts/setup.sh
[[ -f $setup ]] || { echo "FAIL: no $setup" >&2; exit 1; }

# Words that are program names, written in the scripts as something else: in messages, options,
# file and function names. And sudo, which setup.sh uses to become root when it is not: it
# cannot install its own way in.
NOT_RUN=(
  activate arch as clear deactivate dir display file free i386 idle install link make more open
  opt patch red script size split sum top view w write X yes
  gnome-session kwin systemctl upower watch
  sudo
)

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvels-packages.XXXXXX")
[[ -n ${KEEP_WORK:-} ]] && echo "work: $work" >&2 || trap 'rm -rf "$work"' EXIT
bad=0
report() {
  echo "FAIL: $*" >&2
  bad=1
}

# The packages setup.sh lists (without an architecture qualifier).
sed -n '/^PACKAGES=(/,/^)/p' "$setup" | sed -e 's/#.*//' -e 's/PACKAGES=(//' -e 's/)//' |
  tr -s ' \t' '\n\n' | sed -e 's/:.*//' -e '/^$/d' | sort -u >"$work/listed"
[[ -s $work/listed ]] || { echo "FAIL: no PACKAGES list in $setup" >&2; exit 1; }

mapfile -t shell_files < <(find "$src/tests" "$src/bench" "$src/scripts" -name '*.sh' -type f | sort)
mapfile -t cxx_files < <(find "$src/src" "$src/tests" "$src/bench" \( -name '*.cpp' -o -name '*.h' \) \
  -type f 2>/dev/null | sort)
mapfile -t cmake_files < <(find "$src" -maxdepth 1 -name CMakeLists.txt -type f
  find "$src/cmake" "$src/tests" "$src/bench" "$src/src" \( -name CMakeLists.txt -o -name '*.cmake' \) \
    -type f 2>/dev/null | sort)

# Shell code without its comments (a # that starts a word, to the end of the line), and
# without setup.sh's list itself, whose words are package names.
code_of() {
  sed -E -e 's/^[[:space:]]*#.*$//' -e 's/[[:space:]]#.*$//' -e '/^PACKAGES=\(/,/^\)/d' "$1"
}

# needs lines (a command of its own line): "FILE PACKAGE THING..." each.
for f in "${shell_files[@]}"; do
  code_of "$f" | grep -E '^[[:space:]]*needs [a-z0-9]' | sed -E 's/[;&|)].*//' |
    sed -E "s|^[[:space:]]*needs |${f#"$src"/} |" || true
done >"$work/needs"

while read -r file package things; do
  for thing in $things; do echo "$thing $package $file"; done
done <"$work/needs" | sort -u >"$work/declared"
while read -r file package _; do
  grep -qx "$package" "$work/listed" ||
    report "$file: needs $package, which scripts/setup.sh does not list"
done <"$work/needs"

# Words that may be programs, each with the first file that uses it ("WORD FILE"): every word
# of the shell code that is not an option or a variable, every C++ string that is one word,
# every CMake COMMAND and find_program name.
{
  for f in "${shell_files[@]}"; do
    code_of "$f" | sed -E -e 's/\$\{?[A-Za-z_][A-Za-z0-9_]*//g' -e 's/[A-Za-z_][A-Za-z0-9_]*=//g' |
      grep -oE '(^|[^A-Za-z0-9_./+-])[A-Za-z_/][A-Za-z0-9_./+-]*' | sed -E 's/^[^A-Za-z_/]//' |
      sed "s|\$| ${f#"$src"/}|" || true
  done
  for f in "${cxx_files[@]}"; do
    grep -oE '"[A-Za-z_/][A-Za-z0-9_./+-]*"' "$f" | tr -d '"' | sed "s|\$| ${f#"$src"/}|" || true
  done
  for f in "${cmake_files[@]}"; do
    { grep -oE 'COMMAND +[A-Za-z_][A-Za-z0-9_.+-]*' "$f" | awk '{print $2}'
      grep -oE 'find_program\([A-Za-z_]+ +[A-Za-z_][A-Za-z0-9_.+-]*' "$f" | awk '{print $2}'
    } | sed "s|\$| ${f#"$src"/}|" || true
  done
} | awk '!seen[$1]++' >"$work/words"

# Which of them are programs installed here: "WORD PATH FILE". A path is taken as it is when
# it is one of the system's; a bare word is looked up in the system's program folders only
# (not in a PATH that a user's own tools may come first in), unless the shell has it built in.
compgen -bk >"$work/builtins"
dirs=(/usr/bin /bin /usr/sbin /sbin /usr/games)
while read -r word file; do
  if [[ $word == /* ]]; then
    [[ $word == /usr/* || $word == /bin/* || $word == /sbin/* ]] || continue
    [[ -f $word && -x $word ]] && echo "$word $word $file"
    continue
  fi
  [[ $word == */* ]] && continue
  grep -qxF -- "$word" "$work/builtins" && continue
  for d in "${dirs[@]}"; do
    if [[ -f $d/$word && -x $d/$word ]]; then
      echo "$word $d/$word $file"
      break
    fi
  done
done <"$work/words" >"$work/programs"

# The package each program comes from ("PATH PACKAGE"), through the other name of a path that
# the merged /usr gives it (/bin is /usr/bin) when dpkg knows it by that one.
owner_paths() {
  local p=$1
  echo "$p"
  case $p in
    /usr/bin/* | /usr/sbin/*) echo "${p#/usr}" ;;
    /bin/* | /sbin/*) echo "/usr$p" ;;
  esac
  readlink -f "$p"
}
while read -r _ path _; do owner_paths "$path"; done <"$work/programs" | sort -u >"$work/paths"
: >"$work/owners"
if [[ -s $work/paths ]]; then
  # dpkg -S prints "PACKAGE[, PACKAGE...]: PATH"; a diversion's lines are not owners.
  xargs -r -d '\n' dpkg-query -S <"$work/paths" 2>/dev/null | grep -v '^diversion ' |
    awk '{ i = index($0, ": /"); pkg = substr($0, 1, i - 1); sub(/[:,].*/, "", pkg)
           print substr($0, i + 2), pkg }' >"$work/owners" || true
fi
owner_of() {
  owner_paths "$1" | awk 'NR == FNR { want[$0] = 1; next } $1 in want { print $2; exit }' - "$work/owners"
}

# The installed packages, with what they depend on and provide.
dpkg-query -W -f='${db:Status-Abbrev}|${Package}|${Essential}|${Pre-Depends}, ${Depends}|${Provides}\n' |
  awk -F'|' '$1 ~ /^ii/' >"$work/installed"
deps_closure() { # closure PACKAGE...: the packages and everything they need, one a line
  awk -F'|' -v roots="$*" '
    function bare(s) { sub(/\(.*/, "", s); sub(/:.*/, "", s); gsub(/[ \t]/, "", s); return s }
    {
      pkg = $2; have[pkg] = 1
      if ($3 == "yes" && roots ~ /(^| )ESSENTIAL( |$)/) queue[++n] = pkg
      deps[pkg] = $4
      k = split($5, prov, ",")
      for (i = 1; i <= k; i++) { v = bare(prov[i]); if (v != "") provider[v] = provider[v] " " pkg }
    }
    END {
      m = split(roots, r, " ")
      for (i = 1; i <= m; i++) if (r[i] in have) queue[++n] = r[i]
      for (q = 1; q <= n; q++) {
        pkg = queue[q]
        if (pkg in done) continue
        done[pkg] = 1; print pkg
        a = split(deps[pkg], alts, ",")
        for (i = 1; i <= a; i++) {
          # One package meets a dependency: the first alternative installed, or else the
          # first installed package that provides it.
          b = split(alts[i], opt, "|")
          for (j = 1; j <= b; j++) {
            d = bare(opt[j])
            if (d in have) { queue[++n] = d; break }
            if (split(provider[d], ps, " ") > 0) { queue[++n] = ps[1]; break }
          }
        }
      }
    }' "$work/installed"
}
deps_closure ESSENTIAL apt | sort -u >"$work/base"

# A needs line's package is the program's owner or depends on it (imagemagick for convert).
while read -r thing package file; do
  path=$(awk -v t="$thing" '$1 == t { print $2; exit }' "$work/programs")
  if [[ -z $path ]]; then
    if [[ $thing == /* && -e $thing ]]; then path=$thing; else continue; fi
  fi
  owner=$(owner_of "$path")
  [[ -n $owner ]] || continue
  deps_closure "$package" | grep -x "$owner" >/dev/null ||
    report "$file: needs names $package for $thing, which comes from $owner"
done <"$work/declared"

# Every program from outside the base system is declared by a needs line.
while read -r word path file; do
  # No pipe into grep -q here: it ends at the first match, and under pipefail the writer's
  # SIGPIPE would count the word as run.
  [[ " ${NOT_RUN[*]} " == *" $word "* ]] && continue
  awk -v t="$word" '$1 == t { found = 1 } END { exit !found }' "$work/declared" && continue
  owner=$(owner_of "$path")
  if [[ -z $owner ]]; then
    report "$file uses $word ($path), which no Debian package installed"
    continue
  fi
  grep -qx "$owner" "$work/base" && continue
  report "$file uses $word, from the package $owner: add \`needs $owner $word\` and list $owner in scripts/setup.sh"
done <"$work/programs"

((bad == 0)) || exit 1
echo "ok: $(wc -l <"$work/declared") programs declared by needs lines, all their packages listed in scripts/setup.sh; $(wc -l <"$work/programs") program names checked"
