/* Header in the vc6 inc directory that main.c reaches; it defines UTIL. */
#define UTIL 1
