#!/usr/bin/env bash
# Benchmark on real C code: builds kenc in Release (build/), lays out the
# binutils 2.40 corpus (scripts/corpus.sh) and, for each corpus directory,
# runs one after the other on the same *.c and *.h files:
#   kenc     - our whole analysis into a new database (and once more with
#              -no_cache, every include read again);
#   reports  - every C report of that database, as HTML (one page per report)
#              and as one text file (build/bin/kenc_report_run);
#   doxygen  - EXTRACT_ALL, EXTRACT_STATIC, SOURCE_BROWSER, REFERENCES and
#              REFERENCED_BY relations, RECURSIVE, HTML only, no graphs;
#   gtags    - GNU Global's tag database;
#   ctags    - Universal Ctags, ctags -R.
# Prints each one's wall time, processor time (user + system) and peak
# memory (/usr/bin/time) and our ratios to each (wall and processor time,
# memory; processor time is the fairer figure on a busy machine), then the
# ratio of analysis plus reports to doxygen, the read system calls of the
# report run (strace -c -e pread64) against the blocks of the database,
# then the analysis figures: files, lines, functions we found against the
# functions ctags finds defined, unresolved names, and analysis time with
# the include cache and with -no_cache.
#
# With KW_BENCH_BASE=REVISION, kenc and the report program of that revision
# are built too (from the revision's files in a temporary directory), analyse
# the same files into a database of their own and must give the same dump of
# it and the same reports, byte for byte (the generation date aside); the
# script fails on a difference.
#
#   bench/bench.sh [binutils|zlib|DIRECTORY]...   (default: binutils zlib)
#
# Takes minutes (doxygen dominates); not part of the test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

source "$here/bench/common.sh"
bench_prepare kenc kenc_report_run
kenc=$here/build/bin/kenc
reports=$here/build/bin/kenc_report_run
root=$(dirname "$binutils_dir")

# The programs of KW_BENCH_BASE, built from that revision's files; a
# revision without the report program gets this tree's.
baseKenc=
baseReports=
if [ -n "${KW_BENCH_BASE:-}" ]; then
  baseTree=$work/base
  mkdir -p "$baseTree"
  git -C "$here" archive "$KW_BENCH_BASE" | tar -x -C "$baseTree"
  if [ ! -f "$baseTree/bench/report_run.cpp" ]; then
    cp "$here/bench/report_run.cpp" "$here/bench/CMakeLists.txt" "$baseTree/bench/"
    echo 'add_subdirectory(bench)' >>"$baseTree/CMakeLists.txt"
  fi
  cmake -S "$baseTree" -B "$baseTree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_TESTS=OFF >/dev/null
  cmake --build "$baseTree/build" -j "$(nproc)" --target kenc kenc_report_run >/dev/null
  baseKenc=$baseTree/build/bin/kenc
  baseReports=$baseTree/build/bin/kenc_report_run
fi

