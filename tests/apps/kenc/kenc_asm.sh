#!/usr/bin/env bash
# The assembler files of a project: kenc analyses them with the dialect of
# -asm and the extensions of -asm_extensions, and `kenc -kdb dump -resolve`
# shows their procedures, labels, macros and references under the C kinds of
# assembler entities. A small hand-written project in each dialect, then
# zlib's four MASM files of the corpus (scripts/corpus.sh; skipped without).
#   kenc_asm.sh PATH_TO_KENC [CORPUS_ROOT]
set -u
kenc=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
corpus=${2:-}
source "$(dirname "${BASH_SOURCE[0]}")/kenc_dump_checks.sh"
# "MASM IA32" is offered while VLT_ASSEMBLY is set.
export VLT_ASSEMBLY=1

# analyse DIALECT EXTENSIONS FILE...: a new database; the dump in $dump
analyse() {
  local dialect=$1 extensions=$2
  shift 2
  "$kenc" -create t.kdc "$@" -asm "$dialect" -asm_extensions "$extensions" >out.txt 2>&1 ||
    { fail "$name: analysis failed"; cat out.txt; }
  dump=$("$kenc" -kdb dump t.kdc -resolve)
}

# defined NAME FILE: some entity NAME [C Asm ...] is defined in the file
defined() {
  grep -E "^$1 \[C Asm (Function|Label)" <<<"$dump" >/dev/null || { fail "$name: no procedure $1"; return; }
  awk -v n="$1" '/^[^ ]/ { inside = index($0, n " [C Asm ") == 1; next } inside' <<<"$dump" |
    grep -qE "^    C Definein  $2  \[[0-9]+\]$" || { fail "$name: $1 not defined in $2"; block "$1 [C Asm Function Local]"; }
}

# 1. MASM: procedures with their ends and parameters, a use from a
# directive line, an include of a project file analysed on the way.
begin masm
cat >defs.inc <<'EOF'
helper proc near
helper endp
EOF
cat >main.asm <<'EOF'
include defs.inc
extrn external_name:near
start proc near uses ebx, count:dword
  call helper
start endp
EOF
analyse "MASM IA32" .asm,.inc main.asm defs.inc
defined start "$work/masm/main.asm"
defined helper "$work/masm/defs.inc"
has "start [C Asm Function Local]" "C End  start  [5]"
has "count [C Asm Parameter]" "C Definein  start  [3]"
has "external_name [C Asm Unknown]" "C Useby  $work/masm/main.asm  [2]"

# 2. IA64: a global procedure, a call, a macro and a conditional.
begin ia64
cat >f.s <<'EOF'
#define COUNT 2
	.text
	.global f#
	.proc f#
f:
#if COUNT > 1
	br.call.sptk.many b0 = g#
#else
	br.call.sptk.many b0 = never#
#endif
	.endp f#
EOF
analyse "Intel IA64" .s f.s
grep -q "^COUNT \[C Asm Macro\]" <<<"$dump" || fail "$name: no macro COUNT"
grep -q "^f \[C Asm " <<<"$dump" || fail "$name: no entity f"
grep -q "^g \[C Asm " <<<"$dump" || fail "$name: no entity g"
grep -q "^never " <<<"$dump" && fail "$name: the inactive call was analysed"
has "g [C Asm Unresolved Function]" "C Callby  f  [7]"

# 3. zlib's four MASM files: every procedure is an entity defined in its
# file.
if [ -n "$corpus" ] && [ -d "$corpus/zlib/contrib/masmx86" ]; then
  begin zlib
  files=("$corpus"/zlib/contrib/masmx86/*.asm "$corpus"/zlib/contrib/masmx64/*.asm)
  analyse "MASM IA32" .asm "${files[@]}"
  count=0
  for f in "${files[@]}"; do
    while read -r proc; do
      defined "$proc" "$f"
      count=$((count + 1))
    done < <(grep -iE '^\s*[A-Za-z_@$?][A-Za-z0-9_@$?]*\s+proc\b' "$f" | awk '{print $1}')
  done
  [ "$count" -eq 8 ] || fail "zlib: $count procedures, expected 8"
else
  echo "kenc_asm.sh: no corpus at '$corpus' (scripts/corpus.sh lays it out): the zlib case is skipped"
fi

finish assembler
