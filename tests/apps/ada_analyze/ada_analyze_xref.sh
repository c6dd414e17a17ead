# ada_analyze -xref over a small project: every row has the fields of its
# kind (D: 6, R: 7, E: 4, tab-separated), each file's compilation has its D
# row under the file name as given to the driver, and a use clause of a
# declarative part whose use type names a package gives its E row with the action's code
# and subject text at the clause's line.
set -u
analyze=$1
source "$(dirname "${BASH_SOURCE[0]}")/ada_analyze_common.sh"

cat > r.adb <<'ADA'
procedure R is
   use type Standard;
begin
   null;
end;
ADA
cat > s.ads <<'ADA'
package S is
end S;
ADA

"$analyze" t.kda -create -xref r.adb s.ads > out.txt 2> err.txt
check_run $? err.txt

awk -F'\t' '
  $1 == "D" && NF != 6 { print "D row with " NF " fields: " $0; bad = 1 }
  $1 == "R" && (NF != 7 || ($7 != "known" && $7 != "unknown")) { print "bad R row: " $0; bad = 1 }
  $1 == "E" && NF != 4 { print "E row with " NF " fields: " $0; bad = 1 }
  $1 == "D" && $2 !~ /:[0-9]+:[0-9]+$/ { print "D position: " $0; bad = 1 }
  $1 == "R" && $3 !~ /:[0-9]+:[0-9]+$/ { print "R position: " $0; bad = 1 }
  END { exit bad }' out.txt || fail "malformed rows"
grep -q "^R${tab}" out.txt || fail "no R rows"
for f in r.adb s.ads; do
  grep -q "^D${tab}$work/$f:0:0${tab}5${tab}$work/$f${tab}-${tab}-\$" out.txt || fail "no compilation row of $f"
done
grep -qx "E${tab}$work/r.adb:2${tab}160${tab} use Standard;" out.txt || fail "no E row of the use clause"
# The file's own declarations are listed under its name.
awk -F'\t' -v f="$work/r.adb" '$1 == "D" && index($2, f) == 1 { seen = 1 } END { exit !seen }' out.txt ||
  fail "no D rows of r.adb"

end_checks
