// Semantic actions around the operator actions of an expression: membership
// tests, qualified expressions, the primaries (numeric literal, null, name,
// allocator), the address clause and the switches that choose the relation
// with which references to exceptions are recorded. Also the static
// evaluation of an attribute name and the translation of the attribute
// evaluator's codes, which the range and attribute actions share.
//
// Each action takes the parser's values in the parser's order (exp_actions.h),
// clears its out value first and returns its EXP code (exp.h), which stays the
// module's current error with its subject text. Nodes handed in belong to the
// action from the call on: it passes them on in its out value or frees them,
// on every path. Token texts stay the parser's.
#pragma once

#include "ada/decl/handles.h"

namespace ada {

struct RslvName;

// The attribute evaluator's code as an EXP code with its subject text (the
// attribute's text for a fault the user can act on, else empty); the
// evaluator's error is cleared. Returns the EXP code.
int exp_AttrErrFromAdaatt(int adaattCode, const char* attributeText);

// Evaluates an attribute name (kind 5) whose prefix is resolved: a Use
// reference to the declaration the attribute yields at the designator's
// position, and the name becomes a resolved attribute (kind 6) of the
// attribute's result type with the prefix's handle and references and the
// static class and value. 0, or the translated evaluator code; the name
// stays the caller's either way.
int exp_AttrNameEvaluate(RslvName* name);

// SimExpr [NOT] IN Range: *out := a resolved boolean expression with the
// text "X [not ]in range R". 156 for a range whose name is unresolved, 132
// when expression and range share no type, 100 when they share several.
int expRelSimExprINRng(void* expr, int negated, void* range, void** out);

// Prefix ' Aggregate (prefix an RslvName, aggregate an ExpAggregate): an
// expression of the type mark's type with the text "T'(...)". 117 when the
// prefix is no type mark, 143 when it has no type.
int expQualifiedExprPrefixAggr(void* prefix, void* aggr, void** out);

// Primary : numeric_literal, in the scope of the context.
int expPriNumericLit(ASYMHandle context, const char* text, void** out);
// Primary : NULL.
int expPriNULL(ASYMHandle context, const char* text, void** out);
// Primary : Allocator: the allocator itself; 187 for one without
// resolution.
int expPriAllocator(void* alloc, void** out);
// Primary : Name: an attribute name with a resolved prefix is evaluated
// first, the overloaded name of Obj.Op becomes the call Op (Obj); *out := the
// name expression.
int expPriName(void* name, void** out);

// FOR simple_name USE AT SimExpr: a reference from the entity to package
// System when it is visible, and the check of the address expression for a
// constant, entry, object, package, task or protected unit. 103 for an
// unresolved name, 174 for one without symbol. Both nodes are freed.
int expAddressClause(void* name, void* expr);

// The relation of the references to exceptions that follow: Raise (142),
// Handle (122), Use (161). Always 0.
int exp_ExcptRefRaise();
int exp_ExcptRefHandle();
int exp_ExcptRefUse();

}  // namespace ada
