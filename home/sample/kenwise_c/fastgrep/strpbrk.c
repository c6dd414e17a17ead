/* The first character of a text that is in a set. */
#include <stddef.h>

#include "regexp.h"

char *fg_strpbrk(const char *text, const char *set)
{
    const char *s;

    for (; *text != '\0'; text++)
        for (s = set; *s != '\0'; s++)
            if (*s == *text)
                return (char *)text;
    return NULL;
}
