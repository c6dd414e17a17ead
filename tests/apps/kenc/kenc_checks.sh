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

# frames FILE: walks the 32-byte header and the chain of blocks of a
# version-2 or version-3 file; fails unless the blocks end exactly at the end
# of the file, each with a known kind.
frames() {
  python3 - "$1" <<'EOF' || fail "$1 does not frame"
import sys
b = open(sys.argv[1], 'rb').read()
assert b[:3] == b'kdb' and b[3:4] in (b'2', b'3'), 'header'
v3 = b[3:4] == b'3'
at = 32
while at < len(b):
    if v3:
        size, kind = int.from_bytes(b[at:at+4], 'big'), b[at+4]; at += 10 + size
    else:
        size, kind = int.from_bytes(b[at+1:at+5], 'big'), b[at+5]; at += 6 + size
    assert kind <= 12, 'kind %d' % kind
assert at == len(b), 'blocks end at %d of %d' % (at, len(b))
EOF
}

# corrupt_refused FILE "COMMAND ARGS" ...: each maintenance command run on a
# copy of FILE cut 7 bytes short (cut.kdc) ends with "Error: DBCorrupt" and
# status 1, and leaves the copy as it was.
corrupt_refused() {
  head -c $(($(stat -c %s "$1") - 7)) "$1" >cut.kdc
  cp cut.kdc cut0.kdc
  shift
  local command
  for command in "$@"; do
    run 1 -kdb $command
    has "Error: DBCorrupt"
  done
  cmp -s cut.kdc cut0.kdc || fail "a command changed the truncated copy"
}
