// Entity contexts: the stretch of a source file that belongs to one entity,
// from the reference where its body begins (its definition, or for Ada its
// body, spec or entry declaration) to its end reference.
//
// The contexts of one file come either as a tree (a function inside a class
// inside a namespace) or flattened into consecutive stretches, each owned by
// the innermost entity. Built only on the public read interface.
#pragma once

struct KdbEntity;

struct KdbContext {
  KdbEntity* entity;
  int beginLine, beginColumn;
  int endLine, endColumn;  // 0 until the end is known
  int childCount;
  KdbContext** children;  // null-terminated; tree mode only
};

// The contexts of a file entity as a null-terminated list the caller frees
// with kdb_contextListFree; the count. A null file gives a null list and 0.
int kdb_contextList(KdbEntity* file, KdbContext*** list, int tree);
// A context with every field zero.
KdbContext* kdb_contextAllocate();
// Frees a context with its children.
void kdb_contextFree(KdbContext* context);
// Frees every context of a list and the list; null is ignored.
void kdb_contextListFree(KdbContext** list);
