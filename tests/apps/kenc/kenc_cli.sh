#!/usr/bin/env bash
# Runs the built kenc as a user would, in a fresh temporary directory, and
# checks its output and exit status.
#   kenc_cli.sh PATH_TO_KENC
set -u
kenc=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/kenc_checks.sh"
cd "$work" || exit 1

printf 'int a;\n' >a.c
printf '#include "h.h"\nint b(void) { return A; }\n' >b.c
printf '#define A 1\n' >h.h

# No arguments: the error, the help hint, status 1.
run 1
has "Error: no database specified"
has "  use 'kenc -help' to see available options"

run 0 -version
has "1.4 (Build 410) "
run 0 -HELP
has "usage: kenc [-db] db [files] [Options]"

# Without -create nothing is created.
run 1 t -add a.c
has "Error: specified database 't.kdc' doesn't exist -- use '-create' option"
[ ! -e t.kdc ] || fail "t.kdc created without -create"

# Create with two files (-add: no analysis), then a default run analyses.
run 0 -create t.db -add a.c b.c
[ -f t.kdc ] || fail "t.kdc not created from the name t.db"
run 0 t -list_files
has "$work/a.c"
has "$work/b.c"
run 0 t -relconvert
run 0 t -rellist_files
has "a.c"
run 0 t -list_files -unix
has "$work/a.c"
run 0 t -states
has "  $work/a.c  [New]"
run 0 t -verbose
has "Analyze $work/a.c"
has "Analyze $work/b.c"
run 0 t -states
has "  $work/a.c  "

# A definition saved with -set, listed later; without -set it is not saved.
run 0 t -norefresh -set -define X=1
run 0 t -list_defines
has "  X=1"
run 0 t -norefresh -define Y=2
has "Warning: project settings given without -set were not saved"
run 0 t -list_defines
lacks "Y=2"
run 0 t -norefresh -set -v -undefine NDEBUG -include inc
has "  undefine NDEBUG"
has "  include $work/inc/"
run 0 t -list_undefines
has "  NDEBUG"

# Option errors.
run 1 t -db u
has "Error: duplicate specification of database"
run 1 t -db
has "Error: database not specified after '-db'"
run 1 -db
has "Error: database not specified after '-db'"
run 1 t -ext_c
has "Error: missing value after '-ext_c'"
run 1 t -list_files -l
has "Error: only one -list option allowed at a time"
run 1 t -norefresh -rebuild
has "Error: incompatible specification of '-rebuild' with '-refresh'"
run 0 t -rebuild -norefresh
run 1 t -nosuch
has "Error: unknown option '-nosuch'"
run 1 t -asm "MASM IA32"
has "Error: unknown assembler 'MASM IA32'"
has "   Intel IA64"
VLT_ASSEMBLY=1 run 0 t -set -norefresh -asm "masm ia32"
run 0 t -list_asm
has "Current assembler: MASM IA32"
run 0 t -set -norefresh -asm NONE
run 0 t -list_asm
has "Current assembler: None"
run 1 t -include_replace nothing
has "Error: include_replace text must of the form search=replace"
run 1 t -old_count_line_code
has "Error: cannot specify -old_count_line_code without -create or -rebuild"

# List files: comments, blank lines, CR LF; a list file naming itself is
# reported and read once.
printf '# sources\r\n\r\n   c.c\r\n' >list.txt
printf 'int c;\n' >c.c
run 0 t -add @list.txt
run 0 t -list_files
has "$work/c.c"
printf 'd.c\n@loop.txt\n' >loop.txt
printf 'int d;\n' >d.c
run 0 t -add @loop.txt
has "Warning: list file 'loop.txt' names itself; not read again"
run 1 t -add @missing.txt
has "Error: unable to open listfile 'missing.txt'"

# The build script attaches includes and definitions to its file.
printf '# script\n\nb.c -Iinc1 -I inc2 -DONE=1 -define TWO=2\nc.c -Q\n' >build.txt
run 0 t -build build.txt
has "Warning: syntax error in build script 'build.txt' at line 4"
run 0 t -list_includes
has "    inc1"
has "    inc2"
run 0 t -list_defines
has "    ONE=1"
has "    TWO=2"

# Deleting a file, listings without a database.
run 0 t -delete d.c
run 0 t -list_files
lacks "d.c"
run 0 -list_asm
has "Available assemblers:"
lacks "Current assembler"
run 0 -list_compilers
has "Available compilers:"

# The maintenance commands.
run 0 -kdb dump t.kdc
has "FILE: $work/a.c"
has "  $work/a.c  [C Code File]"
run 0 -kdb dump
has "Error: no db specified"
run 0 -kdb dump t.kdc -bogus
has "Error: unknown option '-bogus'"
has "dump [db] [options] [files]:"
run 1 -kdb dump nosuch.kdc
has "Error: DBUnableOpen"
run 1 -kdb nope
has "Options: "
has "  storedfile"

# A damaged database is refused with its status text.
printf 'this is not a database at all, but it is long enough to have a header\n' >bad.kdc
run 1 bad
has "Error: database is corrupt"

# A file far larger than any source (a sparse 1 GB file) is refused unread
# with one message naming it and its size; the other files are analysed
# and the run fails. Text the analysis steps over is named by file and line.
mkdir big
truncate -s 1G big/huge.c
printf 'char *s = "abc;\nint after(void) { return 1; }\n' >big/lit.c
run 1 -create big/b big/huge.c big/lit.c
has "  Error: file '$work/big/huge.c' is too large to analyse (1073741824 bytes)"
has "Analyze $work/big/lit.c"
has "  Warning: missing terminating \" character  ($work/big/lit.c, line 1)"
[ "$(grep -c huge <<<"$out")" = 1 ] || fail "the large file is named more than once: $out"
run 0 -kdb dump big/b.kdc -resolve
has "after [C Function]"

# The demonstration run ends with status 0 and names its database and its
# reports; a second run writes the reports again from the analysed sample.
if [ -n "${KENC_DEMO:-}" ]; then
  run 0 --demo
  grep -q '^Database: .*fastgrep.kdc$' <<<"$out" || fail "--demo does not name its database: $out"
  index=$(sed -n 's/^HTML reports: //p' <<<"$out")
  textreport=$(sed -n 's/^Text report: //p' <<<"$out")
  if [ -z "$index" ] || [ -z "$textreport" ]; then
    fail "--demo does not name its reports: $out"
  else
    rm -rf "$(dirname "$index")" "$textreport"
    run 0 --demo
    for f in "$index" "$(dirname "$index")/table_of_contents.html" "$textreport"; do
      [ -s "$f" ] || fail "--demo did not write $f"
    done
    grep -q 'Unused Types Report' "$textreport" || fail "--demo text report lacks its last report"
  fi
  # A sample database another process holds is reported, never replaced.
  db=$(sed -n 's/^Database: //p' <<<"$out")
  sum=$(cksum <"$db")
  exec 9<"$db"
  flock -x 9
  run 1 --demo
  has "Error: database is locked by another process"
  exec 9<&-
  [ "$(cksum <"$db")" = "$sum" ] || fail "--demo changed a database another process holds"
fi

if [ "$failures" != 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all kenc command-line checks passed"
