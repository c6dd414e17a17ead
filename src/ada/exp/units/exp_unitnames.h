// The dotted names of compilation units as the unit actions need them: the
// expanded text, the parent's text and position, the replacement of an
// earlier analysis's library symbol, the references of a unit name's
// prefix, and the context clauses of a unit.
#pragma once

#include "ada/decl/handles.h"
#include "ada/exp/exp.h"

struct Ls;

namespace ada {

// A new heap text (tag "exp_ExpandedNameText"): the components of a list of
// ExpStringRef joined by "."; null for a null list.
char* exp_ExpandedNameText(Ls* name);
// A new heap text (tag "exp_ParentNameText"): every component but the last
// joined by "."; null for a null list or a name of one component.
char* exp_ParentNameText(Ls* name);
// The position of the parent unit's name: the last component of the
// separate parent when given, else the component before the last of the
// unit name, else line 0, column 0.
ExpPosition exp_ParentNamePosition(Ls* unitName, Ls* separateParent);
// asymReplacePU with these arguments: 0 (the error state untouched), or 187
// with an empty text.
int exp_UnitSymbolReplace(const ASYMHandle& earlier, const ASYMHandle& parent, const char* name, DeclEntity* decl,
                          int specFlag, int kind, ASYMHandle* out);
// Records the references of the prefix components of a unit's name and of
// its separate parent.
void exp_UnitNameRefsAdd(const ASYMHandle& handle, Ls* unitName, Ls* separateParent);
// Applies the context clauses of a unit to its region; the EXP code.
int exp_Context(const ASYMHandle& region, Ls* clauses, DeclEntity* unit);

}  // namespace ada
