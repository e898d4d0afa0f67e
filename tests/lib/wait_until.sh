# wait_until SECONDS COMMAND...: true once COMMAND succeeds, false after the time is up.
# SECONDS is what the wait may take on an idle machine; it is given three times that (a loaded
# two-core machine, a sanitizer build), which costs nothing unless the wait fails.
wait_until() {
  local limit=$1
  shift
  local end=$((SECONDS + limit * 3))
  while ((SECONDS <= end)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}
