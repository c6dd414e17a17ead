// Discrete ranges, the index of an entry family, the end of a unit with its
// optional end name, the with clauses of a context, the parser's switches of
// reference recording, and the declaration of a predefined operator function
// on behalf of the declaration module.
//
// Each action takes the parser's values in the parser's order
// (exp_actions.h), returns its EXP code and leaves code and subject text in
// the module's error state. Nodes handed in belong to the action.
#pragma once

#include "ada/decl/handles.h"
#include "ada/exp/exp.h"

struct Ls;

namespace ada {

// DscrRng : Range. *out := a discrete range of kind 1 (null without range).
int expDscrRngRng(void* range, void** out);
// DscrRng : Name RangeConstraint. *out := a discrete range of kind 2 whose
// range is resolved to the name's type mark: 117 when the name is no type
// mark, 143 for a type without type declaration, 131 when the range does not
// fit the type.
int expDscrRngNameRngC(void* name, void* range, void** out);
// EntryD : EntryHead '(' DscrRng ')' ...: the family's index type (relation
// 126) from the range, Integer for bounds of universal_integer; 122 when the
// region is no entry, 184 for bounds without one common type.
int expEntryFamily(ASYMHandle region, void* range);
// END [Name] of a unit: End (114) for a matching end name, with Dot
// references for its prefix, End Unnamed (115) at END without one; closes
// the unit's symbol table. 151 (unit still closed) for a name that is not
// the unit's, 124 without region.
int expEnd(ASYMHandle region, int line, int column, void* name);
// RecordExt : WITH [LIMITED] PRIVATE for a definition the parser holds: the
// definition's declaration becomes a tagged record; 0 for a null one.
int expPrivExtension(ASYMHandle definition);
// Primary : Allocator. *out := the expression, an unresolved simple name in
// it bound to the unknown entity (an allocator passes unchanged); on a
// failure the expression is freed and the resolution error returned.
int expPriNewAllocator(void* expr, void** out);
// WithClause : WITH Names ';': a with item of the names at the end of the
// context item list.
int exp_ContextItemWithAdd(void* items, void* names);
// Reference recording off and on around the component clauses of a record
// representation clause, and on again after every syntax error.
int exp_RefRecordingOff();
int exp_RefRecordingOn();
// Declares the implicit operator function designator (left, right) return
// result in the region of a type; 0 and its handle in *out, or the code of
// the failing step.
int exp_PredefOperatorDeclare(const ASYMHandle& region, const char* designator, DeclEntity* left, DeclEntity* right,
                              const ASYMHandle& result, int line, int column, ASYMHandle* out);
// Installs exp_PredefOperatorDeclare as the declaration module's operator
// declarer.
void exp_UnitServicesInstall();

}  // namespace ada
