/*
 * Keeps (key, data) pairs in an AVL tree, balanced by the kw::avl routines, while every node is
 * also threaded into a doubly linked in-order chain with first and last ends. All insertion goes
 * through linkKey, which splices the new node between the neighbours the tree insertion reports,
 * and erasePair unlinks the removed node from the chain after the tree drops it, so tree and chain
 * stay in step. A current pointer is set by insertion, find and the moves, cleared by every
 * deletion, and used as the cursor of the walks. Tables without data still store data pointers but
 * report them as NULL through dataOf.
 */
#include "util/containers/tbl.h"

#include <cstdint>
#include <new>

#include "util/containers/avl.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

// takePayload copies only key and data, so a node's tree and chain links stay with it.
struct Node {
  void* key;
  void* data;
  Node* left;
  Node* right;
  Node* prev;  // in-order chain
  Node* next;
  signed char bal;

  void takePayload(Node* other) {
    key = other->key;
    data = other->data;
  }
};

// Squashes any three-way result to -1, 0 or 1.
int sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

int byAddress(const void* a, const void* b) {
  auto x = reinterpret_cast<std::uintptr_t>(a);
  auto y = reinterpret_cast<std::uintptr_t>(b);
  return x == y ? 0 : (x < y ? -1 : 1);
}

// Ties on text are broken by address: two separate buffers holding equal text compare -1 or 1, so
// both can be stored; only the same pointer compares 0.
int stable(int c, const void* a, const void* b) { return c != 0 ? sign(c) : byAddress(a, b); }

const char* text(const void* p) { return static_cast<const char*>(p); }

}  // namespace

// hasData is 0 or 1; current may be NULL; first and last are the chain ends, both NULL when empty;
// compare is never NULL after make.
struct Tbl {
  int hasData = 1;
  int count = 0;
  Node* root = nullptr;
  Node* current = nullptr;
  Node* first = nullptr;
  Node* last = nullptr;
  TblCompare compare = tblCMPString;
  TblFreeCB cb = nullptr;
};

namespace {

// A table made with hasData 0 reports NULL whatever pointer was stored.
void* dataOf(const Tbl* t, const Node* n) { return t->hasData ? n->data : nullptr; }

// Descends by the given comparator's sign rather than the table's, so a comparator that orders
// keys differently from the tree can miss keys that are present.
Node* findNode(const Tbl* t, const void* key, TblCompare compare) {
  Node* p = t->root;
  while (p) {
    int c = compare(key, p->key);
    if (c == 0) return p;
    p = c < 0 ? p->left : p->right;
  }
  return nullptr;
}

// Links a node for `key` into the tree and the chain unless an equal key is
// present; `obtain()` gives the node only once it is needed. Gives the equal
// node on a duplicate, NULL when linked (the new node becomes current).
template <class Obtain>
Node* linkKey(Tbl* t, const void* key, Obtain obtain) {
  auto locate = [&](Node* n) { return t->compare(key, n->key); };
  // Treats its two arguments as the new node's in-order neighbours, a NULL one making the node
  // first or last; inserting b between a and c sets a->next and c->prev to b.
  auto place = [&](Node* pred, Node* succ) {
    Node* node = obtain();
    // Links are reset because obtain may hand back a node already used in a tree, as tblSetCompare
    // does.
    node->left = node->right = nullptr;
    node->bal = 0;
    node->prev = pred;
    node->next = succ;
    (pred ? pred->next : t->first) = node;
    (succ ? succ->prev : t->last) = node;
    t->current = node;
    return node;
  };
  kw::avl::InsertResult<Node> res;
  kw::avl::insert(t->root, locate, place, static_cast<Node*>(nullptr),
                  static_cast<Node*>(nullptr), res);
  // On a duplicate nothing is linked and current stays where it was.
  if (!res.inserted) return res.node;
  ++t->count;
  return nullptr;
}

// Inserts a pair; gives the present equal node on a duplicate.
Node* insertPair(Tbl* t, const void* key, void* data) {
  return linkKey(t, key, [&] {
    Node* n = static_cast<Node*>(memAlloc(sizeof(Node), "tbl_Insert"));
    *n = Node{const_cast<void*>(key), data, nullptr, nullptr, nullptr, nullptr, 0};
    return n;
  });
}

// Removes the entry of `key`, handing its pair to `cb` when given. Gives the
// data of the entry through *data; false when the key is absent.
bool erasePair(Tbl* t, const void* key, TblFreeCB cb, void** data) {
  auto locate = [&](Node* n) { return t->compare(key, n->key); };
  auto found = [&](Node* n) {
    // *data gets the raw stored pointer, while the callback gets dataOf, NULL in tables without
    // data.
    if (data) *data = n->data;
    if (cb) cb(n->key, dataOf(t, n));
  };
  Node* removed = nullptr;
  kw::avl::erase(t->root, locate, found, removed);
  if (!removed) return false;
  (removed->prev ? removed->prev->next : t->first) = removed->next;
  (removed->next ? removed->next->prev : t->last) = removed->prev;
  memFree(removed, "tbl_Delete");
  --t->count;
  // Any deletion leaves no current element, even when another entry was current.
  t->current = nullptr;
  return true;
}

// Reads next before each free and calls no callback; the header is left as an empty table.
void freeNodes(Tbl* t, const char* tag) {
  for (Node* p = t->first; p;) {
    Node* next = p->next;
    memFree(p, tag);
    p = next;
  }
  t->root = t->first = t->last = t->current = nullptr;
  t->count = 0;
}

Tbl* make(int hasData, TblCompare compare, TblFreeCB cb) {
  Tbl* t = static_cast<Tbl*>(memAlloc(sizeof(Tbl), "tbl_CreateTable"));
  // Placement new gives the defaults, then the arguments override them.
  new (t) Tbl;
  t->hasData = hasData ? 1 : 0;
  t->compare = compare ? compare : tblCMPString;
  t->cb = cb;
  return t;
}

// Pairs with the placement new in make.
void freeHeader(Tbl* t, const char* tag) {
  t->~Tbl();
  memFree(t, tag);
}

}  // namespace

