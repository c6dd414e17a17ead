#!/usr/bin/env bash
# Runs each fuzz target of the sanitizer build (build-test, clang with
# libFuzzer: see scripts/test.sh) for a short fixed time, as many at once as
# there are cores. Seeds come from the files the test suite writes
# (build-test/fuzz-corpus) or from fuzz/seeds. KW_FUZZ_SECONDS sets the time of
# the store target, KW_FUZZ_RAW_SECONDS that of the per-file record decoder,
# KW_FUZZ_MACRO_SECONDS that of the macro expander, KW_FUZZ_XML_SECONDS that
# of the XML reader, KW_FUZZ_PARSER_SECONDS that of the C/C++ parser,
# KW_FUZZ_ANALYSIS_SECONDS that of the whole C/C++ analysis into a database,
# KW_FUZZ_ASM_SECONDS that of the assembler lexers, KW_FUZZ_ASM_MACRO_SECONDS
# that of the assembler macros, KW_FUZZ_ASM_PROJECT_SECONDS that of the whole
# assembler analysis in both dialects, KW_FUZZ_ADA_PREPROC_SECONDS
# that of the Ada preprocessor, KW_FUZZ_MSVC_SECONDS that of the Visual C++
# project import, KW_FUZZ_ADA_PARSER_SECONDS that of the Ada scanner and
# parser;
# KW_FUZZ_JOBS how many run at once. Longer runs are for offline use.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
build=build-test
out=$build/fuzz
test_seeds=${KW_FUZZ_SEEDS:-$here/build-test/fuzz-corpus}
targets=(kdb_store_fuzz kdb_raw_fuzz kdb_xml_fuzz cfront_macro_fuzz cfront_parser_fuzz cfront_analysis_fuzz
  asm_lexer_fuzz asm_macro_fuzz asm_project_fuzz ada_preproc_fuzz cfront_msvc_fuzz ada_parser_fuzz
  ada_analysis_fuzz)

# scripts/test.sh has built them already (KW_FUZZ_BUILT=1).
if [ "${KW_FUZZ_BUILT:-0}" != 1 ]; then
  if [ ! -f $build/CMakeCache.txt ] || ! grep -q '^KW_FUZZ:BOOL=ON' $build/CMakeCache.txt; then
    rm -rf $build/CMakeCache.txt $build/CMakeFiles
    CC=clang CXX=clang++ cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKW_SANITIZE=ON >/dev/null
  fi
  cmake --build $build -j "$(nproc)" --target "${targets[@]}"
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# run NAME SECONDS SEEDS: the target NAME_fuzz on its corpus, seeded from
# SEEDS/NAME; its output goes to $out/NAME.log, its exit status to
# $out/NAME.status.
run() {
  local name=$1 time=$2 seeds=$3 status=0
  local corpus=$out/corpus/$name
  mkdir -p "$corpus"
  {
    if [ -d "$seeds/$name" ]; then
      cp -f "$seeds"/"$name"/* "$corpus"/
    else
      echo "fuzz.sh: no seed files in $seeds/$name (run the tests first); starting from an empty corpus"
    fi
    "$out/${name}_fuzz" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$out/" -print_final_stats=1 "$corpus"
  } >"$out/$name.log" 2>&1 || status=$?
  echo "$status" >"$out/$name.status"
  return "$status"
}

names=()
jobs=${KW_FUZZ_JOBS:-$(nproc)}
failed=0
running=0
# start NAME SECONDS SEEDS: runs the target in the background, waiting first
# while all slots are taken.
start() {
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  names+=("$1")
  run "$@" &
  running=$((running + 1))
}

mkdir -p "$out"
start kdb_store "${KW_FUZZ_SECONDS:-30}" "$test_seeds"
start kdb_raw "${KW_FUZZ_RAW_SECONDS:-20}" "$test_seeds"
# The macro expander, the XML reader, the parser and the analysis start from
# the seeds kept in fuzz/seeds.
start cfront_macro "${KW_FUZZ_MACRO_SECONDS:-20}" "$here/fuzz/seeds"
start kdb_xml "${KW_FUZZ_XML_SECONDS:-10}" "$here/fuzz/seeds"
start cfront_parser "${KW_FUZZ_PARSER_SECONDS:-20}" "$here/fuzz/seeds"
start cfront_analysis "${KW_FUZZ_ANALYSIS_SECONDS:-20}" "$here/fuzz/seeds"
start asm_lexer "${KW_FUZZ_ASM_SECONDS:-10}" "$here/fuzz/seeds"
start asm_macro "${KW_FUZZ_ASM_MACRO_SECONDS:-10}" "$here/fuzz/seeds"
start asm_project "${KW_FUZZ_ASM_PROJECT_SECONDS:-10}" "$here/fuzz/seeds"
start ada_preproc "${KW_FUZZ_ADA_PREPROC_SECONDS:-10}" "$here/fuzz/seeds"
start cfront_msvc "${KW_FUZZ_MSVC_SECONDS:-10}" "$here/fuzz/seeds"
start ada_parser "${KW_FUZZ_ADA_PARSER_SECONDS:-10}" "$here/fuzz/seeds"
start ada_analysis "${KW_FUZZ_ADA_ANALYSIS_SECONDS:-10}" "$here/fuzz/seeds"
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

# The whole log of a target that failed, the end of the others'.
for name in "${names[@]}"; do
  echo "== fuzz.sh: $name (exit status $(cat "$out/$name.status"))"
  if [ "$(cat "$out/$name.status")" = 0 ]; then tail -n 20 "$out/$name.log"; else cat "$out/$name.log"; fi
done
if [ "$failed" != 0 ]; then
  echo "fuzz.sh: a fuzz target failed (logs and artifacts in $out)"
  exit 1
fi
