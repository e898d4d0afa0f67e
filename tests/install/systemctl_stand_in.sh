#!/usr/bin/env bash
# A stand-in for `systemctl --user` where no user manager can run (a container without systemd
# as its first process): just enough for the README's lines for a unit of the install tree,
# read as systemd reads it. `enable --now UNIT` links the unit into its WantedBy target's
# .wants folder under the user's config and starts its ExecStart with its Environment= and
# EnvironmentFile= (a leading "-": may be missing; %E, %h expanded); `disable --now UNIT`
# removes the link and ends the process with SIGTERM, returning once it has gone.
# STAND_IN_UNIT_DIR names the folder of units.
set -euo pipefail
fail() {
  echo "systemctl stand-in: $*" >&2
  exit 1
}
[[ ${1:-} == --user ]] || fail "only --user is stood in for: $*"
verb=${2:-}
[[ ${3:-} == --now && $# == 4 ]] || fail "only '$verb --now UNIT' is stood in for: $*"
unit=$4
file=${STAND_IN_UNIT_DIR:?}/$unit
[[ -f $file ]] || fail "Unit $unit not found."
config=${XDG_CONFIG_HOME:-$HOME/.config}
pid_file=$XDG_RUNTIME_DIR/stand-in-$unit.pid

specifiers() { local v=${1//%E/$config}; echo "${v//%h/$HOME}"; }
key() { sed -n "s/^$1=//p" "$file"; }

wanted_by=$(key WantedBy)
[[ -n $wanted_by ]] || fail "$unit has no WantedBy="
link=$config/systemd/user/$wanted_by.wants/$unit
case $verb in
  enable)
    mkdir -p "${link%/*}"
    ln -sf "$file" "$link"
    declare -A env=()
    while IFS= read -r assignment; do env[${assignment%%=*}]=${assignment#*=}; done < <(key Environment)
    while IFS= read -r source; do
      optional=0
      [[ $source == -* ]] && optional=1 && source=${source#-}
      source=$(specifiers "$source")
      if [[ ! -f $source ]]; then
        ((optional)) || fail "no $source"
        continue
      fi
      while IFS= read -r assignment; do
        [[ $assignment == *=* && $assignment != \#* ]] && env[${assignment%%=*}]=${assignment#*=}
      done <"$source"
    done < <(key EnvironmentFile)
    command=$(key ExecStart)
    for name in "${!env[@]}"; do command=${command//\$\{$name\}/${env[$name]}}; done
    [[ $command != *'${'* ]] || fail "ExecStart keeps an unset variable: $command"
    read -ra words <<<"$command"
    setsid "${words[@]}" </dev/null >"$XDG_RUNTIME_DIR/stand-in-$unit.log" 2>&1 &
    echo $! >"$pid_file"
    ;;
  disable)
    rm -f "$link"
    if [[ -s $pid_file ]]; then
      pid=$(cat "$pid_file")
      kill -TERM "$pid" 2>/dev/null || true
      for ((i = 0; i < 300; i++)); do
        state=$(ps -o stat= -p "$pid" 2>/dev/null) || break
        [[ $state == Z* ]] && break
        sleep 0.1
      done
      rm -f "$pid_file"
    fi
    ;;
  *) fail "only enable and disable are stood in for: $*" ;;
esac
