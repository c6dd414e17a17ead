# ada_analyze -xref over the hand-written fixtures of fixtures/xref/: each
# fixture's files (its "files" list, in that order) are analysed into a new
# database, and our relations are checked against the references the
# compiler gave for the same files ("expected", written by
# bench/ada-fixtures.sh) by bench/ada_xref.py check: every expected
# reference has a relation at its position to the entity declared at its
# declaration (or completion or body), the known differences ("differs")
# still differ, and the fixture's files give no error row.
set -u
analyze=$1
python=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/ada_analyze_common.sh"

for fixture in "$here"/fixtures/xref/*/; do
  fixture=${fixture%/}
  name=$(basename "$fixture")
  mapfile -t files < <(sed "s|^|$fixture/|" "$fixture/files")
  "$analyze" "$name.kda" -create -xref "${files[@]}" > "$name.out" 2> "$name.err"
  status=$?
  [ "$status" -eq 0 ] || fail "$name: exit status $status"
  grep -q "Sanitizer" "$name.err" && fail "$name: sanitizer report: $(head -n 5 "$name.err")"
  "$python" "$here/../../../bench/ada_xref.py" check "$fixture" "$name.out" > "$name.check" ||
    fail "$name: $(cat "$name.check")"
done

[ "$failures" -eq 0 ] || exit 1
echo "ada_analyze_fixtures: all checks passed"