bench() {
  local label=$1 dir=$2
  local out=$work/$label
  corpus_files "$dir" "$out"
  local files lines
  files=$(wc -l <"$out/files")
  lines=$(xargs cat <"$out/files" | wc -l)

  # Our analysis: create the database and analyse every file in one run,
  # with the default compiler of a new project (Linux: the installed gcc's
  # macros and include directories) and the corpus's own include
  # directories (binutils: config/ for config.h, bfd.h and bfdver.h written
  # by scripts/corpus.sh, then include/ and bfd/).
  local includes=(-include "$dir")
  if [ "$label" = binutils ]; then
    includes=(-include "$root/config" -include "$dir" -include "$root/include" -include "$root/bfd")
  fi
  # (The files come before the options: -include takes every word up to the
  # next option.)
  measure "$label-kenc" "$kenc" -create "$out/db.kdc" "@$out/files" "${includes[@]}"
  measure "$label-nocache" "$kenc" -create "$out/nocache.kdc" "@$out/files" -no_cache "${includes[@]}"
  # The report run works on a copy: the database stays as the analysis left it.
  cp "$out/db.kdc" "$out/reports.kdc"
  measure "$label-reports" "$reports" "$out/reports.kdc" "$out/html" "$out/report.txt"

  doxyfile "$dir" "$out/doxygen" "$out/Doxyfile"
  measure "$label-doxygen" doxygen "$out/Doxyfile"

  (cd "$dir" && find . \( -name '*.c' -o -name '*.h' \) -type f | sort) >"$out/gtags.files"
  mkdir -p "$out/gtags"
  measure "$label-gtags" sh -c 'cd "$1" && exec gtags -f "$2" "$3"' gtags "$dir" "$out/gtags.files" "$out/gtags"
  measure "$label-ctags" ctags -R -f "$out/tags" "$dir"

  local ours oursCpu oursMb
  ours=$(seconds "$label-kenc")
  oursCpu=$(cpu "$label-kenc")
  oursMb=$(megabytes "$label-kenc")
  echo
  echo "== $label: $dir"
  printf "%-8s %8s %8s %8s %10s %10s %10s\n" tool "wall s" "cpu s" "peak MB" "ours/wall" "ours/cpu" "ours/mem"
  for tool in kenc reports doxygen gtags ctags; do
    local s c mb
    s=$(seconds "$label-$tool")
    c=$(cpu "$label-$tool")
    mb=$(megabytes "$label-$tool")
    printf "%-8s %8s %8s %8s %10s %10s %10s\n" "$tool" "$s" "$c" "$mb" "$(ratio "$ours" "$s")" \
      "$(ratio "$oursCpu" "$c")" "$(ratio "$oursMb" "$mb")"
  done

  # Analysis and reports together against doxygen's HTML; peak memory is
  # the larger of the two runs.
  local both bothCpu bothMb
  both=$(awk -v a="$ours" -v b="$(seconds "$label-reports")" 'BEGIN { printf "%.2f", a + b }')
  bothCpu=$(awk -v a="$oursCpu" -v b="$(cpu "$label-reports")" 'BEGIN { printf "%.2f", a + b }')
  bothMb=$(awk -v a="$oursMb" -v b="$(megabytes "$label-reports")" 'BEGIN { printf "%.1f", (a > b ? a : b) }')
  echo "analysis + reports: wall $both s, cpu $bothCpu s, peak $bothMb MB;" \
    "against doxygen: wall $(ratio "$both" "$(seconds "$label-doxygen")")," \
    "cpu $(ratio "$bothCpu" "$(cpu "$label-doxygen")"), memory $(ratio "$bothMb" "$(megabytes "$label-doxygen")")"

  # Read system calls of one report run, against the blocks of the file.
  cp "$out/db.kdc" "$out/strace.kdc"
  strace -f -c -e trace=pread64 -o "$out/strace.txt" "$reports" "$out/strace.kdc" "$out/strace-html" \
    "$out/strace-report.txt" >/dev/null
  local preads blocks
  preads=$(awk '$NF == "pread64" { print $4 }' "$out/strace.txt")
  blocks=$(python3 - "$out/db.kdc" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
header = 10 if data[3:4] == b'3' else 6
offset, count = 32, 0
while offset + header <= len(data):
    size = int.from_bytes(data[offset:offset + 4] if header == 10 else data[offset + 1:offset + 5], 'big')
    offset += header + size
    count += 1
print(count)
PY
)
  echo "report run: ${preads:-0} pread64 calls for $blocks blocks ($(stat -c %s "$out/db.kdc") bytes)"

  if [ -n "$baseKenc" ]; then
    "$kenc" -kdb dump "$out/db.kdc" -resolve >"$out/dump.new"
    # The base revision analyses the same files itself: a change of the
    # analysis shows in its database as much as a change of the reports.
    "$baseKenc" -create "$out/base.kdc" "@$out/files" "${includes[@]}" >/dev/null 2>&1
    "$baseKenc" -kdb dump "$out/base.kdc" -resolve >"$out/dump.base"
    "$baseReports" "$out/base.kdc" "$out/base-html" "$out/base-report.txt"
    if cmp -s "$out/dump.base" "$out/dump.new" &&
      diff -r -I 'Generated on:' "$out/base-html" "$out/html" >/dev/null &&
      diff -I 'Generated on:' "$out/base-report.txt" "$out/report.txt" >/dev/null; then
      echo "dump and reports: identical to $KW_BENCH_BASE"
    else
      echo "bench.sh: dump or reports differ from $KW_BENCH_BASE" >&2
      exit 1
    fi
  fi

  # Figures of the analysis. Functions: our C Function and C Function
  # Static entities against the functions ctags finds defined in the same
  # files read as C; unresolved names: our Unknown entities (names used but
  # declared nowhere the analysis could see).
  "$kenc" -kdb dump "$out/db.kdc" -resolve | grep -v '^ ' >"$out/entities"
  "$kenc" -kdb dump "$out/nocache.kdc" -resolve | grep -v '^ ' >"$out/nocache.entities"
  local functions ctagsFunctions unknown unknownNoCache
  functions=$(grep -cE '\[C Function( Static)?\]$' "$out/entities" || true)
  unknown=$(grep -c '\[C Unknown ' "$out/entities" || true)
  unknownNoCache=$(grep -c '\[C Unknown ' "$out/nocache.entities" || true)
  ctagsFunctions=$(ctags --languages=C --langmap=C:.c.h --c-kinds=f -x -L "$out/files" | wc -l)
  echo "files $files, lines $lines, functions $functions (ctags $ctagsFunctions)"
  printf "%-18s %16s %8s %8s\n" analysis "unresolved names" "wall s" "cpu s"
  printf "%-18s %16s %8s %8s\n" "include cache" "$unknown" "$ours" "$oursCpu"
  printf "%-18s %16s %8s %8s\n" "-no_cache" "$unknownNoCache" "$(seconds "$label-nocache")" "$(cpu "$label-nocache")"
}

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(binutils zlib)
for t in "${targets[@]}"; do
  case $t in
    binutils) bench binutils "$binutils_dir" ;;
    zlib) bench zlib "$zlib_dir" ;;
    *) bench "$(basename "$t")" "$(cd "$t" && pwd)" ;;
  esac
done
