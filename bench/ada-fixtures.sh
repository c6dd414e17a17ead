#!/usr/bin/env bash
# Writes the expected references of the hand-written Ada cross-reference
# fixtures (tests/apps/ada_analyze/fixtures/xref/*/) from the compiler's
# own: each fixture's files are compiled with `gcc -c -gnatc` (every body,
# every spec without a body) in a temporary directory, and the X lines of
# the .ali files become the fixture's "expected" file (bench/ada_xref.py
# expect). Needs gnat; run it after changing a fixture's sources and commit
# the result. The fixtures' "differs" and "errors" files are kept by hand.
#
#   bench/ada-fixtures.sh [FIXTURE-DIR]...   (default: every fixture)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
command -v gnat >/dev/null || { echo "ada-fixtures.sh: gnat is needed" >&2; exit 2; }
dirs=("$@")
[ ${#dirs[@]} -gt 0 ] || dirs=("$here"/tests/apps/ada_analyze/fixtures/xref/*/)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for dir in "${dirs[@]}"; do
  dir=$(cd "$dir" && pwd)
  out=$work/$(basename "$dir")
  mkdir -p "$out"
  mapfile -t files < <(sed 's/[[:space:]]*$//' "$dir/files")
  for f in "${files[@]}"; do
    case $f in
      *.adb) unit=$f ;;
      *.ads) [ -f "$dir/${f%.ads}.adb" ] && continue; unit=$f ;;
      *) continue ;;
    esac
    (cd "$out" && gcc -c -gnatc -gnatws -I"$dir" "$dir/$unit") ||
      { echo "ada-fixtures.sh: the compiler rejects $dir/$unit" >&2; exit 1; }
  done
  python3 "$here/bench/ada_xref.py" expect "$out"/*.ali "$dir/files" >"$dir/expected"
  echo "$(basename "$dir"): $(wc -l <"$dir/expected") references"
done
