#!/usr/bin/env bash
# The cost of the information views on real C code: analyses a corpus
# directory into a database with the release kenc, then, one after the
# other on that database, times
#   ib    - kenc -kdb ib DB -q: the view of every entity, every section and
#           list computed, nothing printed;
#   dump  - kenc -kdb dump DB -resolve: every entity with all its
#           references, printed (to /dev/null);
# and prints processor time (user + system; steadier than wall time on a
# busy machine), wall time and peak memory of each and the ratio ib/dump,
# whose target is at most 5. Each is run three times; the fastest run
# counts.
#
#   bench/ib.sh [binutils|zlib|DIRECTORY]   (default: binutils)
#
# The corpus is the one of bench.sh (scripts/corpus.sh). Not part of the
# test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j 4 --target kenc >/dev/null
kenc=$here/build/bin/kenc

target=${1:-binutils}
includes=()
case "$target" in
  binutils | zlib)
    mapfile -t corpus < <(bash scripts/corpus.sh)
    root=$(dirname "${corpus[0]}")
    if [ "$target" = binutils ]; then
      dir=${corpus[0]}
      includes=(-include "$root/config" -include "$dir" -include "$root/include" -include "$root/bfd")
    else
      dir=${corpus[1]}
      includes=(-include "$dir")
    fi
    ;;
  *)
    dir=$(cd "$target" && pwd)
    includes=(-include "$dir")
    ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find "$dir" \( -name '*.c' -o -name '*.h' \) -type f | sort >"$work/files"
"$kenc" -create "$work/db.kdc" "@$work/files" "${includes[@]}" >/dev/null

# best NAME COMMAND...: three runs; keeps "wall kilobytes cpu" of the run
# with the least processor time in $work/NAME.best.
best() {
  local name=$1
  shift
  for run in 1 2 3; do
    /usr/bin/time -f "%e %M %U %S" -o "$work/$name.$run" "$@" >/dev/null 2>&1 || {
      echo "ib.sh: $name failed" >&2
      exit 1
    }
  done
  cat "$work/$name".[123] | awk '{ print $1, $2, $3 + $4 }' | sort -k3 -g | head -1 >"$work/$name.best"
}

best ib "$kenc" -kdb ib "$work/db.kdc" -q
best dump "$kenc" -kdb dump "$work/db.kdc" -resolve
entities=$("$kenc" -kdb ib "$work/db.kdc" | wc -l)

echo "== $target: $dir ($(wc -l <"$work/files") files, $entities entities with a view)"
printf "%-6s %8s %8s %8s\n" run "cpu s" "wall s" "peak MB"
for name in ib dump; do
  read -r wall kb cpu <"$work/$name.best"
  printf "%-6s %8.2f %8.2f %8.1f\n" "$name" "$cpu" "$wall" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')"
done
read -r _ _ ibCpu <"$work/ib.best"
read -r _ _ dumpCpu <"$work/dump.best"
awk -v a="$ibCpu" -v b="$dumpCpu" 'BEGIN { if (b > 0) printf "ib/dump (cpu): %.2f (target at most 5)\n", a / b }'
