// Stacks of item pointers, with an optional item free callback.
// Statuses: 0 done, 100 empty (or the bottom reached by stkWalkBelow).
#pragma once

struct Stk;
struct StkElement;

using StkFreeCB = void (*)(void* item);

enum : int {
  STK_OK = 0,
  STK_EMPTY = 100,
};

Stk* stk_New();
Stk* stkNew();
Stk* stkCBNew(StkFreeCB cb);
// Gives the stack.
Stk* stkPush(Stk* stack, void* item);
// 0: the top item goes to the stack's callback; 100 when empty.
int stkPop(Stk* stack);
// Pops handing the item to the given callback (NULL: not freed); 0 or 100.
int stkPopFree(Stk* stack, StkFreeCB cb);
// 0 with the top item; 100 when empty (*item untouched).
int stkTop(Stk* stack, void** item);
// The top item; NULL when empty.
void* stkTopItem(Stk* stack);
// Walks downwards from the element below the top: start with *iterator NULL;
// each call steps one element down and gives its item with 0. Below the
// bottom it gives a NULL item and 100 (and keeps doing so).
int stkWalkBelow(Stk* stack, StkElement** iterator, void** item);
int stkCount(const Stk* stack);
int stkSize(const Stk* stack);
int stkIsEmpty(const Stk* stack);
// NULL-safe; pops every item through the stack's callback.
void stkDestroy(Stk* stack);

// Ready-made callback (memFree).
void stkCBFree(void* item);