int tblCMPString(const void* a, const void* b) { return sign(strCmp(text(a), text(b))); }

int tblCMPStringStable(const void* a, const void* b) {
  return stable(strCmp(text(a), text(b)), a, b);
}

int tblCMPNoCase(const void* a, const void* b) { return sign(strCmpNoCase(text(a), text(b))); }

int tblCMPNoCaseStable(const void* a, const void* b) {
  return stable(strCmpNoCase(text(a), text(b)), a, b);
}

int tblCMPDict(const void* a, const void* b) { return sign(strCmpDict(text(a), text(b))); }

int tblCMPDictStable(const void* a, const void* b) {
  return stable(strCmpDict(text(a), text(b)), a, b);
}

int tblCMPICmp(const void* a, const void* b) { return sign(strICmp(text(a), text(b))); }

int tblCMPICmpStable(const void* a, const void* b) {
  return stable(strICmp(text(a), text(b)), a, b);
}

int tblCMPPointer(const void* a, const void* b) { return byAddress(a, b); }

void tblCBFree(void* key, void* data) {
  memFree(key, "tblCBFree");
  memFree(data, "tblCBFree");
}

void tblCBFreeData(void*, void* data) { memFree(data, "tblCBFreeData"); }

void tblCBFreeKey(void* key, void*) { memFree(key, "tblCBFreeKey"); }

Tbl* tbl_CreateTable(int hasData, TblCompare compare, TblFreeCB cb) {
  return make(hasData, compare, cb);
}

Tbl* tblCreateTable(int hasData, TblCompare compare, TblFreeCB cb) {
  return make(hasData, compare, cb);
}

Tbl* tblNew() { return make(1, tblCMPString, nullptr); }

void tblDestroy(Tbl* table) {
  if (!table) return;
  // The callback sees every pair in key order before any node is freed.
  if (table->cb)
    for (Node* p = table->first; p; p = p->next) table->cb(p->key, dataOf(table, p));
  freeNodes(table, "tblDestroy");
  freeHeader(table, "tblDestroy");
}

void tblSetCB(Tbl* table, TblFreeCB cb) {
  if (table) table->cb = cb;
}

void tblSetCompare(Tbl* table, TblCompare compare) {
  if (!table) return;
  if (!compare) compare = tblCMPString;
  // An unchanged comparator skips the re-sort and keeps the current element.
  if (table->compare == compare) return;
  table->compare = compare;
  if (table->count == 0) return;
  // Re-link every node, in the old order, under the new comparator.
  Node* p = table->first;
  table->root = table->first = table->last = table->current = nullptr;
  table->count = 0;
  while (p) {
    Node* next = p->next;
    // obtain hands back p itself, so nothing is allocated; when p's key equals one already
    // relinked, the earlier one in the old order stays, and p's pair goes to the callback before p
    // is freed.
    if (linkKey(table, p->key, [p] { return p; })) {
      if (table->cb) table->cb(p->key, dataOf(table, p));
      memFree(p, "tblSetCompare");
    }
    p = next;
  }
  // Each relink made its node current, so this clears it.
  table->current = nullptr;
}

