// Shell-style wildcard patterns over the POSIX regex library.
//
// '*' matches any run of characters (also none), '?' any one character, and
// every other character itself. A pattern matches a text only as a whole,
// with or without regard to case as chosen at compilation.
#pragma once

#include <regex.h>

// A new compiled pattern (NULL pattern: the empty pattern); free it with
// simple_regex_free.
regex_t* simple_regex_compile(const char* pattern, int caseSensitive);
// Translates the pattern and compiles it into the caller's object.
void regcomp_simple(regex_t* re, const char* pattern, int caseSensitive);
// 1 when the text is not NULL and matches, else 0.
int simple_regex_match(regex_t* re, const char* text);
void simple_regex_free(regex_t* re);
// Compiles, matches once and frees.
int simple_regex_test(const char* text, const char* pattern, int caseSensitive);
