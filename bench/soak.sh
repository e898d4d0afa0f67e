#!/usr/bin/env bash
# The saver run for a long time on a real X server, to show that nothing it holds grows.
#
#   bench/soak.sh [options] [BUILD_DIR]       (BUILD_DIR defaults to build/)
#
#   --duration S   how long the saver runs (default 3600)
#   --interval S   time between two samples (default 60)
#   --size WxH     screen size of the private Xvfb (default 1920x1080)
#   --speed N      the saver's Speed setting, 1 to 9 (default 9)
#
# It starts a private Xvfb and `quorvels /s` on it, with its own settings folder. Every
# interval it prints one line of what the program holds: its resident memory (VmRSS, KiB), its
# open file descriptors, and its X resources as xrestop reads them from the server (windows,
# pixmaps, graphics contexts, and the bytes the server counts for them), with the X server's
# own resident memory beside them. At the end it prints how much each figure changed from the
# first sample to the largest of the later ones: after the first sample nothing should grow.
set -euo pipefail
source "$(dirname "$0")/../tests/lib/needs.sh"
needs xvfb Xvfb
needs xrestop xrestop

duration=3600
interval=60
size=1920x1080
speed=9
build_dir=

die() {
  echo "soak: $*" >&2
  exit 2
}

while (($#)); do
  case $1 in
    --duration) duration=${2:?--duration needs seconds}; shift 2 ;;
    --interval) interval=${2:?--interval needs seconds}; shift 2 ;;
    --size) size=${2:?--size needs WxH}; shift 2 ;;
    --speed) speed=${2:?--speed needs a number}; shift 2 ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) die "unknown option $1" ;;
    *) build_dir=$1; shift ;;
  esac
done
[[ $duration =~ ^[0-9]+$ && $interval =~ ^[0-9]+$ ]] || die "--duration and --interval take whole seconds"
((interval > 0 && duration >= interval)) || die "the duration must hold at least one interval"
[[ $size =~ ^[0-9]+x[0-9]+$ ]] || die "--size takes WxH"
build_dir=${build_dir:-$(dirname "$0")/../build}
program=$(cd "$build_dir" && pwd)/quorvels
[[ -x $program ]] || die "no program at $program (build it first)"

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvels-soak.XXXXXX")
xvfb_pid=
saver_pid=
# Keeps the script's own status: the killed processes' statuses are not its.
cleanup() {
  local status=$?
  if [[ -n $saver_pid ]]; then kill "$saver_pid" 2>/dev/null || true; fi
  wait "$saver_pid" 2>/dev/null || true
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

: >"$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/displayfd" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
  [[ -s $work/displayfd ]] && break
  sleep 0.1
done
[[ -s $work/displayfd ]] || die "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n1 "$work/displayfd")
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -p "$XDG_CONFIG_HOME/Morwick" "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'Speed=%s\n' "$speed" >"$XDG_CONFIG_HOME/Morwick/quorvels.ini"

"$program" /s </dev/null >"$work/saver.out" 2>"$work/saver.err" &
saver_pid=$!
# The clock starts once the saver's client is on the server (up to 30 s on a loaded machine).
for ((i = 0; i < 300; i++)); do
  xrestop -b -m 1 2>/dev/null | grep -q 'SCRNSAVE:quorvels' && break
  kill -0 "$saver_pid" 2>/dev/null || die "the saver ended early: $(cat "$work/saver.err")"
  sleep 0.1
done

status_kib() { awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status"; }

# One sample line: elapsed seconds, then the figures in the order of the header.
sample() {
  local elapsed=$1
  kill -0 "$saver_pid" 2>/dev/null || die "the saver ended early: $(cat "$work/saver.err")"
  local rss fds server_rss
  rss=$(status_kib "$saver_pid" VmRSS)
  fds=$(find "/proc/$saver_pid/fd" -mindepth 1 -maxdepth 1 | wc -l)
  server_rss=$(status_kib "$xvfb_pid" VmRSS)
  # The program's client, by the name its windows carry.
  local x
  x=$(xrestop -b -m 1 | awk '
    /^[0-9]+ - / { ours = index($0, "SCRNSAVE:quorvels") > 0 }
    ours && $1 == "windows" { w = $3 }
    ours && $1 == "pixmaps" { p = $3 }
    ours && $1 == "GCs" { g = $3 }
    ours && $1 == "total" { sub("~", "", $4); b = $4 }
    END { if (w == "") print "- - - -"; else print w, p, g, b }')
  printf '%9s %9s %5s %8s %8s %5s %9s %10s\n' "$elapsed" "$rss" "$fds" $x "$server_rss"
}

echo "# quorvels /s, speed $speed, ${size}, ${duration} s, a sample every ${interval} s"
printf '%9s %9s %5s %8s %8s %5s %9s %10s\n' elapsed_s rss_kib fds windows pixmaps gcs x_bytes \
  xserver_kib
start=$SECONDS
samples=$work/samples
: >"$samples"
for ((t = interval; t <= duration; t += interval)); do
  sleep $((start + t - SECONDS > 0 ? start + t - SECONDS : 0))
  line=$(sample "$t")
  echo "$line"
  echo "$line" >>"$samples"
done

# Growth from the first sample to the largest later one, per figure.
awk '
  NR == 1 { for (i = 2; i <= NF; i++) { first[i] = $i; top[i] = $i } next }
  { for (i = 2; i <= NF; i++) if ($i + 0 > top[i] + 0) top[i] = $i }
  END {
    split("rss_kib fds windows pixmaps gcs x_bytes xserver_kib", name, " ")
    grew = 0
    line = "growth after the first sample:"
    for (i = 2; i <= 8; i++) {
      d = top[i] - first[i]
      line = line sprintf(" %s=%+d", name[i - 1], d)
      if (i >= 3 && i <= 6 && d > 0) grew = 1
    }
    print line
    print (NR < 2 ? "verdict: one sample only" : grew ? "verdict: X resources or fds grew" : "verdict: no fds or X resources grew")
  }' "$samples"
