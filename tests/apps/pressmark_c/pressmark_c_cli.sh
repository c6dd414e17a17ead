#!/usr/bin/env bash
# pressmark_c as a user starts it, on a virtual display of its own: it shows
# its main window "Pressmark", creates its option file, writes its geometry
# there and ends with status 0 on SIGTERM; it asks before it creates a
# project named on the command line; with VLT_INIDIR naming no directory it
# says so and writes no option file.
set -euo pipefail
program=$1
supp=$2
test_args=("$@")
source "$(dirname "$0")/on_display_common.sh" "$supp"

# Ends a program left waiting in a dialog.
stop() {
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

unset VLT_INIDIR
export XDG_CONFIG_HOME=$t/config
"$program" &
pid=$!
wait_window Pressmark || { kill -KILL $pid; fail "no window Pressmark"; }
[ -f "$t/config/VLT/pressmark_c.ini" ] || fail "no option file"
kill -TERM $pid
status=0
wait $pid || status=$?
[ $status -eq 0 ] || fail "status $status after SIGTERM"
grep -q '^\[ZPMAINWINDOW\]$' "$t/config/VLT/pressmark_c.ini" || fail "no geometry written"
grep -q '^w = 640$' "$t/config/VLT/pressmark_c.ini" || fail "width not written"

# A project file that does not exist: the program asks whether to create it.
"$program" "$t/none.kdc" &
pid=$!
wait_window "File Does Not Exists" || { kill -KILL $pid; fail "no question for none.kdc"; }
stop $pid

# VLT_INIDIR names no directory: a message, no option file anywhere.
export XDG_CONFIG_HOME=$t/config2
VLT_INIDIR=$t/none "$program" &
pid=$!
wait_window "Unable to Open Option File" || { kill -KILL $pid; fail "no message box"; }
stop $pid
[ ! -e "$t/none" ] || fail "VLT_INIDIR was created"
[ ! -e "$t/config2" ] || fail "an option directory was made"
echo "pressmark_c_cli: ok"
