#!/usr/bin/env bash
# Benchmark on real C code: builds kenc in Release (build/), lays out the
# binutils 2.40 corpus (scripts/corpus.sh) and, for each corpus directory,
# runs one after the other on the same *.c and *.h files:
#   kenc     - our whole analysis into a new database (and once more with
#              -no_cache, every include read again);
#   doxygen  - EXTRACT_ALL, EXTRACT_STATIC, SOURCE_BROWSER, RECURSIVE, HTML only;
#   gtags    - GNU Global's tag database;
#   ctags    - Universal Ctags, ctags -R.
# Prints each one's wall time, processor time (user + system) and peak
# memory (/usr/bin/time) and our ratios to each (wall and processor time,
# memory; processor time is the fairer figure on a busy machine), then the analysis figures: files, lines, functions we found
# against the functions ctags finds defined, and unresolved names and
# analysis time with the include cache and with -no_cache.
#
#   bench/bench.sh [binutils|zlib|DIRECTORY]...   (default: binutils zlib)
#
# Takes minutes (doxygen dominates); not part of the test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

KW_INSTALL_BENCH=1 bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target kenc >/dev/null
kenc=$here/build/bin/kenc

mapfile -t corpus < <(bash scripts/corpus.sh)
binutils_dir=${corpus[0]}
zlib_dir=${corpus[1]}
root=$(dirname "$binutils_dir")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure NAME COMMAND...: runs the command quietly, keeps "wall-seconds
# kilobytes user-seconds system-seconds" in $work/NAME.time.
measure() {
  local name=$1
  shift
  if ! /usr/bin/time -f "%e %M %U %S" -o "$work/$name.time" "$@" >"$work/$name.out" 2>&1; then
    echo "bench.sh: $name failed; its output:" >&2
    tail -20 "$work/$name.out" >&2
    exit 1
  fi
}
seconds() { cut -d' ' -f1 "$work/$1.time"; }
cpu() { awk '{ printf "%.2f", $3 + $4 }' "$work/$1.time"; }
megabytes() { awk '{ printf "%.1f", $2 / 1024 }' "$work/$1.time"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

bench() {
  local label=$1 dir=$2
  local out=$work/$label
  mkdir -p "$out"
  find "$dir" \( -name '*.c' -o -name '*.h' \) -type f | sort >"$out/files"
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

  cat >"$out/Doxyfile" <<EOF
INPUT            = $dir
RECURSIVE        = YES
FILE_PATTERNS    = *.c *.h
OUTPUT_DIRECTORY = $out/doxygen
EXTRACT_ALL      = YES
EXTRACT_STATIC   = YES
SOURCE_BROWSER   = YES
GENERATE_LATEX   = NO
QUIET            = YES
WARNINGS         = NO
WARN_IF_UNDOCUMENTED = NO
EOF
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
  for tool in kenc doxygen gtags ctags; do
    local s c mb
    s=$(seconds "$label-$tool")
    c=$(cpu "$label-$tool")
    mb=$(megabytes "$label-$tool")
    printf "%-8s %8s %8s %8s %10s %10s %10s\n" "$tool" "$s" "$c" "$mb" "$(ratio "$ours" "$s")" \
      "$(ratio "$oursCpu" "$c")" "$(ratio "$oursMb" "$mb")"
  done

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
