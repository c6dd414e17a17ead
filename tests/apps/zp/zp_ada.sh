#!/usr/bin/env bash
# zp on an Ada project, as a user runs it: a package spec, its body and a
# main procedure that withs the package and calls its procedure. The
# project is made by ada_analyze; zp then brings it up to date after an edit
# (the Ada analyzer installed in zp) and publishes the navigational site and
# the Ada reports. With node and Chromium at hand, the site is also loaded in
# a headless browser (ada_site_browser.js).
#   zp_ada.sh PATH_TO_ZP PATH_TO_ADA_ANALYZE
set -u
zp=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
analyze=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cat > p.ads <<'ADA'
package P is
   procedure R;
end P;
ADA
cat > p.adb <<'ADA'
package body P is
   procedure R is
   begin
      null;
   end R;
end P;
ADA
cat > main.adb <<'ADA'
with P;
procedure Main is
begin
   null;
end Main;
ADA
# Sources a minute old, so that the edit below changes main.adb's
# modification time (compared to the second).
touch -d '1 minute ago' p.ads p.adb main.adb
"$analyze" t.kda -create p.ads p.adb main.adb > create.txt 2>&1 || { cat create.txt; fail "ada_analyze -create"; }

# The edit that zp's own analysis must pick up: Main now calls P.R.
sed -i 's/^   null;$/   P.R;/' main.adb
"$zp" t.kda -o out -enable nav_view ken_reports > zp.txt 2>&1
status=$?
[ "$status" -eq 0 ] || fail "zp exited $status"
for line in "(0%) Updating database" "(100%) Finished"; do
  grep -qxF "$line" zp.txt || fail "missing line: $line"
done
grep -qE "^\([0-9]+%\) Analyze: $work/main.adb$" zp.txt || fail "the edited main.adb was not analyzed"
grep -qE "Error|Sanitizer|cannot be analyzed" zp.txt && fail "errors: $(grep -E 'Error|Sanitizer|cannot' zp.txt | head -n 3)"
grep -qE "^\([0-9]+%\) Generating Kenwise Reports and Analysis of Project$" zp.txt || fail "no Ada reports step"

# The entity page of an entity: nav/html<N>/ib<id>.html (pages are spread
# over html0, html1... by id) of the one page whose
# long name and kind are these.
page() {
  grep -lF "var longname = '$1';" out/nav/html*/ib*.html | xargs -r grep -lF "var kindname = '$2';"
}
id() { basename "$(page "$1" "$2")" .html | sed 's/^ib//'; }
# The tree rows of an entity page below a folder: "Calls", "Withs"...
rows() {
  awk -v folder="$2" '
    index($0, "gFld(\"\\x3cb\\x3e" folder "\\x3c/b\\x3e") { split($0, a, "="); name = a[1]; next }
    name != "" && index($0, "insDocX(" name ",") { print }' "$(page "$1" "$3")"
}
for entity in "P Package" "P.R Procedure" "Main Procedure"; do
  set -- $entity
  [ "$(page "$1" "$2" | wc -l)" -eq 1 ] || fail "not one entity page for $1 ($2)"
done
pkg=$(id P Package)
proc=$(id P.R Procedure)
main=$(id Main Procedure)
rows Main Withs Procedure | grep -qF "Xroot.ibLoad($pkg);" || fail "Main does not list its with of P"
rows Main Calls Procedure | grep -qF "Xroot.ibLoad($proc);" || fail "Main does not list its call of P.R"
rows P.R "Called By" Procedure | grep -qF "Xroot.ibLoad($main);" || fail "P.R does not list its caller Main"
# main.adb's source page: the call is a link to P.R's page.
src=$(sed -n "s/^var srcid = \([0-9]*\);/\1/p" "$(page Main Procedure)")
grep -qF "<A HREF='javascript:Xroot.ibLoad($proc);'>R</A>" out/nav/html*/"s$src.html" ||
  fail "the call in main.adb's source page is no link to P.R"

# The Ada reports: the program unit cross-reference names the call.
xref=out/kenreports/progunit_xref_R.html
[ -f out/kenreports/index.html ] || fail "no Ada reports site"
sed 's/<[^>]*>//g' "$xref" 2> /dev/null | tr -s ' ' | grep -qF "Call [main.adb, 4] Main" ||
  fail "the cross-reference of R lacks the call from Main"

if [ "$failures" -eq 0 ] && command -v node > /dev/null; then
  node "$here/ada_site_browser.js" "$work/out" "$main" "$proc"
  status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 77 ] || fail "the site in the browser"
fi
[ "$failures" -eq 0 ] || { echo "--- zp output:"; cat zp.txt; cp -r out /tmp/zp_ada_failed_site 2>/dev/null; exit 1; }
echo "ok"
