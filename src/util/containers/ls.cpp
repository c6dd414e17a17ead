/*
 * Implements cursor lists as doubly linked chains of pooled nodes. Each list holds its count, its
 * first and last node, a cursor node with its 1-based index, a free callback and, for compare
 * lists, a members table that mirrors the items. Positions are resolved by locate for reading and
 * removal and by place for insertion. Only link and unlink rewire nodes, and they keep the count
 * and the cursor index in step. The set operations build new lists with append, using ItemSet and
 * MemberTest to test membership by compare function or by pointer identity.
 */
#include "util/containers/ls.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <unordered_set>

#include "util/memory/mem.h"
#include "util/text/str.h"
#include "util/containers/sym.h"

namespace {

struct Node {
  void* item;
  Node* next;
  Node* prev;
};

// Nodes that left a list wait here for the next insertion, so that insertion
// and removal stop allocating once a program has warmed up. The pool only
// grows; its nodes stay reachable through this head.
Node* g_pool = nullptr;

// Reuses the most recently returned pool node when there is one, otherwise allocates; either way
// the node comes back with both links cleared.
Node* takeNode(void* item) {
  Node* n = g_pool;
  if (n)
    g_pool = n->next;
  else
    n = static_cast<Node*>(memAlloc(sizeof(Node), ""));
  n->item = item;
  n->next = n->prev = nullptr;
  return n;
}

// Pushes the node onto the pool through its next link; the item pointer is dropped, not freed.
void giveNode(Node* n) {
  n->item = nullptr;
  n->prev = nullptr;
  n->next = g_pool;
  g_pool = n;
}

}  // namespace

// The cursor node means something only while cursorIndex is non-zero, and every step that clears
// one clears the other. Callers of link add the item to members themselves, while unlink removes
// it, so the two stay paired.
struct Ls {
  int count = 0;
  Node* first = nullptr;
  Node* last = nullptr;
  int cursorIndex = 0;  // 0: no cursor
  Node* cursor = nullptr;
  LsFreeCB cb = nullptr;
  LsCompare compare = nullptr;
  void* reserved = nullptr;
  Sym* members = nullptr;  // compare lists: every item, by the compare function
};

