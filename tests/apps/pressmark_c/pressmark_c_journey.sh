#!/usr/bin/env bash
# The journey "new DIR" of pressmark_c_journey on a virtual display of its
# own: it ends with status 0, leaves DIR/demo.kdc as a database kenc can
# read and the option file with OPTIONS HTML_BROWSER = /bin/true.
set -euo pipefail
journey=$1
kenc=$2
supp=$3
test_args=("$@")
source "$(dirname "$0")/on_display_common.sh" "$supp"

unset VLT_INIDIR
export XDG_CONFIG_HOME=$t/config
mkdir "$t/D"
status=0
timeout 120 "$journey" new "$t/D" || status=$?
[ $status -eq 0 ] || fail "journey new ended with $status"
[ -f "$t/D/demo.kdc" ] || fail "no D/demo.kdc"
# No analysis wrote it yet (kenc -kdb refuses it as of an older version):
# kenc opens a copy and brings it up to date, which a file that is no
# database fails.
cp "$t/D/demo.kdc" "$t/copy.kdc"
"$kenc" "$t/copy.kdc" >/dev/null || fail "D/demo.kdc is not a database"
"$kenc" -kdb dump "$t/copy.kdc" >/dev/null || fail "D/demo.kdc is not a database"
ini=$t/config/VLT/pressmark_c.ini
awk '/^\[/ { s = $0 } s == "[OPTIONS]" && $0 == "HTML_BROWSER = /bin/true" { found = 1 }
     END { exit !found }' "$ini" || fail "OPTIONS HTML_BROWSER is not /bin/true: $(cat "$ini")"

# An unknown journey is refused.
if "$journey" nowhere 2>/dev/null; then fail "an unknown journey ran"; fi
echo "pressmark_c_journey: ok"
