/*
 * Keeps item pointers in a singly linked list of heap elements, with the top at its head and a
 * running count. Popping frees the element and passes its item to a callback: the stack's own
 * callback for stkPop and stkDestroy, or the one given to stkPopFree.
 */
#include "util/memory/stk.h"

#include "util/memory/mem.h"

struct StkElement {
  void* item;
  StkElement* below;
};

struct Stk {
  int count;
  StkElement* top;
  StkFreeCB cb;
};

Stk* stkCBNew(StkFreeCB cb) {
  Stk* s = static_cast<Stk*>(memAlloc(sizeof(Stk), "stk_New"));
  *s = Stk{0, nullptr, cb};
  return s;
}

Stk* stk_New() { return stkCBNew(nullptr); }

Stk* stkNew() { return stkCBNew(nullptr); }

Stk* stkPush(Stk* stack, void* item) {
  if (!stack) return nullptr;
  auto* e = static_cast<StkElement*>(memAlloc(sizeof(StkElement), "stk_NewElement()"));
  *e = StkElement{item, stack->top};
  stack->top = e;
  ++stack->count;
  return stack;
}

int stkPopFree(Stk* stack, StkFreeCB cb) {
  if (!stack || !stack->top) return STK_EMPTY;
  StkElement* e = stack->top;
  stack->top = e->below;
  --stack->count;
  void* item = e->item;
  memFree(e, "stk_FreeElement()");
  // The element is unlinked and freed before the callback runs, so the callback sees a stack that
  // already lacks the item.
  if (cb) cb(item);
  return STK_OK;
}

int stkPop(Stk* stack) { return stkPopFree(stack, stack ? stack->cb : nullptr); }

int stkTop(Stk* stack, void** item) {
  if (!stack || !stack->top) return STK_EMPTY;
  *item = stack->top->item;
  return STK_OK;
}

void* stkTopItem(Stk* stack) { return stack && stack->top ? stack->top->item : nullptr; }

int stkWalkBelow(Stk* stack, StkElement** iterator, void** item) {
  *item = nullptr;
  if (!stack || !stack->top) return STK_EMPTY;
  // A null iterator starts at the top, so the first call returns the item just below it; the top
  // item itself is never walked.
  StkElement* at = *iterator ? *iterator : stack->top;
  if (!at->below) {
    *iterator = at;  // stays at the bottom, so further calls keep giving 100
    return STK_EMPTY;
  }
  *iterator = at->below;
  *item = at->below->item;
  return STK_OK;
}

int stkCount(const Stk* stack) { return stack ? stack->count : 0; }

int stkSize(const Stk* stack) { return stkCount(stack); }

int stkIsEmpty(const Stk* stack) { return stkCount(stack) == 0; }

void stkDestroy(Stk* stack) {
  if (!stack) return;
  while (stkPop(stack) == STK_OK) {
  }
  memFree(stack, "stk_Free");
}

void stkCBFree(void* item) { memFree(item, "stkCBFree"); }
