# Checks shared by the scripts that run the built kenc: source this after
# setting kenc to the program's absolute path.
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run EXPECTED_STATUS ARGS...: output in $out
run() {
  local expected=$1
  shift
  out=$("$kenc" "$@" 2>&1)
  local status=$?
  if [ "$status" != "$expected" ]; then
    fail "kenc $* exited $status, expected $expected; output:"
    echo "$out"
  fi
}

# has TEXT: the last output holds the line
has() {
  grep -qxF -- "$1" <<<"$out" || { fail "missing line '$1' in:"; echo "$out"; }
}
lacks() {
  if grep -qF -- "$1" <<<"$out"; then fail "unexpected '$1' in:"; echo "$out"; fi
}
