# ada_analyze over generic library units followed by other files: the name
# list of a generic unit's head is freed once, when the unit's formal part
# ends, and the next file starts clean (no sanitizer report, status 0), and
# each unit is declared under its own name.
set -u
analyze=$1
source "$(dirname "${BASH_SOURCE[0]}")/ada_analyze_common.sh"

cat > g.ads <<'ADA'
generic
   type T is private;
package G is
   procedure Swap (A, B : in out T);
end G;
ADA
cat > h.ads <<'ADA'
generic
   with procedure Visit (X : Integer);
procedure H (N : Integer);
ADA
cat > q.ads <<'ADA'
package Q is
   procedure R;
end Q;
ADA

"$analyze" t.kda -create -xref g.ads h.ads q.ads > out.txt 2> err.txt
check_run $? err.txt
for unit in G H Q Q.R; do
  grep -q "^D${tab}[^${tab}]*${tab}[0-9]*${tab}${unit}${tab}" out.txt || fail "no declaration of $unit"
done

end_checks
