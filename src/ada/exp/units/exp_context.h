// Compilation units and their context: the compilation declaration of a
// source file, the declarative region of a compilation unit, the with, use
// and use type clauses in front of a unit, use clauses inside declarative
// parts, and the texts, positions and references of the dotted names of
// units.
//
// A dotted name is an Ls list of ExpStringRef, one per component in source
// order (A.B.C is the three references A, B and C). A context clause list is
// an Ls list of RslvContextItem (kind 1 with, 2 use, 3 use type), each
// holding a list of dotted names.
#pragma once

#include "ada/decl/handles.h"
#include "ada/exp/exp.h"

struct Ls;

namespace ada {

// Starts a compilation unit in the file's region: a placeholder declaration
// under the region's declaration whose symbol table becomes the current one;
// its handle goes to *out. 187 (out untouched) when the table cannot be
// selected.
int expCompUnit(ASYMHandle file, ASYMHandle* out);

// The context clauses of the unit U declared in the region R: with clauses
// make the units visible and record with relations from U (a missing unit is
// replaced by a placeholder library unit so that the dependency is kept),
// use and use type clauses make packages and types use-visible. Every
// invalid name adds one entry to one message, reported with code 138. The
// list stays the caller's. Returns the current EXP code.
int exp_Context(const ASYMHandle& region, Ls* items, DeclEntity* unit);

// The context clauses of a unit whose head was just declared (a null list
// is none): a code the head left pending (125, 126 ...) is kept unless the
// clauses fail, whose code is returned.
int exp_UnitContextApply(const ASYMHandle& region, Ls* items, DeclEntity* unit);

// A use or use type clause of a declarative part (or of a generic formal
// part when formal is set): the relations come from the region's
// declaration (from its generic when formal is set). Invalid names give 160
// with " use N;" entries; a failing service 187. Takes over the list of
// dotted names.
int expDeclUseCl(ASYMHandle context, int formal, void* names, int useType);

// The components of a dotted name joined by "." (tag "exp_ExpandedNameText"),
// null for a null list.
char* exp_ExpandedNameText(Ls* name);
// All components but the last joined by "." (tag "exp_ParentNameText"); null
// for a null list or a name of one component.
char* exp_ParentNameText(Ls* name);
// Where the parent unit's name stands: the last component of the separate
// parent's name when one is given; else, for a unit name of two or more
// components, the component before the last; else line 0, column 0.
ExpPosition exp_ParentNamePosition(Ls* unitName, Ls* separateParent);
// Records the references of the prefix components of a unit's name (all but
// the parent's and the unit's own simple names) and the Dot references of a
// separate parent's prefix. Nothing for the null handle.
void exp_UnitNameRefsAdd(const ASYMHandle& handle, Ls* unitName, Ls* separateParent);
// Replaces the library symbol an earlier analysis left for a unit by the new
// declaration: 0 (error state untouched), or 187.
int exp_UnitSymbolReplace(const ASYMHandle& earlier, const ASYMHandle& parent, const char* name, DeclEntity* decl,
                          int spec, int kind, ASYMHandle* out);

}  // namespace ada
