#!/usr/bin/env bash
# Prints clash-free unity groups for the sources of one directory, for the
# kw_unity_groups() call of its CMakeLists.txt:
#
#   bash scripts/unity-groups.sh src/kdb [MAX]
#
# Sources (of the directory and of its sub-folders that have no CMakeLists.txt
# of their own) are taken in the order of their file names, as kw_library()
# lists them; each joins the first group (of at most MAX
# files, 10 by default) that it compiles together with, else starts a new
# one. "Compiles together" is a clang syntax check of the group's sources
# included one after the other, as CMake's unity file does: file-local names
# (anonymous namespaces, static functions, macros) must not clash.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:?directory}
max=${2:-10}
cd "$here"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fits() {  # fits FILE...: the files compile as one unity source
  local f
  : >"$tmp/u.cxx"
  for f in "$@"; do echo "#include \"$here/$f\"" >>"$tmp/u.cxx"; done
  clang++ -std=c++20 -fsyntax-only -ferror-limit=1 -Isrc -Iapps -Itests -Itests/cfront \
    -DKW_SOURCE_DIR=\"x\" -DKW_BINARY_DIR=\"y\" "$tmp/u.cxx" >/dev/null 2>&1
}

sources() {  # the library's sources, ordered by file name
  local f sub
  for f in "$dir"/*.cpp; do echo "$(basename "$f") $f"; done
  for sub in "$dir"/*/; do
    [ -f "$sub/CMakeLists.txt" ] && continue
    for f in "$sub"*.cpp; do [ -f "$f" ] && echo "$(basename "$f") $f"; done
  done | cat
}

groups=()
for f in $(sources | sort | cut -d' ' -f2); do
  placed=0
  for i in "${!groups[@]}"; do
    read -r -a members <<<"${groups[$i]}"
    [ ${#members[@]} -ge "$max" ] && continue
    if fits "${members[@]}" "$f"; then
      groups[$i]="${groups[$i]} $f"
      placed=1
      break
    fi
  done
  [ $placed = 1 ] || groups+=("$f")
done
for g in "${groups[@]}"; do
  echo "  GROUP$(for f in $g; do printf ' %s' "${f#"$dir"/}"; done)"
done