namespace {

// Placement new runs the member initialisers on raw memAlloc memory, and lsDestroyCB runs the
// destructor before memFree to match. Only a compare function creates the members table.
Ls* make(LsFreeCB cb, LsCompare compare, void* reserved, const char* tag) {
  Ls* l = static_cast<Ls*>(memAlloc(sizeof(Ls), tag));
  new (l) Ls;
  l->cb = cb;
  l->compare = compare;
  l->reserved = reserved;
  if (compare) l->members = symCMPNew(compare, nullptr);
  return l;
}

// The n-th node (1 <= n <= count), walking from the nearest of the cursor,
// the first and the last node.
Node* nodeAt(const Ls* l, int n) {
  // Example: with count 10, the cursor at 7 and n 5, fromFirst is 4, fromLast 5 and d 2, so the
  // walk starts at the cursor and steps back twice. For n 2, fromFirst 1 beats d 5 and the walk
  // starts at the first node.
  int fromFirst = n - 1;
  int fromLast = l->count - n;
  if (l->cursorIndex) {
    int d = std::abs(l->cursorIndex - n);
    if (d < fromFirst && d < fromLast) {
      Node* p = l->cursor;
      for (int i = l->cursorIndex; i < n; ++i) p = p->next;
      for (int i = l->cursorIndex; i > n; --i) p = p->prev;
      return p;
    }
  }
  if (fromFirst < fromLast) {
    Node* p = l->first;
    while (fromFirst--) p = p->next;
    return p;
  }
  Node* p = l->last;
  while (fromLast--) p = p->prev;
  return p;
}

// Finds the node at a position for fetch, cursor moves and removal.
int locate(const Ls* l, int pos, Node** node, int* index) {
  // Every position fails with LS_EMPTY on a NULL or empty list.
  if (!l || l->count == 0) return LS_EMPTY;
  int c = l->cursorIndex;
  switch (pos) {
    case LS_CURSOR:
      if (!c) return LS_NO_CURSOR;
      *node = l->cursor;
      *index = c;
      return LS_OK;
    case LS_FIRST:
      *node = l->first;
      *index = 1;
      return LS_OK;
    case LS_LAST:
      *node = l->last;
      *index = l->count;
      return LS_OK;
    case LS_BEFORE_CURSOR:
      if (!c) return LS_NO_CURSOR;
      // The cursor on the first item has no item before it.
      if (c == 1) return LS_BAD_POSITION;
      *node = l->cursor->prev;
      *index = c - 1;
      return LS_OK;
    case LS_AFTER_CURSOR:
      if (!c) return LS_NO_CURSOR;
      // The cursor on the last item has no item after it.
      if (c == l->count) return LS_BAD_POSITION;
      *node = l->cursor->next;
      *index = c + 1;
      return LS_OK;
    default:
      // Zero and values below -5 fall here and are refused by the range check.
      if (pos < 1 || pos > l->count) return LS_BAD_POSITION;
      *node = nodeAt(l, pos);
      *index = pos;
      return LS_OK;
  }
}

// Where an insertion at a position would put the new item: before `before`
// (NULL: at the end), as item number `index`.
struct Placement {
  Node* before = nullptr;
  // The index the new item will have, which link uses to decide whether the cursor shifts.
  int index = 0;
};

// Positive positions that coincide with a symbolic one are rewritten first, so inserting at the
// cursor's index, at 1 or at count + 1 behaves as -1, -2 or -3. Example: with count 3 and the
// cursor on 2, position 3 equals cursor + 1 and becomes -5. The item then goes before the third
// node as the new item 3.
int place(const Ls* l, int pos, Placement* at) {
  int c = l->cursorIndex;
  int n = l->count;
  if (pos <= -6) return LS_BAD_POSITION;
  if (pos > 0) {
    if (c && pos == c)
      pos = LS_CURSOR;
    else if (pos == 1)
      pos = LS_FIRST;
    else if (c && pos == c + 1)
      pos = LS_AFTER_CURSOR;
    else if (pos == n + 1)
      pos = LS_LAST;
  }
  // Without a cursor, none of the cursor-relative insertions has a reference node.
  if ((pos == LS_CURSOR || pos == LS_BEFORE_CURSOR || pos == LS_AFTER_CURSOR) && !c)
    return LS_NO_CURSOR;
  switch (pos) {
    case LS_CURSOR:
    // Inserting at the cursor and inserting before it are the same: the new item takes the
    // cursor's index and the cursor item moves down one.
    case LS_BEFORE_CURSOR:
      *at = {l->cursor, c};
      return LS_OK;
    case LS_FIRST:
      *at = {l->first, 1};
      return LS_OK;
    // A NULL before makes link append after the last node.
    case LS_LAST:
      *at = {nullptr, n + 1};
      return LS_OK;
    case LS_AFTER_CURSOR:
      *at = {l->cursor->next, c + 1};
      return LS_OK;
    default:
      // Reached by 0 and by positive positions above count + 1; an empty list reports LS_EMPTY for
      // them.
      if (n == 0) return LS_EMPTY;
      if (pos < 1 || pos > n) return LS_BAD_POSITION;
      *at = {nodeAt(l, pos), pos};
      return LS_OK;
  }
}

// Each conditional assignment picks either the neighbour's link or the list's first or last
// pointer. The same code therefore handles insertion at the front, at the end and into an empty
// list.
void link(Ls* l, const Placement& at, void* item) {
  Node* node = takeNode(item);
  node->next = at.before;
  node->prev = at.before ? at.before->prev : l->last;
  (node->prev ? node->prev->next : l->first) = node;
  (node->next ? node->next->prev : l->last) = node;
  ++l->count;
  // Example: with the cursor on item 2, inserting at index 2 puts the new node in front of it, so
  // the cursor index becomes 3; inserting at 3 leaves it at 2.
  if (l->cursorIndex && at.index <= l->cursorIndex) ++l->cursorIndex;
}

// Unlinks a node known to stand at `index`; gives its item.
void* unlink(Ls* l, Node* node, int index) {
  (node->prev ? node->prev->next : l->first) = node->next;
  (node->next ? node->next->prev : l->last) = node->prev;
  --l->count;
  // Removing the cursor item clears the cursor. Removing an earlier item lowers the cursor index
  // by one so it stays on the same node.
  if (index == l->cursorIndex) {
    l->cursorIndex = 0;
    l->cursor = nullptr;
  } else if (index < l->cursorIndex) {
    --l->cursorIndex;
  }
  void* item = node->item;
  // The item also leaves the members table, so an equal item may be inserted again.
  if (l->members) symDelete(l->members, item, nullptr);
  giveNode(node);
  return item;
}

// Compare lists answer from the members table; other lists walk the chain comparing pointers.
bool isMember(const Ls* l, const void* item) {
  if (l->members) return symLookup(l->members, item, nullptr) == SYM_OK;
  for (Node* p = l->first; p; p = p->next)
    if (p->item == item) return true;
  return false;
}

// Goes through lsInsert, so a compare list refuses an item equal to a member and hands it to the
// list's callback.
void append(Ls* l, void* item) { lsInsert(l, LS_LAST, item); }

// A set of items seen so far, by a compare function or by identity.
class ItemSet {
 public:
  // With a compare function the set is a fresh symbol table; without one it falls back to the
  // unordered_set of pointers.
  explicit ItemSet(LsCompare compare) : table_(compare ? symCMPNew(compare, nullptr) : nullptr) {}
  ~ItemSet() { symDestroy(table_); }
  ItemSet(const ItemSet&) = delete;
  ItemSet& operator=(const ItemSet&) = delete;

