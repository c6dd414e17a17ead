# What the ada_analyze test scripts share: a temporary working directory
# (removed at the end, and the current directory from here on), fail, which
# counts a failed check and names it, and the checks of a run and of its
# -xref rows in out.txt.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
w=$work
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# check_run STATUS ERRFILE: the run ended with status 0 and its standard
# error holds no sanitizer report.
check_run() {
  [ "$1" -eq 0 ] || fail "exit status $1"
  if grep -q "Sanitizer" "$2"; then fail "sanitizer report: $(head -n 5 "$2")"; fi
}

# The -xref rows: fields joined by tabs (t is the tab).
tab=$(printf '\t')
t=$tab
row() {  # the fields joined by tabs
  local r
  r=$(printf '%s\t' "$@")
  printf '%s' "${r%"$t"}"
}
expect() {  # a whole row
  grep -qxF "$(row "$@")" out.txt || fail "no row: $*"
}
expect_start() {  # a row beginning with these fields
  grep -qF "$(row "$@")$t" out.txt || fail "no row beginning: $*"
}

# Ends the script: the output and status 1 after a failed check, else a
# line saying that all passed.
end_checks() {
  if [ "$failures" -ne 0 ]; then
    cat out.txt err.txt
    exit 1
  fi
  echo "$(basename "$0" .sh): all checks passed"
}
