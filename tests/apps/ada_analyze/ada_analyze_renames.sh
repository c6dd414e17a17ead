# ada_analyze -xref over renamings, enumeration literals and subtypes: a
# subtype typed by its mark, a repeated enumeration literal, a subprogram
# renaming of a name that does not exist, a package renaming through which
# a selected name finds the renamed package's declaration, and package
# Standard read without a repeated name.
set -u
analyze=$1
source "$(dirname "${BASH_SOURCE[0]}")/ada_analyze_common.sh"

cat > q.ads <<'ADA'
package Q is
   subtype S is Integer range 1 .. 10;
   type Color is (Red, Green, Red);
   procedure R renames No_Such_Proc;
   subtype Z is Color;
end Q;
ADA
cat > e.ads <<'ADA'
package E is
   E2 : exception renames Constraint_Error;
   V : Integer;
   R : Integer renames V;
   X : Integer renames No_Such;
   G : exception renames V;
end E;
ADA
# Renamings of predefined operators ("/=" is found as "=") and of a
# subprogram.
cat > r.ads <<'ADA'
package R is
   type Color is (Red, Green);
   function Eq (L, Right : Color) return Boolean renames "=";
   function Ne (L, Right : Color) return Boolean renames "/=";
   procedure Work (X : Color);
   procedure Do_It (X : Color) renames Work;
end R;
ADA
# Broken declarations leave no node behind (the sanitizer build checks).
cat > b.ads <<'ADA'
package B is
   subtype Broken is Integer range 1 .. ;
   procedure P renames ;
   X : Integer renames Nowhere.Else (;
end B;
ADA
cat > q2.ads <<'ADA'
with Q;
package Q2 renames Q;
ADA
cat > u.ads <<'ADA'
with Q2;
package U is
   subtype Y is Q2.Z;
end U;
ADA

"$analyze" t.kda -create -xref q.ads q2.ads u.ads e.ads b.ads r.ads > out.txt 2> err.txt
check_run $? err.txt

# subtype S is Integer range 1 .. 10: kind 80, typed by Integer.
expect D "$w/q.ads:2:12" 80 Q.S "Integer range 1 .. 10" -
expect_start R 150 "$w/q.ads:2:17" Q.S Standard.Integer
# The second Red is declared as well, with 123.
expect E "$w/q.ads:3" 123 Red
expect D "$w/q.ads:3:19" 9 Q.Color.Red - -
expect D "$w/q.ads:3:31" 9 Q.Color.Red - -
# A renaming of nothing: 165, no Rename relation.
expect E "$w/q.ads:4" 165 No_Such_Proc
grep -q "^R${t}144${t}$w/q.ads:4:" out.txt && fail "Rename relation of R"
# package Q2 renames Q: a Rename relation to Q and the end at the ';';
# Q2.Z finds Q's Z.
expect R 144 "$w/q2.ads:2:20" Q2 Q "$w/q.ads:1:9" known
expect R 115 "$w/q2.ads:2:21" Q2 Q2 "$w/q2.ads:2:9" known
expect R 150 "$w/u.ads:3:20" U.Y Q.Z "$w/q.ads:5:12" known
# E2 renames Constraint_Error: the Rename relation is the one reference
# written at that name (1: one that is not written).
expect_start R 144 "$w/e.ads:2:27" E.E2 Standard.Constraint_Error
[ "$(grep "^R$t[0-9]*$t$w/e.ads:2:27$t" out.txt | grep -cv "^R${t}1${t}")" -eq 1 ] || fail "more than the Rename at E2's name"
# An object renaming: typed by its mark, renaming V; one of a name that does
# not resolve is declared all the same.
expect R 144 "$w/e.ads:4:24" E.R E.V "$w/e.ads:3:4" known
expect D "$w/e.ads:4:4" 93 E.R Integer -
expect D "$w/e.ads:5:4" 93 E.X Integer -
grep -q "^R${t}144${t}$w/e.ads:5:" out.txt && fail "Rename relation of X"
expect E "$w/e.ads:6" 165 V
expect R 144 "$w/r.ads:3:58" R.Eq _predef_op_ - known
expect R 144 "$w/r.ads:4:58" R.Ne _predef_op_ - known
expect R 144 "$w/r.ads:6:40" R.Do_It R.Work "$w/r.ads:5:14" known
grep -q "^E${t}$w/r.ads" out.txt && fail "an error in r.ads"
# Package Standard, read first, declares none of its names twice and is
# read without an error.
grep -q "^E${t}[^$t]*standard.ads:[0-9]*${t}123${t}" out.txt && fail "a repeated name in Standard"
grep -q "^E${t}[^$t]*/standard.ads:" out.txt && fail "an error in Standard: $(grep "^E${t}[^$t]*/standard.ads:" out.txt | head -n 3)"

end_checks
