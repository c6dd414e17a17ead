#!/usr/bin/env bash
# The journey "reports DB HEADER" of pressmark_c_journey on a copy of the
# kenc --demo database, on a virtual display of its own: it ends with status
# 0 and the option file keeps TOC lastheaderfile = HEADER (and the code
# review colours reset to their defaults, the graphical settings' switch
# GRAPHICS resetonchange = 1 and their tab); then zp publishes
# the database with that header: out/header.html is HEADER and the frame
# set of out/index.html gives the header 120 pixels.
set -euo pipefail
journey=$1
kenc=$2
zp=$3
supp=$4
test_args=("$@")
source "$(dirname "$0")/on_display_common.sh" "$supp"

demo_database "$kenc"
mkdir "$t/T"
cp "$demo" "$t/T/s.kdc"
header=$t/head.html
printf '<html><body><h1>Demo header</h1></body></html>\n' >"$header"

unset VLT_INIDIR
export XDG_CONFIG_HOME=$t/config
cd "$t"
status=0
timeout 120 "$journey" reports "$t/T/s.kdc" "$header" || status=$?
[ $status -eq 0 ] || fail "journey reports ended with $status"

ini=$t/config/VLT/pressmark_c.ini
value() {  # section key
  awk -v s="[$1]" -v k="$2" '/^\[/ { in_s = ($0 == s); next }
    in_s && index($0, k " = ") == 1 { print substr($0, length(k) + 4); exit }' "$ini"
}
[ "$(value TOC lastheaderfile)" = "$header" ] || fail "TOC lastheaderfile: $(cat "$ini")"
for row in 0 1 2 3 4 5 6; do
  [ -n "$(value CRSYNTAX_COLORS "$row")" ] || fail "CRSYNTAX_COLORS $row: $(cat "$ini")"
done
[ "$(value GRAPHICS resetonchange)" = 1 ] || fail "GRAPHICS resetonchange: $(cat "$ini")"
[ -n "$(value GRAPHICS_SETTINGS tab)" ] || fail "GRAPHICS_SETTINGS tab: $(cat "$ini")"

"$zp" "$t/T/s.kdc" -o "$t/out" >"$t/zp.log" 2>&1 || fail "zp failed: $(tail -20 "$t/zp.log")"
cmp -s "$header" "$t/out/header.html" || fail "out/header.html is not the header"
grep -qF 'rows="120,*,60"' "$t/out/index.html" || fail "index.html: $(grep frameset "$t/out/index.html")"
echo "pressmark_c_journey reports: ok"
