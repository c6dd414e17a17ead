// The semantic actions of simple and selected names: a simple name looked up
// where it occurs, a name written before "=>" in an association (left
// unresolved), the dotted name of a type mark, and a selected component
// prefix.selector, whose prefix may be a package or other unit, a subprogram
// enclosing the name, a task or protected unit or object, a record object,
// an access value, a tagged object in prefixed notation, an overloaded
// function call or an attribute. The actions record the references of the
// occurrence and build the RslvName that later actions complete against an
// expected type.
//
// Each action sets its out value to null first, takes over the nodes passed
// to it, returns its EXP code (exp.h) and leaves code and subject text in the
// module's error state. Texts passed as const char* stay the caller's.
#pragma once

#include "ada/decl/handles.h"
#include "ada/exp/exp_actions.h"

namespace ada {

struct RslvName;
struct RslvSelector;

// A name written before "=>" or "|" in an association list: an unresolved
// simple name (kind 7) with a copy of the text; always 0.
int expNameSimNArrow(ASYMHandle context, int line, int column, const char* text, void** out);
// A simple name: looked up first in the table of the look-first handle (the
// declaration being defined) when it is not null, else from the region.
int exp_NameSimNResolve(ASYMHandle context, ASYMHandle type, int line, int column, const char* text, void** out);
// The dotted name of a type mark from its list of ExpStringRef (taken
// over); the last component records no reference of its own.
int exp_NameCompoundResolve(ASYMHandle context, void* names, void** out);
// prefix.selector (an RslvName and an RslvSelector, both taken over).
int expNameSelectedCmpon(void* prefix, void* selector, void** out);

// The three cases of expNameSelectedCmpon: a prefix with a resolved record,
// an overloaded, call-form or selected prefix (kinds 2, 3, 4), and an
// attribute prefix (kind 5).
int exp_NameSelectedCmponResolved(RslvName* prefix, RslvSelector* selector, RslvName** out);
int exp_NameSelectedCmponOverload(RslvName* prefix, RslvSelector* selector, RslvName** out);
int exp_NameSelectedCmponAttr(RslvName* prefix, RslvSelector* selector, RslvName** out);

// Selector nodes of a simple name, an operator symbol, a character literal
// (kind 1) and of "all" (kind 2), from the token's text and position.
int expSelectorSimN(ExpToken token, void** out);
int expSelectorOpSymbol(ExpToken token, void** out);
int expSelectorCharLit(ExpToken token, void** out);
int expSelectorALL(ExpToken token, void** out);

// 1 when the object declaration has a child declaration named like the
// selector: *component receives it and *type its type; else 0 (both null).
int exp_LookupObjectCmpon(DeclEntity* object, const RslvSelector* selector, DeclEntity** type,
                          DeclEntity** component);
// The component named by the selector in the type, looking through access
// types (implicit dereference; "all" gives the designated type), private and
// full views, class-wide types and the parents of derived and tagged types.
// 1 with the component's type and declaration, else 0 (both null).
int exp_RecordCmponLookup(DeclEntity* type, const RslvSelector* selector, DeclEntity** componentType,
                          DeclEntity** component);

// The text a name is looked up by: the operator symbol "/=" (with its
// quotes) is looked up as "=", any other text as it stands.
const char* exp_NameLookupText(const char* text);

// Installs expNameSelectedCmpon as the resolution module's selected-component
// service (rslv_resolve.h), through which a name is rebuilt once its
// universal operands are known.
void exp_NameServicesInstall();

}  // namespace ada