  // True when the item was not in the set yet.
  bool add(const void* item) {
    if (table_) return symInsert(table_, item, nullptr) == SYM_OK;
    return pointers_.insert(item).second;
  }
  bool has(const void* item) const {
    if (table_) return symLookup(table_, item, nullptr) == SYM_OK;
    return pointers_.count(item) != 0;
  }

 private:
  Sym* table_;
  std::unordered_set<const void*> pointers_;
};

// Membership in b as lsMember decides it, without walking b for every query.
class MemberTest {
 public:
  // For a plain b the pointer set is filled once here, so each query is a hash lookup instead of a
  // walk of b. A compare b already has its members table and needs no copy.
  explicit MemberTest(const Ls* b) : b_(b), set_(nullptr) {
    if (b_ && !b_->members)
      for (Node* p = b_->first; p; p = p->next) set_.add(p->item);
  }
  bool operator()(const void* item) const {
    // A NULL b has no members, so every item counts as absent.
    if (!b_) return false;
    return b_->members ? isMember(b_, item) : set_.has(item);
  }

 private:
  const Ls* b_;
  ItemSet set_;
};

bool bothCompare(const Ls* a, const Ls* b) { return a && b && a->compare && b->compare; }

// b is destroyed only when it differs from a, so one list passed twice is destroyed once. Each
// destroy hands the items to that list's own callback.
void finishCMP(Ls* a, Ls* b, int destroyInputs) {
  if (!destroyInputs) return;
  if (b != a) lsDestroy(b);
  lsDestroy(a);
}

// Maps any negative, zero or positive comparison to the 1, 0, 2 convention.
int order(int c) { return c == 0 ? 0 : (c < 0 ? 1 : 2); }

}  // namespace

int lsCreate(Ls** list) {
  *list = make(nullptr, nullptr, nullptr, "lsCreate");
  return LS_OK;
}

Ls* lsNew() { return make(nullptr, nullptr, nullptr, "lsCreate"); }

int lsCBCreate(Ls** list, LsFreeCB cb) {
  *list = make(cb, nullptr, nullptr, "lsCBCreate");
  return LS_OK;
}

Ls* lsCBNew(LsFreeCB cb) { return make(cb, nullptr, nullptr, "lsCBCreate"); }

// A missing compare function falls back to pointer comparison, so a list made here always has a
// members table.
int lsCMPCreate(LsCompare compare, LsFreeCB cb, void* reserved, Ls** list) {
  *list = make(cb, compare ? compare : lsCMPPointer, reserved, "lsCMPCreate");
  return LS_OK;
}

Ls* lsCMPNew(LsCompare compare, LsFreeCB cb, void* reserved) {
  Ls* l = nullptr;
  lsCMPCreate(compare, cb, reserved, &l);
  return l;
}

void lsDestroyCB(Ls* list, LsFreeCB cb) {
  if (!list) return;
  // Each node goes back to the pool rather than to memFree.
  for (Node* p = list->first; p;) {
    Node* next = p->next;
    if (cb) cb(p->item);
    giveNode(p);
    p = next;
  }
  symDestroy(list->members);
  list->~Ls();
  memFree(list, "lsDestroy");
}

