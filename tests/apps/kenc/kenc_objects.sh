#!/usr/bin/env bash
# The maintenance commands on stored objects (sourceset, blobs, storedfile,
# stats, blocks) run as a user runs them, each step a new run, on a database
# made by -create and one analysis.
#   kenc_objects.sh PATH_TO_KENC
set -u
kenc=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/kenc_checks.sh"
cd "$work" || exit 1

printf 'int a(void) { return 1; }\nint b(void) { return a(); }\n' >a.c
run 0 -create t -add a.c
run 0 t
run 0 -kdb dump t.kdc -resolve
resolved=$out

# ---- Source sets: signals, listing, a long definition, renames.
run 0 -kdb sourceset t.kdc -s -n A -n B b-defn -v -list
expected=$'SIGNAL 1: AfterNew (A)\nSIGNAL 1: AfterNew (B)\nLIST:\n A  []\n B  [b-defn]'
[ "$(sed '/^$/d' <<<"$out")" = "$expected" ] || fail "sourceset example 1 printed: $out"
run 0 -kdb sourceset t.kdc -l
[ "$out" = $' A\n B' ] || fail "sourceset -l printed: $out"
long=$(printf 'src/%04d.c ' $(seq 1 1000) | head -c 5000)
run 0 -kdb sourceset t.kdc -defn A "$long"
run 0 -kdb sourceset t.kdc -show A
[ "$out" = "$long" ] || fail "the 5,000-character definition did not read back"
run 0 -kdb sourceset t.kdc -v -s -s -defn B abc -s 1 -name B C -list
has "SIGNAL 1: BeforeDefinitionChange (B=b-defn)"
has "SIGNAL 2: AfterDefinitionChange (B=abc)"
has "SIGNAL 2: AfterNameChange (C)"
lacks "SIGNAL 1: BeforeNameChange"
run 0 -kdb sourceset t.kdc -name C A
has "Error: new name 'A' is not unique"
run 0 -kdb sourceset t.kdc -name C
has "Error: missing new name argument"
run 0 -kdb sourceset t.kdc -n D -v -l
has " D  []"
run 0 -kdb sourceset t.kdc -d D -show nosuch
has "Error: unknown source set 'nosuch'"
run 0 -kdb sourceset t.kdc -l
[ "$out" = $' A\n C' ] || fail "after the renames and the delete: $out"
run 0 -kdb sourceset t.kdc -db
has "Error: missing db argument"
run 0 -kdb sourceset -l
has "Error: no db open"

# ---- Blobs.
run 0 -kdb blobs t.kdc -save 1 hello -list
has "  INISettings - 'hello'"
run 0 -kdb blobs t.kdc -read 1
[ "$out" = hello ] || fail "blobs -read 1 printed: $out"
run 0 -kdb blobs t.kdc -save 0 zero -save 1 again
run 0 -kdb blobs t.kdc -delete abc
has "Error: bad blob kind 'abc'"
run 0 -kdb blobs t.kdc -read x
has "Error: bad blob kind 'x'"
run 0 -kdb blobs t.kdc -save 1
has "Error: no text specified"
run 0 -kdb blobs t.kdc -read 0
[ "$out" = zero ] || fail "blob 0 after the refused commands: $out"
run 0 -kdb blobs t.kdc -list
[ "$out" = $'  ChangeReportConfigurations - \'zero\'\n  INISettings - \'again\'' ] ||
  fail "each save replaces its kind's blob: $out"
run 0 -kdb blobs t.kdc -save 1 "$(printf 'x%.0s' $(seq 50))" -list
has "  INISettings - '$(printf 'x%.0s' $(seq 50))...'"
run 0 -kdb blobs t.kdc -v -read 7
has "READ 7  [NOT FOUND"
run 0 -kdb blobs t.kdc -delete 0 1 -v -list
[ -z "$out" ] || fail "blobs left after -delete 0 1: $out"
run 0 -kdb blobs t.kdc -save 1 hello
run 0 -kdb blobs -list
has "Error: no db open"

# ---- Stored files.
run 0 -kdb storedfile t.kdc -write x.c "int x;"
run 0 -kdb storedfile t.kdc -read "$work/x.c"
[ "$out" = "READ $work/x.c: int x;" ] || fail "storedfile -read printed: $out"
run 0 -kdb storedfile t.kdc -l
grep -q "^ $work/x.c  \[[0-9/]*:[0-9:]*\]$" <<<"$out" || fail "storedfile -l printed: $out"
run 0 -kdb storedfile t.kdc -write nosuch.c
has "Error: cannot read file '$work/nosuch.c'"
run 0 -kdb storedfile t.kdc nosuch.c
has "READ $work/nosuch.c: <does not exist>"
run 0 -kdb storedfile t.kdc -write
has "Error: missing filename argument"
run 0 -kdb storedfile t.kdc -d y.c -s 0
has "SNAPSHOT: 0"

