#!/usr/bin/env bash
# The main job from a fresh clone: installs what is missing, builds the
# Release programs in build/ and analyses the installation's C sample project
# with kenc, which prints where the database is.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_TESTS=OFF
cmake --build build -j "$(nproc)" --target kenc
build/bin/kenc --demo
