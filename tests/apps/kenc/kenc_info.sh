#!/usr/bin/env bash
# The readfile, metric, load and ib commands of the built kenc over the
# installation's C sample, analysed into a database of this test's own.
#   kenc_info.sh PATH_TO_KENC SAMPLE_SOURCE_DIRECTORY
set -u
kenc=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
sample=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/kenc_checks.sh"
cd "$work" || exit 1
cp "$sample"/*.c "$sample"/*.h .
run 0 -create fg ./*.c ./*.h
db=fg.kdc

# lines FIRST LAST: the lines of the last output from the line FIRST up to
# the line before LAST (exact lines).
lines() {
  awk -v first="$1" -v last="$2" '$0 == first { on = 1 } $0 == last { on = 0 } on' <<<"$out"
}
same() {
  [ "$1" = "$2" ] || { fail "expected:"; printf '%s\n' "$2"; echo "got:"; printf '%s\n' "$1"; }
}

# The view of a recursive function; unfolded, the recursion ends at once.
run 0 -kdb ib $db match_here -v
has "Static Function [match_here]"
same "$(lines Calls "Called By")" "$(printf 'Calls\n  [match_here]  recursive\n  [match_star]')"
has "Called By"
has "  [match_star]"
has "  [rx_exec]"
has "Metrics"
grep -qE '^  [0-9]+ +\(CountLine\)$' <<<"$out" || fail "no CountLine line in: $out"
run 0 -kdb ib $db match_here -v -full
same "$(lines Calls "Called By")" \
  "$(printf 'Calls\n  [match_here]  recursive\n  [match_star]\n    [match_here]  recursive')"

# A macro's definition, a structure's members.
run 0 -kdb ib $db RX_MAXPROG -v
has "Defined As: 256"
run 0 -kdb ib -v -db $db -entity rx_item
same "$(lines Members References)" \
  "$(printf 'Members\n  Public\n    Objects\n      char [ch]\n      enum [rx_op] [op]')"

# Without names: one line per entity, a blank and its long name.
run 0 -kdb ib $db
has " match_here"
has " $work/egrep.c"
[ -z "$(grep -v '^ ' <<<"$out")" ] || fail "ib lines without the leading blank: $out"
run 0 -kdb ib $db -q
[ -z "$out" ] || fail "ib -q printed: $out"

# Several names; a bare word after an option that ends the names is wrong.
run 0 -kdb ib $db match_here match_star
same "$out" "$(printf ' match_here\n match_star')"
run 0 -kdb ib $db match_here -full rx_exec
has "Error: unknown option 'rx_exec'"
has "ib [db] [entity(s)] [options]:"

# Metrics of the project.
run 0 -kdb metric $db
has "Project Metrics:"
grep -qE '^ CountLine = [1-9][0-9]*$' <<<"$out" || fail "no CountLine value in: $out"
run 0 -kdb metrics -db $db -h
has "metric [db] [options]:"
has "Project Metrics:"
run 0 -kdb metric
has "Error: no db specified"
run 0 -kdb metric $db -bogus
has "Error: unknown option '-bogus'"
lacks "Project Metrics:"

# load: a database is required; filters expand; the later of -q and -v wins.
run 0 -kdb load
has "db required"
run 0 -kdb load $db -filter -q -v
has "Filter Functions:"
has "  match_here"
run 0 -kdb load $db -filter -v -q
lacks "Filter"
run 0 -kdb load $db -close -resolve
[ -z "$out" ] || fail "load printed: $out"

# readfile: a file on disk, by absolute and by relative name.
run 0 -kdb readfile $db -lookup "$work/egrep.c"
has "File: $work/egrep.c"
has "  On Disk"
has "  Longname:  $work/egrep.c"
has "  Shortname: egrep.c"
run 0 -kdb readfile $db -read strpbrk.c -lookup nosuch.c
has "File 'strpbrk.c' contents (On Disk)"
has "file 'nosuch.c' not found"
run 0 -kdb readfile $db -lookup
has "Error: no file specified after -lookup"
run 0 -kdb readfile $db -snapshot nosuch
has "Error: unknown snapshot 'nosuch'"

# -db as the last word is a missing argument, not a read past the end.
for command in readfile load ib; do
  run 0 -kdb $command -db
  has "Error: no db specified after -db"
done

# A truncated or damaged database stops every command with its status and
# stays as it was.
head -c $(($(stat -c %s $db) / 2)) $db >cut.kdc
printf 'this is not a database at all, but it is long enough to have a header\n' >bad.kdc
for damaged in cut.kdc bad.kdc; do
  sum=$(cksum <$damaged)
  for command in "ib $damaged" "ib $damaged -q" "metric $damaged" "load $damaged -filter" \
                 "readfile $damaged -lookup egrep.c"; do
    run 1 -kdb $command
    has "Error: DBCorrupt"
  done
  [ "$(cksum <$damaged)" = "$sum" ] || fail "a command changed $damaged"
done

if [ "$failures" != 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all information command checks passed"
