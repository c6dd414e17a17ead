#!/usr/bin/env bash
# The snapshot, architecture, depends, context and filter commands run as a
# user runs them, each step a new run: on a database made by -create and one
# analysis, on a version-3 copy of it, and on the installation's C sample.
#   kenc_maintenance.sh PATH_TO_KENC SAMPLE_SOURCE_DIRECTORY
set -u
kenc=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
sample=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/kenc_checks.sh"
cd "$work" || exit 1

# same ACTUAL EXPECTED: the whole output, blank lines left out.
same() {
  [ "$(sed '/^$/d' <<<"$1")" = "$2" ] || { fail "expected:"; printf '%s\n' "$2"; echo "got:"; printf '%s\n' "$1"; }
}

# v3 FROM TO: the version-2 file rewritten as a version-3 file (what the
# maintenance tools make): the same blocks, each stamped as the latest
# state, free blocks left out.
v3() {
  python3 - "$1" "$2" <<'EOF' || fail "cannot convert $1"
import sys
b = open(sys.argv[1], 'rb').read()
assert b[:4] == b'kdb2'
h = bytearray(32); h[0:4] = b'kdb3'; h[4] = b[13]; h[5:9] = (19).to_bytes(4, 'big')
h[9:11] = (410).to_bytes(2, 'big'); h[13:15] = (410).to_bytes(2, 'big'); h[31] = b[31]
out = bytearray(h); at = 32
while at < len(b):
    size, kind = int.from_bytes(b[at+1:at+5], 'big'), b[at+5]
    payload = b[at+6:at+6+size]; at += 6 + size
    if kind == 0:
        continue
    extra = 0 if kind in (1, 2, 3, 4, 6, 7, 8) else 0xffffffff
    out += size.to_bytes(4, 'big') + bytes([kind]) + extra.to_bytes(4, 'big') + b'\0' + payload
open(sys.argv[2], 'wb').write(out)
EOF
}

# limited KB ARGS...: kenc run under a file-size limit of KB kilobytes
# (killed when a write goes past it).
limited() {
  local kb=$1
  shift
  (ulimit -f "$kb"; "$kenc" "$@" >/dev/null 2>&1)
}

printf 'int a(void) { return 1; }\nint b(void) { return a(); }\n' >a.c
run 0 -create t -add a.c
run 0 t
run 0 -kdb dump t.kdc -resolve
resolved=$out
v3 t.kdc v3.kdc
run 0 -kdb dump v3.kdc -resolve
[ "$out" = "$resolved" ] || fail "the version-3 copy reads differently"

# ---- Architectures: the usage examples, each a new run.
run 0 -kdb architecture t.kdc -s -root A -n A B -n A C c-defn -l
same "$out" $'SIGNAL 1: AfterNew (A)\nSIGNAL 1: AfterNew (A::B)\nSIGNAL 1: AfterNew (A::C)\n A\n   B\n   C'
run 0 -kdb architecture t.kdc -s -m A::C A::B -name A::B::C abc -l
same "$out" $'SIGNAL 1: BeforeMove (A::C)\nSIGNAL 1: AfterMove (A::B::C)\nSIGNAL 1: BeforeNameChange (A::B::C)
SIGNAL 1: AfterNameChange (A::B::abc)\n A\n   B\n     abc'
run 0 -kdb architecture t.kdc -root Z -v -l
same "$out" $'ROOT LIST:\n A  []\n   A::B  []\n     A::B::abc  [c-defn]\n Z  []'
run 0 -kdb architecture t.kdc -v -s -s -defn A a-defn -s 1 -d A::B -l
same "$out" $'ADD SIGNAL OBJECT 1\nADD SIGNAL OBJECT 2\nSET DEFN: A=a-defn
SIGNAL 1: BeforeDefinitionChange (A=)\nSIGNAL 2: BeforeDefinitionChange (A=)
SIGNAL 1: AfterDefinitionChange (A=a-defn)\nSIGNAL 2: AfterDefinitionChange (A=a-defn)
DELETE SIGNAL OBJECT 1\nDELETE: A::B\nSIGNAL 2: BeforeDelete (A::B)\nSIGNAL 2: BeforeDelete (A::B::abc)
SIGNAL 2: AfterDelete\nROOT LIST:\n A  [a-defn]\n Z  []'
run 0 -kdb architecture t.kdc A
[ "$out" = a-defn ] || fail "a bare long name shows the definition: $out"

