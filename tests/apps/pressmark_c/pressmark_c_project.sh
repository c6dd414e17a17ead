#!/usr/bin/env bash
# pressmark_c with a project on its command line, on a virtual display of
# its own: with T/s.kdc, a copy of the kenc --demo database, its window is
# titled "Pressmark (Project: s)" and draws something; SIGTERM ends it with
# status 0 and the option file keeps the project as recent entry "0" and
# the window's geometry.
set -euo pipefail
program=$1
kenc=$2
supp=$3
test_args=("$@")
source "$(dirname "$0")/on_display_common.sh" "$supp"

demo_database "$kenc"
mkdir "$t/T"
cp "$demo" "$t/T/s.kdc"

unset VLT_INIDIR
export XDG_CONFIG_HOME=$t/config
cd "$t"
"$program" T/s.kdc &
pid=$!
wait_window "Pressmark (Project: s)" || { kill -KILL $pid; fail "no window \"Pressmark (Project: s)\""; }
sleep 1
import -window root "$t/shot.png" || { kill -KILL $pid; fail "no screenshot"; }
colours=$(identify -format '%k' "$t/shot.png")
[ "$colours" -gt 1 ] || { kill -KILL $pid; fail "the screen is blank ($colours colour)"; }
kill -TERM $pid
status=0
wait $pid || status=$?
[ $status -eq 0 ] || fail "status $status after SIGTERM"

ini=$t/config/VLT/pressmark_c.ini
value() {  # section key
  awk -v s="[$1]" -v k="$2" '/^\[/ { in_s = ($0 == s); next }
    in_s && index($0, k " = ") == 1 { print substr($0, length(k) + 4); exit }' "$ini"
}
[ "$(value PAST_PROJECTS 0)" = "T/s.kdc" ] || fail "PAST_PROJECTS 0 is not T/s.kdc: $(cat "$ini")"
for key in x y w h; do
  [[ "$(value ZPMAINWINDOW $key)" =~ ^-?[0-9]+$ ]] || fail "ZPMAINWINDOW $key not written: $(cat "$ini")"
done
echo "pressmark_c_project: ok"
