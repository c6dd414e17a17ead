# ada_analyze -xref over Ada 2012 code: aspect specifications, expression
# functions, conditional, case and quantified expressions, aliased
# parameters, extended returns, raise messages and raise expressions,
# bracket aggregates, boxes in aggregates, loops over elements and private
# with clauses give no syntax error and lose no declaration; and Ada 95 text
# whose "with" and "(" look alike (record extensions, extension aggregates,
# context clauses, generic formals, entry families) still reads as before.
set -u
analyze=$1
source "$(dirname "${BASH_SOURCE[0]}")/ada_analyze_common.sh"
tab=$(printf '\t')

# One case a file: its text, then the names it must declare (the last one
# comes after the construct, so a lost resynchronisation shows).
cases=(
"aspects|package A with Preelaborate is
   type T is tagged private with Preelaborable_Initialization;
   type P is new Integer with Size => 32;
   type R is record
      C : Integer;
   end record with Convention => C;
   type D is new R
     with Bit_Order => Low_Order_First, Pack;
   procedure Q (X : T) with Inline, Pre => X = X;
   V : aliased Integer := 0 with Atomic;
   type Ptr is access all Integer;
   Acc : Ptr := V'Access with Atomic;
   E : exception with Unreferenced;
   procedure N is null with Inline;
   After_A : Integer;
private
   type T is tagged null record;
end A;|A.T A.P A.R A.D A.Q A.V A.Acc A.E A.N A.After_A"
"expression_functions|package B is
   type T is record
      X : Integer;
   end record;
   function Pos (V : T) return Boolean is (V.X > 0) with Inline;
   function Sum (V : T) return Integer is
     (V.X + 1);
   function Neg (V : T) return Boolean is (not Pos (V));
   After_B : Integer;
end B;|B.Pos B.Sum B.Neg B.After_B"
"conditional_expressions|procedure C is
   function F (B : Boolean) return Integer is
   begin
      return 1;
   end F;
   A : Boolean := True;
   X : Boolean := (if A then A elsif not A then False else True);
   Y : Integer := F (if A then True else False);
   Z : Integer := 1 + (case Y is when 1 => 2, when others => 3);
   After_C : Integer;
begin
   if (for some I in 1 .. 2 => A) and then (for all J in 1 .. 2 => A) then
      Y := F ((if A then A else A));
   end if;
   pragma Assert (for all I in 1 .. 2 => A);
   if Y in 1 | 3 .. 4 and then Y not in 5 | 6 then
      Y := F (A in True | False);
   end if;
end C;|C.F C.X C.Y C.Z C.After_C"
"parameters|package D is
   type T is tagged null record;
   function Ref (Container : aliased in out T; K : Integer) return Integer;
   function Get (Container : aliased T'Class) return Integer;
   After_D : Integer;
end D;|D.Ref D.Ref.Container D.Ref.K D.Get D.Get.Container D.After_D"
"returns|function E (N : Integer) return Integer is
   function Inner return Integer is
   begin
      return S : Integer;
   end Inner;
begin
   return R : Integer := N with Unreferenced do
      R := R + Inner;
   end return;
end E;|E.Inner E.Inner.(unnamed_block).S E.(unnamed_block).R"
"raises|package F is
   type Ref is record
      Control : Integer := raise Program_Error with \"uninitialized\";
   end record;
   procedure Fail (M : String);
   function Never return Integer;
   After_F : Integer;
end F;
package body F is
   procedure Fail (M : String) is
   begin
      raise Constraint_Error with \"failed: \" & M;
   end Fail;
   function Never return Integer is
   begin
      return raise Program_Error with \"never\";
   end Never;
   procedure After_Body is null;
end F;|F.Ref F.Ref.Control F.Fail F.Never F.After_F F.After_Body"
"aggregates|package G is
   type Arr is array (1 .. 3) of Integer;
   type Rec is record
      A, B : Integer;
   end record;
   Z : constant Arr := [others => 0];
   W : constant Arr := [1, 2, 3];
   Q : constant Arr := [for I in 1 .. 3 => I];
   R : constant Rec := (A => 1, others => <>);
   After_G : Integer;
end G;|G.Z G.W G.Q G.R G.After_G"
"generics|generic
   type T is private;
   type U is private;
package Gen is
end Gen;
generic
   with package P is new Gen (Integer, <>);
package Gen2 is
   After_Gen2 : Integer;
end Gen2;|Gen2 Gen2.P Gen2.After_Gen2"
"element_loops|with Ada.Tags;
private with Ada.Exceptions;
procedure H is
   type Arr is array (1 .. 3) of Integer;
   V : Arr := (others => 1);
   S : Integer := 0;
begin
   for X of V loop
      S := S + X;
   end loop;
   for Y of reverse V loop
      S := S + Y;
   end loop;
   declare
      After_H : Integer := S;
   begin
      null;
   end;
end H;|H.V H.S H.(unnamed_loop).X H.(unnamed_loop).Y H.(unnamed_block).After_H"
)

files=()
for c in "${cases[@]}"; do
  name=${c%%|*}
  rest=${c#*|}
  printf '%s\n' "${rest%|*}" > "$name.adb"
  files+=("$name.adb")
done
"$analyze" t.kda -create -lang 2005 -xref "${files[@]}" > out.txt 2> err.txt
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "Sanitizer" err.txt && fail "sanitizer report: $(head -n 5 err.txt)"

declared() {
  awk -F'\t' -v f="$work/$1:" -v n="$2" '$1 == "D" && index($2, f) == 1 && $4 == n { seen = 1 }
    END { exit !seen }' out.txt || fail "$1: not declared: $2"
}
for c in "${cases[@]}"; do
  name=${c%%|*}
  grep "syntax error" out.txt | grep -q "$work/$name.adb" &&
    fail "$name: $(grep "syntax error" out.txt | grep "$work/$name.adb")"
  grep -q "^E${tab}$work/$name.adb" out.txt && fail "$name: error rows: $(grep "^E${tab}$work/$name.adb" out.txt)"
  for n in ${c##*|}; do declared "$name.adb" "$n"; done
done
# The attribute 'Mod reads as an attribute (our attribute table does not
# know it: its semantic error row is not at stake here).
cat > modattr.adb <<'ADA'
procedure Modattr is
   type M8 is mod 256;
   M : M8 := M8'Mod (300);
   After_Mod : M8 := M;
begin
   null;
end Modattr;
ADA
"$analyze" m.kda -create -lang 2005 -xref modattr.adb > mod.out 2>&1 || fail "'Mod: analysis failed"
grep -q "syntax error" mod.out && fail "'Mod: $(grep "syntax error" mod.out)"
grep -q "^D${tab}$work/modattr.adb:4:4${tab}.*${tab}Modattr.After_Mod${tab}" mod.out || fail "'Mod: After_Mod not declared"

# References around the passed-over parts resolve: the call whose argument
# is a conditional expression, the names of an expression function's
# profile, the extended return's object in its statements.
ref() {
  awk -F'\t' -v f="$work/$1:$2:" -v s="$3" -v t="$4" '$1 == "R" && index($3, f) == 1 && $4 == s && $5 == t && $7 == "known" { seen = 1 }
    END { exit !seen }' out.txt || fail "$1: no reference at line $2 from $3 to $4"
}
ref conditional_expressions.adb 8 C.Y C.F
ref conditional_expressions.adb 13 C C.F
ref conditional_expressions.adb 17 C C.F
ref conditional_expressions.adb 17 C C.A
ref expression_functions.adb 5 B.Pos.V B.T
ref returns.adb 8 "E.(unnamed_block)" "E.(unnamed_block).R"
ref returns.adb 8 E E.Inner

# Ada 95 read as before: every "with" and "(" here is one Ada 95 reads
# (context clauses, record extensions, extension aggregates, generic formal
# subprograms, an entry family), and all of it is declared.
cat > k.ads <<'ADA'
with Ada.Tags; use Ada.Tags;
package K is
   type Root is tagged record
      N : Integer;
   end record;
   type Ext is new Root with record
      M : Integer;
   end record;
   type Hidden is new Root with private;
   type Empty is new Root with null record;
   E : constant Ext := (Root'(N => 1) with M => 2);
   Z : constant Empty := (Root'(N => 1) with null record);
   generic
      type Item is private;
      with procedure Put (X : Item);
      with function Same (A, B : Item) return Boolean is <>;
   procedure Apply (X : Item);
   task type Worker is
      entry Run (1 .. 2) (X : Integer);
   end Worker;
   type Enum is (A, B);
   After_K : Integer;
private
   type Hidden is new Root with record
      H : Integer;
   end record;
end K;
ADA
"$analyze" k.kda -create -lang 95 -xref k.ads > k.out 2>&1 || fail "Ada 95 analysis failed"
grep -q "syntax error" k.out && fail "Ada 95: $(grep "syntax error" k.out)"
grep -q "^E${tab}$work/k.ads" k.out && fail "Ada 95 error rows: $(grep "^E${tab}$work/k.ads" k.out)"
mv out.txt out2012.txt
cp k.out out.txt
for n in K.Ext K.Ext.M K.Hidden K.Hidden.H K.Empty K.E K.Z K.Apply K.Apply.Item K.Apply.Put K.Apply.Same \
  K.Worker K.Worker.Run K.Enum K.Enum.A K.After_K; do
  declared k.ads "$n"
done
ref k.ads 11 K.E K.Root
ref k.ads 12 K.Z K.Root

if [ "$failures" -ne 0 ]; then
  cat out2012.txt out.txt err.txt
  exit 1
fi
echo "ada_analyze_ada2012: all checks passed"
