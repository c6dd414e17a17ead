#!/usr/bin/env bash
# How much of real Ada our name resolution gets right, measured against the
# compiler's own cross-references. Builds ada_analyze in Release (build/),
# lays out the Ada corpus (scripts/ada-corpus.sh) and, for each corpus, on
# all its files and on its Ada-95-clean subset (the files that, with the
# units they with, use no Ada 2012 syntax: bench/ada_xref.py clean), runs
# `ada_analyze -create -xref` once, timed, and compares its rows with the X
# lines of the compiler's .ali files:
#   adainclude - the .ali files of gnat's adalib, laid out beside the sources;
#   ada95      - .ali files written by `gcc -c -gnatc` for every body and
#                every spec without a body, into a temporary directory (the
#                other source directories on the search path); the files
#                the compiler rejects are counted.
# recall   = the share of the compiler's read, modify and call references
#            (r, m, s) at whose line:col we record a relation to that entity
#            (its declaration, completion or body position; a copy of a
#            generic's declaration in an instance counts for the generic's,
#            which is how the compiler names an instance's entities);
# resolved = the share of our name references (relations 100, 111, 112,
#            122, 127-132, 139, 142, 144, 151, 158, 160-165, 171) whose
#            target is known and declared in a file (bench/ada_xref.py
#            resolve); "+predefined" counts also the known targets declared
#            in no file (the predefined attributes: 'First, 'Val ...).
# Prints per corpus and subset: files, lines, wall and processor time, peak
# memory, recall and resolved share, and whether the aims are met: on the
# clean subset recall at least 80 % and resolved at least 90 %, on all
# files recall at least 60 %.
#
#   bench/ada-resolve.sh [adainclude|ada95]...   (default: both)
#
# Takes minutes; not part of the test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

source "$here/bench/common.sh"
bench_prepare ada_analyze
analyze=$here/build/bin/ada_analyze
mapfile -t adaCorpus < <(bash scripts/ada-corpus.sh)
labels=("$@")
[ ${#labels[@]} -gt 0 ] || labels=(adainclude ada95)
jobs=${KW_BENCH_JOBS:-3}

# compile DIR OUT: .ali files of the corpus in DIR written into OUT by the
# compiler; prints how many compilations failed.
compile() {
  local dir=$1 out=$2 includes=()
  mkdir -p "$out"
  while read -r d; do includes+=("-I$d"); done < <(xargs -n1 dirname <"$dir/files" | sort -u)
  # Bodies that are not subunits, and specs that have none (a subunit is
  # compiled with its parent's body).
  awk '/\.adb$/ { print; next } { body = substr($0, 1, length($0) - 1) "b"; print body "\t" $0 }' "$dir/files" |
    while IFS=$'\t' read -r first second; do
      if [ -n "${second:-}" ]; then
        [ -f "$first" ] || echo "$second"
      elif ! grep -qiE '^[[:space:]]*separate[[:space:]]*\(' "$first"; then
        echo "$first"
      fi
    done >"$out/units"
  (cd "$out" && xargs -P "$jobs" -n 1 sh -c 'gcc -c -gnatc -gnatws '"${includes[*]@Q}"' "$0" >/dev/null 2>&1 || echo "$0"' \
    <units) >"$out/failed" || true
  wc -l <"$out/failed"
}

printf "%-11s %-6s %6s %8s %8s %8s %8s %8s %9s %11s\n" corpus subset files lines "wall s" "cpu s" "peak MB" recall resolved "+predefined"
run() {
  local label=$1 dir=$2 lang=$3 aliList=$4
  local out=$work/$label
  python3 bench/ada_xref.py clean "$dir/files" >"$out/clean.files"
  cp "$dir/files" "$out/all.files"
  for subset in all clean; do
    local list=$out/$subset.files
    local files lines
    files=$(wc -l <"$list")
    lines=$( (xargs cat <"$list" 2>/dev/null || true) | wc -l)
    measure "$label-$subset" "$analyze" "$out/$subset.kda" -create -lang "$lang" -xref "@$list"
    read -r _ _ recall _ _ resolved predefined < <(python3 bench/ada_xref.py resolve "$aliList" "$work/$label-$subset.out" "$list")
    printf "%-11s %-6s %6s %8s %8s %8s %8s %7s %% %7s %% %9s %%\n" "$label" "$subset" "$files" "$lines" \
      "$(seconds "$label-$subset")" "$(cpu "$label-$subset")" "$(megabytes "$label-$subset")" "$recall" "$resolved" \
      "$predefined"
    if [ "$subset" = clean ]; then
      aims="$aims $label clean: recall $(awk -v r="$recall" 'BEGIN { print (r >= 80 ? "met" : "missed") }'),"
      aims="$aims resolved $(awk -v r="$resolved" 'BEGIN { print (r >= 90 ? "met" : "missed") }');"
    else
      aims="$aims $label all: recall $(awk -v r="$recall" 'BEGIN { print (r >= 60 ? "met" : "missed") }');"
    fi
  done
}

aims=""
notes=""
for label in "${labels[@]}"; do
  mkdir -p "$work/$label"
  case $label in
    adainclude)
      ls "${adaCorpus[0]}"/*.ali >"$work/$label/ali.list"
      run adainclude "${adaCorpus[0]}" 2005 "$work/$label/ali.list"
      ;;
    ada95)
      failed=$(compile "${adaCorpus[1]}" "$work/$label/ali")
      find "$work/$label/ali" -name '*.ali' >"$work/$label/ali.list"
      notes="$notes ada95: $(wc -l <"$work/$label/ali/units") compilations for .ali files, $failed rejected by the compiler;"
      run ada95 "${adaCorpus[1]}" 95 "$work/$label/ali.list"
      ;;
    *) echo "ada-resolve.sh: unknown corpus $label (adainclude or ada95)" >&2; exit 2 ;;
  esac
done
echo "aims:$aims"
[ -z "$notes" ] || echo "notes:$notes"
