#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build (build-test: clang with
# AddressSanitizer and UndefinedBehaviorSanitizer; the same libraries serve the
# tests and the libFuzzer targets), runs every test, checks the sources for
# gcc's warnings and runs each fuzz target for a short time. Prints the time
# of every stage.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
jobs=$(nproc)
times=()

# stage NAME COMMAND...: runs the command and notes its time.
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== test.sh: $name"
  "$@"
  times+=("$(printf '%-10s %5d s' "$name" $((SECONDS - start)))")
  echo "== test.sh: $name took $((SECONDS - start)) s"
}

configure() {
  # A build-test configured by another compiler (an older layout) is
  # configured afresh: the fuzz targets need clang.
  if [ -f build-test/CMakeCache.txt ] && ! grep -q '^KW_FUZZ:BOOL=ON' build-test/CMakeCache.txt; then
    rm -rf build-test/CMakeCache.txt build-test/CMakeFiles
  fi
  CC=clang CXX=clang++ cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKW_SANITIZE=ON
}

tests() {
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    ctest --test-dir build-test --output-on-failure -j "$jobs"
}

stage install bash scripts/install-deps.sh
stage configure configure
stage build cmake --build build-test -j "$jobs"
# The real assembler sources some tests read (KW_CORPUS, default build/corpus).
stage corpus bash scripts/corpus.sh
stage tests tests
stage warnings bash scripts/warnings.sh
stage fuzz env KW_FUZZ_BUILT=1 bash scripts/fuzz.sh

echo "== test.sh: stage times"
printf '  %s\n' "${times[@]}"
