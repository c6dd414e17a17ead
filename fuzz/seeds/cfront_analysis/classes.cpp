extern "C" { int ea; }
namespace n { class Q { public: int f() { return g(); } int g(); }; }
enum E { A, B = 5, C };
void h(n::Q *q) { q->f(); }
