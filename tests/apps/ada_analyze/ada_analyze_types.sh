# ada_analyze -xref over one package of every kind of type definition:
# each type's D row has the declaration kind of its definition (access,
# access to procedure and to function, constrained and unconstrained
# arrays, derived, enumeration, signed and modular integer, floating and
# fixed point, record, private, interface), a tagged private type has its
# class-wide type, ABSTRACT PRIVATE without TAGGED gives 169 at its line,
# and no other declaration of the package fails. A negative bound, which
# several integer types' "-" could take, resolves to universal_integer.
# Package Standard, read first, analyses without an error (its integer types
# with their operators, the universal_fixed operators of its Integer).
set -u
analyze=$1
source "$(dirname "${BASH_SOURCE[0]}")/ada_analyze_common.sh"

cat > k.ads <<'ADA'
package K is
   type Acc is access Integer;
   type Proc_Ref is access procedure;
   type Func_Ref is access function return Boolean;
   type Matrix is array (1 .. 10, 1 .. 3) of Integer;
   type Flags is array (Integer range <>) of Boolean;
   type Count is new Integer;
   type Color is (Red, Green);
   type Small is range 1 .. 10;
   type Byte is mod 256;
   type Real is digits 6;
   type Ratio is delta 0.01 range 0.0 .. 1.0;
   type Pair is record
      A : Integer;
   end record;
   type Hidden is private;
   type Shape is tagged private;
   type Bad is abstract private;
   type Named is interface;
   type Cell is array (Color) of access Integer;
   type Offset is range -5 .. 5;
private
   type Hidden is new Integer;
   type Shape is tagged null record;
   type Bad is null record;
end K;
ADA

"$analyze" t.kda -create -lang 2005 -xref k.ads > out.txt 2> err.txt
check_run $? err.txt

# The kind of the first D row of the declaration in k.ads at that line.
kind_at() {
  awk -F'\t' -v pos="$work/k.ads:$1:9" -v name="$2" \
    '$1 == "D" && $2 == pos && $4 == name { print $3; exit }' out.txt
}
while read -r line name kind; do
  got=$(kind_at "$line" "$name")
  [ "$got" = "$kind" ] || fail "$name at line $line: kind '$got', expected $kind"
done <<'TABLE'
2 K.Acc 58
3 K.Proc_Ref 60
4 K.Func_Ref 59
5 K.Matrix 61
6 K.Flags 61
7 K.Count 63
8 K.Color 64
9 K.Small 72
10 K.Byte 73
11 K.Real 66
12 K.Ratio 65
13 K.Pair 77
16 K.Hidden 75
17 K.Shape 75
17 K.Shape'class 62
19 K.Named 74
20 K.Cell 61
21 K.Offset 72
23 K.Hidden 63
24 K.Shape 77
TABLE

grep -qx "E${tab}$work/k.ads:18${tab}169${tab}" out.txt || fail "no E row 169 of abstract private"
errors=$(grep -c "^E${tab}$work/k.ads:" out.txt)
[ "$errors" -eq 1 ] || fail "$errors E rows in k.ads, expected only the one of line 18"
grep "^E${tab}[^${tab}]*/standard.ads:" out.txt && fail "E rows in package Standard"

end_checks
