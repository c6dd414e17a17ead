#!/usr/bin/env bash
# The C analysis as a table: each case writes a few source files, analyses
# them with the built kenc and checks lines of `kenc -kdb dump -resolve`
# under the entities they belong to. Then a project analysed twice, and a
# refresh after a header changed against a rebuild.
#   kenc_analysis.sh PATH_TO_KENC
set -u
kenc=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "${BASH_SOURCE[0]}")/kenc_dump_checks.sh"

# analyse FILE...: a new database of the files; the dump in $dump
analyse() {
  "$kenc" -create t.kdc "$@" -compiler "GNU C Linux" >/dev/null 2>&1 || fail "$name: analysis failed"
  dump=$("$kenc" -kdb dump t.kdc -resolve)
}

# 1. A function defined in a header keeps its parameters, locals and
# member uses, as in a source file.
begin header_function
printf 'struct S { int n; };\nstatic int get(struct S *s) { int v = s->n; return v; }\n' >h.h
printf '#include "h.h"\nint main(void) { struct S x; x.n = 1; return get(&x); }\n' >c1.c
analyse c1.c h.h
has "s [C Parameter]" "C Deref Useby  get  [2]"
has "v [C Object Local]" "C Useby Return  get  [2]"
has "S::n [C Public Member Object]" "C Useby  get  [2]"
has "get [C Function Static]" "C Callby  main  [2]"
lacks "Unknown"

# 2. A project source included by another keeps the records of its own
# analysis.
begin included_source
printf 'struct T { int x; };\nint f(struct T *p) { return p->x; }\n' >a.c
printf '#include "a.c"\nint g(void) { return f(0); }\n' >b.c
analyse a.c b.c
has "p [C Parameter]" "C Deref Useby Return  f  [2]"
has "T::x [C Public Member Object]" "C Useby Return  f  [2]"
has "f [C Function]" "C Callby  g  [2]"
lacks "Unknown"

# 3. Member access through an expression of pointer-to-struct type; a
# cast applies after the member accesses that follow its operand.
begin member_through_expression
cat >m.c <<'EOF'
struct T { int x; int y; int z; int w; };
struct T *tbl[4];
struct T *next(struct T *p);
int f(struct T *p, void *q) {
  return (p + 1)->x + ((struct T *)q)->y + tbl[2]->z + next(p)->w;
}
struct U { void *raw; };
int g(struct U *u) { return ((struct T *)(u)->raw)->x; }
EOF
analyse m.c
has "U::raw [C Public Member Object]" "C Useby Return  g  [8]"
has "T::x [C Public Member Object]" "C Useby Return  g  [8]"
has "T::x [C Public Member Object]" "C Useby Return  f  [5]"
has "T::y [C Public Member Object]" "C Useby Return  f  [5]"
has "T::z [C Public Member Object]" "C Useby Return  f  [5]"
has "T::w [C Public Member Object]" "C Useby Return  f  [5]"
lacks "Unknown"

# 4. A macro defined after a function is defined in its file.
begin macro_after_function
printf 'int f(void) { return 0; }\n#define M 1\nint g(void) { return M; }\n' >d.c
analyse d.c
has "M [C Macro]" "C Definein  $work/$name/d.c  [2]"
has "M [C Macro]" "C Useby  g  [3]"

# 5. Compound literals are expressions; the members of one are used.
begin compound_literal
cat >l.c <<'EOF'
struct P { int x; int y; };
int r = (int){5};
int f(void) { struct P a = (struct P){1, 2}; a.x = 3; return (struct P){4, 5}.y; }
EOF
analyse l.c
has "r [C Object Global]" "C Definein  $work/$name/l.c  [2]"
has "a [C Object Local]" "C Definein  f  [3]"
has "P::x [C Public Member Object]" "C Setby  f  [3]"
has "P::y [C Public Member Object]" "C Useby Return  f  [3]"
lacks "Unknown"

