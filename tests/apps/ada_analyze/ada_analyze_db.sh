# ada_analyze into a database, read back with kenc -kdb dump -resolve: a
# package with a procedure, its body in a second file and a main procedure
# that withs the package and calls the procedure are joined into one entity
# each, with the call and the with clause as references.
set -u
analyze=$1
kenc=$2
source "$(dirname "${BASH_SOURCE[0]}")/ada_analyze_common.sh"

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
   P.R;
end Main;
ADA

"$analyze" t.kda -create p.ads p.adb main.adb > out.txt 2> err.txt
check_run $? err.txt
"$kenc" -kdb dump t.kda -resolve > dump.txt 2> dump-err.txt
status=$?
[ "$status" -eq 0 ] || fail "kenc exit status $status"
grep -q "Sanitizer" dump-err.txt && fail "sanitizer report from kenc: $(head -n 5 dump-err.txt)"

# The lines of one entity's block: its own line and its references.
block() {
  awk -v head="$1" '
    /^[^ ]/ { inside = ($0 == head) }
    inside { print }' dump.txt
}
for entity in "P [Ada Package]" "P.R [Ada Procedure]" "Main [Ada Procedure]"; do
  [ "$(grep -cxF "$entity" dump.txt)" -eq 1 ] || fail "not one entity: $entity"
done
block "Main [Ada Procedure]" | grep -qxF "    Ada Call  P.R  [4]" || fail "no call of P.R from Main at line 4"
block "Main [Ada Procedure]" | grep -qE "^    Ada With( Body)?  P  \[1\]$" || fail "no with of P from Main"
block "P.R [Ada Procedure]" | grep -qxF "    Ada Callby  Main  [4]" || fail "no inverse of the call"
block "P [Ada Package]" | grep -qxF "    Ada Declare Spec  P.R  [2]" || fail "P does not declare R in its spec"
block "P [Ada Package]" | grep -qxF "    Ada Declare Body  P.R  [2]" || fail "P does not declare R's body"
grep -q "Unresolved" dump.txt && fail "an entity stayed unresolved: $(grep Unresolved dump.txt | head -n 3)"

# The writer's trace: the lines a false condition removed are written as an
# inactive range, and every record, the predefined files' first, has its
# Ada kind.
printf 'package Q is\n   PRAGMA IF 1 = 0\n   X : Integer;\n   PRAGMA ENDIF\nend Q;\n' > q.ads
DEBUG_kdb_write=1 "$analyze" q.kda -create q.ads > trace.txt 2> trace-err.txt
status=$?
[ "$status" -eq 0 ] || fail "exit status $status for q.ads"
grep -q "Sanitizer" trace-err.txt && fail "sanitizer report: $(head -n 5 trace-err.txt)"
sed -n '/q\.ads(0) *\[Ada File\]/,/^$/p' trace.txt | grep -qxF "Kdb: Write Inactive 3 - 3" || fail "no inactive range 3 - 3"
grep -q "standard.ads(0) *\[Ada File\]" trace.txt || fail "package Standard's file not written as an Ada file"
grep -qE "^Kdb: [^ ]+\([0-9]+\) +\[( '|\])" trace.txt &&
  fail "records written without their kind: $(grep -E "^Kdb: [^ ]+\([0-9]+\) +\[( '|\])" trace.txt | head -n 3)"

[ "$failures" -eq 0 ] || exit 1
echo "ok"
