/* Wall-clock time of a search. */
#include <time.h>

#include "regexp.h"

static clock_t started;

void timer_start(void)
{
    started = clock();
}

double timer_seconds(void)
{
    return (double)(clock() - started) / CLOCKS_PER_SEC;
}
