/* Source built by a custom tool in Release, dropped under a compiler-only filter. */
int gen;