void lsDestroy(Ls* list) {
  if (list) lsDestroyCB(list, list->cb);
}

void lsSetCB(Ls* list, LsFreeCB cb) {
  if (list) list->cb = cb;
}

// A failed fetch leaves *item NULL and the cursor where it was.
int lsFetch(Ls* list, int position, void** item) {
  *item = nullptr;
  Node* node = nullptr;
  int index = 0;
  int st = locate(list, position, &node, &index);
  if (st != LS_OK) return st;
  list->cursor = node;
  list->cursorIndex = index;
  *item = node->item;
  return LS_OK;
}

// Failure shows only as a NULL item, which looks the same as a stored NULL.
void* lsGet(Ls* list, int position) {
  void* item = nullptr;
  lsFetch(list, position, &item);
  return item;
}

int lsSetCursor(Ls* list, int position) {
  if (!list) return LS_EMPTY;
  auto clear = [&](int status) {
    list->cursor = nullptr;
    list->cursorIndex = 0;
    return status;
  };
  int c = list->cursorIndex;
  // Only stepping off an end, or -2 and -3 on an empty list, clears the cursor. Other failures
  // returned by locate leave it where it was.
  if (list->count == 0 && (position == LS_FIRST || position == LS_LAST)) return clear(LS_EMPTY);
  if (c && position == LS_AFTER_CURSOR && c == list->count) return clear(LS_BAD_POSITION);
  if (c && position == LS_BEFORE_CURSOR && c == 1) return clear(LS_BAD_POSITION);
  Node* node = nullptr;
  int index = 0;
  int st = locate(list, position, &node, &index);
  if (st != LS_OK) return st;
  list->cursor = node;
  list->cursorIndex = index;
  return LS_OK;
}

int lsHasCurrent(const Ls* list) { return list && list->cursorIndex != 0; }

int lsCursor(const Ls* list) { return list ? list->cursorIndex : 0; }

void lsCursorGet(const Ls* list, int* index) { *index = lsCursor(list); }

int lsSize(const Ls* list) { return list ? list->count : 0; }

void lsSizeGet(const Ls* list, int* count) { *count = lsSize(list); }

int lsIsEmpty(const Ls* list) { return !list || list->count == 0; }

int lsMember(const Ls* list, const void* item) { return list && isMember(list, item); }

void lsForEach(Ls* list, LsVisit fn, void* context) {
  if (!list) return;
  // next is read before the call, so fn may remove the node it is given without breaking the walk.
  for (Node* p = list->first; p;) {
    Node* next = p->next;
    fn(p->item, context);
    p = next;
  }
}

void lsForEachItem(Ls* list, LsVisitItem fn) {
  if (!list) return;
  for (Node* p = list->first; p;) {
    Node* next = p->next;
    fn(p->item);
    p = next;
  }
}

int lsInsert(Ls* list, int position, void* item) {
  if (!list) return LS_BAD_POSITION;
  Placement at;
  int st = place(list, position, &at);
  if (st != LS_OK) return st;
  // The position is checked before the members table. An item refused for a bad position is
  // neither inserted nor freed; only a duplicate goes to the callback.
  if (list->members && symInsert(list->members, item, nullptr) != SYM_OK) {
    if (list->cb) list->cb(item);
    return LS_DUPLICATE;
  }
  link(list, at, item);
  return LS_OK;
}

int lsRemove(Ls* list, int position, LsFreeCB cb) {
  // Positions below -5 are refused before locate is consulted.
  if (position < LS_AFTER_CURSOR) return LS_BAD_POSITION;
  Node* node = nullptr;
  int index = 0;
  int st = locate(list, position, &node, &index);
  if (st != LS_OK) return st;
  void* item = unlink(list, node, index);
  if (cb) cb(item);
  return LS_OK;
}

int lsRemoveCB(Ls* list, int position, LsFreeCB cb) { return lsRemove(list, position, cb); }

int lsDelete(Ls* list, int position) {
  return lsRemove(list, position, list ? list->cb : nullptr);
}

// Answers 1 or 0 rather than a status; the item is not passed to any callback.
int lsPopFirst(Ls* list, void** item) {
  *item = nullptr;
  if (!list || list->count == 0) return 0;
  *item = unlink(list, list->first, 1);
  return 1;
}