# Each option's checks in their order; -move_after and -move_before differ.
run 0 -kdb architecture t.kdc -n A B -n A C -n A::B X -n A::C X -n A B
has "Error: name 'B' is not unique"
while IFS='|' read -r words message; do
  run 0 -kdb architecture t.kdc $words
  has "Error: $message"
done <<'EOF'
-name Z A|new name 'A' is not unique
-name A::B a::b|name contains '::'
-name A::B|missing new name argument
-m A::B A::B::X|new parent is in the current tree
-m A::B Z|architecture and new parent are not in the same architecture tree
-m A Z|cannot move root architecture 'A'
-m A::B::X A::C|architecture name is not unique under new parent 'X'
-after A::B Z|architecture and sibling are not in the same architecture tree
-before A::B Z|cannot move before a root architecture 'A::B'
-after A::B A|cannot move after a root architecture 'A::B'
-after A::B A::B|architecture and sibling are the same
-before A::B A::B::Y|unknown sibling name 'A::B::Y'
-after A::B::X A::C::X|architecture name is not unique with sibling 'X'
-after A::C A::C::X|new sibling is in the current tree
-defn A|missing defn argument for set_defn
-defn Q x|Unknown architecture 'Q'
-d Q|unknown architecture 'Q'
-root A|root name 'A' is not unique
-root a::b|name contains '::'
-new Q x|unknown long name 'Q'
-new|missing parent long name argument for new
-batch_begin Q|Unknown root 'Q'
-batch_end A|root 'A' is not in a batch
-snapshot 7|unknown snapshot '7'
-db|missing db argument
-bogus|unknown option '-bogus'
EOF
run 0 -kdb architecture -l
has "Error: no db open"
run 0 -kdb architecture t.kdc -before A::C::X A::B -l
same "$out" $' A\n   X\n   B\n     X\n   C\n Z'
# A batch writes its tree once, at its end.
run 0 -kdb architecture t.kdc -s -batch_begin A -defn A batched -n A D -batch_check A -batch_end A -batch_check A
same "$out" $'SIGNAL 1: BeginBatch (A)\nSIGNAL 1: BeforeDefinitionChange (A)\nSIGNAL 1: AfterDefinitionChange (A)
SIGNAL 1: AfterNew (A::D)\nroot \'A\' in batch = true\nSIGNAL 1: EndBatch (A)\nroot \'A\' in batch = false'
run 0 -kdb architecture t.kdc -show A -l A::D
same "$out" $'batched\n D'
# Templates have trees of their own, without definitions.
run 0 -kdb architecture t.kdc -templ_root T -templ_new T U -templ_new T V -templ_move_before T::V T::U -v -templ_list
same "$out" $'ROOT LIST:\n T\n   T::V\n   T::U'
run 0 -kdb architecture t.kdc -templ_list T::U -l T
has "Error: Unknown architecture 'T'"

# ---- Snapshots: a version-2 database cannot hold them.
cp t.kdc t0.kdc
run 0 -kdb snapshot t.kdc -new S1
has "Error: cannot make snapshots of a version 2 db"
cmp -s t.kdc t0.kdc || fail "a refused snapshot changed the file"
run 0 -kdb snapshot v3.kdc -v -s -new S1 first -list
same "$out" "$(printf 'ADD SIGNAL OBJECT 1\nSIGNAL 1: AfterNew of S1\nNEW: S1 [1]\nLIST:\n 1 S1 [%s]' \
  "$(sed -n 's/^ 1 S1 \[\(.*\)\]$/\1/p' <<<"$out")")"
grep -q '^ 1 S1 \[[0-9][0-9]/[0-9][0-9]/[0-9]\{4\}:[0-9][0-9]:[0-9][0-9]\]$' <<<"$out" || fail "snapshot time: $out"
run 0 -kdb snapshot v3.kdc -new S1
has "Error: snapshot 'S1' aleady used"
# A bare word after the database lists once and the command ends.
run 0 -kdb snapshot v3.kdc S1
[ "$out" = " 1 S1" ] || fail "a bare word listed: $out"
run 0 -kdb dump v3.kdc -resolve
[ "$out" = "$resolved" ] || fail "the analysis changed after a snapshot (files loaded twice?)"
run 0 -kdb snapshot v3.kdc -new 00 zero -new_historic H 1 12345 -new -v -list -get_comment 3abc -get_comment 00 \
  -get_comment 0
