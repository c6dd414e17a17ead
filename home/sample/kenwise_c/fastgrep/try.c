/* The matcher's own checks: fastgrep -t runs them. */
#include <stdio.h>
#include <string.h>

#include "regexp.h"

struct case_row {
    const char *pattern;
    const char *text;
    int matches;
};

/* Each row holds a pattern, a text, and whether rx_exec should find a match (1) or not (0). */
static const struct case_row cases[] = {
    {"abc", "xxabcxx", 1},
    {"^abc", "xxabc", 0},
    {"c$", "abc", 1},
    {"a.c", "abc", 1},
    {"ab*c", "ac", 1},
    {"ab*c", "abbbc", 1},
    {"x.*y", "x y", 1},
    {"z", "abc", 0},
};

int rx_selftest(void)
{
    size_t i;
    int failed = 0;

    for (i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        regexp *rx = rx_compile(cases[i].pattern);
        /* A pattern that rx_compile refuses is NULL here, and rx_exec counts that as no match. */
        int got = rx_exec(rx, cases[i].text);
        if (got != cases[i].matches) {
            printf("FAIL %s on %s\n", cases[i].pattern, cases[i].text);
            failed++;
        }
        rx_free(rx);
    }
    printf("%d of %d checks failed\n", failed, (int)(sizeof cases / sizeof cases[0]));
    /* The number of failed rows is returned, 0 when all of them pass. */
    return failed;
}
