// String lists: NULL-terminated arrays of tagged texts (util/mem.h).
//
// The array and every text belong to the list; every operation that makes a
// list makes new copies of the texts, so the inputs are never shared.
#pragma once

// Compare function of strListMinus: 0 means equal.
using StrListCompare = int (*)(const char*, const char*);

// New list holding copies of the first count texts of the array (NULL
// texts among them are left out).
char** strListNew(int count, const char* const* texts);
// New list with no entry.
char** strListEmpty();
// New list of copies; NULL for NULL.
char** strListCopy(const char* const* list);
// New list: copies of a's entries, then b's (either may be NULL).
char** strListAdd(const char* const* a, const char* const* b);
// New list of copies of the entries of a that compare equal (0) with no
// entry of b (compare NULL: strCmp). NULL when a is NULL.
char** strListMinus(const char* const* a, const char* const* b, StrListCompare compare);
// Frees every text and the array; returns NULL.
char** strListFree(char** list);
// Number of entries; 0 for NULL.
int strListSize(const char* const* list);
