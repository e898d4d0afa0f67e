#!/usr/bin/env bash
# What the saver costs on a real X server, side by side with xscreensaver's `deco -root`.
#
#   bench/screen_cost.sh [options] [BUILD_DIR]       (BUILD_DIR defaults to build/)
#
#   --size WxH        screen size of the private Xvfb; repeat for more (default 1920x1080)
#   --speed N         the saver's Speed setting, 1 to 9; repeat for more (default 5 and 9)
#   --seconds S       length of one measured turn (default 30)
#   --rounds R        how many times every case takes its turn (default 2)
#   --warmup S        time between a program's start and its measured turn (default 2)
#   --program NAME=PATH   a build of quorvels to measure; repeat to compare builds in one run
#                     (default quorvels=BUILD_DIR/quorvels)
#   --mode ARGS       how the program is started (default /s; -root also works)
#   --no-deco         leave deco out (it is measured by default, and needed then)
#   --no-floor        leave out the wake-up floor: a process that only wakes every millisecond,
#                     as speed 9's pacing did (bench/probe/wakeup_probe.cpp); what it costs is
#                     this machine's price of a thousand wake-ups a second alone
#   --windows NAME=PATH   a Windows build (Quorvels.scr) to measure under Wine, on the same X
#                     server and in the same rounds; repeat to compare builds (default: the
#                     cross build beside BUILD_DIR, build-windows/Quorvels.scr, when it and Wine
#                     are there)
#   --no-windows      leave the Windows build out
#   --host NAME       where the programs run: x11 (a private Xvfb), sway (a private headless
#                     sway with pixman, the programs speaking Wayland) or weston (a private
#                     headless Weston with its GL renderer, llvmpipe here); repeat for more
#                     (default: x11, and sway where it is installed)
#
# For every size it starts one private Xvfb, and the cases take turns on it, round after round.
# A turn prints, from one run of the program:
#   - cpu: the program's and the X server's share of one core over the turn, from utime and
#     stime in /proc/PID/stat (the program's threads included), and their sum; for a Windows
#     build the program is the saver's process and its Wine server, which every call into the
#     system goes through (Wine's background services and devices are left out);
#   - first: milliseconds from the map of the program's window until the screen first differs
#     from the solid background that xsetroot set (bench/probe/first_picture_probe.cpp);
#   - memory: the picture's memory, the proportional set size (Pss in /proc/PID/smaps) of the
#     anonymous and shared-memory mappings of the program, plus what the X server's grew by
#     since before the program started; in MiB and in screen images (width x height x 4 bytes);
#   - wakeups: how often the program woke, per second: the voluntary context switches of its
#     main thread (/proc/PID/status), where the event loop waits, over the turn; all_threads:
#     those of every thread of it (/proc/PID/task/*/status), the toolkit's own included.
# On sway and Weston the compositor stands where the X server does, and no first picture is
# measured.
# A table per size sums the rounds up at the end, with each Windows build's cost over each
# Linux program's at the same speed.
#
# The Windows builds run in a Wine prefix of the run's own (its windows unmanaged, as there is
# no window manager), which takes some seconds to make before the first size.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/lib/needs.sh"
needs xvfb Xvfb
needs x11-xserver-utils xsetroot
sizes=()
speeds=()
programs=()
seconds=30
rounds=2
warmup=2
mode=/s
use_deco=1
use_floor=1
use_windows=1
windows=()
build_dir=
hosts=()

die() {
  echo "screen_cost: $*" >&2
  exit 2
}

