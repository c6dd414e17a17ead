// Semantic actions for the names that the simple and selected name actions
// do not build themselves: attribute references (evaluated statically where
// the attribute evaluator can), attributes with arguments, operator symbols
// and character literals used as names, type marks (bound to an unknown
// entity when they name no visible type), the head of a type declaration and
// a use clause among the context items of a compilation unit.
//
// Each action takes the parser's arguments in the parser's order, clears its
// out value first, returns its EXP code and leaves code and subject text in
// the module's error state (exp.h). Nodes handed to an action belong to it:
// it passes them on in its result or frees them. Token texts stay the
// parser's; an action keeps its own copies.
#pragma once

#include "ada/decl/handles.h"

namespace ada {

struct ExpAggregate;
struct ExpToken;
struct RslvName;

// Name -> Attribute. attr: the RslvAttr "prefix'designator" (taken over).
// *out: a resolved name (kind 1), an evaluated attribute name (kind 6), an
// unevaluated attribute name (kind 5, for an attribute that takes arguments
// or has an overloaded prefix), or null.
int expNameAttr(void* attr, void** out);

// For P'Class in the region of a private type P that is not tagged yet: the
// type becomes tagged and gets its class-wide type.
void exp_ClassTypeEnsure(RslvName* prefix);

// An attribute with arguments, prefix'designator (X [, Y]): name is the
// unevaluated attribute name (kind 5), aggregate its argument list; both are
// taken over. *out: the evaluated attribute name with its arguments, or null.
int exp_NameIdxedCmponAttr(RslvName* name, ExpAggregate* aggregate, RslvName** out);

// Name -> OperatorSymbol: "+" as a string of type String (kind 9).
int expNameOpSymbol(ASYMHandle context, int line, int column, const char* text, void** out);

// Name -> character_literal: the literal looked up as a simple name.
int expNameCharacterLiteral(ASYMHandle context, int line, int column, const char* text, void** out);

// TypeMark: the type mark's name (taken over, may be null). A name that does
// not denote a visible type is still given back, bound to an unknown entity,
// with code 105 (not resolved) or 117 (not a type).
int expNameUnresolved(void* name, void** out);

// TypeHead -> TYPE identifier: declares the type's name in the region (the
// generic unit of the region with genericUnit set) and gives its handle.
int expTypeId(ASYMHandle context, int genericUnit, ExpToken name, ASYMHandle* out);

// ContextItems -> ContextItems UseClause Pragmas: appends a use (or use type)
// context item holding the name list (taken over) to the context clauses.
int expContextItemUseCl(void* items, void* names, int useType);

// Set and clear the declaration module's type-referenced flag.
int exp_TypeRefSeenSet();
int exp_TypeRefSeenClear();

}  // namespace ada