# 6. Variadic macros: __VA_ARGS__ and named variable arguments stand for
# the arguments, GNU's `, ##` drops its comma when there are none.
begin variadic_macro
cat >v.c <<'EOF'
int sum(int a, ...);
int x1, x2, x3;
#define H(...) sum(__VA_ARGS__)
#define G(fmt, args...) sum(fmt, ## args)
#define E(fmt, ...) sum(fmt, ##__VA_ARGS__)
int use(void) { return H(x1, 2) + G(x2) + E(x3); }
EOF
analyse v.c
has "x1 [C Object Global]" "C Useby  use  [6]"
has "x2 [C Object Global]" "C Useby  use  [6]"
has "x3 [C Object Global]" "C Useby  use  [6]"
has "sum [C Unresolved Function]" "C Callby  use  [6]"
lacks "__VA_ARGS__"
lacks "Unknown"

# 7. Hex floats are numbers; _Generic and _Static_assert are no functions;
# a computed goto uses its table; a label's address names no entity.
begin smaller
cat >s.c <<'EOF'
double d = 0x1p-3 + 0x1.8P+2;
int x1, x2;
_Static_assert(sizeof(int) == 4, "int");
int gen(int q) { return _Generic(q, int: x1, default: x2); }
void jump(int i) {
  static void *tbl[] = {&&one};
  goto *tbl[i];
one:;
}
EOF
analyse s.c
has "x1 [C Object Global]" "C Useby  gen  [4]"
has "x2 [C Object Global]" "C Useby  gen  [4]"
has "tbl [C Object Local Static]" "C Deref Useby  jump  [7]"
lacks "_Generic"
lacks "_Static_assert"
lacks "Unknown"

# A name in a macro argument that spans lines has the line it stands on.
begin argument_lines
printf 'int sum(int a, int b);\nint x1, x2;\n#define H(a, b) sum(a, b)\nint f(void) { return H(x1,\n  x2); }\n' >a.c
analyse a.c
has "x1 [C Object Global]" "C Useby  f  [4]"
has "x2 [C Object Global]" "C Useby  f  [5]"

# A project of a source file and the header of its static inline helpers:
# the helpers come out whole, and a second analysis gives the same dump.
begin twice
cat >h.h <<'EOF'
#define LIMIT 10
struct S { int n; };
static inline int get(struct S *s) { int v = s->n; return v < LIMIT ? v : LIMIT; }
EOF
printf '#include "h.h"\nint main(void) { struct S x; x.n = LIMIT; return get(&x); }\n' >c.c
printf '#include "h.h"\nint other(struct S *p) { return get(p) + LIMIT; }\n' >d.c
analyse c.c d.c h.h
has "s [C Parameter]" "C Deref Useby  get  [3]"
has "v [C Object Local]" "C Setby Init  get  [3]"
has "S::n [C Public Member Object]" "C Useby  get  [3]"
first=$dump
"$kenc" t -rebuild >/dev/null 2>&1 || fail "$name: second analysis failed"
dump=$("$kenc" -kdb dump t.kdc -resolve)
[ "$dump" = "$first" ] || { fail "$name: the second analysis changed the dump"; diff <(echo "$first") <(echo "$dump"); }

# A macro of a header changes: the refresh analyses every file that read the
# header and gives the dump of a rebuild, the header in the project or not.
for listed in "c.c d.c h.h" "c.c d.c"; do
  begin "refresh_${listed// /_}"
  cp ../twice/h.h ../twice/c.c ../twice/d.c .
  # shellcheck disable=SC2086
  analyse $listed
  sed -i 's/LIMIT/BOUND/g' h.h c.c
  touch -d '+10 seconds' h.h c.c
  cp t.kdc r.kdc
  "$kenc" t >/dev/null 2>&1 || fail "$name: refresh failed"
  "$kenc" r -rebuild >/dev/null 2>&1 || fail "$name: rebuild failed"
  refreshed=$("$kenc" -kdb dump t.kdc -resolve)
  rebuilt=$("$kenc" -kdb dump r.kdc -resolve)
  [ "$refreshed" = "$rebuilt" ] || { fail "$name: refresh and rebuild differ"; diff <(echo "$refreshed") <(echo "$rebuilt"); }
  dump=$refreshed
  has "other [C Function]" "C Use Return  LIMIT  [2]"
  has "main [C Function]" "C Use  BOUND  [2]"
done

finish analysis
