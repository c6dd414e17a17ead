/* fastgrep's pattern matcher: literal characters, '.', '*' after one
   item, '^' at the start and '$' at the end of a pattern. */
#ifndef REGEXP_H
#define REGEXP_H

#define RX_MAXPROG 256

/* One item of a compiled pattern. */
enum rx_op { RX_END, RX_CHAR, RX_ANY, RX_STAR_CHAR, RX_STAR_ANY, RX_EOL };

struct rx_item {
    enum rx_op op;
    char ch;
};

typedef struct regexp {
    unsigned char magic;
    int anchored;                      /* the pattern began with '^' */
    struct rx_item prog[RX_MAXPROG];
    const char *startp;                /* the last match */
    const char *endp;
} regexp;

regexp *rx_compile(const char *pattern);
int rx_exec(regexp *rx, const char *text);
void rx_sub(const regexp *rx, const char *source, char *dest, int size);
void rx_error(const char *message);
void rx_free(regexp *rx);

char *fg_strpbrk(const char *text, const char *set);

void timer_start(void);
double timer_seconds(void);

int rx_selftest(void);

#endif
