#!/usr/bin/env bash
# Benchmark on real Ada code: builds ada_analyze and kenc in Release (build/),
# lays out the Ada corpus (scripts/ada-corpus.sh: gnat's run-time sources,
# "adainclude", and the Ada 95 corpus, "ada95") and the C corpus
# (scripts/corpus.sh), and for each Ada corpus runs once, one after the
# other, on the same files:
#   ours     - our whole analysis into a new project database
#              (ada_analyze -create; adainclude in the dialect that reserves
#              the Ada 2005 words, ada95 in Ada 95);
#   gnathtml - the compiler's HTML cross-reference tool over the sources, in
#              each directory where they sit beside the package's .ali files
#              (-f: local entities too; the other directories given with -I);
#   gtags    - GNU Global's tag database with GTAGSLABEL=new-ctags, so that
#              Universal Ctags indexes the Ada files;
#   ctags    - Universal Ctags with its default Ada kinds.
# Prints each one's wall time, processor time (user + system) and peak
# memory (/usr/bin/time) and our ratios to each, then the analysis figures:
# files, lines, syntax errors (messages and files), unknown entities (the
# distinct unresolved targets of our relations, from a second run with
# -xref), and the recall of our packages and subprograms (nested ones too)
# against ctags's kinds p, P, r and R on the same files, by simple name
# without case (bench/ada_xref.py units). Last, kenc on the C corpus
# (binutils/, as bench/bench.sh runs it) for peak memory per source line,
# against ours on each Ada corpus. Aims: adainclude analysed in less wall
# and processor time than gnathtml's whole run; peak memory per line no more
# than the C analysis's.
#
#   bench/ada-bench.sh [adainclude|ada95]...   (default: both)
#
# Takes minutes; not part of the test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

