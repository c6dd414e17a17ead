#!/usr/bin/env bash
# Runs the built kenc over the hand-written Visual C++ fixtures as a user
# would: importing a Visual C++ 6 project once, and keeping a database in
# step with a Visual Studio solution.
#   kenc_msvc.sh PATH_TO_KENC FIXTURE_DIR
set -u
kenc=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/kenc_checks.sh"
cp -r "$2"/. "$work"/ || exit 1

# A Visual C++ 6 project imported once: its files in their case on disk
# (the project writes MAIN.C), its definitions and include directory.
cd "$work/vc6/app" || exit 1
run 0 -create t -msvc_add app.dsp "Win32 Debug"
run 0 t -list_files
has "$work/vc6/app/main.c"
has "$work/vc6/app/util.c"
lacks "readme.txt"
run 0 t -list_defines
has "  _DEBUG"
has "  WIN32"
run 0 t -list_includes
has "  $work/vc6/inc"
run 0 t -v
has "Analyze $work/vc6/app/main.c"
lacks "missing include"

# Without a target, or with one of the wrong case: the valid ones, status 1.
run 1 -create t2 -msvc_add app.dsp
has "Error: missing msvc target"
has "valid targets:"
has '  "Win32 Debug"'
has '  "Win32 Release"'
run 1 -create t2 -msvc_add ../app.dsw "win32 debug"
has "Error: invalid msvc target 'win32 debug'"
run 1 -create t2 -msvc_add none.dsp "Win32 Debug"
has "Error: unable to open msvc project file 'none.dsp'"

# A database kept in step with a solution.
cd "$work/vs" || exit 1
run 0 -create s -msvc_sync app.sln "Debug|Win32" -v
has "Synchronize with msvc project"
has "Analyze $work/vs/app/main.cpp"
lacks "missing include"
run 0 s -list_files
has "$work/vs/app/main.cpp"
has "$work/vs/app/nested/deep.c"
lacks "old.c"
run 0 s -list_defines
has "  File: $work/vs/app/main.cpp"
has "    _DEBUG"
has "    CONFIG_Debug"
has "    SHEET_DEF"
# Nothing changed: no synchronisation to report.
run 0 s -norefresh -v
lacks "Synchronize with msvc project"
# A definition changed in the project file replaces the old one.
sed -i 's/WIN32;_DEBUG;/WIN32;_DEBUG=2;/' app/app.vcproj
run 0 s -norefresh -v
has "Synchronize with msvc project"
run 0 s -list_defines
has "    _DEBUG=2"
if grep -qx "    _DEBUG" <<<"$out"; then fail "old definition _DEBUG kept"; fi
# A project file that is gone changes nothing: every imported file stays.
rm app/app.vcproj
run 0 s -v
has "Warning: unable to read msvc project file '$work/vs/app/App.vcproj'; the imported files and settings are kept"
lacks "Synchronize with msvc project"
run 0 s -list_files
has "$work/vs/app/main.cpp"
has "$work/vs/app/gen.c"

if [ "$failures" != 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
