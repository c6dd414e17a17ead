#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build-fuzz) and runs each
# for a short fixed time. Seeds come from the files the test suite writes
# (build-test/fuzz-corpus); KW_FUZZ_SECONDS sets the time of the store target,
# KW_FUZZ_RAW_SECONDS that of the per-file record decoder, KW_FUZZ_MACRO_SECONDS
# that of the macro expander, KW_FUZZ_XML_SECONDS that of the XML reader, KW_FUZZ_PARSER_SECONDS that of the
# C/C++ parser, KW_FUZZ_ANALYSIS_SECONDS that of the whole C/C++ analysis into a database.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
seconds=${KW_FUZZ_SECONDS:-30}
build=build-fuzz
seeds=${KW_FUZZ_SEEDS:-$here/build-test/fuzz-corpus}

CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$(nproc)" --target kdb_store_fuzz kdb_raw_fuzz kdb_xml_fuzz cfront_macro_fuzz \
  cfront_parser_fuzz cfront_analysis_fuzz

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# run NAME SECONDS: the target NAME_fuzz on the corpus seeded from NAME.
run() {
  local name=$1 time=$2
  local corpus=$build/corpus/$name
  mkdir -p "$corpus"
  if [ -d "$seeds/$name" ]; then
    cp -f "$seeds"/"$name"/* "$corpus"/
  else
    echo "fuzz.sh: no seed files in $seeds/$name (run the tests first); starting from an empty corpus"
  fi
  "$build/${name}_fuzz" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/" -print_final_stats=1 "$corpus"
}

run kdb_store "$seconds"
run kdb_raw "${KW_FUZZ_RAW_SECONDS:-20}"

# The macro expander and condition evaluator start from the seeds kept in
# fuzz/seeds.
seeds=$here/fuzz/seeds run cfront_macro "${KW_FUZZ_MACRO_SECONDS:-20}"
seeds=$here/fuzz/seeds run kdb_xml "${KW_FUZZ_XML_SECONDS:-10}"
seeds=$here/fuzz/seeds run cfront_parser "${KW_FUZZ_PARSER_SECONDS:-20}"
seeds=$here/fuzz/seeds run cfront_analysis "${KW_FUZZ_ANALYSIS_SECONDS:-20}"
