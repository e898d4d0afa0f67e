#!/usr/bin/env bash
# The idle monitor on KWin 5.27, which offers both ext_idle_notifier_v1 and KDE's
# org_kde_kwin_idle: on each, idle after the timeout, resumed by a key of the fake input, and
# held off by another client's idle inhibitor.
source "$(dirname "$0")/kwin_lib.sh"
source "$(dirname "$0")/idle_monitor_checks.sh"
start_kwin 2 1920 1080

offers=$(as_user "$IDLE_PROBE" offers | tr '\n' ' ')
[[ $offers == "ext_idle_notifier_v1 org_kde_kwin_idle zwp_idle_inhibit_manager_v1 " ]] ||
  fail "KWin offers other idle protocols than expected: $offers"
note "KWin offers: $offers"

# The monitor's own choice is the staging protocol.
check_idle_monitor "" ext_idle_notifier_v1 kwin_key "$KEY_A"
check_idle_monitor kde org_kde_kwin_idle kwin_move 1
