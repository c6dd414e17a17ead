#include "input.c"
#include <missing.h>
#pragma once
int (*fp)(int (*)(char *s), ...);
static inline int k(void) { switch (1) { case 1: goto out; } out: return sizeof (int[3]); }
