/* Reporting pattern errors. */
#include <stdio.h>

#include "regexp.h"

static int error_count;

void rx_error(const char *message)
{
    error_count++;
    /* Each report is one line on standard error, prefixed with the program name. */
    fprintf(stderr, "fastgrep: %s\n", message);
}
