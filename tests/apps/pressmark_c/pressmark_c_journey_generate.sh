#!/usr/bin/env bash
# The journey "generate DB" of pressmark_c_journey on a virtual display of
# its own, with "T/my dir/s.kdc", a copy of the kenc --demo database, and an
# option file naming a recording program as HTML_BROWSER: it ends with
# status 0; "T/my dir/zp_s" holds the same files with the same contents
# (dates and times aside) as zp writes from a fresh copy with -o to that
# directory; the recording program got one argument, the site's index.html;
# log.txt beside the database holds "Finished".
set -euo pipefail
journey=$1
kenc=$2
zp=$3
supp=$4
test_args=("$@")
source "$(dirname "$0")/on_display_common.sh" "$supp"

demo_database "$kenc"
dir="$t/T/my dir"
mkdir -p "$dir" "$t/fresh"
cp "$demo" "$dir/s.kdc"
cp "$demo" "$t/fresh/s.kdc"

cat >"$t/record.sh" <<EOF
#!/bin/sh
printf '%s\n' "\$#" "\$@" >"$t/browser.tmp" && mv "$t/browser.tmp" "$t/browser.args"
EOF
chmod +x "$t/record.sh"
unset VLT_INIDIR
export XDG_CONFIG_HOME=$t/config
mkdir -p "$t/config/VLT"
printf '[OPTIONS]\nHTML_BROWSER = %s\n' "$t/record.sh" >"$t/config/VLT/pressmark_c.ini"

status=0
timeout 600 "$journey" generate "$dir/s.kdc" >"$t/journey.out" 2>&1 || status=$?
[ $status -eq 0 ] || fail "journey generate ended with $status: $(cat "$t/journey.out")"
grep -q Finished "$dir/log.txt" || fail "log.txt does not hold Finished: $(cat "$dir/log.txt")"

for _ in $(seq 1 100); do [ -f "$t/browser.args" ] && break; sleep 0.1; done
[ -f "$t/browser.args" ] || fail "the browser was not started"
printf '1\n%s\n' "$dir/zp_s/index.html" | cmp -s - "$t/browser.args" ||
  fail "the browser got other arguments: $(cat "$t/browser.args")"

# zp from a fresh copy into the same directory, the GUI's site moved aside.
mv "$dir/zp_s" "$t/gui_site"
"$zp" "$t/fresh/s.kdc" -o "$dir/zp_s" >"$t/zp.out" 2>&1 || fail "zp failed: $(cat "$t/zp.out")"
(cd "$t/gui_site" && find . -type f | sort) >"$t/gui.files"
(cd "$dir/zp_s" && find . -type f | sort) >"$t/zp.files"
diff "$t/gui.files" "$t/zp.files" >/dev/null || fail "other files: $(diff "$t/gui.files" "$t/zp.files")"
[ -s "$t/gui.files" ] || fail "no site written"
# Dates and times are masked; everything else must match byte for byte.
mask() {
  sed -E -e 's/D:[0-9]{14}/D:DATE/g' -e 's/[0-9]{1,4}[-\/.][0-9]{1,2}[-\/.][0-9]{1,4}/DATE/g' \
         -e 's/[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?( ?[AaPp][Mm])?/TIME/g' \
         -e 's/(Mon|Tue|Wed|Thu|Fri|Sat|Sun)[a-z]* +(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* +[0-9]{1,2}( +TIME)? +[0-9]{4}/DATE/g' \
         -e 's/(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* +[0-9]{1,2},? +[0-9]{4}/DATE/g' "$1"
}
while IFS= read -r f; do
  if ! cmp -s "$t/gui_site/$f" "$dir/zp_s/$f"; then
    if ! diff <(mask "$t/gui_site/$f") <(mask "$dir/zp_s/$f") >"$t/diff.out"; then
      fail "$f differs: $(head -20 "$t/diff.out")"
    fi
  fi
done <"$t/gui.files"
echo "pressmark_c_journey_generate: ok"
