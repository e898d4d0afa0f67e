# A private accessibility session for the end-to-end tests that read the dialog as a screen
# reader does, sourced after lib.sh (and its start_x): a session bus of the test's own, the
# accessibility bus beside it (at-spi-bus-launcher) with its registry (at-spi2-registryd),
# and the toolkit's bridge switched on for the program. Everything ends with the test.
needs python3 /usr/bin/python3
needs at-spi2-core /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd
needs dbus dbus-send
ATSPI_PYTHON=/usr/bin/python3  # Debian's, where python3-pyatspi is
ATSPI_DIALOG=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/atspi_dialog.py

# start_atspi: exports DBUS_SESSION_BUS_ADDRESS; the registry answers once it returns.
start_atspi() {
  : >"$E2E_WORK/session_bus"
  dbus-daemon --session --nofork --print-address=3 3>"$E2E_WORK/session_bus" \
    >"$E2E_WORK/dbus.log" 2>&1 &
  E2E_PIDS+=("$!")
  wait_until 10 test -s "$E2E_WORK/session_bus" || fail "the session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$E2E_WORK/session_bus")
  start_bg atspi_bus /usr/libexec/at-spi-bus-launcher --launch-immediately
  wait_until 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress || fail "the accessibility bus did not start: $(err_of atspi_bus)"
  # Started here rather than on the bus's demand, so that it is ours to end.
  start_bg atspi_registry /usr/libexec/at-spi2-registryd
  wait_until 10 "$ATSPI_PYTHON" "$ATSPI_DIALOG" registry ||
    fail "the accessibility registry did not start: $(err_of atspi_registry)"
  # The toolkit's bridge, on without a desktop that asks for it.
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# atspi_read ARGS...: runs the reader (atspi_dialog.py) on the program's dialog.
atspi_read() { "$ATSPI_PYTHON" "$ATSPI_DIALOG" "$@"; }
