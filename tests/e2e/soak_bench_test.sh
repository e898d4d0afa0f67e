#!/usr/bin/env bash
# bench/soak.sh keeps working: a short run prints a well-formed sample per interval and the
# growth summary. The figures themselves are not judged here.
source "$(dirname "$0")/lib.sh"
script=$(dirname "$0")/../../bench/soak.sh
out=$E2E_WORK/soak.out
"$script" --duration 6 --interval 2 --size 640x480 "$BUILD_DIR" >"$out" 2>&1 ||
  { cat "$out" >&2; fail "the soak failed"; }
grep -q '^# quorvels /s, speed 9, 640x480, 6 s, a sample every 2 s$' "$out" ||
  { cat "$out" >&2; fail "no title line"; }
grep -Eq '^ *elapsed_s +rss_kib +fds +windows +pixmaps +gcs +x_bytes +xserver_kib$' "$out" ||
  { cat "$out" >&2; fail "no header"; }
samples=$(grep -Ec '^ *[0-9]+( +[0-9]+){7}$' "$out" || true)
((samples == 3)) || { cat "$out" >&2; fail "$samples well-formed samples, not 3"; }
# The saver's client was found on the server: it has its windows and contexts.
awk '$1 ~ /^[0-9]+$/ && NF == 8 && ($4 < 1 || $6 < 1) {bad = 1} END {exit bad}' "$out" ||
  { cat "$out" >&2; fail "the saver's X resources were not read"; }
grep -Eq '^growth after the first sample: rss_kib=[-+][0-9]+ fds=[-+][0-9]+ windows=[-+][0-9]+ pixmaps=[-+][0-9]+ gcs=[-+][0-9]+ x_bytes=[-+][0-9]+ xserver_kib=[-+][0-9]+$' "$out" ||
  { cat "$out" >&2; fail "no growth summary"; }
grep -q '^verdict: ' "$out" || fail "no verdict"
note "the soak prints its samples and the growth summary"
