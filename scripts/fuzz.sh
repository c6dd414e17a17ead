#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build-fuzz) and runs each
# for a short fixed time. Seeds come from the files the test suite writes
# (build-test/fuzz-corpus); KW_FUZZ_SECONDS sets the time per target.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
seconds=${KW_FUZZ_SECONDS:-30}
build=build-fuzz
seeds=${KW_FUZZ_SEEDS:-$here/build-test/fuzz-corpus}

CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$(nproc)" --target kdb_store_fuzz

corpus=$build/corpus/kdb_store
mkdir -p "$corpus"
if [ -d "$seeds/kdb_store" ]; then
  cp -f "$seeds"/kdb_store/* "$corpus"/
else
  echo "fuzz.sh: no seed files in $seeds/kdb_store (run the tests first); starting from an empty corpus"
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$build/kdb_store_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/" -print_final_stats=1 "$corpus"