int tblInsert(Tbl* table, const void* key, void* data) {
  if (!table) return TBL_NO_TABLE;
  // A duplicate leaves the table, its current element and the caller's pointers untouched.
  return insertPair(table, key, data) ? TBL_DUPLICATE : TBL_OK;
}

int tblInsertCB(Tbl* table, const void* key, void* data) {
  if (!table) return TBL_NO_TABLE;
  if (!insertPair(table, key, data)) return TBL_OK;
  // The caller's rejected pointers go to the callback, data NULL in tables without data; the
  // stored pair is kept.
  if (table->cb) table->cb(const_cast<void*>(key), table->hasData ? data : nullptr);
  return TBL_DUPLICATE;
}

void tblInsertReplace(Tbl* table, const void* key, void* data) {
  if (!table) return;
  Node* dup = insertPair(table, key, data);
  if (!dup) return;
  // The stored pair goes to the callback and the node takes the new pointers, keeping its place
  // since the keys compare equal.
  if (table->cb) table->cb(dup->key, dataOf(table, dup));
  dup->key = const_cast<void*>(key);
  dup->data = data;
}

int tblDelete(Tbl* table, const void* key) {
  if (!table) return TBL_NO_TABLE;
  return erasePair(table, key, table->cb, nullptr) ? TBL_OK : TBL_NOT_FOUND;
}

int tblRekey(Tbl* table, const void* oldKey, const void* newKey) {
  if (!table) return TBL_NO_TABLE;
  Node* old = findNode(table, oldKey, table->compare);
  if (!old) return TBL_NOT_FOUND;
  // Refuse before removing anything, so a clash loses no entry.
  Node* clash = findNode(table, newKey, table->compare);
  // clash equals old when newKey compares equal to oldKey; the entry is then re-inserted in the
  // same place under newKey.
  if (clash && clash != old) return TBL_DUPLICATE;
  void* data = nullptr;
  // No callback: the old key is dropped without release, and the data moves to newKey, which
  // becomes current.
  erasePair(table, oldKey, nullptr, &data);
  insertPair(table, newKey, data);
  return TBL_OK;
}

int tblReplace(Tbl* table, const void* key, void* data) {
  if (!table) return TBL_NO_TABLE;
  // Tables without data accept the call and change nothing.
  if (!table->hasData) return TBL_OK;
  Node* n = findNode(table, key, table->compare);
  if (!n) return TBL_NOT_FOUND;
  // The callback gets a NULL key and the old data; the key stays.
  if (table->cb) table->cb(nullptr, n->data);
  n->data = data;
  return TBL_OK;
}

int tblSetData(Tbl* table, const void* key, void* data) {
  if (!table) return TBL_NO_TABLE;
  if (!table->hasData) return TBL_OK;
  Node* n = findNode(table, key, table->compare);
  if (!n) return TBL_NOT_FOUND;
  // The old data is overwritten without the callback, so releasing it is left to the caller.
  n->data = data;
  return TBL_OK;
}

int tblLookup(Tbl* table, const void* key, void** data) {
  Node* n = table ? findNode(table, key, table->compare) : nullptr;
  if (!n) return TBL_NOT_FOUND;
  if (data) *data = dataOf(table, n);
  return TBL_OK;
}

void* tblLookupData(Tbl* table, const void* key) {
  // NULL both for an absent key and for stored NULL or a table without data; tblLookup tells them
  // apart.
  void* data = nullptr;
  tblLookup(table, key, &data);
  return data;
}

int tblFind(Tbl* table, const void* key, void** data, TblCompare compare) {
  if (!table) return TBL_NOT_FOUND;
  Node* n = findNode(table, key, compare ? compare : table->compare);
  // current follows the search even when it fails, leaving no current element.
  table->current = n;
  if (!n) return TBL_NOT_FOUND;
  if (data) *data = dataOf(table, n);
  return TBL_OK;
}

int tblGetCurrent(Tbl* table, void** key, void** data) {
  if (!table) return TBL_NO_TABLE;
  Node* n = table->current;
  if (!n) return TBL_NO_CURRENT;
  if (key) *key = n->key;
  if (data) *data = dataOf(table, n);
  return TBL_OK;
}

void* tblCurrentKey(Tbl* table) {
  return table && table->current ? table->current->key : nullptr;
}

void* tblCurrentData(Tbl* table) {
  return table && table->current ? dataOf(table, table->current) : nullptr;
}

