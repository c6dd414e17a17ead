#!/usr/bin/env bash
# The navigational site with its entity diagrams against doxygen on a real C
# project: builds kenc and zp in Release (build/), lays out the corpus
# (scripts/corpus.sh) and, on the same *.c and *.h files of each directory
# given (default: the corpus's zlib), times in one run
#   zp             - zp DB -o OUT -reparse -enable nav_view: the whole
#                    analysis and the site (source pages, entity pages with
#                    their diagrams, indexes, filters) of a database that
#                    kenc created with the files and include directories
#                    (that creation is not timed);
#   doxygen        - HTML only, no graphs: EXTRACT_ALL, EXTRACT_STATIC,
#                    SOURCE_BROWSER, REFERENCES and REFERENCED_BY relations;
#   doxygen+graphs - the same with dot: call and caller graphs and
#                    doxygen's default include graphs, dot on every core.
# Prints wall time, processor time (user + system) and peak memory of each
# (/usr/bin/time), the images each side made, and the ratios zp/doxygen
# with graphs (target: wall 0.25 or less, aim 0.10; memory below 1.0) and
# zp/doxygen without graphs.
#
#   bench/site.sh [zlib|binutils|DIRECTORY]...
#
# Takes minutes (doxygen's graphs); not part of the test suite.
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

  local images
  images=$(find "$out/site/nav/graphics" \( -name 'e*.png' -o -name 'e*.jpg' \) | wc -l)

  doxyfile "$dir" "$out/doxygen" "$out/Doxyfile"
  measure "$label-doxygen" doxygen "$out/Doxyfile"
  doxyfile "$dir" "$out/graphs" "$out/Doxyfile.graphs"
  cat >>"$out/Doxyfile.graphs" <<EOF
HAVE_DOT         = YES
DOT_IMAGE_FORMAT = png
CALL_GRAPH       = YES
CALLER_GRAPH     = YES
DOT_NUM_THREADS  = 0
EOF
  measure "$label-graphs" doxygen "$out/Doxyfile.graphs"
  local dotImages
  dotImages=$(find "$out/graphs/html" -name '*.png' \( -name '*_cgraph.png' -o -name '*_icgraph.png' \
    -o -name '*__incl.png' -o -name '*__dep__incl.png' \) | wc -l)

  printf "%-15s %8s %8s %8s %8s\n" tool "wall s" "cpu s" "peak MB" images
  printf "%-15s %8s %8s %8s %8s\n" zp "$(seconds "$label-zp")" "$(cpu "$label-zp")" "$(megabytes "$label-zp")" \
    "$images"
  printf "%-15s %8s %8s %8s %8s\n" doxygen "$(seconds "$label-doxygen")" "$(cpu "$label-doxygen")" \
    "$(megabytes "$label-doxygen")" 0
  printf "%-15s %8s %8s %8s %8s\n" doxygen+graphs "$(seconds "$label-graphs")" "$(cpu "$label-graphs")" \
    "$(megabytes "$label-graphs")" "$dotImages"
  echo "zp/doxygen+graphs: wall $(ratio "$(seconds "$label-zp")" "$(seconds "$label-graphs")")," \
    "cpu $(ratio "$(cpu "$label-zp")" "$(cpu "$label-graphs")")," \
    "memory $(ratio "$(megabytes "$label-zp")" "$(megabytes "$label-graphs")")"
  echo "zp/doxygen:        wall $(ratio "$(seconds "$label-zp")" "$(seconds "$label-doxygen")")," \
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
