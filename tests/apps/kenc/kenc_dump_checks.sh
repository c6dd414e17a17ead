# Checks of `kenc -kdb dump -resolve` output, shared by the scripts that
# analyse small projects case by case: source this after setting kenc to the
# program's absolute path. Each case starts with `begin NAME`; the script's
# own analyse() puts the dump in $dump; `finish WHAT` ends the script.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# begin NAME: a fresh directory for the case
begin() {
  name=$1
  mkdir -p "$work/$name"
  cd "$work/$name" || exit 1
}

# block HEADER: the reference lines of every entity shown as HEADER
block() {
  awk -v h="$1" '/^[^ ]/ { inside = ($0 == h); next } inside' <<<"$dump"
}

# has HEADER LINE: the entity has the reference line
has() {
  block "$1" | grep -qxF -- "    $2" || { fail "$name: '$1' lacks '$2'"; block "$1"; }
}

# lacks TEXT: no line of the dump holds the text
lacks() {
  if grep -qF -- "$1" <<<"$dump"; then fail "$name: unexpected '$1'"; grep -F -- "$1" <<<"$dump"; fi
}

# finish WHAT: the verdict and the exit status
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "all $1 cases passed"
}
