# ada_analyze -xref: sound references of real code end on known targets.
# Each case is a few sources and the rows that must (or must not) appear:
# bodies of child units joined to their specs (their names resolve inside),
# access-to-subprogram types, named numbers as static values, the names of
# package Standard and the predefined library units.
set -u
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/ada_analyze_common.sh"

t=$(printf '\t')
# run OUT FILE...: the -xref rows of the files into OUT.
run() {
  local out=$1
  shift
  rm -f t.kda
  "$program" t.kda -create -lang 95 -xref "$@" >"$out" 2>err.txt || fail "$out: exit status $?"
  grep -q "Sanitizer" err.txt && fail "$out: sanitizer report: $(head -n 5 err.txt)"
}
expect() {  # OUT and a whole row, fields joined by tabs
  local out=$1 row
  shift
  row=$(printf '%s\t' "$@")
  row=${row%"$t"}
  grep -qxF "$row" "$out" || fail "$out: no row: $*"
}
absent() {  # OUT and a grep pattern no row may match
  grep -qP "$2" "$1" && fail "$1: unexpected row: $(grep -P "$2" "$1" | head -n 1)"
}
w=$work

# ---- child unit bodies find their specs ----
printf 'package Top is end Top;\n' > top.ads
cat > top-kid.ads <<'ADA'
package Top.Kid is
   type T is (Aa, Bb);
   function F (X : T) return Integer;
end Top.Kid;
ADA
cat > top-kid.adb <<'ADA'
package body Top.Kid is
   function F (X : T) return Integer is
   begin
      if X = Aa then return 1; end if;
      return 0;
   end F;
end Top.Kid;
ADA
printf 'procedure Top.Run (N : Integer);\n' > top-run.ads
printf 'procedure Top.Run (N : Integer) is\n   M : Integer := N;\nbegin\n   null;\nend Top.Run;\n' > top-run.adb
run child.txt top.ads top-kid.ads top-kid.adb top-run.ads top-run.adb
expect child.txt R 148 "$w/top-kid.adb:0:0" Top.Kid Top.Kid "$w/top-kid.ads:1:13" known
expect child.txt R 148 "$w/top-kid.adb:0:0" Top.Kid.F Top.Kid.F "$w/top-kid.ads:3:13" known
expect child.txt R 171 "$w/top-kid.adb:4:14" Top.Kid.F Top.Kid.T.Aa "$w/top-kid.ads:2:15" known
expect child.txt R 148 "$w/top-run.adb:0:0" Top.Run Top.Run "$w/top-run.ads:1:15" known
expect child.txt R 161 "$w/top-run.adb:2:19" Top.Run.M Top.Run.N "$w/top-run.adb:1:20" known
absent child.txt "^E\t$w/"

# ---- a formal procedure with a null default keeps the declarations after
# it in the generic package ----
cat > top-nul.ads <<'ADA'
generic
   type Element is private;
   with procedure Free (X : in out Element) is null;
package Top.Nul is
   procedure Set (E : Element);
   procedure Reset (E : Element);
end Top.Nul;
ADA
cat > top-nul.adb <<'ADA'
package body Top.Nul is
   procedure Set (E : Element) is
      Copy : Element := E;
   begin
      Free (Copy);
   end Set;
   procedure Reset (E : Element) is
   begin
      null;
   end Reset;
end Top.Nul;
ADA
run nul.txt top.ads top-nul.ads top-nul.adb
expect nul.txt R 148 "$w/top-nul.adb:0:0" Top.Nul.Reset Top.Nul.Reset "$w/top-nul.ads:6:14" known
expect nul.txt R 127 "$w/top-nul.adb:5:7" Top.Nul.Set Top.Nul.Free "$w/top-nul.ads:3:19" known
absent nul.txt "^E\t$w/"

# ---- access-to-subprogram types: every parameter of the formal part ----
cat > acc.ads <<'ADA'
package Acc is
   type T is access procedure (X : Integer; Y : Boolean);
   type F is access function (X : Integer) return Integer;
   P : T;
