# ada_analyze -xref over library units, child units, bodies and subunits:
# the with clause of a child unit and its parents' Dot references, ends of
# units, bodies joined to their specs, nested bodies without a spec or given
# twice, units whose parent is missing (still declared, a child unit under
# its full name), a subunit tied to its parent body and stub, and a with of
# a missing unit.
set -u
analyze=$1
source "$(dirname "${BASH_SOURCE[0]}")/ada_analyze_common.sh"

printf 'package A is end A;\n' > a.ads
printf 'package A.B is end A.B;\n' > a-b.ads
printf 'package A.B.C is end A.B.C;\n' > a-b-c.ads
cat > p.ads <<'ADA'
with A.B.C;
package P is
   package Twice is end Twice;
   procedure Work (X : Integer);
end P;
ADA
cat > p.adb <<'ADA'
package body P is
   package body Lonely is end Lonely;
   package body Twice is end Twice;
   package body Twice is end Twice;
   procedure Work (X : Integer) is separate;
end Q;
ADA
cat > p-work.adb <<'ADA'
separate (P)
procedure Work (X : Integer) is
begin
   null;
end Work;
ADA
cat > s.adb <<'ADA'
procedure S is
begin
   null;
end;
ADA
printf 'separate (Gone)\npackage body Orphan is end Orphan;\n' > orphan.adb
printf 'package M.Q is end M.Q;\n' > m-q.ads
printf 'with Nowhere;\npackage W is end W;\n' > w.ads

"$analyze" t.kda -create -xref a.ads a-b.ads a-b-c.ads p.ads p.adb p-work.adb s.adb orphan.adb m-q.ads w.ads \
  > out.txt 2> err.txt
check_run $? err.txt

expect R 167 "$w/p.ads:1:10" P A.B.C "$w/a-b-c.ads:1:13" known
expect R 111 "$w/p.ads:1:8" P A.B "$w/a-b.ads:1:11" known
expect R 111 "$w/p.ads:1:6" P A "$w/a.ads:1:9" known
expect R 114 "$w/p.ads:5:5" P P "$w/p.ads:2:9" known
expect R 133 "$w/a-b-c.ads:1:11" A.B.C A.B "$w/a-b.ads:1:11" known
expect R 148 "$w/p.adb:0:0" P P "$w/p.ads:2:9" known
expect R 148 "$w/p.adb:0:0" P.Twice P.Twice "$w/p.ads:3:12" known
expect E "$w/p.adb:2" 125 Lonely
expect D "$w/p.adb:2:17" 31 P.Lonely - -
expect E "$w/p.adb:4" 126 Twice
expect E "$w/p.adb:6" 151 Q
expect R 115 "$w/s.adb:4:1" S S "$w/s.adb:1:11" known
expect R 145 "$w/p-work.adb:1:11" P.Work P "$w/p.adb:1:14" known
expect R 102 "$w/p-work.adb:0:0" P.Work P.Work "$w/p.adb:5:14" known
expect R 148 "$w/p-work.adb:0:0" P.Work P.Work "$w/p.ads:4:14" known
expect E "$w/orphan.adb:2" 161 Gone
expect D "$w/orphan.adb:2:14" 31 Orphan - -
expect E "$w/m-q.ads:1" 161 M
expect D "$w/m-q.ads:1:11" 30 M.Q - -
# A with of a missing unit: one message, and the with relation goes to the
# unit's placeholder.
expect E "$w/w.ads:2" 138 "Library Unit not found - Nowhere; "
expect R 169 "$w/w.ads:1:6" W Nowhere "$w/w.ads:1:6" unknown
# The second body of Twice completes nothing.
[ "$(grep -c "^R${t}148${t}$w/p.adb:0:0${t}P.Twice" out.txt)" -eq 1 ] || fail "the second body of Twice is joined"

end_checks
