// Semantic actions between the name, subprogram and type actions: the check
// of a name used as a prefix, the result type of a function or of an
// access-to-function type, the index constraint of a constrained array and
// the conversion of an unconstrained array's index subtypes into one, the
// null component list of a record, and the range given by a name.
//
// Each action takes the parser's values in the parser's order (exp_actions.h)
// and returns its EXP code (exp.h), which stays the module's current error
// with its subject text. Nodes handed in belong to the action from the call
// on: it passes them on in its out value or frees them, on every path.
#pragma once

#include "ada/decl/handles.h"

namespace ada {

// A name used as the prefix of an indexed or selected component, an
// attribute or a qualified expression. An operator symbol ("+", kind 9) is
// looked up as the simple name of the operator in its scope, "/=" as "=";
// a name that stays a simple name (kind 7) names nothing visible: 105 with
// its text, the name freed. *out := the name.
int expPrefix(void* name, void** out);

// The result subtype mark of a function specification (function the null
// handle: the function is the region itself, whose symbol also gets the
// result type) or of an access-to-function type definition (function: its
// specification). 117 when the name is no type mark; 187 when the store
// refuses. The name is freed.
int expFunctionReturnMark(ASYMHandle region, ASYMHandle function, int notNull, void* typeMark);
// The same for a result given as an anonymous access definition.
int expFunctionReturnAccess(ASYMHandle region, ASYMHandle function, ASYMHandle access);

// *out := a new empty index constraint (RslvIdxC).
int exp_IdxCCreate(void** out);
// Appends the discrete range (RslvDscrRng) to the index constraint; a range
// without constraint is freed. 0 either way.
int exp_IdxCAdd(void* constraint, void* range);
// The index subtype definitions of an unconstrained array (a list of type
// mark names, taken over) as an index constraint: one discrete range
// "T " over T'Range per type mark. Names that are no type mark are freed;
// a failure of the attribute actions gives 187 and frees everything.
int exp_IdxSubtyListToIdxC(void* names, void** out);

// "null;" as a record's component list: nothing to record; 0.
int expNullComponents(ASYMHandle def);

// A range given by a name (Range : Name): an attribute name (T'Range) is
// evaluated, an unresolved simple name is bound to the unknown entity of its
// scope; *out := the range by name (RslvRng kind 1). 103 for an attribute
// whose prefix is unresolved, 156 for a name that is no range, the
// attribute evaluator's codes translated.
int expRngName(void* name, void** out);

}  // namespace ada
