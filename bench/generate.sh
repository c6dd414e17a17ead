#!/usr/bin/env bash
# The GUI's Generate against zp on one real C project: builds kenc, zp and
# the journey program in Release (build/), lays out the corpus
# (scripts/corpus.sh), lets kenc analyse the *.c and *.h files of the
# directory given (default: the corpus's zlib) into one database, and then,
# in one run on a virtual display of its own, times on two copies of it
#   zp        - zp DB -o DIR/zp_db: the publishing run of the database's
#               own settings into zp_db beside it;
#   generate  - pressmark_c_journey generate DB: the GUI program started on
#               the database, Next, Next, Generate (into zp_db beside it), the end of the run
#               awaited, the log saved, Exit (start-up and shut-down of the
#               program included).
# Prints wall time, processor time (user + system) and peak memory of each
# (/usr/bin/time) and the ratio generate/zp (target: wall 1.10 or less).
#
#   bench/generate.sh [zlib|binutils|DIRECTORY]
#
# Takes a minute on zlib; not part of the test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

if [ -z "${KW_BENCH_ON_DISPLAY:-}" ]; then
  KW_INSTALL_BENCH=1 bash scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_TESTS=ON >/dev/null
  cmake --build build -j 4 --target kenc zp pressmark_c_journey >/dev/null
  export KW_BENCH_ON_DISPLAY=1 GDK_BACKEND=x11 NO_AT_BRIDGE=1
  exec bash tests/gui/support/on_display.sh bash "$0" "$@"
fi

source "$here/bench/common.sh"
mapfile -t corpus < <(bash scripts/corpus.sh)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kenc=$here/build/bin/kenc
zp=$here/build/bin/zp
journey=$here/build/bin/pressmark_c_journey

target=${1:-zlib}
case $target in
  zlib) dir=${corpus[1]} ;;
  binutils) dir=${corpus[0]} ;;
  *) dir=$(cd "$target" && pwd) ;;
esac
label=$(basename "$dir")

corpus_files "$dir" "$work/src"
"$kenc" -create "$work/db.kdc" "@$work/src/files" -include "$dir" >/dev/null 2>&1
mkdir -p "$work/zp" "$work/gui" "$work/config/VLT"
cp "$work/db.kdc" "$work/zp/db.kdc"
cp "$work/db.kdc" "$work/gui/db.kdc"
# The site is not opened after the run.
printf '[OPTIONS]\nAUTO_LAUNCH = 0\n' >"$work/config/VLT/pressmark_c.ini"
export XDG_CONFIG_HOME=$work/config
unset VLT_INIDIR

echo "== $label: $dir ($(wc -l <"$work/src/files") files, $(xargs cat <"$work/src/files" | wc -l) lines)"
measure "$label-zp" "$zp" "$work/zp/db.kdc" -o "$work/zp/zp_db"
measure "$label-generate" "$journey" generate "$work/gui/db.kdc"
grep -q Finished "$work/gui/log.txt" || { echo "generate.sh: the run did not finish" >&2; exit 1; }
zpFiles=$(find "$work/zp/zp_db" -type f | wc -l)
guiFiles=$(find "$work/gui/zp_db" -type f | wc -l)

printf "%-10s %8s %8s %8s %8s\n" run "wall s" "cpu s" "peak MB" files
printf "%-10s %8s %8s %8s %8s\n" zp "$(seconds "$label-zp")" "$(cpu "$label-zp")" \
  "$(megabytes "$label-zp")" "$zpFiles"
printf "%-10s %8s %8s %8s %8s\n" generate "$(seconds "$label-generate")" "$(cpu "$label-generate")" \
  "$(megabytes "$label-generate")" "$guiFiles"
echo "generate/zp: wall $(ratio "$(seconds "$label-generate")" "$(seconds "$label-zp")")," \
  "cpu $(ratio "$(cpu "$label-generate")" "$(cpu "$label-zp")")," \
  "memory $(ratio "$(megabytes "$label-generate")" "$(megabytes "$label-zp")") (target: wall 1.10 or less)"
