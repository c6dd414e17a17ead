// Symbol tables: a height-balanced (AVL) map of (key, data) pairs ordered by
// a comparator, with an optional free callback through which the table
// disposes of what it holds.
//
// Comparators answer 0 when the key equals the node's key, 1 when it sorts
// before it, 2 when after. The outcome of the last operation on any table is
// kept in one process-wide status word (symStatus): 0 done, 100 key not found,
// 101 key already present.
#pragma once

struct Sym;

using SymCompare = int (*)(const void* key, const void* nodeKey);
using SymFreeCB = void (*)(void* key, void* data);
using SymVisitKD = void (*)(void* key, void* data);
using SymVisit = void (*)(void* key, void* data, void* context);

enum : int {
  SYM_OK = 0,
  SYM_NOT_FOUND = 100,
  SYM_DUPLICATE = 101,
};

// Ready-made comparators: NULL sorts first; symCMPString is the default.
int symCMPString(const void* key, const void* nodeKey);
int symCMPNoCase(const void* key, const void* nodeKey);
int symCMPPointer(const void* key, const void* nodeKey);

// Ready-made free callbacks (memFree).
void symCBFree(void* key, void* data);
void symCBFreeData(void* key, void* data);
void symCBFreeKey(void* key, void* data);

int symCreate(Sym** table);
Sym* symNew();
int symCBCreate(Sym** table, SymFreeCB cb);
Sym* symCBNew(SymFreeCB cb);
int symCMPCreate(Sym** table, SymCompare compare, SymFreeCB cb);
Sym* symCMPNew(SymCompare compare, SymFreeCB cb);

// 0, or 101 when an equal key is present (nothing stored, nothing freed).
int symInsert(Sym* table, const void* key, void* data);
// As symInsert, but a rejected key and data go to the table's callback.
int symInsertCB(Sym* table, const void* key, void* data);
// 0 with the data stored in *data (when data is not NULL), or 100.
int symLookup(Sym* table, const void* key, void** data);
// 0: the callback gets (NULL, old data), then the new data is stored; 100.
int symReplace(Sym* table, const void* key, void* data);
// Deletes the key through the table's callback: 0 or 100.
int symRemove(Sym* table, const void* key);
// Deletes the key through the given callback (NULL: none): 0 or 100.
int symDelete(Sym* table, const void* key, SymFreeCB cb);
// NULL-safe; every pair goes to the callback in key order.
void symDestroy(Sym* table);

// New table with the same comparator and no callback, sharing keys and data.
Sym* symCopy(Sym* table);
void symTraverse(Sym* table, SymVisit fn, void* context);
void symTraverseKD(Sym* table, SymVisitKD fn);
int symCount(const Sym* table);

int symStatus();
void symStatusClear();

// Diagnostics: the tree's height when every node is balanced and ordered by
// the comparator, -1 when the tree is damaged; 0 for NULL or empty.
int symCheck(const Sym* table);
