#!/usr/bin/env bash
# gcc's warnings, checked cheaply: every source of the libraries, programs
# and tests is compiled by g++ with the project's warnings as errors, syntax
# only (-fsyntax-only: no code, no objects, no linking), in the unity groups
# of the CI build, in build-warn. Warnings that need gcc's optimizer
# (-Wmaybe-uninitialized and the like) are left to the Release build, which
# compiles every source on its own.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
build=build-warn
if [ -f $build/CMakeCache.txt ] && ! grep -q '^KW_SYNTAX_ONLY:BOOL=ON' $build/CMakeCache.txt; then
  rm -rf $build/CMakeCache.txt $build/CMakeFiles
fi
CC=gcc CXX=g++ cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_SYNTAX_ONLY=ON -DKW_UNITY=ON >/dev/null
# The objects are never written, so every run checks every source again.
# Only the compiler's messages are shown: the archive and link steps are
# empty files, not builds.
cmake --build $build -j "$(nproc)" | { grep -v '^\[[0-9]*/[0-9]*\] ' || true; }
echo "warnings.sh: $(grep -c '"file":' $build/compile_commands.json) compile units (unity groups and single sources) free of gcc warnings"
