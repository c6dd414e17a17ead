// Semantic actions of a name followed by a parenthesised list (Name ->
// Prefix AssociationList): a subprogram or entry call, an indexed component
// of an array or of the array a function returns, a slice, a type
// conversion, a member of an entry family or an attribute with arguments,
// told apart by what the prefix has become and by the types involved.
// Also the multiplying-operator term rules.
//
// Each action sets its out value to null first, takes over the prefix and
// the aggregate handed to it (passing them on or freeing them on every
// path), and returns its EXP code with the subject text in the module's
// error state (exp.h).
#pragma once

#include "ada/decl/handles.h"

namespace ada {

struct ExpAggregate;
struct RslvName;

// Name -> Prefix AssociationList. prefix: an RslvName; aggregate: the
// ExpAggregate of the list. *out: the name of the construct, or null.
int expNameIdxedCmpon(void* prefix, void* aggregate, void** out);

// The cases of the dispatch: a prefix with a resolved record (conversion,
// indexed component, slice, entry family member); an overloaded prefix
// (call, indexed or sliced function result, or a pending call name; the
// aggregate may be null); an overloaded entry family; and the result of a
// pending call or index name (kind 3) or selected component (kind 4).
int exp_NameIdxedCmponResolved(RslvName* prefix, ExpAggregate* aggregate, RslvName** out);
int exp_NameIdxedCmponSubprogCall(RslvName* prefix, ExpAggregate* aggregate, RslvName** out);
int exp_NameIdxedCmponEntryFamily(RslvName* prefix, ExpAggregate* aggregate, RslvName** out);
int exp_NameIdxedCmponIdxedCmpon(RslvName* prefix, ExpAggregate* aggregate, RslvName** out);
int exp_NameIdxedCmponSelectedCmpon(RslvName* prefix, ExpAggregate* aggregate, RslvName** out);

// 1 when the name is overloaded with exactly one candidate, an entry with an
// index type whose index has not been applied yet; else 0.
int exp_NameIsEntryFamily(const RslvName* name);

// Term -> Factor: the factor itself; 0.
int expTermFactor(void* factor, void** out);
// Term -> Term MulOp Factor: the operator ("*", "/", "mod", "rem"; the
// parser's text, which stays the parser's) applied to the two expressions,
// both taken over. A null operand frees the other: 0 and a null result.
int expTermTermMulOpFactor(ASYMHandle context, int line, int column, void* left, const char* op, void* right,
                           void** out);

// Installs expNameIdxedCmpon as the resolution module's indexed-component
// service (rslv_resolve.h), through which a call form is rebuilt once its
// universal operands are known.
void exp_CallServicesInstall();

}  // namespace ada
