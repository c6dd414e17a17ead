# ada_analyze -xref over statements: loops, blocks, labels and exception
# handlers are declared where they stand (a for loop's parameter typed by
# Integer for bounds of universal integers), a handler for others declares
# "others" with a Handle reference, pragma Elaborate_Body refers the package
# to itself, and the statement actions leave no error row behind.
set -u
analyze=$1
source "$(dirname "${BASH_SOURCE[0]}")/ada_analyze_common.sh"

cat > p.adb <<'ADA'
procedure P is
begin
   for I in 1 .. 10 loop
      null;
   end loop;
   Outer : loop
      exit Outer;
   end loop Outer;
   <<Again>> null;
   B : declare
   begin
      while 1 < 2 loop
         null;
      end loop;
   end B;
   goto Again;
exception
   when others =>
      declare
      begin
         raise;
      end;
end P;
ADA
cat > q.ads <<'ADA'
package Q is
   pragma Elaborate_Body;
   pragma Priority (10);
   pragma Unknown_To_Us (Whatever);
end Q;
ADA

"$analyze" t.kda -create -xref p.adb q.ads > out.txt 2> err.txt
check_run $? err.txt

p=$work/p.adb
q=$work/q.ads
has() { grep -qx "$1" out.txt || fail "missing row: $1"; }
# name kind: a D row of the file (the position is the parser's).
declared() {
  awk -F'\t' -v f="$p:" -v n="$1" -v k="$2" '$1 == "D" && index($2, f) == 1 && $4 == n && $3 == k { seen = 1 }
    END { exit !seen }' out.txt || fail "not declared: $1 ($2)"
}
declared "P.(unnamed_loop)" 4
declared "P.(unnamed_block)" 4
has "D${tab}$p:3:8${tab}26${tab}P.(unnamed_loop).I${tab}-${tab}-"
has "D${tab}$p:6:4${tab}4${tab}P.Outer${tab}-${tab}-"
has "D${tab}$p:9:6${tab}27${tab}P.Again${tab}-${tab}-"
declared "P.B" 4
declared "P.B.(unnamed_loop)" 4
has "D${tab}$p:18:4${tab}10${tab}P.others${tab}-${tab}-"
has "R${tab}122${tab}$p:18:4${tab}P${tab}P.others${tab}$p:18:4${tab}known"
# The re-raise in the handler raises what the handler handles.
has "R${tab}143${tab}$p:21:10${tab}P${tab}P.others${tab}$p:18:4${tab}known"
has "R${tab}113${tab}$q:2:11${tab}Q${tab}Q${tab}$q:1:9${tab}known"
# The loop parameter's type: Integer of the predefined package standard.
awk -F'\t' -v f="$p:3:0" '$1 == "R" && $2 == 150 && $3 == f && $5 == "Standard.Integer" { seen = 1 }
  END { exit !seen }' out.txt || fail "I is not typed by Integer"
# No action of these statements fails.
grep -q "^E${tab}$p" out.txt && fail "error rows: $(grep "^E${tab}$p" out.txt)"
grep -q "^E${tab}$q" out.txt && fail "error rows: $(grep "^E${tab}$q" out.txt)"

end_checks
