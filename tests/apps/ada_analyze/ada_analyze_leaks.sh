# ada_analyze over projects whose symbol tables once outlived the analysis:
# each case is a few small sources analysed into a new database; the run must
# end with status 0 and, in the sanitizer build, without a report (a leak
# ends the run with a report and a non-zero status).
set -u
analyze=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "${BASH_SOURCE[0]}")/ada_analyze_common.sh"

# case NAME FILE... : analyses the files written into the directory NAME.
case_run() {
  local name=$1
  shift
  (cd "$name" && "$analyze" t.kda -create -xref "$@" > out.txt 2> err.txt)
  local status=$?
  [ "$status" -eq 0 ] || fail "$name: exit status $status"
  grep -q "Sanitizer" "$name/err.txt" && fail "$name: sanitizer report: $(grep -m 3 -E 'Sanitizer|#[0-9]+ .* in ada::' "$name/err.txt")"
}

# A second body of a package replaces the first one, whose scope (left
# queued for freeing at its end) goes with the replaced scopes, and with it
# the scopes of its nested subprogram heads and their parameters (which
# point back at it, so a lost body scope shows only as a cycle).
mkdir replaced_body
cat > replaced_body/p1.adb <<'ADA'
package body P is
   procedure Q (X : Integer);
   procedure Q (X : Integer) is
   begin
      null;
   end Q;
end P;
ADA
cp replaced_body/p1.adb replaced_body/p2.adb
printf 'package P is\nend P;\n' > replaced_body/p.ads
case_run replaced_body p1.adb p.ads p2.adb

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "ada_analyze_leaks: all checks passed"
