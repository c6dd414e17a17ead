// Strings: the text layer under the procedural modules.
//
// NULL-safe wrappers of the C library's text functions, case-insensitive
// compares, compares and prefix tests that skip the characters of an ignore
// set, searches bounded by an end pointer, in-place case changes, and
// replacement and removal that return new tagged texts (util/mem.h).
//
// Texts are 8-bit and NUL-terminated; case follows isupper/islower/toupper/
// tolower in the C locale, except strLower, which changes only A to Z.
// Compares treat NULL as sorting before every text; two NULLs are equal.
// The results of the ...Temp functions live in one slot per function and stay
// valid until that function is called again; callers neither free nor keep
// them.
#pragma once

// NULL-safe wrappers: with every pointer non-NULL each behaves as the C
// function of the same name.
char* strCat(char* target, const char* source);              // NULL: NULL
char* strCpy(char* target, const char* source);              // NULL: NULL
char* strNCat(char* target, const char* source, int n);      // NULL or n <= 0: NULL
char* strNCpy(char* target, const char* source, int n);      // NULL or n <= 0: NULL
int strCmp(const char* a, const char* b);
int strNCmp(const char* a, const char* b, int n);
int strICmp(const char* a, const char* b);
int strCmpNoCase(const char* a, const char* b);              // same as strICmp
int strNICmp(const char* a, const char* b, int n);
int strNCmpNoCase(const char* a, const char* b, int n);      // same as strNICmp
int strLen(const char* text);                                // NULL: 0
char* strChr(const char* text, int c);
char* strRChr(const char* text, int c);
char* strPbrk(const char* text, const char* set);
char* strStr(const char* text, const char* pattern);
char* strFind(const char* text, const char* pattern);        // same as strStr
long strAtol(const char* text);                              // NULL: 0
double strAtof(const char* text);                            // NULL: 0
char* strEnd(const char* text);  // address of the terminating NUL; NULL: NULL

// As strChr, strRChr and strPbrk, but the address of the terminating NUL
// instead of NULL when nothing is found (NULL only for a NULL text).
char* strChrEnd(const char* text, int c);
char* strRChrEnd(const char* text, int c);
char* strPbrkEnd(const char* text, const char* set);

// Searches and counts.
int strCharIn(int c, const char* set);                        // 1 when c is in the set
int strCountChar(const char* text, int c);
char* strChrRange(const char* start, const char* end, int c);   // start..end inclusive
char* strRChrRange(const char* start, const char* end, int c);  // last in start..end
char* strRPbrk(const char* text, const char* set);             // last character in the set
char* strNChr(const char* text, int c, int n);                 // within the first n characters
// First occurrence of the pattern lying wholly before the end address.
char* strNStr(const char* text, const char* end, const char* pattern);
char* strIStr(const char* text, const char* pattern);          // case-insensitive strStr
// First character not in the set; NULL when the text holds set characters only.
char* strSkip(const char* text, const char* set);
int strMatchLen(const char* a, const char* b);                 // common prefix length
int strNMatchLen(const char* a, const char* b, int n);
int strIMatchLen(const char* a, const char* b);
int strMatchLenNoCase(const char* a, const char* b);           // same as strIMatchLen
int strNIMatchLen(const char* a, const char* b, int n);
// 1 when the text equals (case-insensitively, as a whole) one item of the
// comma-separated list; an empty text matches an empty item.
int strInList(const char* text, const char* list);

// Compares.
// Total dictionary order: NULL first, then strICmp; texts equal but for case
// are ordered at their first differing character, upper case first (-1/1).
int strCmpDict(const char* a, const char* b);
// strCmp that, at a mismatch, skips a character of the ignore set in a (or
// else in b). NULL or empty set: exactly strCmp; otherwise NULL reads as "".
int strCmpIgnore(const char* a, const char* b, const char* ignore);
// 0 when a is a prefix of b (an empty or NULL a included); 1 when b is empty
// or NULL and a is not; else the difference of the first differing characters.
int strPrefixCmp(const char* a, const char* b);
int strPrefixCmpIgnore(const char* a, const char* b, const char* ignore);
int strIPrefixCmp(const char* a, const char* b);
int strIPrefixCmpIgnore(const char* a, const char* b, const char* ignore);

// Changes in place; each returns its text (NULL for NULL).
char* strLower(char* text);             // A to Z only
char* strUpper(char* text);
char* strSqueeze(char* text, int c);    // every run of c becomes one c

// New tagged texts owned by the caller (free with memFree).
// Every non-overlapping occurrence of the pattern, left to right, replaced
// (NULL replacement: removed). A NULL or empty pattern gives a copy; a NULL
// text gives NULL.
char* strReplace(const char* text, const char* pattern, const char* replacement);
char* strReplaceFree(char* text, const char* pattern, const char* replacement);  // frees text
char* strRemove(const char* text, const char* set);  // copy without the set's characters

// Results held in the function's own slot until its next call.
const char* strReplaceTemp(const char* text, const char* pattern, const char* replacement);
const char* strLowerTemp(const char* text);
const char* strNUpperTemp(const char* text, int n);
