#!/usr/bin/env bash
# Runs the built zp as a user would, on a copy of the database of kenc's
# demonstration, in a fresh temporary directory.
#   zp_cli.sh PATH_TO_ZP PATH_TO_KENC
set -u
zp=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
kenc=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- output:"
  cat "$work/out.txt"
  exit 1
}
# run STATUS ARGS...: runs zp, expects the exit status.
run() {
  local want=$1
  shift
  "$zp" "$@" >"$work/out.txt" 2>&1
  local got=$?
  [ "$got" = "$want" ] || fail "zp $* exited $got, expected $want"
}
has() { grep -qxF -- "$1" "$work/out.txt" || fail "missing line: $1"; }
lacks() { ! grep -qF -- "$1" "$work/out.txt" || fail "unexpected: $1"; }

# The demonstration database (its sources stay where kenc keeps them).
"$kenc" --demo >"$work/demo.txt" 2>&1 || { cat "$work/demo.txt"; echo "FAIL: kenc --demo"; exit 1; }
sample=$(sed -n 's/^Database: //p' "$work/demo.txt")
[ -f "$sample" ] || { echo "FAIL: no demo database"; exit 1; }
cd "$work" || exit 1
cp "$sample" db.kdc

run 1
has "Error: database must be specified"
head -3 out.txt | sed -n 2p | grep -qx '' || fail "no empty line after the error"
has "zp [-db] db [options]"
has "    ken_reports, global_reports"
run 1 db.kdc -Enable metrics
has "Error: unknown option '-Enable'"
# A new database has no output directory stored (the demonstration's copy
# may have one from an earlier publishing run).
printf 'int a;\n' >a.c
"$kenc" -create fresh -add a.c >/dev/null 2>&1 || fail "kenc -create"
run 1 fresh.kdc
has "No output directory specified, specify with the -out option"

mkdir -p out/nav/ext-target outside
echo old >out/nav/old.html
echo old >outside/keep.html
touch -d '2 hours ago' out/nav/old.html outside/keep.html
ln -s "$work/outside" out/nav/ext
run 0 db.kdc -o out
has "(0%) Updating database"
has "(0%) Output dir = \"$work/out\""
grep -q '^([0-9]*%) Generating Metrics$' out.txt || fail "no metrics step"
grep -q '^([0-9]*%) Generating Navigational/Maintenance view of Project (HTML)$' out.txt || fail "no site step"
has "(100%) Finished"
[ -f out/genlog.html ] || fail "no genlog.html"
# Every line printed from "Updating database" on is in the log (which also
# holds the finer messages the console leaves out).
sed -n '/Updating database/,$p' out.txt >expected.txt
sed -n '/<pre>/,/<\/pre>/p' out/genlog.html | sed -e 's/.*<pre>//' -e '/<\/pre>/d' \
  -e 's/&quot;/"/g' -e 's/&#47;/\//g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e "s/&#39;/'/g" -e 's/&amp;/\&/g' >log.txt
while IFS= read -r line; do
  grep -qxF -- "$line" log.txt || fail "not in the log: $line"
done <expected.txt
[ "$(tail -1 log.txt)" = "(100%) Finished" ] || fail "the log does not end with Finished"
[ ! -e out/nav/old.html ] || fail "old file in out/nav was kept"
[ -f outside/keep.html ] || fail "file behind a link was removed"
# The reports of the installation's scripts, by default: the code review of
# the whole project (a PDF whose page text holds the sources' lines),
# "Globals Used" and "Globals Report".
pdftext() {
  perl -MCompress::Zlib -0777 -ne \
    'while (/stream\n(.*?)\nendstream/sg) { my $d = uncompress($1); print defined $d ? $d : $1 }' "$1"
}
head -c 5 out/cr/db.pdf | grep -qx '%PDF-' || fail "out/cr/db.pdf is no PDF"
pdftext out/cr/db.pdf | grep -qF '(static int count_only;) Tj' || fail "cr/db.pdf lacks a line of egrep.c"
for page in ioreports/ioreports.html globalreports/globalreports.html; do
  [ -f "out/$page" ] || fail "no out/$page"
  grep -qF "<a href='$page' target='_blank'>" out/toc.html || fail "toc.html does not link $page"
done
grep -qF "<a href='cr/db.pdf' target='_blank'>Code Review (PDF)</a>" out/toc.html || fail "toc.html does not link cr/db.pdf"

# A second run uses the stored directory; a file written meanwhile stays.
echo new >out/new.html
run 0 db.kdc -quiet
has "(100%) Finished"
lacks "Updating database"
[ -f out/new.html ] || fail "file of the output root removed"

# Output below a regular file: an error, nothing earlier touched.
touch plain
run 1 db.kdc -o plain/sub
has "(0%) Error: unable to create directory \"$work/plain/sub\""
[ -f out/genlog.html ] || fail "earlier output touched"

