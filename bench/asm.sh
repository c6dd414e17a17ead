#!/usr/bin/env bash
# The assembler analysis on real code against Universal Ctags: builds kenc
# in Release (build/), lays out the corpus (scripts/corpus.sh) and, on the
# same files - zlib's four MASM files ("MASM IA32") and the IA64 test
# sources of gas and ld ("Intel IA64") - runs ROUNDS times (default 20):
#   kenc   - a new database of the files, analysed (VLT_ASSEMBLY set, so that
#            "MASM IA32" is offered);
#   ctags  - ctags --languages=Asm, tags written to /dev/null.
# Prints each one's processor time (user + system, steadier than wall time
# on a busy machine), wall time and peak memory, and our ratio to ctags.
#
#   bench/asm.sh [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
rounds=${1:-20}

KW_INSTALL_BENCH=1 bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target kenc >/dev/null
kenc=$here/build/bin/kenc

mapfile -t corpus < <(bash scripts/corpus.sh)
root=$(dirname "${corpus[0]}")
masm=("$root"/zlib/contrib/masmx86/*.asm "$root"/zlib/contrib/masmx64/*.asm)
ia64=("$root"/gas/testsuite/gas/ia64/*.s "$root"/ld/testsuite/ld-ia64/*.s)
lines=$(cat "${masm[@]}" "${ia64[@]}" | wc -l)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VLT_ASSEMBLY=1

ours() {
  for _ in $(seq "$rounds"); do
    rm -f "$work"/m.kdc "$work"/i.kdc
    "$kenc" -create "$work/m.kdc" -asm "MASM IA32" -asm_extensions .asm "${masm[@]}" >/dev/null
    "$kenc" -create "$work/i.kdc" -asm "Intel IA64" -asm_extensions .s "${ia64[@]}" >/dev/null
  done
}
theirs() {
  for _ in $(seq "$rounds"); do
    ctags --languages=Asm -f /dev/null "${masm[@]}" "${ia64[@]}"
  done
}

# measure NAME FUNCTION: "wall-seconds kilobytes user-seconds system-seconds"
measure() {
  export -f "$2"
  export kenc work rounds
  /usr/bin/time -f "%e %M %U %S" -o "$work/$1.time" bash -c "$(declare -p masm ia64); $2" >/dev/null 2>&1 ||
    { echo "asm.sh: $1 failed" >&2; exit 1; }
}
measure kenc ours
measure ctags theirs
cpu() { awk '{ printf "%.2f", $3 + $4 }' "$work/$1.time"; }

# The databases of the last round, for the figures of what was found.
masmProcs=$("$kenc" -kdb dump "$work/m.kdc" | grep -c '\[C Asm Function' || true)
echo "Assembler corpus: ${#masm[@]} MASM files, ${#ia64[@]} IA64 files, $lines lines; $rounds rounds"
printf '%-6s %8s %8s %10s\n' tool "cpu s" "wall s" "peak MB"
for t in kenc ctags; do
  printf '%-6s %8s %8s %10s\n' "$t" "$(cpu $t)" "$(cut -d' ' -f1 "$work/$t.time")" \
    "$(awk '{ printf "%.1f", $2 / 1024 }' "$work/$t.time")"
done
awk -v a="$(cpu kenc)" -v b="$(cpu ctags)" 'BEGIN { if (b > 0) printf "ratio kenc/ctags (cpu): %.2f\n", a / b }'
echo "MASM procedure entities in the database: $masmProcs"