while (($#)); do
  case $1 in
    --size) sizes+=("${2:?--size needs WxH}"); shift 2 ;;
    --speed) speeds+=("${2:?--speed needs a number}"); shift 2 ;;
    --seconds) seconds=${2:?--seconds needs a number}; shift 2 ;;
    --rounds) rounds=${2:?--rounds needs a number}; shift 2 ;;
    --warmup) warmup=${2:?--warmup needs a number}; shift 2 ;;
    --program) programs+=("${2:?--program needs NAME=PATH}"); shift 2 ;;
    --mode) mode=${2:?--mode needs the switches}; shift 2 ;;
    --no-deco) use_deco=0; shift ;;
    --no-floor) use_floor=0; shift ;;
    --windows) windows+=("${2:?--windows needs NAME=PATH}"); shift 2 ;;
    --no-windows) use_windows=0; shift ;;
    --host) hosts+=("${2:?--host needs x11 or sway}"); shift 2 ;;
    -h | --help) sed -n '2,40p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) die "unknown option $1" ;;
    *) build_dir=$1; shift ;;
  esac
done
build_dir=$(cd "${build_dir:-$here/../build}" && pwd)
((${#sizes[@]})) || sizes=(1920x1080)
((${#speeds[@]})) || speeds=(5 9)
((${#programs[@]})) || programs=("quorvels=$build_dir/quorvels")
if ((!${#hosts[@]})); then
  hosts=(x11)
  if command -v sway >/dev/null; then hosts+=(sway); fi
fi
for host in "${hosts[@]}"; do
  [[ $host == x11 || $host == sway || $host == weston ]] ||
    die "not a host: $host (x11, sway or weston)"
done
if ((!use_windows)); then
  windows=()
elif ((!${#windows[@]})) && command -v wine >/dev/null &&
  [[ -x $build_dir/../build-windows/Quorvels.scr ]]; then
  windows=("windows=$(cd "$build_dir/../build-windows" && pwd)/Quorvels.scr")
fi
probe=$build_dir/first_picture_probe
deco=/usr/libexec/xscreensaver/deco
wakeup_probe=$build_dir/wakeup_probe
[[ -x $probe ]] || die "no $probe (build the project first)"
((!use_floor)) || [[ -x $wakeup_probe ]] || die "no $wakeup_probe (build the project first)"
for size in "${sizes[@]}"; do
  [[ $size =~ ^[0-9]+x[0-9]+$ ]] || die "not a size: $size"
done
for speed in "${speeds[@]}"; do
  [[ $speed =~ ^[1-9]$ ]] || die "not a speed from 1 to 9: $speed"
done
for entry in "${programs[@]}"; do
  [[ $entry == *=* && -x ${entry#*=} ]] || die "not NAME=PATH of a program: $entry"
done
for entry in "${windows[@]}"; do
  [[ $entry == *=* && -f ${entry#*=} ]] || die "not NAME=PATH of a Windows build: $entry"
done
((!${#windows[@]})) || command -v wine >/dev/null || die "no wine to run the Windows build with"
[[ $seconds =~ ^[0-9]+([.][0-9]+)?$ && $warmup =~ ^[0-9]+([.][0-9]+)?$ ]] ||
  die "seconds and warmup are numbers"
[[ $rounds =~ ^[1-9][0-9]*$ ]] || die "rounds is a whole number from 1"
if ((use_deco)); then
  needs xscreensaver-data /usr/libexec/xscreensaver/deco
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/screen-cost.XXXXXX")
export XDG_CONFIG_HOME=$work/config HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME/Morwick" "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
xvfb_pid=
case_pid=
probe_pid=
wine_prefix=$work/wineprefix
wine_program=

# wine_env COMMAND...: a Wine command in the run's own prefix.
wine_env() { WINEPREFIX=$wine_prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" "$@"; }

cleanup() {
  local pid
  for pid in $probe_pid $case_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $probe_pid $case_pid $xvfb_pid; do wait "$pid" 2>/dev/null || true; done
  if [[ -d $wine_prefix ]]; then wine_env wineserver -k 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

clock_ticks=$(getconf CLK_TCK)

# make_wine_prefix: the prefix, made without a display; its windows are the program's own to
# place, or every close would wait for a window manager's answer.
make_wine_prefix() {
  needs wine wine wineboot wineserver
  echo "making a Wine prefix for the Windows build"
  (
    unset DISPLAY
    wine_env wineboot -i </dev/null >"$work/wineboot.log" 2>&1 &&
      wine_env wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
        </dev/null >>"$work/wineboot.log" 2>&1 &&
      wine_env wineserver -w
  ) || {
    cat "$work/wineboot.log" >&2
    die "could not make the Wine prefix"
  }
}

# wine_server_pid: the Wine server of the run's prefix ("" when none runs).
wine_server_pid() {
  local dir
  for dir in /proc/[0-9]*; do
    [[ $(cat "$dir/comm" 2>/dev/null) == wineserver* ]] || continue
    tr '\0' '\n' <"$dir/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$wine_prefix" || continue
    echo "${dir#/proc/}"
    return 0
  done
}

# wine_program_pid FILE: the process of the prefix running the Windows program FILE ("" when
# none). A 32-bit build runs in the process that wine became; a 64-bit one in a process of its
# own that wine starts, so the turn's pid alone would measure the starter.
wine_program_pid() {
  local dir name
  name=$(basename "$1")
  name=${name:0:15}
  for dir in /proc/[0-9]*; do
    [[ $(cat "$dir/comm" 2>/dev/null) == "$name" ]] || continue
    tr '\0' '\n' <"$dir/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$wine_prefix" || continue
    echo "${dir#/proc/}"
    return 0
  done
}

# wakeups PID: voluntary context switches of the process's main thread (/proc/PID/status),
# where its event loop runs; wakeups_all PID: of all its threads (the toolkit's own included).
wakeups() { awk '/^voluntary_ctxt_switches:/ { print $2 }' "/proc/$1/status"; }
wakeups_all() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

# cpu_ticks PID: user and system time of the process (all its threads) in clock ticks.
cpu_ticks() {
  # The command name in parentheses may hold blanks; the fields after it are fixed.
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}

# picture_kib PID: Pss of the anonymous and shared-memory mappings, in KiB.
picture_kib() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / {
      path = $6
      counted = (path == "" || path ~ /^\[(heap|stack|anon)/ || path ~ /^\/(SYSV|dev\/shm\/|memfd:)/)
      next
    }
    /^Pss:/ { if (counted) sum += $2 }
    END { print sum + 0 }' "/proc/$1/smaps"
}

start_x() {
  local size=$1 fd_file=$work/displayfd
  : >"$fd_file"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fd_file" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local i
  for ((i = 0; i < 100; i++)); do
    if [[ -s $fd_file ]]; then
      export DISPLAY=:$(head -n1 "$fd_file")
      return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/xvfb.log" >&2
  die "Xvfb did not start"
}

# sway_env: the start of a command line that runs what follows as the user the compositor
# runs as, in the run's environment. sway refuses root, so root runs it as a user of the
# tests' own (made as the Wayland tests make it). Every part execs: the pid is the program's.
sway_user=
sway_env() {
  sway_run=(env -u DISPLAY)
  if [[ -n $sway_user ]]; then
    sway_run=(setpriv "--reuid=$sway_user" "--regid=$sway_user" --clear-groups env -i
      PATH=/usr/bin:/bin HOME="$HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"
      XDG_CONFIG_HOME="$XDG_CONFIG_HOME")
  fi
  [[ -z ${WAYLAND_DISPLAY:-} ]] || sway_run+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY")
}

# start_compositor HOST SIZE: a private headless sway or Weston; its pid in xvfb_pid (it stands
# where the X server does).
start_compositor() {
  local host=$1 size=$2
  if [[ $(id -u) -eq 0 ]]; then
    sway_user=quorvels-wl-test
    if ! id -u "$sway_user" >/dev/null 2>&1; then
      useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
        "$sway_user" || die "cannot make the user $sway_user"
    fi
    chmod 755 "$work"
    chown -R "$sway_user:" "$XDG_RUNTIME_DIR" "$HOME" "$XDG_CONFIG_HOME"
  fi
  unset WAYLAND_DISPLAY
  sway_env
  if [[ $host == sway ]]; then
    printf 'output HEADLESS-1 resolution %s\n' "$size" >"$work/sway.conf"
    chmod 644 "$work/sway.conf"
    "${sway_run[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
      sway -c "$work/sway.conf" </dev/null >"$work/sway.log" 2>&1 &
  else
    "${sway_run[@]}" weston --backend=headless-backend.so --use-gl --width="${size%x*}" \
      --height="${size#*x}" --socket=wayland-bench --no-config --idle-time=0 \
      </dev/null >"$work/sway.log" 2>&1 &
  fi
  xvfb_pid=$!
  local i socket
  for ((i = 0; i < 100; i++)); do
    socket=$(compgen -G "$XDG_RUNTIME_DIR/wayland-*" | grep -v lock | head -n1 || true)
    [[ -n $socket ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n $socket ]] || { cat "$work/sway.log" >&2; die "$host did not start"; }
  export WAYLAND_DISPLAY=${socket##*/}
}

stop_x() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

stop_case() {
  [[ -n $case_pid ]] || return 0
  kill -TERM "$case_pid" 2>/dev/null || true
  local i
  for ((i = 0; i < 50; i++)); do
    kill -0 "$case_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$case_pid" 2>/dev/null || true
  wait "$case_pid" 2>/dev/null || true
  case_pid=
}

# run_case LABEL SPEED COMMAND...: one turn; prints its line and keeps its figures. A label
# that ends in "(Wine)" is a Windows build: its settings go to the prefix's registry and its
# Wine server's time counts with it.
run_case() {
  local label=$1 speed=$2
  shift 2
  local on_wine=0
  [[ $label == *'(Wine)' ]] && on_wine=1
  local on_sway=0
  [[ $label == *'(sway)' || $label == *'(weston)' ]] && on_sway=1
  ((on_sway)) || xsetroot -solid '#204060'
  printf 'Speed=%s\n' "$speed" >"$XDG_CONFIG_HOME/Morwick/quorvels.ini"
  [[ -z $sway_user ]] || chown "$sway_user:" "$XDG_CONFIG_HOME/Morwick/quorvels.ini"
  if ((on_wine)); then
    wine_env wine reg add 'HKCU\Software\VB and VBA Program Settings\Morwick\quorvels' \
      /v Speed /t REG_SZ /d "$speed" /f </dev/null >/dev/null 2>&1 ||
      die "could not set the Windows build's speed"
  fi
  local x_kib_before
  x_kib_before=$(picture_kib "$xvfb_pid")
  local first=
  if ((on_sway)); then
    sway_env
    "${sway_run[@]}" "$@" >"$work/case.out" 2>"$work/case.err" &
    case_pid=$!
  elif [[ $label == wake-ups* ]]; then
    # No window: nothing to watch for.
    "$@" >"$work/case.out" 2>"$work/case.err" &
    case_pid=$!
  else
    # The probe gives up after 30 s without a change: a loaded machine's start is slow. Deco
    # draws its first picture only after its delay, and its first picture is not reported.
    local limit_ms=30000
    [[ $label == deco* ]] && limit_ms=5000
    "$probe" "$limit_ms" >"$work/probe.out" 2>&1 &
    probe_pid=$!
    local i
    for ((i = 0; i < 600; i++)); do
      grep -q ready "$work/probe.out" 2>/dev/null && break
      sleep 0.05
    done
    "$@" >"$work/case.out" 2>"$work/case.err" &
    case_pid=$!
    wait "$probe_pid" 2>/dev/null || true
    probe_pid=
    first=$(sed -n 's/^first_change_ms=//p' "$work/probe.out")
  fi
  sleep "$warmup"
  kill -0 "$case_pid" 2>/dev/null || {
    cat "$work/case.err" >&2
    die "$label ended before its turn"
  }
  local p0 x0 t0 p1 x1 t1 server_pid= w0=0 w1=0 program_pid=$case_pid
  if ((on_wine)); then
    # Wine starts the program's own process in its time: up to 30 s on a loaded machine.
    for ((i = 0; i < 300; i++)); do
      server_pid=$(wine_server_pid)
      program_pid=$(wine_program_pid "$wine_program")
      [[ -n $server_pid && -n $program_pid ]] && break
      sleep 0.1
    done
    [[ -n $server_pid ]] || die "$label: no Wine server found"
    [[ -n $program_pid ]] || die "$label: no process of $wine_program found"
    w0=$(cpu_ticks "$server_pid")
  fi
  local v0 v1 a0 a1
  v0=$(wakeups "$program_pid")
  a0=$(wakeups_all "$program_pid")
  p0=$(cpu_ticks "$program_pid")
  x0=$(cpu_ticks "$xvfb_pid")
  t0=$(date +%s.%N)
  sleep "$seconds"
  v1=$(wakeups "$program_pid")
  a1=$(wakeups_all "$program_pid")
  p1=$(cpu_ticks "$program_pid")
  x1=$(cpu_ticks "$xvfb_pid")
  [[ -z $server_pid ]] || w1=$(cpu_ticks "$server_pid")
  t1=$(date +%s.%N)
  local prog_kib x_kib
  prog_kib=$(picture_kib "$program_pid")
  x_kib=$(picture_kib "$xvfb_pid")
  stop_case
  # A 64-bit build's own process outlives its starter for a moment.
  if [[ $program_pid != "$case_pid" ]]; then
    kill "$program_pid" 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do
      kill -0 "$program_pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  local image_bytes=$((width * height * 4))
  local server_name=xserver
  [[ $label == *'(sway)' ]] && server_name=sway
  [[ $label == *'(weston)' ]] && server_name=weston
  local line
  line=$(awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v w=$((w1 - w0)) -v wine="$on_wine" \
    -v t0="$t0" -v t1="$t1" -v hz="$clock_ticks" -v v=$((v1 - v0)) -v a=$((a1 - a0)) -v server="$server_name" \
    -v pk="$prog_kib" -v xk=$((x_kib - x_kib_before)) -v img="$image_bytes" -v first="${first:-none}" \
    'BEGIN {
      s = t1 - t0
      pp = 100 * p / hz / s; xp = 100 * x / hz / s; wp = 100 * w / hz / s
      mem = (pk + xk) * 1024 / img
      printf "cpu=%.2f%% program=%.2f%% ", pp + wp + xp, pp
      if (wine) printf "wineserver=%.2f%% ", wp
      printf "%s=%.2f%% first_ms=%s memory_mib=%.1f (program %.1f + %s %.1f) memory_images=%.2f wakeups=%.0f/s all_threads=%.0f/s",
        server, xp, first, (pk + xk) / 1024, pk / 1024, server, xk / 1024, mem, v / s, a / s
    }')
  echo "  $label: $line"
  echo "$label|$line" >>"$work/results.$size"
}

# summary SIZE: per case, the range of each figure over the rounds.
summary() {
  local size=$1
  echo
  echo "$size, $rounds round(s) of ${seconds} s; share of one core, program + display server:"
  awk -F'|' '
    function field(text, name,   m) {
      if (match(text, name "=[^ ]+")) return substr(text, RSTART + length(name) + 1, RLENGTH - length(name) - 1)
      return ""
    }
    function range(lo, hi, unit) {
      return (lo == hi) ? sprintf("%s%s", lo, unit) : sprintf("%s-%s%s", lo, hi, unit)
    }
    {
      label = $1
      if (!(label in seen)) { seen[label] = 1; order[++n] = label }
      cpu = field($2, "cpu") + 0; first = field($2, "first_ms"); mem = field($2, "memory_images") + 0
      wake = field($2, "wakeups") + 0
      if (!(label in wmin) || wake < wmin[label]) wmin[label] = wake
      if (!(label in wmax) || wake > wmax[label]) wmax[label] = wake
      csum[label] += cpu; cn[label]++
      if (!(label in cmin) || cpu < cmin[label]) cmin[label] = cpu
      if (!(label in cmax) || cpu > cmax[label]) cmax[label] = cpu
      firsts[label] = firsts[label] (firsts[label] == "" ? "" : ", ") first
      if (!(label in mmin) || mem < mmin[label]) mmin[label] = mem
      if (!(label in mmax) || mem > mmax[label]) mmax[label] = mem
    }
    END {
      printf "| %-36s | %-15s | %-20s | %-16s | %-14s |\n", "case", "cpu", "first picture (ms)", "memory (images)", "wake-ups (/s)"
      printf "|%s|%s|%s|%s|%s|\n", "--------------------------------------", "-----------------", "----------------------", "------------------", "----------------"
      for (i = 1; i <= n; i++) {
        l = order[i]
        bare = (l ~ /^(deco|wake-ups)/)
        mem = bare ? "-" : range(sprintf("%.2f", mmin[l]), sprintf("%.2f", mmax[l]), "")
        fs = bare ? "-" : firsts[l]
        printf "| %-36s | %-15s | %-20s | %-16s | %-14s |\n", l, range(sprintf("%.2f", cmin[l]), sprintf("%.2f", cmax[l]), "%"), fs, mem, range(sprintf("%.0f", wmin[l]), sprintf("%.0f", wmax[l]), "")
      }
      # Each Windows build against each Linux program at the same speed, over the mean of the
      # rounds. A turn too short for the Linux program to use one clock tick has no ratio.
      for (i = 1; i <= n; i++) {
        l = order[i]
        if (l !~ /[(]Wine[)]$/) continue
        speed = l; sub(/ [(]Wine[)]$/, "", speed); sub(/.* speed /, "", speed)
        for (j = 1; j <= n; j++) {
          k = order[j]
          if (k ~ /^(deco|wake-ups)/ || k ~ /[(]Wine[)]$/ || k !~ (" speed " speed "$")) continue
          if (csum[k] > 0) printf "%s costs %.1f times %s\n", l, csum[l] / cn[l] / (csum[k] / cn[k]), k
          else printf "%s costs - times %s (no clock tick of %s measured: longer turns)\n", l, k, k
        }
      }
    }' "$work/results.$size"
}

((!${#windows[@]})) || make_wine_prefix

for size in "${sizes[@]}"; do
  width=${size%x*}
  height=${size#*x}
  : >"$work/results.$size"
  for host in "${hosts[@]}"; do
    if [[ $host != x11 ]]; then
      start_compositor "$host" "$size"
      echo "$size on $host ($WAYLAND_DISPLAY), turns of ${seconds} s after ${warmup} s, $rounds round(s)"
      for ((round = 1; round <= rounds; round++)); do
        echo " round $round"
        for entry in "${programs[@]}"; do
          for speed in "${speeds[@]}"; do
            # shellcheck disable=SC2086  # the mode may be several words
            run_case "${entry%%=*} $mode speed $speed ($host)" "$speed" "${entry#*=}" $mode
          done
        done
      done
      stop_x
      # The next compositor is found by its socket.
      rm -f "$XDG_RUNTIME_DIR"/wayland-*
      unset WAYLAND_DISPLAY
      continue
    fi
    start_x "$size"
    # The prefix's own processes (its desktop) stay with the display they started on.
    ((!${#windows[@]})) || { wine_env wineserver -k 2>/dev/null || true; }
    echo "$size on $DISPLAY, turns of ${seconds} s after ${warmup} s, $rounds round(s)"
    for ((round = 1; round <= rounds; round++)); do
      echo " round $round"
      if ((use_deco)); then run_case "deco -root" - "$deco" -root; fi
      if ((use_floor)); then run_case "wake-ups 1000/s" - "$wakeup_probe" 1000; fi
      for entry in "${programs[@]}"; do
        for speed in "${speeds[@]}"; do
          # shellcheck disable=SC2086  # the mode may be several words
          run_case "${entry%%=*} $mode speed $speed" "$speed" "${entry#*=}" $mode
        done
      done
      for entry in "${windows[@]}"; do
        for speed in "${speeds[@]}"; do
          wine_program=${entry#*=}
          run_case "${entry%%=*} /s speed $speed (Wine)" "$speed" env WINEPREFIX="$wine_prefix" \
            WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wine "${entry#*=}" /s
        done
      done
    done
    stop_x
  done
  summary "$size"
done