source "$here/bench/common.sh"
bench_prepare ada_analyze kenc
analyze=$here/build/bin/ada_analyze
kenc=$here/build/bin/kenc
mapfile -t adaCorpus < <(bash scripts/ada-corpus.sh)
labels=("$@")
[ ${#labels[@]} -gt 0 ] || labels=(adainclude ada95)

# The source directories of a corpus (those that hold its files).
source_dirs() { xargs -n1 dirname <"$1/files" | sort -u; }

bench() {
  local label=$1 dir=$2 lang=$3
  local out=$work/$label
  mkdir -p "$out"
  local files lines
  files=$(wc -l <"$dir/files")
  lines=$(xargs cat <"$dir/files" | wc -l)

  measure "$label-ours" "$analyze" "$out/db.kda" -create -lang "$lang" "@$dir/files"
  "$analyze" "$out/xref.kda" -create -lang "$lang" -xref "@$dir/files" >"$out/xref.out" 2>&1 || true

  # gnathtml in each source directory, with the .ali files of the others
  # on its search path.
  local dirs includes=()
  mapfile -t dirs < <(source_dirs "$dir")
  for d in "${dirs[@]}"; do includes+=("-I$d"); done
  : >"$out/gnathtml.sh"
  for d in "${dirs[@]}"; do
    mkdir -p "$out/gnathtml/$(basename "$d")"
    (cd "$d" && grep "^$d/[^/]*\$" "$dir/files" | xargs -n1 basename) >"$out/$(basename "$d").list"
    printf 'cd %q && gnathtml -f %s -o%q -T %q\n' "$d" "${includes[*]@Q}" "$out/gnathtml/$(basename "$d")/" \
      "$out/$(basename "$d").list" >>"$out/gnathtml.sh"
  done
  measure "$label-gnathtml" bash -e "$out/gnathtml.sh"

  (cd "$dir" && sed "s|^$dir/|./|" files) >"$out/gtags.files"
  mkdir -p "$out/gtags"
  measure "$label-gtags" env GTAGSLABEL=new-ctags sh -c 'cd "$1" && exec gtags -f "$2" "$3"' gtags "$dir" \
    "$out/gtags.files" "$out/gtags"
  measure "$label-ctags" ctags --languages=Ada -L "$dir/files" -f "$out/tags"
  ctags --languages=Ada --kinds-Ada=pPrR -x --_xformat="%F %N" -L "$dir/files" >"$out/units.ctags"

  local ours oursCpu oursMb
  ours=$(seconds "$label-ours")
  oursCpu=$(cpu "$label-ours")
  oursMb=$(megabytes "$label-ours")
  echo
  echo "== $label: $dir"
  printf "%-9s %8s %8s %8s %10s %10s %10s\n" tool "wall s" "cpu s" "peak MB" "ours/wall" "ours/cpu" "ours/mem"
  for tool in ours gnathtml gtags ctags; do
    local s c mb
    s=$(seconds "$label-$tool")
    c=$(cpu "$label-$tool")
    mb=$(megabytes "$label-$tool")
    printf "%-9s %8s %8s %8s %10s %10s %10s\n" "$tool" "$s" "$c" "$mb" "$(ratio "$ours" "$s")" \
      "$(ratio "$oursCpu" "$c")" "$(ratio "$oursMb" "$mb")"
  done
  local errors errorFiles unknown recall
  errors=$(awk -F'\t' '$1 == 15 && $5 ~ /syntax error/' "$work/$label-ours.out" | wc -l)
  errorFiles=$(awk -F'\t' '$1 == 15 && $5 ~ /syntax error/ { print $2 }' "$work/$label-ours.out" | sort -u | wc -l)
  unknown=$(python3 bench/ada_xref.py unknown "$out/xref.out")
  recall=$(python3 bench/ada_xref.py units "$out/units.ctags" "$out/xref.out")
  echo "files $files, lines $lines; syntax errors $errors in $errorFiles files; unknown entities $unknown"
  echo "packages and subprograms against ctags (p, P, r, R): $(echo "$recall" |
    awk '{ printf "%d of %d, recall %s %%", $1, $2, $3 }')"
  echo "$label $lines $(awk '{ print $2 }' "$work/$label-ours.time")" >>"$work/per-line"
  if [ "$label" = adainclude ]; then
    local wallAim cpuAim
    wallAim=$(awk -v a="$ours" -v b="$(seconds "$label-gnathtml")" 'BEGIN { print (a < b ? "met" : "missed") }')
    cpuAim=$(awk -v a="$oursCpu" -v b="$(cpu "$label-gnathtml")" 'BEGIN { print (a < b ? "met" : "missed") }')
    echo "aim, faster than gnathtml: wall $wallAim, cpu $cpuAim"
  fi
}

for label in "${labels[@]}"; do
  case $label in
    adainclude) bench adainclude "${adaCorpus[0]}" 2005 ;;
    ada95) bench ada95 "${adaCorpus[1]}" 95 ;;
    *) echo "ada-bench.sh: unknown corpus $label (adainclude or ada95)" >&2; exit 2 ;;
  esac
done

# The C analysis of binutils/ for memory per line, as bench/bench.sh runs it.
root=$(dirname "$binutils_dir")
corpus_files "$binutils_dir" "$work/c"
measure c-kenc "$kenc" -create "$work/c/db.kdc" "@$work/c/files" -include "$root/config" -include "$binutils_dir" \
  -include "$root/include" -include "$root/bfd"
cLines=$(xargs cat <"$work/c/files" | wc -l)
cBytes=$(awk -v k="$(awk '{ print $2 }' "$work/c-kenc.time")" -v n="$cLines" 'BEGIN { printf "%.0f", k * 1024 / n }')
echo
echo "== peak memory per source line (C: kenc on binutils/, $cLines lines, $(megabytes c-kenc) MB: $cBytes bytes)"
while read -r label lines kb; do
  bytes=$(awk -v k="$kb" -v n="$lines" 'BEGIN { printf "%.0f", k * 1024 / n }')
  echo "$label: $bytes bytes a line, $(ratio "$bytes" "$cBytes") of C's;" \
    "aim $(awk -v a="$bytes" -v b="$cBytes" 'BEGIN { print (a <= b ? "met" : "missed") }')"
done <"$work/per-line"
