// The semantic actions of exceptions, renamings and enumeration literals.
//
// Exception declarations and exception and object renamings complete the
// declaration list that the identifier-list action made: an ls list of heap
// cells, each holding one DeclEntity*, in identifier order; the action owns
// the list and destroys it on every path. The completing actions create a
// new declared-handles list in *out (a heap copy of each declared symbol's
// handle, in order) for comment association.
//
// A renaming records a Rename relation (144) at the renamed name's position,
// which takes the place of the reference name resolution recorded there.
#pragma once

#include "ada/decl/handles.h"
#include "ada/exp/exp.h"
#include "ada/exp/exp_actions.h"

namespace ada {

// E : exception;  kind 10, symbol kind 14, no text. 135 for a null or empty
// list.
int expExptnD(ASYMHandle region, void* decls, ExpHandleList** out);
// E : exception renames Name;  the name must denote an exception (165).
int expException(ASYMHandle region, void* decls, void* renamed, ExpHandleList** out);
// X : [aliased] [constant] [not null] Mark renames Name;
int expRenameObject(ASYMHandle region, void* decls, void* typeMark, void* renamed, ExpHandleList** out);
// X : ... access ... renames Name;  the type is the anonymous access type.
int expRenameObjectAlt(ASYMHandle region, void* decls, ASYMHandle access, void* renamed, ExpHandleList** out);
// package P2 renames Name;  region is the new package, the name a list of
// ExpStringRef parts (taken over).
int expRenamePackage(ASYMHandle region, void* name);
// The ';' of a package renaming: End Unnamed (115) from the package to
// itself there; 124 for a null handle or no position.
int expEndDecl(ASYMHandle unit, int line, int column);
// Before the renamed name of a subprogram renaming: subprogram matching
// off, lookups restricted to the new subprogram's context.
int exp_RenameLookupSet(ASYMHandle region);
// subprogram specification renames Name;  region is the new subprogram.
int expRenameSubprog(ASYMHandle region, void* renamed);
// One enumeration literal of the type being declared; *out its symbol.
int expEnumLit(ASYMHandle type, ASYMHandle definition, ExpToken literal, ASYMHandle* out);

}  // namespace ada