int lsMove(Ls* source, int position, Ls* target, int targetPosition) {
  Node* node = nullptr;
  int index = 0;
  int st = locate(source, position, &node, &index);
  if (st != LS_OK) return st;
  if (!target) return LS_EMPTY;
  void* item = node->item;
  // When target is source the check is skipped: the item would find itself as a member. Once
  // unlinked, it is no longer in the table and can be re-inserted.
  if (target != source && target->members && isMember(target, item)) return LS_DUPLICATE;
  // The cursor moves onto the item first, so taking it out clears the cursor.
  source->cursor = node;
  source->cursorIndex = index;
  unlink(source, node, index);
  st = lsInsert(target, targetPosition, item);
  if (st != LS_OK) {
    // Put the item back where it was, with the cursor on it.
    Placement back;
    // The item's old index is free again after the unlink, so place puts it back at the same
    // position. unlink dropped it from members, hence the re-insert.
    place(source, index, &back);
    if (source->members) symInsert(source->members, item, nullptr);
    link(source, back, item);
    // The node just linked stands in front of back.before, or is the last node when it went to the
    // end.
    source->cursor = back.before ? back.before->prev : source->last;
    source->cursorIndex = index;
  }
  return st;
}

int lsMoveAll(Ls* source, Ls* target, int targetPosition) {
  // Moving a list into itself does nothing and reports success.
  if (!source || !target || source == target) return LS_OK;
  while (source->count > 0) {
    void* item = source->first->item;
    // A duplicate is detected before unlinking, so the refused item never leaves the source.
    if (target->members && isMember(target, item)) return LS_DUPLICATE;
    unlink(source, source->first, 1);
    int st = lsInsert(target, targetPosition, item);
    if (st != LS_OK) {
      if (source->members) symInsert(source->members, item, nullptr);
      // Any other refusal relinks the item in front of the new first node, back at index 1.
      link(source, Placement{source->first, 1}, item);
      return st;
    }
  }
  return LS_OK;
}

void lsAppendList(Ls* list, Ls* other) {
  if (!list || !other) return;
  // Count first: appending a list to itself must stop at its old end.
  int n = other->count;
  Node* p = other->first;
  for (int i = 0; i < n; ++i, p = p->next)
    if (!list->members || !isMember(list, p->item)) append(list, p->item);
}

void lsConcat(Ls* list, Ls* other) {
  if (!list || !other || list == other || other->count == 0) return;
  // A compare list takes the items one at a time so that each is checked. A refused item goes to
  // this list's callback and has already left other.
  if (list->members) {
    void* item = nullptr;
    while (lsPopFirst(other, &item)) append(list, item);
    return;
  }
  // A plain list takes over the whole chain at once.
  other->first->prev = list->last;
  (list->last ? list->last->next : list->first) = other->first;
  list->last = other->last;
  list->count += other->count;
  other->first = other->last = nullptr;
  other->count = 0;
  other->cursor = nullptr;
  other->cursorIndex = 0;
  // The spliced items are still in other's members table, so it is replaced by an empty one.
  if (other->members) {
    symDestroy(other->members);
    other->members = symCMPNew(other->compare, nullptr);
  }
}

// Always a plain list without a callback that shares the items, whatever kind the source is.
Ls* lsDuplicate(const Ls* list) {
  if (!list) return nullptr;
  Ls* copy = lsNew();
  for (Node* p = list->first; p; p = p->next) append(copy, p->item);
  return copy;
}

void lsCopy(const Ls* list, LsMapper mapper, Ls** out) {
  *out = nullptr;
  if (!list) return;
  Ls* copy = list->compare ? lsCMPNew(list->compare, list->cb, list->reserved)
                           : lsCBNew(list->cb);
  for (Node* p = list->first; p; p = p->next) {
    void* item = p->item;
    // When the copy is a compare list, an item the mapper makes equal to an earlier one is refused
    // and handed to the copy's callback.
    if (mapper) mapper(p->item, &item);
    append(copy, item);
  }
  *out = copy;
}

