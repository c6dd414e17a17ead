// Semantic actions of the aggregate-shaped parts of Ada expressions: the
// aggregate record and the parenthesised expression, component
// associations, the choices of aggregates, variants and case alternatives,
// exception choices, and allocators. They check what can be checked where
// the parser reduces (type marks, the bounds of a range choice, the
// constraint of an allocated subtype) and hand the nodes on; an aggregate is
// resolved against its expected type later, by the resolver.
//
// Each action takes the parser's values in the parser's order (exp_actions.h)
// and returns its EXP code (exp.h), which stays the module's current error
// with its subject text; the result goes to the out value, null on failure.
// Nodes handed in belong to the action from the call on: it passes them on
// or frees them, on every path. When one of two required inputs is null, the
// other is freed and the status is 0 with a null result.
#pragma once

#include "ada/decl/handles.h"

struct Ls;

namespace ada {

// ---- aggregates ----

// ( associations ) or ( ancestor WITH associations ): *out := the
// ExpAggregate. The list (Ls of RslvCmponAsc) stays the caller's; its items
// are taken out of it, so it ends empty. A null item frees the ancestor and
// every other item (null result, 0). Double parentheses ((X)) give the inner
// aggregate, whose component text gets one more pair of parentheses.
int expAggrCreate(void* ancestor, void* list, void** out);
// Primary : Aggregate. An empty aggregate without ancestor gives nothing; a
// single positional association is a parenthesised expression: that
// expression with the aggregate's text "(X)"; anything else an aggregate
// expression (kind 4) in the scope.
int expPriAggr(ASYMHandle context, void* aggregate, void** out);

// ---- component associations ----

// [Choice {| Choice} =>] Expr: positional when the choice list is null. An
// unresolved simple name in the expression is bound to the unknown entity.
int expCmponAscExpr(void* choices, void* expr, void** out);
// Low .. High (kind 2): both bounds are resolved to their one common type;
// 132 with "Low .. High" when they share none and are not of one universal
// type.
int expCmponAscSimExprSimExpr(void* low, void* high, void** out);
// Subtype mark with a range constraint (kind 3): 105 for an unresolved name,
// 117 when it is no type mark, 143 when its type is unknown, 131 with the
// range's text when the range does not fit the type.
int expCmponAscNameRngC(void* name, void* range, void** out);
// Releases an association the parser drops; 0.
int exp_CmponAscListFree(void* association);

// ---- choices ----

int expChoiceSimExpr(void* expr, void** out);
// As expCmponAscNameRngC, a choice of kind 2.
int expChoiceNameRngC(void* name, void* range, void** out);
// As expCmponAscSimExprSimExpr, a choice of kind 3; both bounds first get
// the default-resolution fold.
int expChoiceSimExprSimExpr(void* low, void* high, void** out);
int expChoiceOthers(void** out);
// An exception name: 105 when it is unresolved, 176 when it is no
// exception; a choice of kind 2 without range.
int expExcptChoiceName(void* name, void** out);
// *out := a new empty choice list, whose items it releases.
int exp_ChoiceListCreate(void** out);
// True when both possible-type lists hold exactly one type, both of the same
// universal kind.
bool exp_SameUniversalKind(Ls* first, Ls* second);

// ---- allocators ----

// NEW SubtypeMark [constraint]: 117 when the name is no type mark, 143 when
// its type is unknown, the resolver's code (translated) when the index or
// discriminant constraint does not fit. Records a Use of the type mark from
// the scope's declaration. *out := the allocator (kind 9) resolved to the
// allocated type mark, text "new T (constraint)", or "new T " without one.
int expAllocNEWSubtype(ASYMHandle context, void* typeMark, void* aggregate, void** out);
// NEW SubtypeMark ' Aggregate: the aggregate resolved to the type mark;
// text "new T'(...)".
int expAllocNewQualifiedExpr(void* typeMark, void* aggregate, void** out);

// The callbacks of the discriminant collection (alDiscriminantsForEach has no
// context argument): appends the record of one discriminant to the list
// being collected, and frees a record.
void exp_CBDiscrimAdd(DeclEntity* discriminant);
void exp_CBDiscrimFree(void* record);
// The records (RslvDiscrim) of the type's discriminants, in order, as a new
// list that frees them (empty for a null type).
Ls* exp_DiscrimRecords(DeclEntity* type);

}  // namespace ada
