# ada_analyze -xref: names of sound Ada are recorded as references to the
# entities they denote. Each table row below is one reference the analysis
# must record: a procedure call whose name also denotes a function, the
# actual subprograms of instantiations (by position and by name), a call
# whose homograph inherited by a derived type returns that derived type,
# the type marks of array components and qualified allocators, a call
# through an access-to-procedure component, an overloaded selected name.
set -u
analyze=$1
source "$(dirname "${BASH_SOURCE[0]}")/ada_analyze_common.sh"

cat > calls.adb <<'ADA'
procedure Calls is
   procedure Check (R : Integer) is
   begin
      null;
   end Check;
   function Check (R : Integer) return Integer is
   begin
      return R;
   end Check;
   procedure Dec (D : in out Integer) is
   begin
      null;
   end Dec;
   function Dec (D : Integer) return Integer is
      X : Integer := D;
   begin
      Dec (X);
      return X;
   end Dec;
   generic
      type T is private;
      with procedure Action (X : in out T);
      with function Less (L, R : T) return Boolean;
   procedure For_Each (X : in out T);
   procedure For_Each (X : in out T) is
   begin
      Action (X);
   end For_Each;
   function Smaller (A, B : Integer) return Boolean is
   begin
      return A < B;
   end Smaller;
   procedure By_Position is new For_Each (Integer, Dec, Smaller);
   procedure By_Name is new For_Each (T => Integer, Action => Dec, Less => Smaller);
   Y : Integer := 0;
begin
   Check (Y);
   Check (Check (Y));
end Calls;
ADA

# Two instances of one generic used together, and a type derived from an
# instance's private type: the derived type's inherited First returns the
# derived type, so First (X) for an A.Cursor is A.First.
cat > lists.ads <<'ADA'
generic
   type Element_Type is private;
package Lists is
   type List is tagged private;
   type Cursor is private;
   function First (Target : List) return Cursor;
private
   type List is tagged record
      N : Integer := 0;
   end record;
   type Cursor is new Integer;
end Lists;
ADA
cat > users.adb <<'ADA'
with Lists;
procedure Users is
   package A is new Lists (Integer);
   package B is new Lists (Boolean);
   use A, B;
   type My_Cursor is new A.Cursor;
   X : A.List;
   C : A.Cursor := First (X);
begin
   null;
end Users;
ADA

# Type marks: the component type of an unconstrained array, the qualifying
# type of an allocator.
cat > marks.adb <<'ADA'
procedure Marks is
   type Pair is record
      Key : Integer;
   end record;
   type Seq is array (Positive range <>) of Pair;
   type Seq_Access is access Seq;
   S : Seq_Access := new Seq'(1 => (Key => 1));
   type Proc_Access is access procedure;
   type Holder is record
      Routine : Proc_Access;
   end record;
   H : Holder;
begin
   H.Routine.all;
end Marks;
ADA
# A selected name with several candidates stands at its selector.
cat > sel.ads <<'ADA'
package Sel is
   package Inner is
      function Is_Digit (C : Character) return Boolean;
      function Is_Digit (C : Integer) return Boolean;
   end Inner;
   function Digit (C : Character) return Boolean renames Sel.Inner.Is_Digit;
end Sel;
ADA

"$analyze" t.kda -create -xref calls.adb lists.ads users.adb marks.adb sel.ads > out.txt 2> err.txt
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "Sanitizer" err.txt && fail "sanitizer report: $(head -n 5 err.txt)"

t=$(printf '\t')
w=$work
# position of the reference | relation | source | target | target's declaration
while IFS='|' read -r at relation source target decl; do
  row="R${t}${relation}${t}$w/${at}${t}${source}${t}${target}${t}$w/${decl}${t}known"
  grep -qxF "$row" out.txt || fail "no row: $at $relation $source -> $target"
done <<'ROWS'
calls.adb:17:7|127|Calls.Dec|Calls.Dec|calls.adb:10:14
calls.adb:17:12|164|Calls.Dec|Calls.Dec.X|calls.adb:15:7
calls.adb:37:4|127|Calls|Calls.Check|calls.adb:2:14
calls.adb:38:4|127|Calls|Calls.Check|calls.adb:2:14
calls.adb:38:11|127|Calls|Calls.Check|calls.adb:6:13
calls.adb:33:52|171|Calls.By_Position|Calls.Dec|calls.adb:10:14
calls.adb:33:57|171|Calls.By_Position|Calls.Smaller|calls.adb:29:13
calls.adb:34:63|171|Calls.By_Name|Calls.Dec|calls.adb:10:14
calls.adb:34:76|171|Calls.By_Name|Calls.Smaller|calls.adb:29:13
users.adb:8:20|127|Users.C|Users.A.First|users.adb:3:21
marks.adb:5:45|150|Marks.Seq|Marks.Pair|marks.adb:2:9
marks.adb:7:26|171|Marks|Marks.Seq|marks.adb:5:9
marks.adb:14:6|127|Marks|Marks.Holder.Routine|marks.adb:10:7
sel.ads:6:68|144|Sel.Digit|Sel.Inner.Is_Digit|sel.ads:3:16
ROWS

if [ "$failures" -ne 0 ]; then
  grep -v "conf/kenwise" out.txt
  cat err.txt
  exit 1
fi
echo "ada_analyze_names: all checks passed"
