// Semantic actions of ranges, constraints and attributes: the range of a
// range constraint, ranges given by one expression or by two bounds, the four
// constraint forms of a subtype indication, floating and fixed point
// constraints, attribute designators and attribute names, the while iteration
// scheme, and the actions that start or extend the parser's lists of context
// items, name lists and subtype indications (the list of choices is started
// with the aggregate actions). The range given by a name is expRngName
// (exp_prefix.h).
//
// Each action takes the parser's values in the parser's order (exp_actions.h),
// clears its out value first and returns its EXP code (exp.h), which stays the
// module's current error with its subject text. Nodes handed in belong to the
// action from the call on: it passes them on in its out value or frees them,
// on every path.
#pragma once

#include "ada/exp/exp_actions.h"

namespace ada {

// RangeConstraint : RANGE Range. A range by name must name a discrete type
// or subtype (or a resolved attribute): else 156 with the name's text (the
// range's text when the name is unresolved), 187 when the store refuses.
// *out := the range with the text "range R".
int expRngCRANGERng(void* range, void** out);
// Range : SimExpr .. SimExpr. *out := the range by two bounds.
int expRngSimExprSimExpr(void* low, void* high, void** out);
// Range : SimExpr. *out := a range by name that holds the expression's
// resolution; 156 with its text when it has none.
int expRngSimExpr(void* expr, void** out);

// Constraint : RangeConstraint / FloatingPointConstraint /
// FixedPointConstraint / Aggregate: a constraint of kind 1, 2, 3 or 4. Null
// in, null out.
int expConstrtRngC(void* range, void** out);
int expConstrtFltgPointC(void* constraint, void** out);
int expConstrtFixedPointC(void* constraint, void** out);
int expConstrtAggr(void* aggr, void** out);

// DIGITS SimExpr [RangeConstraint]: the digits must be a static integer
// (133) greater than 0 (134).
int expFltgPointC(void* digits, void* range, void** out);
// DELTA SimExpr [DIGITS SimExpr] [RangeConstraint]: the delta must be a
// static real (133), the digits as for a floating point constraint.
int expFixedPointC(void* delta, void* digits, void* range, void** out);

// AttrDesignator : simple_name / ACCESS / DIGITS / DELTA / RANGE, from the
// token's text and position. Unchecked_Access (in any case) is an ACCESS
// designator.
int expAttrDsgSimN(ExpToken token, void** out);
int expAttrDsgACCESS(ExpToken token, void** out);
int expAttrDsgDIGITS(ExpToken token, void** out);
int expAttrDsgDELTA(ExpToken token, void** out);
int expAttrDsgRANGE(ExpToken token, void** out);

// Attribute : Prefix ' AttrDesignator. *out := the attribute node. 105 for
// an unresolved simple name as prefix, 100 for a prefix without resolution,
// 187 for an attribute prefix whose own prefix is unresolved.
int expAttrPrefixAttrDsg(void* prefix, void* designator, void** out);

// IterationScheme : WHILE Condition. A condition that cannot be resolved is
// dropped; the scheme is built either way, with status 0.
int expIterSchemeWHILE(int line, int column, void* cond, void** out);

// ---- lists ----

// The free callbacks of the lists below.
void exp_CBContextItemFree(void* item);
void exp_CBListFree(void* list);
void exp_CBSubtyIndFree(void* indication);

// An empty list of context items (freed with rslvFreeContextItem).
int exp_ContextItemListCreate(void** out);
// An empty list of name lists, which it destroys with itself.
int exp_ListOfListsCreate(void** out);
// Inserts the item at the position (an Ls position, first or last) when the
// list exists; a null list leaves the item with the caller.
int exp_ListInsert(void* list, int position, void* item);
// An empty list of subtype indications (freed with rslvFreeSubtyInd).
int exp_SubtyIndListCreate(void** out);
// Adds the subtype indication at the position (the parser appends); without
// a list it is freed.
int exp_SubtyIndListAdd(void* list, int position, void* indication);

}  // namespace ada
