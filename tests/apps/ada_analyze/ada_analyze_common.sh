# What the ada_analyze test scripts share: a temporary working directory
# (removed at the end, and the current directory from here on) and fail,
# which counts a failed check and names it.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
