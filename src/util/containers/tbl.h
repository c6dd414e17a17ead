// Ordered tables: an AVL tree whose nodes are also threaded into an in-order
// chain, with a current element kept in the table. A table with data maps
// keys to data pointers; a table without data is an ordered set.
//
// Comparators answer -1 (before), 0 (equal), 1 (after); they also decide
// which keys are equal. The free callback gets (key, data), data 0 in tables
// without data.
//
// Statuses: 0 done, 100 no current element (or a bad move code), 101 key
// already present, 102 key not found, 103 end of the chain or empty table,
// 104 NULL table.
#pragma once

struct Tbl;

using TblCompare = int (*)(const void* key, const void* nodeKey);
using TblFreeCB = void (*)(void* key, void* data);
using TblVisitKD = void (*)(void* key, void* data);
using TblVisit = void (*)(void* key, void* data, void* context);

enum : int {
  TBL_OK = 0,
  TBL_NO_CURRENT = 100,
  TBL_DUPLICATE = 101,
  TBL_NOT_FOUND = 102,
  TBL_END = 103,
  TBL_NO_TABLE = 104,
};

// Move codes of tblMove.
enum : int {
  TBL_FIRST = -1,
  TBL_LAST = -2,
  TBL_NEXT = -3,
  TBL_PREV = -4,
};

// Ready-made comparators. The Stable ones order equal texts by key address,
// so two different pointers to equal texts are different keys.
int tblCMPString(const void* a, const void* b);
int tblCMPStringStable(const void* a, const void* b);
int tblCMPNoCase(const void* a, const void* b);
int tblCMPNoCaseStable(const void* a, const void* b);
int tblCMPDict(const void* a, const void* b);
int tblCMPDictStable(const void* a, const void* b);
int tblCMPICmp(const void* a, const void* b);
int tblCMPICmpStable(const void* a, const void* b);
int tblCMPPointer(const void* a, const void* b);

// Ready-made free callbacks (memFree).
void tblCBFree(void* key, void* data);
void tblCBFreeData(void* key, void* data);
void tblCBFreeKey(void* key, void* data);

// Creation and destruction. A NULL comparator means tblCMPString.
Tbl* tbl_CreateTable(int hasData, TblCompare compare, TblFreeCB cb);
Tbl* tblCreateTable(int hasData, TblCompare compare, TblFreeCB cb);
Tbl* tblNew();
void tblDestroy(Tbl* table);
void tblSetCB(Tbl* table, TblFreeCB cb);
// Re-sorts the table when the comparator changes; the current element is
// cleared then. Keys that become equal under the new order are kept once; the
// others' pairs go to the free callback.
void tblSetCompare(Tbl* table, TblCompare compare);

// Insertion and removal. A new key becomes the current element.
int tblInsert(Tbl* table, const void* key, void* data);
int tblInsertCB(Tbl* table, const void* key, void* data);
void tblInsertReplace(Tbl* table, const void* key, void* data);
int tblDelete(Tbl* table, const void* key);
// 0, 102 (old key absent) or 101 (new key present); nothing changes on error.
int tblRekey(Tbl* table, const void* oldKey, const void* newKey);
int tblReplace(Tbl* table, const void* key, void* data);
int tblSetData(Tbl* table, const void* key, void* data);

// Lookup and the current element.
int tblLookup(Tbl* table, const void* key, void** data);
void* tblLookupData(Tbl* table, const void* key);
int tblFind(Tbl* table, const void* key, void** data, TblCompare compare);
int tblGetCurrent(Tbl* table, void** key, void** data);
void* tblCurrentKey(Tbl* table);
void* tblCurrentData(Tbl* table);
int tblMove(Tbl* table, int code);
int tblNext(Tbl* table);
int tblPrev(Tbl* table);
int tblCount(const Tbl* table);

// Walking and whole-table operations. The walks move the current element
// along and leave none; the function must not delete entries.
void tblForEach(Tbl* table, TblVisitKD fn);
void tblTraverse(Tbl* table, TblVisit fn, void* context);
Tbl* tblCopy(Tbl* table);
// Inserts the smaller table's pairs into the larger and frees the smaller
// (duplicates go to the smaller's callback); the larger is stored in *out.
void tblMerge(Tbl* a, Tbl* b, Tbl** out);
// Keeps in the smaller table only the keys the other also holds, destroys the
// other, and stores and returns the kept table.
Tbl* tblIntersectInPlace(Tbl* a, Tbl* b, Tbl** out);

// Diagnostics: the tree's height when the tree is balanced and ordered and
// the chain matches it, -1 when damaged; 0 for NULL or empty.
int tblCheck(const Tbl* table);
