/*
 * Implements a keyed doubly linked list in which each element holds a key and a data pointer, and
 * the list tracks one current element with its 1-based index. Keys are compared as texts or as
 * pointed-to ints, chosen when the list is made. Lookups by key and moves by symbolic position set
 * the current element. Insertion at head or tail and deletion keep its index in step. The delete
 * callback receives both key and data of each element deleted or cleared.
 */
#include "util/containers/ls_list.h"

#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

struct Element {
  void* key;
  void* data;
  Element* next;
  Element* prev;
};

}  // namespace

struct ls_list {
  int count;
  int index;  // 1-based position of the current element, 0 without one
  int keyMode;  // 0 texts, 1 pointers to ints
  ls_delete_cb cb;
  Element* current;
  Element* head;
  Element* tail;
};

namespace {

ls_list* make(int keyMode, ls_delete_cb cb) {
  auto* l = static_cast<ls_list*>(memAlloc(sizeof(ls_list), "ls__new_list()"));
  *l = ls_list{0, 0, keyMode, cb, nullptr, nullptr, nullptr};
  return l;
}

// Int keys are equal when their pointed-to values are; a NULL int key equals only another NULL, so
// it is never dereferenced.
bool sameKey(const ls_list* l, const void* a, const void* b) {
  if (l->keyMode == 0) return strCmp(static_cast<const char*>(a), static_cast<const char*>(b)) == 0;
  if (!a || !b) return a == b;
  return *static_cast<const int*>(a) == *static_cast<const int*>(b);
}

// The element at a position, with its index; NULL when there is none.
Element* at(const ls_list* l, int position, int* index) {
  // Previous and next come from the current element, so without one they give NULL; their index is
  // one off the current index.
  switch (position) {
    case LS_HEAD:
      *index = 1;
      return l->head;
    case LS_TAIL:
      *index = l->count;
      return l->tail;
    case LS_CURRENT:
      *index = l->index;
      return l->current;
    case LS_PREVIOUS:
      *index = l->index - 1;
      return l->current ? l->current->prev : nullptr;
    case LS_NEXT:
      *index = l->index + 1;
      return l->current ? l->current->next : nullptr;
    default:
      return nullptr;
  }
}

// Moves the current element; gives it (NULL when there is none now).
Element* moveTo(ls_list* l, int position) {
  int index = 0;
  Element* e = at(l, position, &index);
  // The current position is only read, never changed.
  if (position == LS_CURRENT) return e;
  // Stepping from no current element, or off an end, leaves none.
  if (position >= LS_HEAD && position <= LS_NEXT) {
    l->current = e;
    l->index = e ? index : 0;
  }
  return e;
}

Element* find(const ls_list* l, int fromTail, const void* key, int* index) {
  // The index is counted along the walk, so it is right from either end.
  if (fromTail) {
    int i = l->count;
    for (Element* e = l->tail; e; e = e->prev, --i)
      if (sameKey(l, key, e->key)) {
        *index = i;
        return e;
      }
  } else {
    int i = 1;
    for (Element* e = l->head; e; e = e->next, ++i)
      if (sameKey(l, key, e->key)) {
        *index = i;
        return e;
      }
  }
  return nullptr;
}

}  // namespace

ls_list* ls_new_list(ls_delete_cb cb) { return make(0, cb); }

ls_list* ls_new_list_int(ls_delete_cb cb) { return make(1, cb); }

int ls_insert(ls_list* list, int position, void* key, void* data) {
  // Only head and tail insertions are accepted; any other position gives 1 and allocates nothing.
  if (!list || (position != LS_HEAD && position != LS_TAIL)) return 1;
  // memCalloc leaves both links NULL, so only the side facing the list needs setting.
  auto* e = static_cast<Element*>(memCalloc(sizeof(Element), "ls__new_list_element()"));
  e->key = key;
  e->data = data;
  if (position == LS_HEAD) {
    e->next = list->head;
    (list->head ? list->head->prev : list->tail) = e;
    list->head = e;
    if (list->current) ++list->index;  // the current element moved down one
  } else {
    e->prev = list->tail;
    (list->tail ? list->tail->next : list->head) = e;
    list->tail = e;
  }
  ++list->count;
  return 0;
}

