#!/usr/bin/env bash
# Lays out the real Ada code the Ada benchmarks read, outside the repository,
# in $KW_ADA_CORPUS (default ${XDG_CACHE_HOME:-~/.cache}/kenwise/corpus-ada),
# and prints the paths of its two corpora, one a line:
#
#   adainclude/  the run-time sources of Debian's gnat package (the
#                compiler's adainclude directory: GNAT 12, much of it Ada
#                2012) with the compiler's .ali files of adalib beside them;
#   ada95/       an Ada 95 corpus from the Debian packages that ship Ada
#                sources, one directory a package, each with the package's
#                .ali files beside its sources: florist (libflorist2022-dev),
#                xmlada_sax (libxmlada-sax12-dev), aunit (libaunit22-dev),
#                ahven (libahven11-dev), adasockets (libadasockets12-dev) and
#                adacgi (libadacgi6-dev). The sax files with units of XML/Ada's
#                input-source and unicode libraries (libxmlada-input12-dev and
#                libxmlada-unicode12-dev, installed with sax): the files of
#                those units, and of the units they with in turn, come along
#                (xmlada_input, xmlada_unicode), not the whole unicode library
#                (77,000 lines of character tables nothing here names).
#
# Each corpus directory also gets "files" (its sources, .ads and .adb, one a
# line, sorted) and the corpus root gets "left-out" (what was not copied and
# why). The run-time files of the units our predefined environment declares
# itself (package standard has no file; system, ada, ada.exceptions,
# ada.tags, ada.task_identification, interfaces, system.storage_elements,
# ada.unchecked_conversion, ada.unchecked_deallocation, ada.finalization and
# ada.streams, with the subunits of their bodies) are left out of adainclude: the analysis takes those units from its own
# standard library files, and two declarations of one library unit would
# make it a repeated unit.
#
# The packages are installed through scripts/install-deps.sh with
# KW_INSTALL_BENCH=1 when the gnat run-time or any package is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
corpus=${KW_ADA_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/kenwise/corpus-ada}

gnat_version() { gcc -dumpversion 2>/dev/null | cut -d. -f1; }
runtime_dir() {
  local v
  v=$(gnat_version)
  echo "/usr/lib/gcc/x86_64-linux-gnu/${v:-12}"
}
shared=/usr/share/ada/adainclude
libs=/usr/lib/x86_64-linux-gnu/ada/adalib
packages=(florist xmlada_sax aunit ahven adasockets adacgi)

complete() {
  [ -d "$(runtime_dir)/adainclude" ] && [ -d "$(runtime_dir)/adalib" ] || return 1
  local p
  for p in "${packages[@]}" xmlada_input xmlada_unicode; do
    [ -d "$shared/$p" ] && [ -d "$libs/$p" ] || return 1
  done
}
if ! complete; then
  KW_INSTALL_BENCH=1 bash "$here/scripts/install-deps.sh" >&2
fi
complete || { echo "ada-corpus.sh: the gnat run-time or an Ada library package is missing" >&2; exit 1; }
rt=$(runtime_dir)

# Stamped with the gnat version: a new compiler lays the corpus out again.
stamp="gnat $(gnat_version) layout 2"
if [ -f "$corpus/.laid-out" ] && [ "$(cat "$corpus/.laid-out")" = "$stamp" ]; then
  echo "$corpus/adainclude"
  echo "$corpus/ada95"
  exit 0
fi
rm -rf "$corpus"
mkdir -p "$corpus/adainclude" "$corpus/ada95"

# --- adainclude: every .ads and .adb except the predefined units' files.
leftout=(system.ads ada.ads a-except.ads a-except.adb a-tags.ads a-tags.adb a-taside.ads a-taside.adb
  interfac.ads s-stoele.ads s-stoele.adb a-unccon.ads a-uncdea.ads a-finali.ads a-finali.adb a-stream.ads
  a-stream.adb)
# Subunits of those bodies (Ada.Exceptions keeps five of them in files of
# their own).
while IFS= read -r f; do
  leftout+=("$(basename "$f")")
