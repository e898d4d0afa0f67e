# GNOME Shell 43 for the Wayland end-to-end tests, sourced after wayland_lib.sh: headless, one
# virtual monitor, as the tests' user, with a stand-in system bus (the shell aborts without
# one) and a private session bus, neither of which starts services on demand, so that none of
# the shell's helpers outlives the test. Input goes through gnome_input (Mutter's remote
# desktop), which lives as long as the test.
GNOME_INPUT=$BUILD_DIR/gnome_input
GNOME_PIDS=()

# The shell and what it started (ibus, for one): ended by their pids, children first.
gnome_cleanup() {
  local pid all=()
  exec 8>&- 2>/dev/null || true
  collect() {
    local child
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do collect "$child"; done
    all+=("$1")
  }
  for pid in "$COMPOSITOR_PID" "${GNOME_PIDS[@]}"; do [[ -n $pid ]] && collect "$pid"; done
  for pid in "${all[@]}"; do kill "$pid" 2>/dev/null || true; done
  wl_cleanup
}
trap gnome_cleanup EXIT

gnome_call() {
  as_user gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell "$@"
}
overview() {
  gnome_call --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive "<$1>" >/dev/null
}
overview_is() {
  [[ $(gnome_call --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive) == "(<$1>,)" ]]
}
# close_overview: the shell starts in its Activities overview, and Super opens it.
close_overview() {
  wait_until 30 overview false || fail "cannot close the overview"
  wait_until 30 overview_is false || fail "the overview stays open"
}

start_gnome() {
  command -v gnome-shell >/dev/null || { echo "SKIP: no gnome-shell here"; exit 77; }
  cat >"$E2E_WORK/bus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>ADDRESS</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  local bus
  for bus in system session; do
    sed "s|ADDRESS|unix:path=$XDG_RUNTIME_DIR/$bus-bus|" "$E2E_WORK/bus.conf" >"$E2E_WORK/$bus.conf"
    chmod 644 "$E2E_WORK/$bus.conf"
    (exec_as_user dbus-daemon --config-file="$E2E_WORK/$bus.conf" --nofork \
      </dev/null >"$OUT/$bus-bus.log" 2>&1) &
    GNOME_PIDS+=("$!")
    wait_until 10 test -S "$XDG_RUNTIME_DIR/$bus-bus" || fail "no $bus bus"
  done
  GNOME_DISPLAY=quorvels-gnome-$$
  USER_ENV+=(DBUS_SYSTEM_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/system-bus"
    DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/session-bus"
    WAYLAND_DISPLAY="$GNOME_DISPLAY" GSETTINGS_BACKEND=memory)
  (exec_as_user gnome-shell --headless --wayland --no-x11 --wayland-display "$GNOME_DISPLAY" \
    --virtual-monitor 1280x720 --virtual-monitor 1024x768 </dev/null >"$OUT/gnome-shell.log" 2>&1) &
  COMPOSITOR_PID=$!
  wait_until 60 test -S "$XDG_RUNTIME_DIR/$GNOME_DISPLAY" ||
    { tail -20 "$OUT/gnome-shell.log" >&2; fail "gnome-shell did not start"; }
  wait_until 60 overview_is true || wait_until 5 overview_is false ||
    { tail -20 "$OUT/gnome-shell.log" >&2; fail "org.gnome.Shell does not answer"; }
  close_overview

  mkfifo -m 666 "$E2E_WORK/input.fifo"
  (exec_as_user "$GNOME_INPUT" <"$E2E_WORK/input.fifo" >"$OUT/input.out" 2>"$OUT/input.err") &
  GNOME_PIDS+=("$!")
  exec 8>"$E2E_WORK/input.fifo"
  wait_until 30 grep -qx ready "$OUT/input.out" || fail "no remote input: $(err_of input)"
}

inputs_done_past() { (($(grep -c done "$OUT/input.out") > $1)); }
# gnome_input COMMAND: one line for gnome_input (key KEYSYM, move DX DY, click), once done.
gnome_input() {
  local before
  before=$(grep -c done "$OUT/input.out" || true)
  echo "$*" >&8
  wait_until 10 inputs_done_past "$before" || fail "input '$*' not done: $(err_of input)"
}
