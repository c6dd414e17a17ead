#!/usr/bin/env bash
# The main job from a fresh clone: installs what is missing, builds the
# Release programs in build/, analyses the installation's C sample project
# with kenc and writes its C reports (HTML and text); kenc prints where the
# database and the reports are. Then zp publishes the sample's site from that
# database (the run's log page is genlog.html in the site's directory).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_TESTS=OFF
cmake --build build -j "$(nproc)" --target kenc zp
build/bin/kenc --demo | tee build/demo.txt
db=$(sed -n 's/^Database: //p' build/demo.txt)
site=$(dirname "$db")/site
build/bin/zp "$db" -o "$site"
echo "Site: $site (log: $site/genlog.html)"
