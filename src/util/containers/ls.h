// Cursor lists: a doubly linked list of untyped item pointers with a built-in
// cursor, addressed by 1-based positions or by symbolic positions.
//
// Positions: 1..count the n-th item (count + 1 appends on insertion);
// -1 the cursor item, -2 the first, -3 the last, -4 the item before the
// cursor, -5 the item after it. On insertion -1 and -4 put the new item before
// the cursor item, -2 before the first, -3 after the last, -5 after the cursor
// item. The cursor follows its item when others are inserted or removed;
// removing the cursor item clears the cursor.
//
// Three kinds share this interface: a plain list, a list that owns its items
// through a free callback, and a compare list that also keeps its items in a
// symbol table, so that it refuses an item equal to a member (a set kept in
// insertion order). Compare functions answer 0 equal, 1 before, 2 after.
//
// Statuses: 0 done, 100 bad position, 101 duplicate (compare lists),
// 102 empty list, 105 a cursor position while there is no cursor.
#pragma once

struct Ls;

using LsFreeCB = void (*)(void* item);
using LsCompare = int (*)(const void* a, const void* b);
using LsVisit = void (*)(void* item, void* context);
using LsVisitItem = void (*)(void* item);
using LsMapper = void (*)(void* item, void** out);

enum : int {
  LS_OK = 0,
  LS_BAD_POSITION = 100,
  LS_DUPLICATE = 101,
  LS_EMPTY = 102,
  LS_NO_CURSOR = 105,
};

enum : int {
  LS_CURSOR = -1,
  LS_FIRST = -2,
  LS_LAST = -3,
  LS_BEFORE_CURSOR = -4,
  LS_AFTER_CURSOR = -5,
};

// Creation and destruction.
int lsCreate(Ls** list);
Ls* lsNew();
int lsCBCreate(Ls** list, LsFreeCB cb);
Ls* lsCBNew(LsFreeCB cb);
// reserved must be NULL.
int lsCMPCreate(LsCompare compare, LsFreeCB cb, void* reserved, Ls** list);
Ls* lsCMPNew(LsCompare compare, LsFreeCB cb, void* reserved);
// NULL-safe; hands every item, first to last, to the list's callback.
void lsDestroy(Ls* list);
// As lsDestroy with the given callback (NULL: items are not freed).
void lsDestroyCB(Ls* list, LsFreeCB cb);
void lsSetCB(Ls* list, LsFreeCB cb);

// Reading and moving. A successful fetch moves the cursor onto the item.
int lsFetch(Ls* list, int position, void** item);
void* lsGet(Ls* list, int position);
// 0 when the cursor now stands on an item. Moving past either end (and -2 or
// -3 on an empty list) clears the cursor and gives a non-zero status.
int lsSetCursor(Ls* list, int position);
int lsHasCurrent(const Ls* list);
int lsCursor(const Ls* list);
void lsCursorGet(const Ls* list, int* index);
int lsSize(const Ls* list);
void lsSizeGet(const Ls* list, int* count);
int lsIsEmpty(const Ls* list);
// Compare lists look the item up by their compare function, plain lists by
// pointer identity.
int lsMember(const Ls* list, const void* item);
// The function may remove the item it is given.
void lsForEach(Ls* list, LsVisit fn, void* context);
void lsForEachItem(Ls* list, LsVisitItem fn);

// Changing.
// A compare list hands an item equal to a member to its free callback and
// gives 101.
int lsInsert(Ls* list, int position, void* item);
// The removed item goes to the given callback (NULL: not freed).
int lsRemove(Ls* list, int position, LsFreeCB cb);
int lsRemoveCB(Ls* list, int position, LsFreeCB cb);
// lsRemove with the list's own callback.
int lsDelete(Ls* list, int position);
// 1 with the first item taken out (not freed); 0 and NULL when empty or NULL.
int lsPopFirst(Ls* list, void** item);
// Moves the item at the position from source into target. When the target
// refuses it (bad position, duplicate member) the item stays in the source
// and the status is given.
int lsMove(Ls* source, int position, Ls* target, int targetPosition);
// Moves first items of source into target until source is empty or the target
// refuses one (which then stays first in the source); gives the last status.
int lsMoveAll(Ls* source, Ls* target, int targetPosition);
// Appends every item of other (shared; other unchanged). NULL-safe. A compare
// list skips items equal to its members.
void lsAppendList(Ls* list, Ls* other);
// Moves every item of other to the end of list; other ends empty. A compare
// list refuses (and frees through its callback) items equal to its members.
void lsConcat(Ls* list, Ls* other);

// Copies and set operations. Plain lists compare items by identity, compare
// lists by their compare function.
Ls* lsDuplicate(const Ls* list);
// New list of the same kind and callback, each item passed through the mapper
// (NULL: the item itself).
void lsCopy(const Ls* list, LsMapper mapper, Ls** out);
Ls* lsUnion(const Ls* a, const Ls* b);
Ls* lsIntersect(const Ls* a, const Ls* b);
Ls* lsDifference(const Ls* a, const Ls* b);
// These four need two compare lists (and a mapper) and do nothing otherwise.
// With destroyInputs non-zero both inputs are destroyed afterwards.
void lsCMPUnion(Ls* a, Ls* b, int destroyInputs, LsMapper mapper, Ls** out);
void lsCMPIntersect(Ls* a, Ls* b, int destroyInputs, LsMapper mapper, Ls** out);
void lsCMPDifference(Ls* a, Ls* b, int destroyInputs, LsMapper mapper, Ls** out);
// Removes from a (through its callback) every item not in b, then destroys b.
void lsCMPRetain(Ls* a, Ls* b);

// Ready-made callbacks.
void lsCBFree(void* item);
int lsCMPString(const void* a, const void* b);
int lsCMPPointer(const void* a, const void* b);