same "$out" $' 1 S1\n 2 00\n 3 H\n 4 -v\nCOMMENT: \nCOMMENT: zero\nCOMMENT: '
run 0 -kdb snapshot v3.kdc -set_comment H "" -set_mapping 2 m -get_mapping 00 -set_name 4 V -l
same "$out" $'Mapping: m\n 1 S1\n 2 00\n 3 H\n 4 V'
while IFS='|' read -r words message; do
  run 0 -kdb snapshot v3.kdc $words
  has "Error: $message"
done <<'EOF'
-set_name 0 x|cannot set name for latest
-set_name H 00|snapshot '00' aleady used
-set_name H|missing name
-set_comment 0 x|cannot set comment for latest
-set_mapping 0 x|cannot set mapping for latest
-set_comment H|missing comment
-delete 0|cannot delete latest
-switch 1 -delete S1|cannot delete current snapshot 'S1'
-get_comment nosuch|unknown snapshot 'nosuch'
-get_comment|missing name argument
-new_historic X nosuch 1|unknown copy snapshot 'nosuch'
-new_historic X 1 abc|missing timestamp argument
-db|missing db argument
-bogus|unknown option '-bogus'
EOF
run 0 -kdb snapshot -list
has "Error: no db open"
run 0 -kdb snapshot v3.kdc -v -signal -signal -signal 1 -switch 1 -switch 1 -delete V -s 9 -l
has "DELETE SIGNAL OBJECT 1"
has "SIGNAL 2: AfterSwitch to S1"
has "SIGNAL 2: BeginDelete of V"
lacks "SIGNAL 1:"
[ "$(grep -c 'BeginSwitch' <<<"$out")" = 1 ] || fail "a switch to the current state signalled: $out"
run 0 -kdb snapshot -resolve v3.kdc -list_files
same "$out" $'List: (1 files)\n  a.c'
run 0 -kdb snapshot v3.kdc -list_files
grep -q '^List: ([0-9]* files)$' <<<"$out" || fail "-list_files without -resolve: $out"
lacks "  a.c"
# A comment that grows past the file-size limit leaves the old one.
size=$(stat -c %s v3.kdc)
limited $(((size + 2047) / 1024)) -kdb snapshot v3.kdc -set_comment 1 "$(head -c 40000 /dev/urandom | base64 -w0)"
run 0 -kdb snapshot v3.kdc -get_comment 1
[ "$out" = "COMMENT: first" ] || fail "the comment after a change past the size limit: $out"
frames v3.kdc
run 0 -kdb dump v3.kdc -resolve
[ "$out" = "$resolved" ] || fail "dump -resolve of the version-3 copy changed"

# ---- Dependency records.
run 0 -kdb depends t.kdc -add "a b"
has "Error: invalid kind"
run 0 -kdb depends t.kdc -add includes a.h b.h -save f.c
run 0 -kdb depends t.kdc -read "$work/f.c" -save_xml
[ "$out" = '<depends><kind name="includes"><data value="a.h"/><data value="b.h"/></kind></depends>' ] ||
  fail "depends -save_xml printed: $out"
run 0 -kdb depends t.kdc -read_xml nosuch.xml -add k.x-y_z:w -add k.x-y_z:w 1 -add k.x-y_z:w 2 -v -get k.x-y_z:w
same "$out" $'Error: unable to read xml file \'nosuch.xml\'\nGET k.x-y_z:w\n  1\n  2'
run 0 -kdb depends t.kdc -read f.c -save_xml x.xml -set includes c.h -save_xml y.xml -read_xml x.xml y.xml -info
same "$out" $'includes:\n  c.h\n  a.h\n  b.h\n  c.h'
run 0 -kdb depends t.kdc -v -list f.c nosuch.c
same "$out" "$(printf '%s  \n%s  [No Parse]\n  includes:\n    a.h\n    b.h\n f.c\n   includes:\n     a.h\n     b.h\n nosuch.c  [unknown]' \
  "$work/a.c" "$work/f.c")"
