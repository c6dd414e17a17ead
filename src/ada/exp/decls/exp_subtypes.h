// The semantic actions of subtype indications and declarations, index
// subtype definitions, the end of a type declaration, the start of a private
// part and the defaults of generic formal subprograms.
//
// A subtype indication checks its constraint against the class of the
// mark's type and drops a constraint that does not fit: the indication keeps
// its mark and the action goes on.
#pragma once

#include "ada/decl/handles.h"
#include "ada/exp/exp_actions.h"

namespace ada {

// [not null] Mark [Constraint]: *out the subtype indication node
// (RslvSubtyInd), or null for a null mark. The mark and the constraint are
// taken over.
int expSubtyIndTyMkConstrt(int notNull, void* typeMark, void* constraint, void** out);
// subtype S is (after IS): declares S (kind 80, symbol kind 1) in the
// region; *out its handle.
int expSubtyD(ASYMHandle region, ExpToken name, ASYMHandle* out);
// subtype S is Indication; (at the end): the mark, the typed relation, the
// class-wide type of a tagged mark, the subtype symbol's type mark. Takes
// the indication over.
int expSubtyIndTyMk(ASYMHandle region, ASYMHandle subtype, void* indication);
// Mark range <>: the mark of a discrete type, its text given " range <>";
// *out the name (taken over).
int expIdxSubtyDef(void* name, void** out);
// After a type declaration: the pending discriminant symbols go.
int expTypeDeclEnd();
// After PRIVATE of a package or protected specification: the region's
// declaration is marked as in its private part.
int expPrivatePartBegin(ASYMHandle region);
// The default of a generic formal subprogram (the region): none, IS Name
// (taken over), IS <>.
int expGenFormalSubprogDefaultNone(ASYMHandle region);
int expGenFormalSubprogDefaultName(ASYMHandle region, void* name);
int expGenFormalSubprogDefaultBox(ASYMHandle region);

}  // namespace ada
