# What the benchmark scripts share; sourced with $here set and the current
# directory at the repository's top.
#   bench_prepare TARGET...  installs what the benchmarks need, builds the
#                            targets in Release (build/), lays the corpus
#                            out (binutils_dir, zlib_dir) and makes the
#                            temporary directory $work (removed at exit);
#   measure NAME COMMAND...  runs the command quietly and keeps
#                            "wall-seconds kilobytes user-seconds
#                            system-seconds" in $work/NAME.time;
#   seconds, cpu, megabytes NAME  read them back;
#   ratio A B                A / B with two decimals ("-" when B is 0);
#   corpus_files DIR OUT     writes the sorted list of DIR's *.c and *.h
#                            files into OUT/files (OUT made first);
#   doxyfile DIR OUT FILE    writes doxygen's configuration for the
#                            comparison: HTML only, no graphs, EXTRACT_ALL,
#                            EXTRACT_STATIC, SOURCE_BROWSER, REFERENCES and
#                            REFERENCED_BY relations, RECURSIVE over DIR.
measure() {
  local name=$1
  shift
  if ! /usr/bin/time -f "%e %M %U %S" -o "$work/$name.time" "$@" >"$work/$name.out" 2>&1; then
    echo "$(basename "$0"): $name failed; its output:" >&2
    tail -20 "$work/$name.out" >&2
    exit 1
  fi
}
seconds() { cut -d' ' -f1 "$work/$1.time"; }
cpu() { awk '{ printf "%.2f", $3 + $4 }' "$work/$1.time"; }
megabytes() { awk '{ printf "%.1f", $2 / 1024 }' "$work/$1.time"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

corpus_files() {
  mkdir -p "$2"
  find "$1" \( -name '*.c' -o -name '*.h' \) -type f | sort >"$2/files"
}

doxyfile() {
  cat >"$3" <<EOF
INPUT            = $1
RECURSIVE        = YES
FILE_PATTERNS    = *.c *.h
OUTPUT_DIRECTORY = $2
EXTRACT_ALL      = YES
EXTRACT_STATIC   = YES
SOURCE_BROWSER   = YES
REFERENCES_RELATION    = YES
REFERENCED_BY_RELATION = YES
HAVE_DOT         = NO
GENERATE_LATEX   = NO
QUIET            = YES
WARNINGS         = NO
WARN_IF_UNDOCUMENTED = NO
EOF
}

bench_prepare() {
  KW_INSTALL_BENCH=1 bash scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_TESTS=OFF >/dev/null
  cmake --build build -j "$(nproc)" --target "$@" >/dev/null
  local corpus
  mapfile -t corpus < <(bash scripts/corpus.sh)
  binutils_dir=${corpus[0]}
  zlib_dir=${corpus[1]}
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}