run 0 -kdb depends t.kdc -v -read nosuch.c -info
has "READ $work/nosuch.c  [NOT FOUND"
# The XML file is replaced whole: a write killed part way leaves the old one.
cp x.xml x0.xml
limited 1 -kdb depends t.kdc -add big "$(head -c 20000 /dev/urandom | base64 -w0)" -save_xml x.xml
cmp -s x.xml x0.xml || fail "a killed -save_xml changed the old file"
run 0 -kdb depends t.kdc -delete f.c f.c
has "file not found to delete"
run 0 -kdb depends t.kdc -snapshot 0 -v -get
has "Error: no kind specified"
run 0 -kdb depends t.kdc -snapshot x
has "Error: unknown snapshot 'x'"
run 0 -kdb depends t.kdc -save
has "Error: no filename specified"
run 0 -kdb depends t.kdc -db
has "Error: missing db argument"

# ---- Contexts and filters over the C sample.
mkdir fg && cp "$sample"/*.c "$sample"/*.h fg/
run 0 -create fg/fg fg/*.c fg/*.h
run 0 -kdb context fg/fg.kdc -file regexp.c -tree
has "[70,11] -> [88,0]  (Static Function match_here)"
run 0 -kdb context fg/fg.kdc -all
has "File: fg/regexp.c"
has "  [70,11] -> [88,0]  (Static Function match_here)"
while IFS='|' read -r words message; do
  run 0 -kdb context $words
  has "Error: $message"
done <<'EOF'
fg/fg.kdc|file or -all required
-tree|db required
fg/fg.kdc -all a.c|unknown option 'a.c'
fg/fg.kdc a.c -all|cannot specify file with -all
fg/fg.kdc nosuch.c|file 'nosuch.c' not found
fg/fg.kdc -file|missing file argument
-db|missing db argument
EOF
run 0 -kdb context -h
has "context [db] [file] [options]:"
run 0 -kdb filter fg/fg.kdc -l -v
has "Filters:"
has "  Functions"
has "    show fullname = true"
run 0 -kdb filter fg/fg.kdc Functions
has "Functions:"
has "  match_here"
run 0 -kdb filter fg/fg.kdc -e
has "Use -v to display entities when expanding all filters"
lacks "  match_here"
run 0 -kdb filter fg/fg.kdc Files "show fullname=yes" "show as tree=1" -l -v
has "  Files"
grep -A2 '^  Files$' <<<"$out" | grep -q 'show fullname = false' || fail "yes did not set false: $out"
run 0 -kdb filter fg/fg.kdc Files "show as tree=true"
has "fg/"
has "  regexp.c"
while IFS='|' read -r words message; do
  run 0 -kdb filter $words
  has "Error: $message"
done <<'EOF'
-set a=b|db required
fg/fg.kdc -set a=b|filter must be specified
fg/fg.kdc Functions x=1|unknown filter option 'x'
fg/fg.kdc Functions noequals|incorrectly formatted -set option 'noequals'
fg/fg.kdc Nosuch|unknown filter 'Nosuch'
fg/fg.kdc -filter|missing filter argument
fg/fg.kdc -bogus|unknown option '-bogus'
EOF

# ---- A truncated copy: DBCorrupt for every command, the file unchanged.
corrupt_refused v3.kdc "snapshot cut.kdc -l" "architecture cut.kdc -l" "depends cut.kdc -l" \
  "context cut.kdc -all" "filter cut.kdc -l"

# ---- Killed by the file-size limit while growing: the old text stays.
size=$(stat -c %s t.kdc)
limited $(((size + 2047) / 1024)) -kdb architecture t.kdc -defn A "$(head -c 40000 /dev/urandom | base64 -w0)"
run 0 -kdb architecture t.kdc -show A
[ "$out" = batched ] || fail "the definition after a change past the size limit: $out"
frames t.kdc
run 0 -kdb dump t.kdc -resolve
[ "$out" = "$resolved" ] || fail "dump -resolve changed"

# ---- A read-only database: an error, nothing changes.
chmod a-w t.kdc v3.kdc
cp t.kdc ro.kdc
cp v3.kdc ro3.kdc
for command in "architecture t.kdc -root R" "architecture t.kdc -defn A x" "depends t.kdc -add k v -save a.c" \
  "snapshot v3.kdc -new R" "snapshot v3.kdc -set_comment 1 x" "snapshot v3.kdc -delete 00"; do
  run 0 -kdb $command
  has "Error: db is readonly"
done
cmp -s t.kdc ro.kdc && cmp -s v3.kdc ro3.kdc || fail "a read-only database changed"

[ "$failures" = 0 ] || exit 1
echo "kenc maintenance commands: ok"
