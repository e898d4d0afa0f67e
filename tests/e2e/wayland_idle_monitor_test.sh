#!/usr/bin/env bash
# The idle monitor on sway 1.7, which offers only KDE's org_kde_kwin_idle: idle after the
# timeout, resumed by a pointer move, and held off by another client's idle inhibitor.
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/idle_monitor_checks.sh"
start_sway "output HEADLESS-1 resolution 640x480"

offers=$(as_user "$IDLE_PROBE" offers | tr '\n' ' ')
[[ $offers == "org_kde_kwin_idle zwp_idle_inhibit_manager_v1 " ]] ||
  fail "sway offers other idle protocols than expected: $offers"
note "sway offers: $offers"

check_idle_monitor "" org_kde_kwin_idle as_user "$VIRTUAL_POINTER" move 1

# Where the compositor offers no idle protocol of the one asked for, the probe says so.
if as_user "$IDLE_PROBE" watch 1000 ext >"$OUT/no-ext.out" 2>"$OUT/no-ext.err"; then
  fail "a watch on ext_idle_notifier_v1 started on sway, which lacks it"
fi
grep -q "does not offer" "$OUT/no-ext.err" || fail "no line on the missing protocol: $(cat "$OUT/no-ext.err")"
note "a watch on the protocol sway lacks fails with a line"
