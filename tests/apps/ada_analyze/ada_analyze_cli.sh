# ada_analyze over a small project: the run ends with its success message and
# status 0, names of every kind (simple, selected, attributes, operator
# symbols, index subtypes, function results) pass through the semantic
# actions, and a file with a syntax error among names leaves nothing behind
# (in the sanitizer build a leak or a memory error fails the run).
set -u
analyze=$1
source "$(dirname "${BASH_SOURCE[0]}")/ada_analyze_common.sh"

cat > p.ads <<'ADA'
package P is
   type R is record
      C : Integer;
   end record;
   type Vector is array (Integer range <>) of R;
   type Table is array (Character range <>, Boolean range <>) of Integer;
   X : R;
   Y : Integer := X.C;
   Z : Integer := Integer'Last;
   function F (A : Integer) return Integer;
   function "+" (L, M : R) return R;
end P;
ADA
cat > q.adb <<'ADA'
with P;
procedure Q is
   V : Integer := P.Y;
   W : P.R := P."+" (P.X, P.X);
begin
   V := P.F (A => V) + Standard.Integer'First;
end Q;
ADA
cat > broken.adb <<'ADA'
procedure Broken is
   V : Integer := P.Y + Q (
begin
   null;
end Broken;
ADA

"$analyze" t.db -create p.ads q.adb broken.adb > out.txt 2> err.txt
check_run $? err.txt
tail -n 1 out.txt | grep -q "Parsing completed successfully." || fail "no success message: $(tail -n 1 out.txt)"

end_checks
