#!/usr/bin/env bash
# Diagram images against doxygen's call graphs: builds kenc and the renderer's
# driver kgr_draw in Release (build/), lays out the corpus (scripts/corpus.sh)
# and, on the *.c and *.h files of each directory given (default: zlib and
# binutils), times
#   kgr_draw   - the Invocation tree (Level=2) of every function, drawn as
#                PNG with the site's default limits (8000 x 6000) through
#                `kgr_draw DB Invocation -all ...` on a database that kenc
#                created (the analysis is timed on its own line);
#   doxygen    - with call graphs (HAVE_DOT, CALL_GRAPH, MAX_DOT_GRAPH_DEPTH
#                2, every other graph off, the .dot files
#                kept) and without graphs; their difference is doxygen's
#                call-graph time;
#   dot        - `dot -Tpng -O` over the call-graph .dot files doxygen kept.
# Prints wall and processor seconds of each, the images each side made, and
# the ratios kgr_draw / doxygen call-graph time (target: 0.10 or less) and
# kgr_draw / dot (target: 0.50 or less), on processor time.
#
#   bench/diagrams.sh [zlib|binutils|DIRECTORY]...
#
# Takes minutes; not part of the test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

source "$here/bench/common.sh"
bench_prepare kenc
# The driver is built with the tests.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_TESTS=ON >/dev/null
cmake --build build --target kgr_draw >/dev/null
kenc=$here/build/bin/kenc
draw=$here/build/bin/kgr_draw

bench() {
  local label=$1 dir=$2
  local out=$work/$label
  corpus_files "$dir" "$out"
  echo
  echo "== $label: $dir ($(wc -l <"$out/files") files, $(xargs cat <"$out/files" | wc -l) lines)"

  measure "$label-kenc" "$kenc" -create "$out/db.kdc" "@$out/files" -include "$dir"
  mkdir -p "$out/images"
  measure "$label-kgr_draw" "$draw" "$out/db.kdc" Invocation -all "c function ~unknown ~unresolved" \
    "$out/images" -options "Level=2" -limits 8000 6000 0
  local drawn
  drawn=$(head -1 "$work/$label-kgr_draw.out")

  doxyfile "$dir" "$out/plain" "$out/Doxyfile.plain"
  measure "$label-doxygen-plain" doxygen "$out/Doxyfile.plain"
  doxyfile "$dir" "$out/graphs" "$out/Doxyfile.graphs"
  cat >>"$out/Doxyfile.graphs" <<EOF
HAVE_DOT            = YES
DOT_IMAGE_FORMAT    = png
DOT_CLEANUP         = NO
CALL_GRAPH          = YES
CALLER_GRAPH        = NO
MAX_DOT_GRAPH_DEPTH = 2
CLASS_GRAPH         = NO
COLLABORATION_GRAPH = NO
GROUP_GRAPHS        = NO
INCLUDE_GRAPH       = NO
INCLUDED_BY_GRAPH   = NO
GRAPHICAL_HIERARCHY = NO
DIRECTORY_GRAPH     = NO
EOF
  measure "$label-doxygen-graphs" doxygen "$out/Doxyfile.graphs"
  find "$out/graphs" -name '*_cgraph.dot' | sort >"$out/dotfiles"
  local graphs
  graphs=$(wc -l <"$out/dotfiles")
  mkdir -p "$out/dot"
  # Copies, so that dot's images do not mix with doxygen's.
  xargs -a "$out/dotfiles" cp -t "$out/dot"
  measure "$label-dot" sh -c "cd '$out/dot' && ls | xargs dot -Tpng -O"

  local graph_cpu graph_wall
  graph_cpu=$(awk -v a="$(cpu "$label-doxygen-graphs")" -v b="$(cpu "$label-doxygen-plain")" \
    'BEGIN { printf "%.2f", a - b }')
  graph_wall=$(awk -v a="$(seconds "$label-doxygen-graphs")" -v b="$(seconds "$label-doxygen-plain")" \
    'BEGIN { printf "%.2f", a - b }')
  printf "%-22s %8s %8s\n" step "wall s" "cpu s"
  for step in kenc kgr_draw doxygen-plain doxygen-graphs dot; do
    printf "%-22s %8s %8s\n" "$step" "$(seconds "$label-$step")" "$(cpu "$label-$step")"
  done
  printf "%-22s %8s %8s\n" "doxygen call graphs" "$graph_wall" "$graph_cpu"
  echo "kgr_draw: $drawn"
  echo "doxygen: $graphs call graphs"
  echo "kgr_draw / doxygen call graphs: cpu $(ratio "$(cpu "$label-kgr_draw")" "$graph_cpu")," \
    "wall $(ratio "$(seconds "$label-kgr_draw")" "$graph_wall") (target 0.10)"
  echo "kgr_draw / dot: cpu $(ratio "$(cpu "$label-kgr_draw")" "$(cpu "$label-dot")")," \
    "wall $(ratio "$(seconds "$label-kgr_draw")" "$(seconds "$label-dot")") (target 0.50)"
}

[ $# -gt 0 ] || set -- zlib binutils
for target in "$@"; do
  case $target in
    zlib) bench zlib "$zlib_dir" ;;
    binutils) bench binutils "$binutils_dir" ;;
    *) bench "$(basename "$target")" "$(cd "$target" && pwd)" ;;
  esac
done
