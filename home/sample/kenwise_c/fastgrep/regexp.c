/* Compiling and running patterns. */
#include <stdlib.h>

#include "regexp.h"
#include "regmagic.h"

/* match_here and match_star call each other, so this declaration has to come first. */
static int match_here(const struct rx_item *item, const char *text, const char **end);

regexp *rx_compile(const char *pattern)
{
    regexp *rx;
    int n = 0;

    if (pattern == NULL) {
        rx_error("no pattern");
        return NULL;
    }
    rx = malloc(sizeof *rx);
    if (rx == NULL) {
        rx_error("out of memory");
        return NULL;
    }
    rx->magic = RX_MAGIC;
    rx->anchored = 0;
    rx->startp = rx->endp = NULL;
    if (*pattern == '^') {
        rx->anchored = 1;
        pattern++;
    }
    while (*pattern != '\0') {
        /* Stopping at RX_MAXPROG - 1 keeps the last slot for RX_END, so at most 255 items compile. */
        if (n >= RX_MAXPROG - 1) {
            rx_error("pattern too long");
            free(rx);
            return NULL;
        }
        /* '$' is special only as the pattern's last character; anywhere else it is an ordinary
           character. */
        if (pattern[0] == '$' && pattern[1] == '\0') {
            rx->prog[n++].op = RX_EOL;
            pattern++;
        } else if (pattern[1] == '*') {
            /* Example: "ab*c" compiles to CHAR a, STAR_CHAR b, CHAR c, END. */
            rx->prog[n].op = pattern[0] == '.' ? RX_STAR_ANY : RX_STAR_CHAR;
            rx->prog[n++].ch = pattern[0];
            pattern += 2;
        } else {
            rx->prog[n].op = pattern[0] == '.' ? RX_ANY : RX_CHAR;
            rx->prog[n++].ch = pattern[0];
            pattern++;
        }
    }
    rx->prog[n].op = RX_END;
    return rx;
}

/* The longest run of the starred item, then back off until the rest
   matches. */
static int match_star(const struct rx_item *item, const char *text, const char **end)
{
    const char *t = text;

    while (*t != '\0' && (item->op == RX_STAR_ANY || *t == item->ch))
        t++;
    for (;;) {
        if (match_here(item + 1, t, end))
            return 1;
        /* Backing off ends at zero repetitions. For "x.*y" on "x y", the scan reaches the end and
           fails there, then matches y one step back. */
        if (t == text)
            return 0;
        t--;
    }
}

static int match_here(const struct rx_item *item, const char *text, const char **end)
{
    switch (item->op) {
    case RX_END:
        *end = text;
        return 1;
    case RX_EOL:
        *end = text;
        /* The end is set before the test, and the item matches only at the terminating null. */
        return *text == '\0';
    case RX_STAR_CHAR:
    case RX_STAR_ANY:
        return match_star(item, text, end);
    case RX_ANY:
        return *text != '\0' && match_here(item + 1, text + 1, end);
    case RX_CHAR:
        return *text == item->ch && match_here(item + 1, text + 1, end);
    }
    return 0;
}

int rx_exec(regexp *rx, const char *text)
{
    const char *end;

    if (rx == NULL || text == NULL)
        return 0;
    if (rx->magic != RX_MAGIC) {
        rx_error("corrupted pattern");
        return 0;
    }
    /* Start positions are tried from left to right, the terminator included, so "$" matches at a
       text's end. An anchored pattern tries position 0 only. */
    do {
        if (match_here(rx->prog, text, &end)) {
            /* startp and endp point into the caller's text for rx_sub to read. A failed run leaves
               the earlier values in place. */
            rx->startp = text;
            rx->endp = end;
            return 1;
        }
    } while (!rx->anchored && *text++ != '\0');
    return 0;
}

void rx_free(regexp *rx)
{
    free(rx);
}
