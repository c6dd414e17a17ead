#!/usr/bin/env bash
# Runs a command on a virtual display of its own and ends with its status.
# The X server picks a free display number itself and reports it once it
# accepts connections (-displayfd), so programs started side by side never
# race for a number, and no authority file is shared or left behind. The
# server keeps running between clients (-noreset): by default it resets when
# its last client leaves, and a program that connects during that reset is
# refused ("Unable to initialize GTK+") - which happens when one test starts
# its programs one after another.
set -uo pipefail
trap "exit 143" TERM INT
dir=$(mktemp -d)
mkfifo "$dir/ready"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$dir/ready" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
number=
read -r -t 60 number <"$dir/ready" || true
if [ -z "$number" ]; then
  echo "on_display: the virtual display did not start" >&2
  cat "$dir/log" >&2
  exit 1
fi
status=0
env -u XAUTHORITY DISPLAY=":$number" "$@" || status=$?
exit "$status"
