#!/usr/bin/env bash
# --snapshot renders off screen with no display at all: the PNG has the asked size, one seed
# gives one file, another seed another; bad options and unwritable files fail cleanly.
source "$(dirname "$0")/lib.sh"
unset DISPLAY
cd "$E2E_WORK"

size_of() { identify -format '%wx%h' "$1"; }

"$QUORVELS" --snapshot a.png --size 320x200 --passes 3 --seed 11 2>snap.err ||
  fail "snapshot failed: $(cat snap.err)"
[[ ! -s snap.err ]] || fail "snapshot wrote to stderr: $(cat snap.err)"
[[ $(size_of a.png) == 320x200 ]] || fail "size $(size_of a.png), not 320x200"
"$QUORVELS" --snapshot b.png --size 320x200 --passes 3 --seed 11 || fail "second snapshot failed"
cmp -s a.png b.png || fail "one seed gave two different files"
"$QUORVELS" --snapshot c.png --size 320x200 --passes 3 --seed 12 || fail "third snapshot failed"
changed=$(differing_pixels a.png c.png)
((changed > 0)) || fail "two seeds gave the same picture"
note "320x200 at one seed twice is one file; another seed differs ($changed pixels)"

"$QUORVELS" --snapshot d.png --passes 1 || fail "default-size snapshot failed"
[[ $(size_of d.png) == 1920x1080 ]] || fail "default size $(size_of d.png)"
"$QUORVELS" --snapshot odd.png --size 1x1 --passes 1 || fail "1x1 snapshot failed"
[[ $(size_of odd.png) == 1x1 ]] || fail "size $(size_of odd.png), not 1x1"
note "the default size is 1920x1080; 1x1 works"

# Without a seed every run is a fresh picture.
"$QUORVELS" --snapshot e.png --size 200x100 --passes 2 || fail "unseeded snapshot failed"
"$QUORVELS" --snapshot f.png --size 200x100 --passes 2 || fail "unseeded snapshot failed"
! cmp -s e.png f.png || fail "two unseeded runs gave the same file"
note "unseeded runs differ"

# Bad options: status 2, one line on stderr, no file.
for bad in "--size 0x10" "--size 640" "--passes 0" "--passes many" "--seed -1" "--frames 3"; do
  set +e
  # shellcheck disable=SC2086  # the option and its value are two words
  "$QUORVELS" --snapshot bad.png $bad 2>bad.err
  status=$?
  set -e
  ((status == 2)) || fail "'$bad' gave status $status"
  [[ $(wc -l <bad.err) -eq 1 ]] || fail "'$bad' did not give one line: $(cat bad.err)"
  [[ ! -e bad.png ]] || fail "'$bad' left a file"
done
note "bad option values give status 2 and one line"

# An unwritable file: non-zero status, one line naming the file and the reason, nothing left.
set +e
"$QUORVELS" --snapshot no/such/dir/x.png --size 50x50 --passes 1 2>write.err
status=$?
set -e
((status != 0)) || fail "writing into a missing folder succeeded"
[[ $(wc -l <write.err) -eq 1 ]] || fail "not one line: $(cat write.err)"
grep -q '"no/such/dir/x.png": No such file or directory' write.err || fail "message: $(cat write.err)"
# A line feed in the name is shown escaped: the error stays one line.
set +e
"$QUORVELS" --snapshot $'no/such/a\nb.png' --size 50x50 --passes 1 2>write.err
set -e
[[ $(wc -l <write.err) -eq 1 ]] || fail "a line feed in the name: not one line: $(cat write.err)"
grep -q '"no/such/a\\nb.png": No such file' write.err || fail "message: $(cat write.err)"
mkdir taken.png
before=$(ls -A)  # write.err is among them already
set +e
"$QUORVELS" --snapshot taken.png --size 50x50 --passes 1 2>write.err
status=$?
set -e
((status != 0)) || fail "writing over a folder succeeded"
grep -q 'taken.png": Is a directory' write.err || fail "message: $(cat write.err)"
[[ $(ls -A) == "$before" ]] || fail "a temporary file was left: $(ls -A)"
[[ -z $(ls -A taken.png) ]] || fail "something was written into the folder"
note "an unwritable file fails with one line naming it"

# The stored settings are used and repaired as in any run.
mkdir -p "$(dirname "$STORE_FILE")"
printf '%s\n' 'Speed=10' 'Smoothness=5' >"$STORE_FILE"
"$QUORVELS" --snapshot g.png --size 100x80 --passes 1 --seed 1 || fail "snapshot with a store failed"
grep -q '^Speed=5$' "$STORE_FILE" || fail "Speed not repaired: $(cat "$STORE_FILE")"
printf '%s\n' 'Smoothness=24' >"$STORE_FILE"
"$QUORVELS" --snapshot h.png --size 100x80 --passes 1 --seed 1 || fail "snapshot with a store failed"
! cmp -s g.png h.png || fail "a different stored smoothness gave the same picture"
note "the stored settings draw the snapshot and are repaired"