# Warnings for words zp cannot use.
run 0 db.kdc -o out -enable metrics bogus -add x.c
has "Warning: unknown report 'bogus' after -enable ignored"
has "Warning: files given with -add are used only with -collection and a code set name"
lacks "Generating Code Review"
# The table of contents, the metrics files and the engine reports.
run 0 db.kdc -o site -enable nav_view metrics ken_reports
for page in index.html toc.html header.html footer.html topbar.jpg; do
  [ -f "site/$page" ] || fail "no site/$page"
done
for link in nav/index.html kenreports/index.html metrics/db.csv metrics/db/index.html; do
  grep -qF "<a href='$link' target='_blank'>" site/toc.html || fail "toc.html does not link $link"
done
# Disabled reports are named without a link.
grep -qx '<li>Globals Used' site/toc.html || fail "Globals Used is not named plainly"
grep -q '^<li>Code Review (PDF)$' site/toc.html || fail "Code Review is not named plainly"
head -1 site/metrics/db.csv | grep -q '^Kind,Name,File,AvgCyclomatic,' || fail "metrics title line"
grep -q '^Function,main,fastgrep/egrep.c,' site/metrics/db.csv || fail "no row of main"
# Each text of the C reports once, indented by two blanks.
sed -n '/<pre>/,/<\/pre>/p' site/genlog.html | sed -n 's/^([0-9]*%)   //p' >reports.txt
grep -qx 'Data Dictionary' reports.txt || fail "no report title in the log"
[ -z "$(sort reports.txt | uniq -d)" ] || fail "a report text logged twice: $(sort reports.txt | uniq -d | head -1)"

# A code set of one file: its own section and metrics holding that file's
# entities only.
egrep_c=$(dirname "$sample")/egrep.c
run 0 db.kdc -o sets -enable metrics -collection core -add "$egrep_c"
grep -q 'Codeset: core' sets/toc.html || fail "no code set section"
[ "$(sed 1d sets/metrics/core.csv | cut -d, -f3 | sort -u)" = "fastgrep/egrep.c" ] ||
  fail "metrics/core.csv holds entities of other files: $(cut -d, -f1-3 sets/metrics/core.csv)"
grep -q '^Function,main,' sets/metrics/core.csv || fail "main is not in the code set"

# The code review of a code set holds its files only; with -pdfperfile each
# file has its PDF and cr/<code set>.html links them.
run 0 db.kdc -o review -enable code_review -collection A -add "$egrep_c"
pdftext review/cr/A.pdf >review.txt
grep -qF '(static int count_only;) Tj' review.txt || fail "cr/A.pdf lacks egrep.c"
! grep -qF 'regexp.c' review.txt || fail "cr/A.pdf holds another file"
run 0 db.kdc -o review -enable code_review -collection A -pdfperfile
grep -qF 'href="A/001_egrep.c.pdf"' review/cr/A.html || fail "cr/A.html does not link egrep.c's PDF"
pdftext review/cr/A/001_egrep.c.pdf | grep -qF '(static int count_only;) Tj' ||
  fail "the PDF of egrep.c lacks its lines"
grep -qF "<a href='cr/A.html' target='_blank'>" review/toc.html || fail "toc.html does not link cr/A.html"

# A code review script that dies: an error naming it, exit status 1, and
# the later steps, the site and the table of contents still written.
real_home=$(cd "$(readlink -f "$(dirname "$zp")/Perl")/../.." && pwd)
mkdir -p home/bin/Perl/VLT/Codereview
ln -s "$real_home/conf" home/conf
for entry in Kenwise.pm Kenwise Apidoc Globalreports Ioreports; do
  ln -s "$real_home/bin/Perl/VLT/$entry" "home/bin/Perl/VLT/$entry"
done
echo 'die "out of toner\n";' >home/bin/Perl/VLT/Codereview/zp_codereview.pl
VLTHOME=$work/home run 1 db.kdc -o dies -collection all -enable nav_view code_review global_reports
grep -qx '([0-9]*%) Error: report script Codereview/zp_codereview.pl failed: out of toner' out.txt ||
  fail "no error line naming the script"
grep -q '^([0-9]*%) Generating Globals Report$' out.txt || fail "the later steps did not run"
for page in index.html toc.html nav/index.html globalreports/globalreports.html; do
  [ -f "dies/$page" ] || fail "no dies/$page after the script died"
done
has "(100%) Finished with errors"

# File names with a comma are quoted.
mkdir commas && printf 'int f(int a) { return a; }\n' >'commas/a,b.c'
(cd commas && "$kenc" -create commas -add 'a,b.c' >/dev/null 2>&1) || fail "kenc -create commas"
run 0 commas/commas.kdc -o commas/out -enable metrics
grep -qx 'Function,f,"commas/a,b.c",.*' commas/out/metrics/commas.csv || fail "file name with a comma not quoted"
echo "zp_cli: ok"
