/*
 * Keeps (key, data) pairs in an AVL tree whose rebalancing is left to the kw::avl routines, while
 * this code supplies the comparator-driven search direction and allocates the nodes. A table holds
 * its comparator and an optional free callback, which gets pairs on destroy, remove, rejected
 * insertion and replacement. Every public call writes its outcome to one file-wide status word, so
 * symStatus reports only the most recent call on any table. Keys and data are stored as the
 * caller's pointers; the table itself allocates only its header and nodes.
 */
#include "util/containers/sym.h"

#include <cstdint>
#include <new>

#include "util/containers/avl.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

// Tree node holding the caller's key and data pointers, with bal left to the kw::avl routines;
// takePayload copies only key and data, leaving links and balance in place.
struct Node {
  void* key;
  void* data;
  Node* left;
  Node* right;
  signed char bal;

  void takePayload(Node* other) {
    key = other->key;
    data = other->data;
  }
};

// Shared by every table and overwritten by each public call, so symStatus must be read right after
// the call of interest.
int g_status = SYM_OK;

// Maps the 0/1/2 comparator answer to the tree's search direction.
int direction(SymCompare compare, const void* key, const void* nodeKey) {
  int r = compare(key, nodeKey);
  // Any answer other than 0 or 1 goes right; an answer of 1 (key sorts before) gives -1, so the
  // search goes left.
  return r == 0 ? 0 : (r == 1 ? -1 : 1);
}

// Folds a three-way result into the comparator convention: negative to 1, positive to 2, so -7
// becomes 1.
int order(int c) { return c == 0 ? 0 : (c < 0 ? 1 : 2); }

}  // namespace

// compare is never NULL after make; cb may be NULL, and count tracks the stored nodes.
struct Sym {
  int count = 0;
  Node* root = nullptr;
  SymCompare compare = symCMPString;
  SymFreeCB cb = nullptr;
};

namespace {

// Plain binary descent by direction, with no status change.
Node* findNode(const Sym* t, const void* key) {
  Node* p = t->root;
  while (p) {
    int c = direction(t->compare, key, p->key);
    if (c == 0) return p;
    p = c < 0 ? p->left : p->right;
  }
  return nullptr;
}

// The header lives in memAlloc storage built by placement new, so symDestroy must run the
// destructor before memFree; a NULL comparator falls back to symCMPString.
Sym* make(SymCompare compare, SymFreeCB cb) {
  Sym* t = static_cast<Sym*>(memAlloc(sizeof(Sym), "sym_New"));
  new (t) Sym{0, nullptr, compare ? compare : symCMPString, cb};
  g_status = SYM_OK;
  return t;
}

// Inserts; gives the existing node on a duplicate, NULL when inserted.
Node* insertPair(Sym* t, const void* key, void* data) {
  g_status = SYM_OK;
  auto locate = [&](Node* n) { return direction(t->compare, key, n->key); };
  // Ignores its two node arguments and stores the key and data pointers as given, not copies of
  // what they point to.
  auto create = [&](Node*, Node*) {
    Node* n = static_cast<Node*>(memAlloc(sizeof(Node), "sym_NewElement"));
    *n = Node{const_cast<void*>(key), data, nullptr, nullptr, 0};
    return n;
  };
  kw::avl::InsertResult<Node> res;
  kw::avl::insert(t->root, locate, create, static_cast<Node*>(nullptr),
                  static_cast<Node*>(nullptr), res);
  // On a duplicate the present node is untouched and the rejected pointers stay with the caller.
  if (!res.inserted) {
    g_status = SYM_DUPLICATE;
    return res.node;
  }
  ++t->count;
  return nullptr;
}

// Recurses on left subtrees and loops down right ones; fn must not free or unlink p, since its
// right link is read after fn returns.
template <class Fn>
void inOrder(Node* p, Fn& fn) {
  while (p) {
    inOrder(p->left, fn);
    fn(p);
    p = p->right;
  }
}

}  // namespace

int symCMPString(const void* key, const void* nodeKey) {
  return order(strCmp(static_cast<const char*>(key),
                                  static_cast<const char*>(nodeKey)));
}

int symCMPNoCase(const void* key, const void* nodeKey) {
  return order(strICmp(static_cast<const char*>(key),
                                   static_cast<const char*>(nodeKey)));
}

// Orders keys by address, so only the identical pointer matches.
int symCMPPointer(const void* key, const void* nodeKey) {
  auto a = reinterpret_cast<std::uintptr_t>(key);
  auto b = reinterpret_cast<std::uintptr_t>(nodeKey);
  return a == b ? 0 : (a < b ? 1 : 2);
}

void symCBFree(void* key, void* data) {
  memFree(key, "symCBFree");
  memFree(data, "symCBFree");
}

void symCBFreeData(void*, void* data) { memFree(data, "symCBFreeData"); }

