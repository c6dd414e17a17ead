#!/usr/bin/env bash
# The Sources tab's search of the corpus tree (binutils 2.40, scripts/corpus.sh)
# with Filter "*.c *.h" and "Include Sub-Directories", timed in one run
# against find with the same patterns (letters without regard to case, hidden
# directories skipped), on a virtual display; the target is at most 3 times
# find's time. The counts differ only where the tree holds symbolic links:
# the search lists links to files and enters linked directories once each,
# find -type f does neither.
#
#   bench/sources_search.sh [DIRECTORY]   (default: the corpus's binutils-2.40)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j4 --target kw_sources_search_bench >/dev/null
if [ $# -ge 1 ]; then
  tree=$1
else
  mapfile -t corpus < <(bash scripts/corpus.sh)
  tree=$(dirname "${corpus[0]}")
fi
tree=$(cd "$tree" && pwd)

# Warm the directory cache for both.
find "$tree" >/dev/null
start=$(date +%s.%N)
found=$(find "$tree" -name '.?*' -prune -o -type f \( -iname '*.c' -o -iname '*.h' \) -print | wc -l)
end=$(date +%s.%N)
find_s=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')

read -r search_s searched dirs < <(GDK_BACKEND=x11 NO_AT_BRIDGE=1 \
  bash tests/gui/support/on_display.sh build/bench/kw_sources_search_bench "$tree" "*.c *.h")
ratio=$(awk -v a="$search_s" -v b="$find_s" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
echo "tree $tree: $dirs directories"
echo "find:   $find_s s, $found files"
echo "search: $search_s s, $searched files"
echo "ratio:  $ratio (target at most 3)"
awk -v r="$ratio" 'BEGIN { exit !(r != "-" && r <= 3) }'