# ---- Stats.
run 0 -kdb stats t.kdc
for line in Format Parsetime Size Blocks Projects Files Entities Unknowns Uniques References StringData; do
  grep -q "^  $line: " <<<"$out" || fail "stats lacks $line: $out"
done
grep -q '^  Entities:    3 ' <<<"$out" || fail "stats entities: $out"
# The last line is the language's (a load over a second adds its time after it).
[ "$(grep -v '^  LoadTime: ' <<<"$out" | tail -1)" = "  Language:    C++" ] || fail "stats language line: $out"
grep -q '^  CommentData: ' <<<"$out" || fail "stats lacks CommentData: $out"
run 0 -kdb stats t.kdc -hide -file a.c hash
has "x.xxx"
has "------ x.x ------"
has "  Ents: 3 (unres=0)"
grep -q '^  StringItems: .*StringHash: ' <<<"$out" || fail "stats hash line: $out"
run 1 -kdb stats -h
has "Usage: kdb_stats [-db] dbname [-file name] [Options]"
run 1 -kdb stats t.kdc -hash
has "Error: unknown option '-hash'"

# ---- Blocks.
run 0 -kdb blocks t.kdc
for line in "PARSE '$work/a.c'" "PROJECT" "SOURCESET 'A'" "SOURCESET 'C'" "BLOB '1=INISettings'" "STOREDFILE '$work/x.c'"; do
  grep -q -- "^ *[0-9]* - $line" <<<"$out" || fail "blocks lacks '$line': $out"
done
parse=$(sed -n 's/^ *\([0-9]*\) - PARSE .*/\1/p' <<<"$out")
run 0 -kdb blocks t.kdc -v -l -raw "$parse" -decode "$parse"
has "Preheader: Filename  = '$work/a.c'"
has "Header: NumEnt = 3"
grep -q "^ *$parse - PARSE '$work/a.c' (lang=C++ vers=[0-9A-F]\{8\} pars=.*) size=[0-9]* +[0-9]*$" <<<"$out" ||
  fail "blocks -v listing: $out"
grep -q '^00 - \|^0000 - ' <<<"$out" || fail "blocks -raw printed no dump: $out"
run 0 -kdb blocks t.kdc 999
has "Error: bad block id"
run 0 -kdb blocks t.kdc 1 2
has "Error: unknown option '2'"

# ---- The file frames and its analysis is untouched.
frames t.kdc
run 0 -kdb dump t.kdc -resolve
[ "$out" = "$resolved" ] || fail "dump -resolve changed"

# ---- Killed by the file-size limit while growing: the old text stays.
big=$(head -c 40000 /dev/urandom | base64 -w0)
size=$(stat -c %s t.kdc)
cp t.kdc before.kdc
(ulimit -f $(((size + 2047) / 1024)); "$kenc" -kdb blobs t.kdc -save 1 "$big" >/dev/null 2>&1)
(ulimit -f $(((size + 2047) / 1024)); "$kenc" -kdb sourceset t.kdc -defn A "$big" >/dev/null 2>&1)
run 0 -kdb blobs t.kdc -read 1
[ "$out" = hello ] || fail "the blob after a save past the size limit: $out"
run 0 -kdb sourceset t.kdc -show A
[ "$out" = "$long" ] || fail "the source set after a change past the size limit"
frames t.kdc

# ---- A truncated copy: DBCorrupt for every command, the file unchanged.
corrupt_refused t.kdc "stats cut.kdc" "blocks cut.kdc" "blobs cut.kdc -list" "storedfile cut.kdc -l" \
  "sourceset cut.kdc -l"

# ---- A read-only database: an error, nothing changes.
chmod a-w t.kdc
cp t.kdc ro.kdc
run 0 -kdb blobs t.kdc -save 1 other
has "Error: db is readonly"
run 0 -kdb sourceset t.kdc -n E
has "Error: db is readonly"
run 0 -kdb storedfile t.kdc -write z.c text
has "Error: db is readonly"
cmp -s t.kdc ro.kdc || fail "a read-only database changed"

[ "$failures" = 0 ] || exit 1
echo "kenc object commands: ok"
