# Sourced by the GUI program's command-line tests, with the path of the
# leak suppressions as its argument. On the first pass it runs the test
# again on a virtual display of its own (Xvfb through on_display.sh, with
# the toolkit's X11 back end and the suppressions); on that second pass it
# gives the test a temporary directory $t (removed at exit), fail and
# wait_window.
supp=$1
if [ -z "${KW_CLI_ON_DISPLAY:-}" ]; then
  export KW_CLI_ON_DISPLAY=1 GDK_BACKEND=x11 NO_AT_BRIDGE=1
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$supp"
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../../gui/support/on_display.sh" bash "$0" "${test_args[@]}"
fi

t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A top-level window of that title appears within 20 seconds.
wait_window() {
  for _ in $(seq 1 200); do
    if xwininfo -root -tree | grep -qF "\"$1\""; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Sets demo to the path of the kenc --demo database, made by kenc ($1). The
# sample's database is shared by every run of kenc --demo; the tests that
# run it take turns (ctest's resource lock kenc_demo_sample).
demo_database() {
  local out
  out=$("$1" --demo 2>&1) || fail "kenc --demo failed: $out"
  demo=$(sed -n 's/^Database: //p' <<<"$out")
  [ -f "$demo" ] || fail "kenc --demo names no database: $out"
}
