#!/usr/bin/env bash
# Growth of the analysis cost with the size of one construct: generates each
# input at a base size and at four times that size, analyses each alone with
# the release kenc (a new database per run) and prints processor time (user
# plus system; steadier than wall time on a busy machine) and peak memory
# (/usr/bin/time -v) of both runs and their ratios. Linear cost gives ratios
# near 4; quadratic cost near 16.
#
#   bench/linear.sh [SCALE]   (SCALE multiplies every base size; default 1)
#
# The inputs:
#   line       one line of "int vN = N + N * (vN - 1);" declarations
#   continued  "int aN = 1 \" lines, all continued into one
#   chain      an "a = a = ... = 1;" assignment chain in a function
#   sum        an "a + a + ... + 1" expression in a function
#   macro      a macro whose body is a long sum, used once
#   parens     a return of a value in deeply nested parentheses
#   braces     deeply nested initialiser braces
#   blocks     deeply nested statement blocks
#   ifs        deeply nested #if groups
#   params     deeply nested parameter lists ("T x(T x(...))")
#   calls      deeply nested calls of a function-like macro
#   macros     a chain of macros each expanding to the next
# plus one 10 MB line of declarations, timed alone.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
scale=${1:-1}

if [ ! -x build/bin/kenc ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$(nproc)" --target kenc >/dev/null
fi
kenc=$here/build/bin/kenc

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# gen KIND N FILE: writes the input of that kind with N repetitions.
gen() {
  local kind=$1 n=$2 file=$3
  awk -v kind="$kind" -v n="$n" '
    # Prints S k times.
    function rep(s, k,   i) { for (i = 0; i < k; i++) printf "%s", s }
    # HEAD, n times OPEN, MID, n times SHUT, TAIL, then a function after them.
    function nest(head, open, mid, shut, tail) {
      printf "%s", head; rep(open, n); printf "%s", mid; rep(shut, n); printf "%s", tail
      printf "int after(void) { return 1; }\n"
    }
    BEGIN {
      if (kind == "line") {
        for (i = 1; i <= n; i++) printf "int v%d = %d + %d * (v%d - 1); ", i, i, i, i
        printf "\n"
      } else if (kind == "continued") {
        for (i = 1; i <= n; i++) printf "int a%d = 1 \\\n", i
        printf ";\n"
      } else if (kind == "chain") {
        nest("int a;\nvoid f(void) {\n  ", "a = ", "1;\n}\n", "", "")
      } else if (kind == "sum") {
        nest("int a;\nint f(void) {\n  return ", "a + ", "1;\n}\n", "", "")
      } else if (kind == "macro") {
        nest("int a;\n#define SUM ", "a + ", "1\nint f(void) { return SUM; }\n", "", "")
      } else if (kind == "parens") {
        nest("int a;\nint f(void) { return ", "(", "a", ")", "; }\n")
      } else if (kind == "braces") {
        nest("int x[1] = ", "{", "1", "}", ";\n")
      } else if (kind == "blocks") {
        nest("void f(void) ", "{", "", "}", "\n")
      } else if (kind == "ifs") {
        nest("", "#if 1\n", "int inner;\n", "#endif\n", "")
      } else if (kind == "params") {
        nest("typedef int T;\n", "T x(", "", ")", ";\n")
      } else if (kind == "calls") {
        nest("#define F(x) x\nint a = ", "F(", "1", ")", ";\n")
      } else if (kind == "macros") {
        printf "#define M0 1\n"
        for (i = 1; i <= n; i++) printf "#define M%d (M%d + 1)\n", i, i - 1
        printf "int f(void) { return M%d; }\n", n
      }
    }' >"$file"
}

# measure FILE: "seconds kilobytes" (processor time, peak memory) of the
# analysis of FILE into a new database.
measure() {
  local file=$1 db=$work/db.kdc
  rm -f "$db"
  /usr/bin/time -v -o "$work/time" "$kenc" -create "$db" "$file" >"$work/out" 2>&1 || true
  awk -F': ' '
    /User time \(seconds\)/ { s += $2 }
    /System time \(seconds\)/ { s += $2 }
    /Maximum resident set size/ { kb = $2 }
    END { printf "%.2f %d\n", s, kb }' "$work/time"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }'; }

printf "%-10s %9s %9s %9s %9s %9s %9s %8s %8s\n" input bytes1 bytes4 "cpu s 1x" "cpu s 4x" "MB 1x" "MB 4x" "time x" "mem x"
row() {
  local kind=$1 base=$2
  local n1=$((base * scale)) n4=$((base * scale * 4))
  gen "$kind" "$n1" "$work/in1.c"
  gen "$kind" "$n4" "$work/in4.c"
  local t1 m1 t4 m4
  read -r t1 m1 < <(measure "$work/in1.c")
  read -r t4 m4 < <(measure "$work/in4.c")
  printf "%-10s %9s %9s %9s %9s %9.1f %9.1f %8s %8s\n" "$kind" "$(wc -c <"$work/in1.c")" \
    "$(wc -c <"$work/in4.c")" "$t1" "$t4" "$(awk -v k="$m1" 'BEGIN{print k/1024}')" \
    "$(awk -v k="$m4" 'BEGIN{print k/1024}')" "$(ratio "$t4" "$t1")" "$(ratio "$m4" "$m1")"
}

row line 10000
row continued 20000
row chain 40000
row sum 40000
row macro 40000
row parens 40000
row braces 40000
row blocks 40000
row ifs 10000
row params 10000
row calls 40000
row macros 2000

# The 10 MB line.
n=$((230000 * scale))
gen line "$n" "$work/big.c"
read -r t m < <(measure "$work/big.c")
printf "one line of %s bytes: %s cpu s, %.1f MB\n" "$(wc -c <"$work/big.c")" "$t" "$(awk -v k="$m" 'BEGIN{print k/1024}')"