end Acc;
ADA
run acc.txt acc.ads
expect acc.txt D "$w/acc.ads:2:32" 34 Acc.T.X " Integer" -
expect acc.txt D "$w/acc.ads:2:45" 34 Acc.T.Y " Boolean" -
expect acc.txt D "$w/acc.ads:3:31" 34 Acc.F.X " Integer" -
expect acc.txt R 150 "$w/acc.ads:4:8" Acc.P Acc.T "$w/acc.ads:2:9" known
absent acc.txt "^E\t$w/"

# ---- named numbers are static where a static expression is needed ----
# (the predefined System declares its Address as mod Memory_Size)
cat > num.ads <<'ADA'
package Num is
   N : constant := 10;
   type M is mod N;
   R : constant := 2.5;
   type Fx is delta 0.1 range 0.0 .. R;
   C : constant := N * 2 + 1;
end Num;
ADA
run num.txt num.ads
expect num.txt D "$w/num.ads:3:9" 73 Num.M N -
expect num.txt D "$w/num.ads:5:9" 65 Num.Fx "delta 0.1 range 0.0 .. R" -
expect num.txt D "$w/num.ads:6:4" 29 Num.C "constant := N * 2 + 1" 21
grep -qP '^D\t[^\t]*/system.ads:\d+:\d+\t73\tSystem.Address\tMemory_Size\t' num.txt ||
  fail "num.txt: System.Address is not a modular type of Memory_Size"
absent num.txt '^E\t'

# ---- what real code takes from package Standard ----
cat > std.ads <<'ADA'
package Std is
   C : Wide_Wide_Character := 'A';
   S : Wide_Wide_String (1 .. 2);
   L : Character := ASCII.LF;
   Q : Character := ASCII.LC_Q;
   I : Long_Long_Integer := 0;
end Std;
ADA
run std.txt std.ads
for row in "2:8 Std.C Standard.Wide_Wide_Character" "3:8 Std.S Standard.Wide_Wide_String" \
  "4:21 Std.L Standard.ASCII" "4:27 Std.L Standard.ASCII.LF" "5:27 Std.Q Standard.ASCII.LC_Q" \
  "6:8 Std.I Standard.Long_Long_Integer"; do
  set -- $row
  grep -qP "^R\t\d+\t\Q$w/std.ads:$1\E\t$2\t\Q$3\E\t[^\t]*/standard.ads:\d+:\d+\tknown$" std.txt ||
    fail "std.txt: no reference from $2 at $1 to $3"
done
absent std.txt '^E\t'

# ---- predefined library units real code withs ----
cat > lib.adb <<'ADA'
with Interfaces; use Interfaces;
with System.Storage_Elements;
with Ada.Unchecked_Conversion;
with Ada.Unchecked_Deallocation;
with Ada.Finalization;
with Ada.Streams;
procedure Lib is
   type IP is access Integer;
   procedure Free is new Ada.Unchecked_Deallocation (Integer, IP);
   function To_U is new Ada.Unchecked_Conversion (Integer_32, Unsigned_32);
   type C is new Ada.Finalization.Controlled with null record;
   U : Unsigned_32 := Shift_Left (16#F0#, 2);
   O : System.Storage_Elements.Storage_Offset := 0;
   S : Ada.Streams.Stream_Element_Array (1 .. 4);
begin
   null;
end Lib;
ADA
run lib.txt lib.adb
for row in "9:30 Lib.Free Ada.Unchecked_Deallocation" "10:29 Lib.To_U Ada.Unchecked_Conversion" \
  "10:51 Lib.To_U Interfaces.Integer_32" "11:35 Lib.C Ada.Finalization.Controlled" \
  "12:23 Lib.U Interfaces.Shift_Left" "13:32 Lib.O System.Storage_Elements.Storage_Offset" \
  "14:20 Lib.S Ada.Streams.Stream_Element_Array"; do
  set -- $row
  grep -qP "^R\t\d+\t\Q$w/lib.adb:$1\E\t$2\t\Q$3\E\t[^\t]*/conf/kenwise/ada/ada95/[^\t]*\tknown$" lib.txt ||
    fail "lib.txt: no reference from $2 at $1 to $3"
done
absent lib.txt '^E\t'

[ "$failures" -eq 0 ] || exit 1
echo "ada_analyze resolved: all checks passed"