void symCBFreeKey(void* key, void*) { memFree(key, "symCBFreeKey"); }

int symCreate(Sym** table) {
  *table = make(symCMPString, nullptr);
  return SYM_OK;
}

Sym* symNew() { return make(symCMPString, nullptr); }

int symCBCreate(Sym** table, SymFreeCB cb) {
  *table = make(symCMPString, cb);
  return SYM_OK;
}

Sym* symCBNew(SymFreeCB cb) { return make(symCMPString, cb); }

int symCMPCreate(Sym** table, SymCompare compare, SymFreeCB cb) {
  *table = make(compare, cb);
  return SYM_OK;
}

Sym* symCMPNew(SymCompare compare, SymFreeCB cb) { return make(compare, cb); }

int symInsert(Sym* table, const void* key, void* data) {
  // A NULL table reports 100, the not-found code, since no separate code exists.
  if (!table) return g_status = SYM_NOT_FOUND;
  insertPair(table, key, data);
  return g_status;
}

int symInsertCB(Sym* table, const void* key, void* data) {
  if (!table) return g_status = SYM_NOT_FOUND;
  // The callback gets the rejected key and data, not the stored pair, which stays as it was.
  if (insertPair(table, key, data) && table->cb) table->cb(const_cast<void*>(key), data);
  return g_status;
}

int symLookup(Sym* table, const void* key, void** data) {
  Node* n = table ? findNode(table, key) : nullptr;
  if (!n) return g_status = SYM_NOT_FOUND;
  if (data) *data = n->data;
  return g_status = SYM_OK;
}

int symReplace(Sym* table, const void* key, void* data) {
  Node* n = table ? findNode(table, key) : nullptr;
  if (!n) return g_status = SYM_NOT_FOUND;
  // Only the old data is released; the stored key stays, so the callback sees NULL as key.
  if (table->cb) table->cb(nullptr, n->data);
  n->data = data;
  return g_status = SYM_OK;
}

int symDelete(Sym* table, const void* key, SymFreeCB cb) {
  if (!table) return g_status = SYM_NOT_FOUND;
  g_status = SYM_OK;
  auto locate = [&](Node* n) { return direction(table->compare, key, n->key); };
  // Runs on the matched node during the erase, so cb sees the deleted pair before its node is
  // freed here.
  auto found = [&](Node* n) {
    if (cb) cb(n->key, n->data);
  };
  Node* removed = nullptr;
  kw::avl::erase(table->root, locate, found, removed);
  if (!removed) return g_status = SYM_NOT_FOUND;
  memFree(removed, "sym_FreeElement");
  --table->count;
  return g_status;
}

int symRemove(Sym* table, const void* key) {
  // A NULL table passes a NULL callback, and symDelete then reports 100.
  return symDelete(table, key, table ? table->cb : nullptr);
}

void symDestroy(Sym* table) {
  g_status = SYM_OK;
  if (!table) return;
  // Every pair reaches the callback before freeAll releases any node.
  if (table->cb) {
    auto call = [&](Node* n) { table->cb(n->key, n->data); };
    inOrder(table->root, call);
  }
  auto drop = [](Node* n) { memFree(n, "sym_FreeElement"); };
  kw::avl::freeAll(table->root, drop);
  // Pairs with the placement new in make.
  table->~Sym();
  memFree(table, "symDestroy");
}

Sym* symCopy(Sym* table) {
  if (!table) return nullptr;
  // No callback, so destroying the copy frees only its nodes and leaves the shared keys and data
  // to the source.
  Sym* copy = make(table->compare, nullptr);
  auto add = [&](Node* n) { insertPair(copy, n->key, n->data); };
  inOrder(table->root, add);
  // Reset because the copy's own insertions set the status.
  g_status = SYM_OK;
  return copy;
}

void symTraverse(Sym* table, SymVisit fn, void* context) {
  g_status = SYM_OK;
  if (!table) return;
  auto call = [&](Node* n) { fn(n->key, n->data, context); };
  inOrder(table->root, call);
  // Set again after the walk so the status reads 0 whatever fn's own sym calls left behind.
  g_status = SYM_OK;
}

void symTraverseKD(Sym* table, SymVisitKD fn) {
  g_status = SYM_OK;
  if (!table) return;
  auto call = [&](Node* n) { fn(n->key, n->data); };
  inOrder(table->root, call);
  g_status = SYM_OK;
}

int symCount(const Sym* table) { return table ? table->count : 0; }

int symStatus() { return g_status; }

void symStatusClear() { g_status = SYM_OK; }

int symCheck(const Sym* table) {
  if (!table) return 0;
  // A comparator answer of 1 counts as smaller here.
  auto less = [&](const Node* a, const Node* b) {
    return direction(table->compare, a->key, b->key) < 0;
  };
  return kw::avl::checkedHeight(static_cast<const Node*>(table->root), less);
}
