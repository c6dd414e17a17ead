# ada_analyze -xref over object, number, component and parameter
# declarations: kinds, texts and values of constants and numbers, a deferred
# constant completed in the private part, an object of an abstract type,
# formal parameters by mode, components of records and of variants, a
# variant part on a name that is no discriminant; and the declarations the
# unit actions check against: a use clause naming an object (in a context
# clause and in a declarative part) and a library procedure body whose
# profile differs from its spec's.
set -u
analyze=$1
source "$(dirname "${BASH_SOURCE[0]}")/ada_analyze_common.sh"

cat > p.ads <<'ADA'
package P is
   C : constant Integer;
   N : constant := 2 ** 8;
   R : constant := 1.5;
   procedure Q (X : Integer; A, B : in Integer; Z : out Integer);
private
   C : constant Integer := 1;
end P;
ADA
cat > d.ads <<'ADA'
package D is
   type T is range 1 .. 100;
   type Abstract_T is abstract tagged null record;
   function F (X : Integer) return T;
   A, B : constant T := F (1);
   Z : T := 5;
   X : Abstract_T;
   procedure S (X : Integer; Y : in out T := Z);
   type K is (One, Two, Three);
   type R (Kind : K) is record
      case Kind is
         when One | Two =>
            V1 : Integer;
         when others =>
            V2 : aliased access T;
      end case;
   end record;
   type R2 is record
      C : aliased access T;
      case Kind is
         when others => null;
      end case;
   end record;
end D;
ADA
cat > l.ads <<'ADA'
package L is
   V : Integer;
end L;
ADA
cat > u.ads <<'ADA'
with L; use L.V;
package U is
   W : Integer;
   use W;
end U;
ADA
printf 'procedure Pr (A : Integer);\n' > pr.ads
printf 'procedure Pr (A : Float) is\nbegin\n   null;\nend Pr;\n' > pr.adb

"$analyze" t.kda -create -xref p.ads d.ads l.ads u.ads pr.ads pr.adb > out.txt 2> err.txt
check_run $? err.txt

std=$(sed -n 's/^D\t\(.*standard\.ads\):3:9\t30\tStandard\t.*/\1/p' out.txt | head -n 1)
[ -n "$std" ] || fail "no package Standard"

# Numbers: kind 29, their value, typed by the universal type of the value,
# a Set Init relation from the package at the name.
expect D "$w/p.ads:3:4" 29 P.N "constant := 2 ** 8" 256
expect D "$w/p.ads:4:4" 29 P.R "constant := 1.5" 1.5
expect R 150 "$w/p.ads:0:0" P.N Standard.universal_integer "$std:3:9" known
expect R 150 "$w/p.ads:0:0" P.R Standard.universal_float "$std:3:9" known
expect R 159 "$w/p.ads:3:4" P P.N "$w/p.ads:3:4" known
# The deferred constant and its full declaration, linked both ways; the
# full one is no repeated name.
grep -q "^D$t$w/p.ads:2:4${t}91${t}P.C$t" out.txt || fail "C of line 2 is not a deferred constant"
grep -q "^D$t$w/p.ads:7:4${t}90${t}P.C$t" out.txt || fail "C of line 7 is not a constant"
expect R 108 "$w/p.ads:0:0" P.C P.C "$w/p.ads:2:4" known
expect R 109 "$w/p.ads:0:0" P.C P.C "$w/p.ads:7:4" known
grep -q "^E$t$w/p.ads:[0-9]*${t}123" out.txt && fail "repeated-name message in p.ads"
# Formal parameters: kind by mode, the text with the mode (the blank after
# an absent mode kept).
expect D "$w/p.ads:5:17" 34 P.Q.X " Integer" -
expect D "$w/p.ads:5:30" 35 P.Q.A "in Integer" -
expect D "$w/p.ads:5:33" 35 P.Q.B "in Integer" -
expect D "$w/p.ads:5:49" 37 P.Q.Z "out Integer" -
# A, B : constant T := F (1): both constants, typed by T, each calling F.
grep -q "^D$t$w/d.ads:5:4${t}90${t}D.A${t}constant T := F" out.txt || fail "A is no constant T := F..."
grep -q "^D$t$w/d.ads:5:7${t}90${t}D.B${t}constant T := F" out.txt || fail "B is no constant T := F..."
expect R 127 "$w/d.ads:5:25" D.A D.F "$w/d.ads:4:13" known
expect R 127 "$w/d.ads:5:25" D.B D.F "$w/d.ads:4:13" known
expect R 150 "$w/d.ads:5:20" D.A D.T "$w/d.ads:2:9" known
expect D "$w/d.ads:6:4" 93 D.Z "T := 5" 5
expect E "$w/d.ads:7" 170 Abstract_T
expect D "$w/d.ads:8:30" 36 D.S.Y "in out T := Z" -
expect R 161 "$w/d.ads:8:46" D.S.Y D.Z "$w/d.ads:6:4" known
# The variant part on its discriminant, two variants, their components.
expect D "$w/d.ads:10:12" 92 D.R.Kind K -
expect D "$w/d.ads:11:12" 87 D.R - -
expect R 166 "$w/d.ads:0:0" D.R D.R.Kind "$w/d.ads:10:12" known
expect R 161 "$w/d.ads:11:12" D.R D.R.Kind "$w/d.ads:10:12" known
[ "$(grep -c "^D$t$w/d.ads:0:0${t}86${t}D.R$t" out.txt)" -eq 2 ] || fail "not two variants"
expect D "$w/d.ads:13:13" 89 D.R.V1 Integer -
expect D "$w/d.ads:15:13" 89 D.R.V2 "aliased access T" -
expect D "$w/d.ads:19:7" 88 D.R2.C "aliased access T" -
expect E "$w/d.ads:20" 139 Kind
# Use clauses naming an object, in a context clause and in a declarative
# part; a library body whose profile differs from its spec's.
expect E "$w/u.ads:2" 138 "Not valid for use - L.V; "
expect E "$w/u.ads:4" 160 " use W;"
expect E "$w/pr.adb:2" 172 Pr

# A component selected through a component of an object whose type is
# unknown: no entity can be declared in the object, and the one made for it
# must not be left behind (a leak the sanitizer build reports as a failure).
cat > lk.adb <<'ADA'
package body Lk is
   procedure P (Input : in out Unknown_Source) is
   begin
      if Input.Es.Length = 0 then
         null;
      end if;
   end P;
end Lk;
ADA
"$analyze" lk.kda -create -lang 95 lk.adb > lk.out 2>&1 || { cat lk.out; fail "selected component of an unknown object's component"; }

[ "$failures" -eq 0 ] || { echo "output:"; cat out.txt; exit 1; }
exit 0
