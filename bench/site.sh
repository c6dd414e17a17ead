#!/usr/bin/env bash
# The navigational site against doxygen on a real C project: builds kenc and
# zp in Release (build/), lays out the corpus (scripts/corpus.sh) and, on the
# same *.c and *.h files of each directory given (default: the corpus's
# zlib), times
#   zp      - zp DB -o OUT -reparse -enable nav_view: the whole analysis and
#             the site (source pages, entity pages, indexes, filters) of a
#             database that kenc created with the files and include
#             directories (that creation is not timed);
#   doxygen - HTML only, no graphs: EXTRACT_ALL, EXTRACT_STATIC,
#             SOURCE_BROWSER, REFERENCES and REFERENCED_BY relations.
# Prints wall time, processor time (user + system) and peak memory of each
# (/usr/bin/time) and the ratios zp/doxygen. Target: ratios of 1.0 or less.
#
#   bench/site.sh [zlib|binutils|DIRECTORY]...
#
# Takes a minute or more; not part of the test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

source "$here/bench/common.sh"
bench_prepare kenc zp
kenc=$here/build/bin/kenc
zp=$here/build/bin/zp

bench() {
  local label=$1 dir=$2
  local out=$work/$label
  corpus_files "$dir" "$out"
  echo
  echo "== $label: $dir ($(wc -l <"$out/files") files, $(xargs cat <"$out/files" | wc -l) lines)"

  "$kenc" -create "$out/db.kdc" "@$out/files" -include "$dir" >/dev/null 2>&1
  measure "$label-zp" "$zp" "$out/db.kdc" -o "$out/site" -reparse -enable nav_view
  [ -f "$out/site/nav/index.html" ] || { echo "site.sh: no site written" >&2; exit 1; }
  local pages
  pages=$(find "$out/site/nav" -name '*.html' | wc -l)

  doxyfile "$dir" "$out/doxygen" "$out/Doxyfile"
  measure "$label-doxygen" doxygen "$out/Doxyfile"

  printf "%-8s %8s %8s %8s\n" tool "wall s" "cpu s" "peak MB"
  for tool in zp doxygen; do
    printf "%-8s %8s %8s %8s\n" "$tool" "$(seconds "$label-$tool")" "$(cpu "$label-$tool")" \
      "$(megabytes "$label-$tool")"
  done
  echo "zp/doxygen: wall $(ratio "$(seconds "$label-zp")" "$(seconds "$label-doxygen")")," \
    "cpu $(ratio "$(cpu "$label-zp")" "$(cpu "$label-doxygen")")," \
    "memory $(ratio "$(megabytes "$label-zp")" "$(megabytes "$label-doxygen")") ($pages site pages)"
}

[ $# -gt 0 ] || set -- zlib
for target in "$@"; do
  case $target in
    zlib) bench zlib "$zlib_dir" ;;
    binutils) bench binutils "$binutils_dir" ;;
    *) bench "$(basename "$target")" "$(cd "$target" && pwd)" ;;
  esac
done
