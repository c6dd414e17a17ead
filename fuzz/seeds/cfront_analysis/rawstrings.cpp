const char *r = R"x(one
"two")
)x";
auto u = R"(open
int after() { return 1; }
char *s = "abc;
