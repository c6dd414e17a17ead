/* Replacing '&' in a template by the text of the last match. */
#include <string.h>

#include "regexp.h"

void rx_sub(const regexp *rx, const char *source, char *dest, int size)
{
    int used = 0;

    if (size <= 0)
        return;
    /* used < size - 1 keeps one byte for the null: with size 4, at most 3 characters are written. */
    for (; *source != '\0' && used < size - 1; source++) {
        if (*source == '&' && rx->startp != NULL) {
            const char *p;
            for (p = rx->startp; p < rx->endp && used < size - 1; p++)
                dest[used++] = *p;
        } else if (*source == '\\' && source[1] == '&') {
            dest[used++] = '&';
            source++;
        } else {
            dest[used++] = *source;
        }
    }
    dest[used] = '\0';
}