void* ls_find(ls_list* list, int fromTail, const void* key) {
  if (!list) return nullptr;
  int index = 0;
  Element* e = find(list, fromTail, key, &index);
  if (!e) return nullptr;
  // A found element becomes current; ls_find_keep does the same search without moving it.
  list->current = e;
  list->index = index;
  return e->data;
}

void* ls_find_keep(ls_list* list, int fromTail, const void* key) {
  if (!list) return nullptr;
  int index = 0;
  Element* e = find(list, fromTail, key, &index);
  return e ? e->data : nullptr;
}

void* ls_fetch(ls_list* list, int position) {
  if (!list) return nullptr;
  Element* e = moveTo(list, position);
  return e ? e->data : nullptr;
}

void* ls_key(ls_list* list, int position) {
  if (!list) return nullptr;
  Element* e = moveTo(list, position);
  return e ? e->key : nullptr;
}

int ls_move(ls_list* list, int position) {
  if (!list) return 1;
  if (position != LS_CURRENT) moveTo(list, position);
  // Always 0, even when the move leaves no current element.
  return 0;
}

void ls_goto(ls_list* list, int n) {
  if (!list || (list->current && list->index == n)) return;
  if (n < 1 || n > list->count) {
    list->current = nullptr;
    list->index = 0;
    return;
  }
  // Walks from the head each time; only a current element already at n avoids the walk.
  Element* e = list->head;
  for (int i = 1; i < n; ++i) e = e->next;
  list->current = e;
  list->index = n;
}

int ls_delete(ls_list* list, int position) {
  if (!list || list->count == 0) return 1;
  int index = 0;
  Element* e = at(list, position, &index);
  if (!e) return 1;
  (e->prev ? e->prev->next : list->head) = e->next;
  (e->next ? e->next->prev : list->tail) = e->prev;
  // Example: with count 3 and the current element at 3, deleting it makes element 2 current with
  // index 2. Deleting the only element leaves none, and the index is reset to 0 below.
  if (e == list->current) {
    // The following element takes its place; at the tail, the previous one.
    list->current = e->next ? e->next : e->prev;
    if (!e->next) --list->index;
  } else if (list->current && index < list->index) {
    --list->index;
  }
  --list->count;
  if (!list->current) list->index = 0;
  // The callback runs only after the element is unlinked and the counts are updated.
  if (list->cb) list->cb(e->key, e->data);
  memFree(e, "ls__free_list_element()");
  return 0;
}

int ls_clear(ls_list* list) {
  if (!list) return 0;
  for (Element* e = list->head; e;) {
    Element* next = e->next;
    if (list->cb) list->cb(e->key, e->data);
    memFree(e, "ls__free_list_element()");
    e = next;
  }
  // The emptied list stays usable; the 1 reports success.
  list->count = list->index = 0;
  list->current = list->head = list->tail = nullptr;
  return 1;
}

int ls_free_list(ls_list** list) {
  if (!list || !*list) return 0;
  int r = ls_clear(*list);
  memFree(*list, "ls__free_list()");
  *list = nullptr;
  return r;
}

ls_list* ls_copy(ls_list* list, ls_mapper mapper) {
  if (!list) return nullptr;
  ls_list* copy = make(list->keyMode, list->cb);
  for (Element* e = list->head; e; e = e->next) {
    void* key = e->key;
    void* data = e->data;
    // The mapper may replace key and data. Without one, the copy shares both, and it shares the
    // delete callback as well.
    if (mapper) mapper(e->key, e->data, &key, &data);
    ls_insert(copy, LS_TAIL, key, data);
  }
  return copy;
}

ls_list* ls_append_list(ls_list* list, ls_list* other) {
  // A NULL list gives other back as it is.
  if (!list) return other;
  if (!other || other == list) return list;
  if (other->head) {
    other->head->prev = list->tail;
    (list->tail ? list->tail->next : list->head) = other->head;
    list->tail = other->tail;
    list->count += other->count;
  }
  // other's elements now belong to list and its header is freed, so other must not be used again.
  // list's current element and index are unchanged.
  memFree(other, "ls__free_list()");
  return list;
}

int ls_position(const ls_list* list) { return list ? list->index : 0; }

int ls_count(const ls_list* list) { return list ? list->count : 0; }

void ls_keydata_del(void* key, void* data) {
  memFree(key, "ls_keydata_del()");
  memFree(data, "ls_keydata_del()");
}

void ls_data_del(void*, void* data) { memFree(data, "ls_data_del()"); }
