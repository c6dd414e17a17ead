# ada_analyze -xref: sound references of real code end on known targets.
# Each case is a few sources and the rows that must (or must not) appear:
# bodies of child units joined to their specs (their names resolve inside).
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

[ "$failures" -eq 0 ] || exit 1
echo "ada_analyze resolved: all checks passed"
