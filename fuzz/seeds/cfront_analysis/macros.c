#define M(x) ((x) + 1)
#define N(a, b) a ## b
#if defined(M) && M(2) > 2
int N(v, 1) = M(3);
#else
char inactive;
#endif
struct R { int f; } r;
void g(struct R *p) { p->f = M(r.f); *p = r; }
