/*
 * Project source including lib.h, reachable only through the solution's lib directory.
 */
#include "lib.h"
int main(void) { return LIB + SHEET; }
