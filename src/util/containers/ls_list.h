// Keyed lists: doubly linked lists of (key, data) pairs with a current
// element and a delete callback. Keys are texts (compared as by strCmp) or,
// in lists made by ls_new_list_int, pointers to ints compared by value.
//
// Positions: 0 the head, 1 the tail, 2 the current element, 3 the element
// before the current one, 4 the element after it.
#pragma once

struct ls_list;

using ls_delete_cb = void (*)(void* key, void* data);
using ls_mapper = void (*)(void* key, void* data, void** outKey, void** outData);

enum : int {
  LS_HEAD = 0,
  LS_TAIL = 1,
  LS_CURRENT = 2,
  LS_PREVIOUS = 3,
  LS_NEXT = 4,
};

ls_list* ls_new_list(ls_delete_cb cb);
ls_list* ls_new_list_int(ls_delete_cb cb);
// New element at the head (0) or the tail (1): 0; 1 for a NULL list or
// another position.
int ls_insert(ls_list* list, int position, void* key, void* data);
// Searches from the head (fromTail 0) or the tail for the first equal key,
// makes it current and gives its data; NULL when absent (current unchanged).
void* ls_find(ls_list* list, int fromTail, const void* key);
// As ls_find, leaving the current element where it is.
void* ls_find_keep(ls_list* list, int fromTail, const void* key);
// Moves the current element to the position (0, 1, 3, 4; 2 stays) and gives
// its data; NULL when there is no element there (stepping off an end leaves
// no current element).
void* ls_fetch(ls_list* list, int position);
// Moves as ls_fetch, then gives the current element's key.
void* ls_key(ls_list* list, int position);
// ls_fetch without a result for positions 0, 1, 3 and 4: 0; 1 for NULL.
int ls_move(ls_list* list, int position);
// Makes the n-th element (1-based) current; out of range: no current element.
void ls_goto(ls_list* list, int n);
// Deletes the element at the position through the callback: 0; 1 when the
// list is NULL or empty or there is no element there. Deleting the current
// element makes the following one current (the previous one at the tail).
int ls_delete(ls_list* list, int position);
// Deletes every element through the callback: 1; 0 for NULL.
int ls_clear(ls_list* list);
// ls_clear, then frees the list and sets *list to NULL.
int ls_free_list(ls_list** list);
// New list of the same key mode and callback, every pair passed through the
// mapper (NULL: shared as they are).
ls_list* ls_copy(ls_list* list, ls_mapper mapper);
// Moves every pair of other to the tail of list and frees other's header;
// gives list (or the non-NULL one of the two).
ls_list* ls_append_list(ls_list* list, ls_list* other);
int ls_position(const ls_list* list);
int ls_count(const ls_list* list);

// Ready-made callbacks (memFree).
void ls_keydata_del(void* key, void* data);
void ls_data_del(void* key, void* data);
