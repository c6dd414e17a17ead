// Helpers shared by the files of the query layer and the constructors.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "ada/decl/al.h"

struct Ls;

namespace ada {

// Longest chain of relations or parents a query follows; a chain that loops
// through damaged relations ends here instead of hanging the analysis.
constexpr int kAlChainLimit = 10000;

inline bool alKindIn(const DeclEntity* d, int lo, int hi) { return d && d->kind >= lo && d->kind <= hi; }
inline bool alKindOneOf(const DeclEntity* d, std::initializer_list<int> kinds) {
  if (!d) return false;
  for (int k : kinds) {
    if (d->kind == k) return true;
  }
  return false;
}

// Ends a query: status 0.
inline int al_Ok() { return al_ErrClear(); }
// Ends a store operation: status 0.
inline int ac_Done() { return ac_ErrSet(AC_OK); }
// Appends a relation when both ends are given.
void ac_RelAdd(DeclEntity* from, int relation, DeclEntity* target, int line = 0, std::uint16_t column = 0);

// A result list: each declaration once, in the order appended.
Ls* al_ResultList();
// A value list: items are allocated copies of DeclEntity pointers.
Ls* al_ValueList();
void al_ValueAppend(Ls* list, DeclEntity* decl);
void al_ValuePrepend(Ls* list, DeclEntity* decl);
// Every target of a relation code, appended in list order.
void al_RelTargetsAppend(const DeclEntity* decl, int relation, Ls* list);
void al_RelTargetsAppendValues(const DeclEntity* decl, int relation, Ls* list);
// Children whose kind is one of the given, appended in order.
void al_ChildrenOfKinds(const DeclEntity* decl, std::initializer_list<int> kinds, Ls* list);
// Calls the callback with each element, then frees the list.
void al_ForEachFree(Ls* list, AlCallback callback);
// Stores a text through an out pointer as al_StringStore does, with a tag.
void al_TextOut(char** text, const char* source, const char* tag);
// Case-insensitive equality of two texts (null equals only null).
bool al_SameNoCase(const char* a, const char* b);

}  // namespace ada
