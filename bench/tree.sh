#!/usr/bin/env bash
# The tree model with 100,000 paths: fill, sort, open every directory and
# lay out, timed with the release build; the target is under one second.
#
#   bench/tree.sh [COUNT]   (default 100000)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
taskset -c 2-7 cmake --build build -j4 --target kw_tree_bench >/dev/null
build/bench/kw_tree_bench "${1:-100000}"
