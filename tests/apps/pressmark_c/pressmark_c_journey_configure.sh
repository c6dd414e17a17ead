#!/usr/bin/env bash
# The journey "configure DB SRC" of pressmark_c_journey on a virtual display
# of its own, with DB a copy of the kenc --demo database and SRC a small
# tree (a.c, b.h, obj/skip.c, inc/): it ends with status 0, and kenc then
# lists SRC/a.c and SRC/b.h among the files but not SRC/obj/skip.c, the
# macro WIN=1 and the include directory SRC/inc.
set -euo pipefail
journey=$1
kenc=$2
supp=$3
test_args=("$@")
source "$(dirname "$0")/on_display_common.sh" "$supp"

demo_database "$kenc"
mkdir -p "$t/P" "$t/SRC/obj" "$t/SRC/inc"
cp "$demo" "$t/P/demo.kdc"
echo 'int a;' >"$t/SRC/a.c"
echo 'int b;' >"$t/SRC/b.h"
echo 'int skip;' >"$t/SRC/obj/skip.c"

unset VLT_INIDIR
export XDG_CONFIG_HOME=$t/config
status=0
timeout 120 "$journey" configure "$t/P/demo.kdc" "$t/SRC" || status=$?
[ $status -eq 0 ] || fail "journey configure ended with $status"

files=$("$kenc" "$t/P/demo.kdc" -list_files 2>&1) || fail "kenc -list_files failed: $files"
grep -qxF "$t/SRC/a.c" <<<"$files" || fail "SRC/a.c is not listed: $files"
grep -qxF "$t/SRC/b.h" <<<"$files" || fail "SRC/b.h is not listed: $files"
if grep -qF "skip.c" <<<"$files"; then fail "SRC/obj/skip.c is listed: $files"; fi
defines=$("$kenc" "$t/P/demo.kdc" -list_defines 2>&1) || fail "kenc -list_defines failed: $defines"
grep -qF "WIN=1" <<<"$defines" || fail "WIN=1 is not listed: $defines"
includes=$("$kenc" "$t/P/demo.kdc" -list_includes 2>&1) || fail "kenc -list_includes failed: $includes"
sed 's/^[[:space:]]*//' <<<"$includes" | grep -qxF "$t/SRC/inc" || fail "SRC/inc is not listed: $includes"
echo "pressmark_c_journey configure: ok"