int tblMove(Tbl* table, int code) {
  if (!table) return TBL_NO_TABLE;
  switch (code) {
    case TBL_FIRST:
    case TBL_LAST:
      // An empty table answers 103 and keeps current as it was.
      if (!table->first) return TBL_END;
      table->current = code == TBL_FIRST ? table->first : table->last;
      return TBL_OK;
    case TBL_NEXT:
    case TBL_PREV:
      if (!table->current) return TBL_NO_CURRENT;
      table->current = code == TBL_NEXT ? table->current->next : table->current->prev;
      // Stepping off either end leaves no current element, so a later NEXT or PREV answers 100.
      return table->current ? TBL_OK : TBL_END;
    default:
      return TBL_NO_CURRENT;
  }
}

int tblNext(Tbl* table) {
  if (!table) return TBL_NO_TABLE;
  // Unlike tblMove, a missing current element answers 103 here.
  if (!table->current) return TBL_END;
  table->current = table->current->next;
  return table->current ? TBL_OK : TBL_END;
}

int tblPrev(Tbl* table) {
  if (!table) return TBL_NO_TABLE;
  if (!table->current) return TBL_END;
  table->current = table->current->prev;
  return table->current ? TBL_OK : TBL_END;
}

int tblCount(const Tbl* table) { return table ? table->count : 0; }

void tblForEach(Tbl* table, TblVisitKD fn) {
  if (!table) return;
  // current is the loop cursor, so fn can read it through tblCurrentKey; the walk ends with no
  // current element.
  for (table->current = table->first; table->current; table->current = table->current->next)
    fn(table->current->key, dataOf(table, table->current));
}

void tblTraverse(Tbl* table, TblVisit fn, void* context) {
  if (!table) return;
  for (table->current = table->first; table->current; table->current = table->current->next)
    fn(table->current->key, dataOf(table, table->current), context);
}

Tbl* tblCopy(Tbl* table) {
  if (!table) return nullptr;
  Tbl* copy = make(table->hasData, table->compare, nullptr);
  // Walks the source by its own current pointer, leaving it none; raw data is copied even from a
  // table without data, and the copy has no callback.
  for (table->current = table->first; table->current; table->current = table->current->next)
    insertPair(copy, table->current->key, table->current->data);
  // Each insertion made its node current, so this clears it.
  copy->current = nullptr;
  return copy;
}

void tblMerge(Tbl* a, Tbl* b, Tbl** out) {
  // With a NULL or the same table on both sides nothing moves; *out gets whichever is non-NULL.
  if (!a || !b || a == b) {
    *out = a ? a : b;
    return;
  }
  // Equal counts make a the smaller: with a holding 3 entries and b 5, a's pairs go into b, a is
  // freed and *out is b.
  Tbl* small = a->count <= b->count ? a : b;
  Tbl* large = small == a ? b : a;
  for (Node* p = small->first; p; p = p->next)
    if (insertPair(large, p->key, p->data) && small->cb) small->cb(p->key, dataOf(small, p));
  // No callback: the pairs not handed to the callback now belong to the larger table.
  freeNodes(small, "tblMerge");
  freeHeader(small, "tblMerge");
  *out = large;
}

Tbl* tblIntersectInPlace(Tbl* a, Tbl* b, Tbl** out) {
  if (!a || !b || a == b) {
    Tbl* kept = a ? a : b;
    if (out) *out = kept;
    return kept;
  }
  // Strict comparison, so equal counts keep b.
  Tbl* kept = a->count < b->count ? a : b;
  Tbl* other = kept == a ? b : a;
  // A deletion frees the node itself or its chain predecessor, never the
  // successor saved here.
  for (Node* p = kept->first; p;) {
    Node* next = p->next;
    // Keys missing from other leave through kept's callback; other is searched with its own
    // comparator.
    if (!findNode(other, p->key, other->compare)) erasePair(kept, p->key, kept->cb, nullptr);
    p = next;
  }
  // other goes through tblDestroy, so its callback gets every pair it held.
  tblDestroy(other);
  if (out) *out = kept;
  return kept;
}

int tblCheck(const Tbl* table) {
  if (!table) return 0;
  auto less = [&](const Node* x, const Node* y) { return table->compare(x->key, y->key) < 0; };
  int height = kw::avl::checkedHeight(static_cast<const Node*>(table->root), less);
  // The chain must list the tree's nodes in order, linked both ways.
  int n = 0;
  const Node* prev = nullptr;
  // Each node must point back to the one before it and compare strictly greater, so equal keys in
  // the chain also fail.
  for (const Node* p = table->first; p; prev = p, p = p->next, ++n) {
    if (p->prev != prev) return -1;
    if (prev && !less(prev, p)) return -1;
  }
  // The chain must end at last and hold exactly count nodes.
  if (prev != table->last || n != table->count) return -1;
  return height;
}
