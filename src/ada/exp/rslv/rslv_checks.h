// Expression class checks: places that want an expression of a class of
// types rather than of one type (a boolean condition, a discrete case
// selector or loop range, an integer or real number declaration, a delay
// duration, a scalar relational operand, a System.Address for an address
// clause, an access value). Each check accepts the expression's resolution,
// or chooses among its possible types the single one of the class and
// resolves the expression to it; otherwise it reports its class's RSLV code
// with the expression's text (the name's text when completing the name
// fails).
//
// The checks return the RSLV status and leave the expression resolved when
// they succeed. After a failure the expression's possible types may have been
// narrowed or emptied and a name inside it completed; lists are pruned in
// place, never reordered.
#pragma once

#include "ada/decl/handles.h"

namespace ada {

struct RslvExpr;

int rslvExprAccessCheck(RslvExpr* expr);    // access types; 101
int rslvExprBooleanCheck(RslvExpr* expr);   // the predefined Boolean; 129
int rslvExprDiscreteCheck(RslvExpr* expr);  // discrete types; 131
int rslvExprDurationCheck(RslvExpr* expr);  // the predefined Duration; 132
int rslvExprTypeCheck(RslvExpr* expr);      // integer types; 102
int rslvExprRealCheck(RslvExpr* expr);      // real types; 130
int rslvExprScalarCheck(RslvExpr* expr);    // scalar types; 104
// System.Address: 139 when the expression does not resolve to it, 140 when
// it cannot be found (115 without package standard).
int rslvExprAddressCheck(RslvExpr* expr);
// 1 when the type is the predefined Boolean type.
int rslvIsBooleanType(DeclEntity* type);
// Completes an overloaded name that only a parameterless call can satisfy:
// the candidates that need actuals are dropped, and a lone survivor is
// resolved as its parameterless call.
void rslv_ParameterlessCallComplete(RslvExpr* expr);

}  // namespace ada
