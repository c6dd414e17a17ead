/* fastgrep: prints the lines of files that match a pattern.

   usage: fastgrep [-c] [-v] [-t] pattern [file...] */
#include <stdio.h>
#include <string.h>

#include "regexp.h"

/* A longer line is returned by fgets in pieces, and each piece is matched as a line of its own. */
#define LINE_MAX_LEN 4096

static int count_only;
static int invert;

static long grep_stream(regexp *rx, FILE *in, const char *name, int show_name)
{
    char line[LINE_MAX_LEN];
    long hits = 0;

    while (fgets(line, sizeof line, in) != NULL) {
        /* Cutting at the first CR or LF also removes a "\r\n" ending. */
        char *newline = fg_strpbrk(line, "\r\n");
        if (newline != NULL)
            *newline = '\0';
        /* With -v set, invert is 1, so a line counts when rx_exec returns 0. */
        if (rx_exec(rx, line) != invert) {
            hits++;
            if (!count_only)
                printf("%s%s%s\n", show_name ? name : "", show_name ? ":" : "", line);
        }
    }
    return hits;
}

int main(int argc, char **argv)
{
    regexp *rx;
    long hits = 0;
    int i = 1;

    /* Options stop at the first argument not starting with '-'; unknown options are ignored. */
    for (; i < argc && argv[i][0] == '-'; i++) {
        if (strcmp(argv[i], "-c") == 0)
            count_only = 1;
        else if (strcmp(argv[i], "-v") == 0)
            invert = 1;
        else if (strcmp(argv[i], "-t") == 0)
            return rx_selftest() != 0;
    }
    if (i >= argc) {
        fprintf(stderr, "usage: fastgrep [-c] [-v] [-t] pattern [file...]\n");
        return 2;
    }
    rx = rx_compile(argv[i++]);
    if (rx == NULL)
        return 2;
    timer_start();
    if (i == argc) {
        hits = grep_stream(rx, stdin, "", 0);
    } else {
        /* File names prefix the output only when more than one file is given. */
        int show_name = argc - i > 1;
        for (; i < argc; i++) {
            FILE *in = fopen(argv[i], "r");
            if (in == NULL) {
                /* A file that cannot be opened is reported and skipped, and the remaining files
                   are still searched. */
                rx_error("cannot open a file");
                continue;
            }
            hits += grep_stream(rx, in, argv[i], show_name);
            fclose(in);
        }
    }
    if (count_only)
        printf("%ld\n", hits);
    fprintf(stderr, "fastgrep: %.3f s\n", timer_seconds());
    rx_free(rx);
    /* The exit status is 0 when any line counted, 1 when none did, and 2 on a usage or compile
       failure. */
    return hits > 0 ? 0 : 1;
}