done < <(grep -il -E '^[[:space:]]*separate[[:space:]]*\([[:space:]]*(Ada\.Exceptions|Ada\.Tags|Ada\.Task_Identification)([.[:space:])]|$)' \
  "$rt"/adainclude/*.adb || true)
{
  echo "# Left out of adainclude: the run-time files of units the analysis's"
  echo "# predefined environment declares (system, ada, ada.exceptions, ada.tags,"
  echo "# ada.task_identification, interfaces, system.storage_elements,"
  echo "# ada.unchecked_conversion, ada.unchecked_deallocation, ada.finalization,"
  echo "# ada.streams) and the subunits of their bodies."
  printf 'adainclude/%s\n' "${leftout[@]}"
} >"$corpus/left-out"
declare -A skip=()
for f in "${leftout[@]}"; do skip[$f]=1; done
sources=()
for f in "$rt"/adainclude/*.ads "$rt"/adainclude/*.adb; do
  [ -z "${skip[$(basename "$f")]:-}" ] && sources+=("$f")
done
cp -t "$corpus/adainclude" "${sources[@]}"
cp "$rt"/adalib/*.ali "$corpus/adainclude/"
chmod -R u+w "$corpus/adainclude"

# --- ada95: the packages whole, and the closure of what they with from
# XML/Ada's input and unicode libraries.
for p in "${packages[@]}"; do
  mkdir -p "$corpus/ada95/$p"
  cp "$shared/$p"/*.ad[sb] "$corpus/ada95/$p/"
  cp "$libs/$p"/*.ali "$corpus/ada95/$p/"
done
python3 - "$shared" "$libs" "$corpus/ada95" <<'PY' >>"$corpus/left-out"
import os, re, shutil, sys
shared, libs, out = sys.argv[1:4]
deps = ["xmlada_input", "xmlada_unicode"]
comment = re.compile(r"--[^\n]*")
withs = re.compile(r"(?<![\w.])with\s+([\w.\s,]+?);", re.I)

def withed(path):
    text = comment.sub("", open(path, encoding="latin-1").read())
    names = set()
    for m in withs.finditer(text):
        for n in m.group(1).split(","):
            n = n.strip().lower()
            if n:
                names.add(n)
                # A child unit needs its parents.
                parts = n.split(".")
                for i in range(1, len(parts)):
                    names.add(".".join(parts[:i]))
    return names

def files_of(unit, pkg):
    base = os.path.join(shared, pkg, unit.replace(".", "-"))
    return [base + ext for ext in (".ads", ".adb") if os.path.exists(base + ext)]

todo = []
for pkg in os.listdir(out):
    for f in os.listdir(os.path.join(out, pkg)):
        if f.endswith((".ads", ".adb")):
            todo.append(os.path.join(out, pkg, f))
taken = {}
while todo:
    for unit in withed(todo.pop()):
        for pkg in deps:
            for f in files_of(unit, pkg):
                if f not in taken:
                    taken[f] = pkg
                    todo.append(f)
for f, pkg in sorted(taken.items()):
    os.makedirs(os.path.join(out, pkg), exist_ok=True)
    shutil.copy(f, os.path.join(out, pkg))
    ali = os.path.join(libs, pkg, os.path.basename(f)[:-4] + ".ali")
    if os.path.exists(ali):
        shutil.copy(ali, os.path.join(out, pkg))
print("# Of XML/Ada's input and unicode libraries only the units the corpus")
print("# withs, directly or through each other, were copied; left out:")
for pkg in deps:
    for f in sorted(os.listdir(os.path.join(shared, pkg))):
        if f.endswith((".ads", ".adb")) and os.path.join(shared, pkg, f) not in taken:
            print("ada95/%s/%s" % (pkg, f))
PY
chmod -R u+w "$corpus/ada95"

for c in adainclude ada95; do
  find "$corpus/$c" -type f \( -name '*.ads' -o -name '*.adb' \) | sort >"$corpus/$c/files"
done
echo "$stamp" >"$corpus/.laid-out"
echo "$corpus/adainclude"
echo "$corpus/ada95"
