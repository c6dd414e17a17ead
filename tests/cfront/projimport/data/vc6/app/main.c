/*
 * Includes util.h, which sits only in the vc6 include directory, and returns its UTIL macro.
 */
#include "util.h"
int main(void) { return UTIL; }