Ls* lsUnion(const Ls* a, const Ls* b) {
  Ls* result = lsNew();
  // The compare function of a, else that of b, decides equality; with neither, identity does. The
  // result is a plain list with a's new items followed by b's.
  ItemSet seen(a && a->compare ? a->compare : (b ? b->compare : nullptr));
  for (const Ls* l : {a, b}) {
    if (!l) continue;
    for (Node* p = l->first; p; p = p->next)
      if (seen.add(p->item)) append(result, p->item);
  }
  return result;
}

Ls* lsIntersect(const Ls* a, const Ls* b) {
  Ls* result = lsNew();
  if (lsIsEmpty(a) || lsIsEmpty(b)) return result;
  MemberTest inB(b);
  // seen keeps an item repeated in a from appearing twice in the result.
  ItemSet seen(a->compare);
  for (Node* p = a->first; p; p = p->next)
    if (inB(p->item) && seen.add(p->item)) append(result, p->item);
  return result;
}

Ls* lsDifference(const Ls* a, const Ls* b) {
  Ls* result = lsNew();
  if (!a) return result;
  MemberTest inB(b);
  // Items repeated in a stay repeated; only membership in b is tested.
  for (Node* p = a->first; p; p = p->next)
    if (!inB(p->item)) append(result, p->item);
  return result;
}

void lsCMPUnion(Ls* a, Ls* b, int destroyInputs, LsMapper mapper, Ls** out) {
  // Without two compare lists and a mapper, *out is left untouched and nothing is destroyed.
  if (!bothCompare(a, b) || !mapper) return;
  // The result starts as a mapped copy of a, of a's kind and with its callback. Only b's items not
  // in a are then added, mapped.
  lsCopy(a, mapper, out);
  for (Node* p = b->first; p; p = p->next) {
    if (isMember(a, p->item)) continue;
    void* item = p->item;
    mapper(p->item, &item);
    append(*out, item);
  }
  finishCMP(a, b, destroyInputs);
}

void lsCMPIntersect(Ls* a, Ls* b, int destroyInputs, LsMapper mapper, Ls** out) {
  if (!bothCompare(a, b) || !mapper) return;
  Ls* result = lsCMPNew(a->compare, a->cb, a->reserved);
  // Walking the shorter list keeps the number of member lookups at the smaller count; the result
  // follows that list's order.
  const Ls* walk = b->count < a->count ? b : a;
  const Ls* other = walk == a ? b : a;
  for (Node* p = walk->first; p; p = p->next) {
    if (!isMember(other, p->item)) continue;
    void* item = p->item;
    mapper(p->item, &item);
    append(result, item);
  }
  *out = result;
  finishCMP(a, b, destroyInputs);
}

void lsCMPDifference(Ls* a, Ls* b, int destroyInputs, LsMapper mapper, Ls** out) {
  if (!bothCompare(a, b) || !mapper) return;
  Ls* result = lsCMPNew(a->compare, a->cb, a->reserved);
  for (Node* p = a->first; p; p = p->next) {
    if (isMember(b, p->item)) continue;
    void* item = p->item;
    mapper(p->item, &item);
    append(result, item);
  }
  *out = result;
  finishCMP(a, b, destroyInputs);
}

void lsCMPRetain(Ls* a, Ls* b) {
  if (!bothCompare(a, b) || a == b) return;
  // index follows p's current position. It advances only past kept items, because each removal
  // moves later items up one. Example: when items 1 and 3 are kept, item 2 is removed at index 2,
  // and the old item 3 is then checked at index 2.
  int index = 1;
  for (Node* p = a->first; p;) {
    Node* next = p->next;
    if (isMember(b, p->item)) {
      ++index;
    } else {
      void* item = unlink(a, p, index);
      if (a->cb) a->cb(item);
    }
    p = next;
  }
  // The cursor is cleared whether or not its item survived.
  a->cursor = nullptr;
  a->cursorIndex = 0;
  // b is destroyed through its own callback even when nothing was removed.
  lsDestroy(b);
}

void lsCBFree(void* item) { memFree(item, "lsCBFree"); }

int lsCMPString(const void* a, const void* b) {
  return order(strCmp(static_cast<const char*>(a), static_cast<const char*>(b)));
}

int lsCMPPointer(const void* a, const void* b) {
  // Orders items by address, so equality means the very same pointer.
  auto x = reinterpret_cast<std::uintptr_t>(a);
  auto y = reinterpret_cast<std::uintptr_t>(b);
  return x == y ? 0 : (x < y ? 1 : 2);
}
