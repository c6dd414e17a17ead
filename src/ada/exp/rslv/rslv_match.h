// Name and expression resolution of the resolution module (prefix rslv).
// Installing resolutions and the hooks of the later stages are in
// rslv_resolve.h; rslvInit installs the services given here.
//
// The name half looks simple names up in the symbol tables, builds name
// nodes from what it finds (resolved, overloaded, bound to the unknown entity
// or left unresolved), records the references of each occurrence, and later
// completes a name that is still unresolved against the type its context
// expects. The expression half resolves an expression node against an
// expected type, accepting its existing resolution where the implicit
// conversions allow, or building the resolution it lacks from its kind.
//
// Every operation that returns a status returns the RSLV code and leaves it,
// with the offending text, in the module's error state (rslv.h). Candidate
// lists are pruned in place and never reordered. A failed completion leaves
// the node with its caller, unresolved.
#pragma once

#include <cstdint>

#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_resolve.h"

namespace ada {

struct ExpAggregate;

// The name completion, the expression resolution and the check of an
// expression resolved by itself, as services of the type checks and folds.
void rslv_MatchServicesInstall();

// ---- switches ----

// Subprogram matching: while on, a subprogram with parameters and an object
// of an access-to-subprogram type stay overloaded until their call is seen.
void rslvSubprogramMatchOff();
void rslvSubprogramMatchOn();
// End references: while on, matched symbols other than exceptions are
// recorded with relation 114 (End) instead of 161 (Use).
void rslvEndRefOn();
void rslvEndRefOff();

// ---- looking names up ----

// Looks the simple name up from the scope and builds its node into *out:
// resolved (kind 1), overloaded (kind 2), bound to the unknown entity, or an
// unresolved simple name (kind 7) while unknown entities are off. 115 when
// package standard is missing, 137 (nothing built) when several
// declarations that cannot be overloaded are visible.
int rslvNameSimN(const ASYMHandle& scope, int line, int column, const char* text, RslvName** out);
// The same from the name-only lookup, for names of context clauses.
int rslvNameSimNContext(const ASYMHandle& scope, int line, int column, const char* text, RslvName** out);
// Keeps, of two or more candidate handles, the one declaration from the
// analysed source when it is not callable; otherwise leaves the list alone.
void rslv_CandidatesPreferSource(Ls* candidates);
// Builds the name node for one chosen symbol (text taken over) and records
// its references; a subprogram with parameters, an access-to-subprogram
// object (both while matching is on) or a set defer flag give an overloaded
// name with that one candidate and record nothing.
void rslvMatchSymbol(const ASYMHandle& entity, const ASYMHandle& second, int defer, char* text,
                     const ASYMHandle& scope, int line, int column, RslvName** out);

// ---- completing names ----

// Completes a name against the expected type: 0, 101 (not of the type), 103
// (ambiguous) or 105 (no visible entity), with the name's text.
int rslvMakeNameResolvedAny(RslvName* name, DeclEntity* type);
// Makes an attribute name a resolved attribute (kind 6) with the record
// (taken over), the arguments (taken over, either may be null) and the
// designator's word; with a first argument the text gets the argument list.
void rslvMakeNameResolvedAttr(RslvName* name, RslvResolved* resolved, RslvExpr* first, RslvExpr* second,
                              std::intptr_t word);
// The possible types become the resolved record's type alone.
void rslv_PossibleTypesNameFromResolved(RslvName* name);
// Moves the source's contents into the destination (which keeps its
// position) and frees the source's shell.
void rslv_MoveName(RslvName* destination, RslvName* source);
// Finishes a selected component against its one component candidate: the
// prefix's record moves to the name with the component's type, handle and
// Use reference.
int rslv_SelectedNameFinish(RslvName* name, const RslvComponent* candidate);
// Assignment targets, out actuals and generic actuals: re-matches a lone
// access-to-subprogram object or type candidate, completes 'Access of a
// subprogram and null against the type (may be null). 1 when it resolved the
// expression itself. Leaves subprogram matching as it found it.
int rslv_TargetExprCheck(RslvExpr* expr, DeclEntity* type);

// ---- predicates ----

int rslvNameIsTypeMark(const RslvResolved* resolved);
int rslvNameDenotesObject(const RslvResolved* resolved);
int rslvNameIsAccessOrType(const RslvName* name);
int rslvNameIsException(const RslvResolved* resolved);
// A procedure, a function, or an entry that is no entry family.
int rslvIsCallableHandle(const ASYMHandle& handle);
int rslvIsResolved(const RslvExpr* expr);
int rslvNameIsResolved(const RslvName* name);
// The text's last '.' is followed by "all" in any case.
int rslv_TextIsDereference(const char* text);
// A new copy of the text up to its last '.', or null without one.
char* rslv_TextPrefix(const char* text);

// ---- expressions ----

// Resolves or checks the expression against the type; 101 with the
// expression's text when it cannot have it.
int rslvResolveExprToType(RslvExpr* expr, DeclEntity* type);
// The variant for components of array aggregates: the caller gives the
// type's class (alTypeKind) and whether it is private, limited private or a
// tagged record.
int rslv_ResolveComponentExprToType(RslvExpr* expr, DeclEntity* type, std::int16_t typeClass, int privateFlag);
// The null literal against an access or access-to-subprogram type: 101.
int rslv_NullToType(RslvExpr* expr, DeclEntity* type);
// Installs the record (taken over; an older one is freed) and adds its type
// to the possible types unless they hold it.
void rslvMakeExprResolved(RslvExpr* expr, RslvResolved* resolved);
// Resolves a name expression from its own information once its universal
// operands are known; 103 when it stays unresolved (empty text for null).
int rslvMakeExprResolvedCheck(RslvExpr* expr);
// A resolved expression drops its operands and becomes a leaf (kind 1).
void rslvExprCollapse(RslvExpr* expr);
// "(literal)" becomes that numeric literal.
void rslvExprUnparenLiteral(RslvExpr* expr);
// Binds a name expression's unresolved simple name to the unknown entity
// (or, with unknown entities off, to the predefined Integer); always 0.
int rslvNameUnresolvedBind(RslvExpr* expr);
// Resolves the type conversion N(A) into *out: 135 unless A is one
// positional association, else the operand's failure, with A's text.
int rslvConvertType(RslvName* typeMark, ExpAggregate* actuals, RslvResolved** out);
// The type of a renamed access or access-to-subprogram object: 101.
int rslvRenamedAccessCheck(RslvName* name, DeclEntity* type);

// ---- completions of calls and aggregates ----

// Completions that belong to call and aggregate resolution: an overloaded
// name as a parameterless call, a call-form name as a call or an indexing,
// an aggregate against its type.
int rslv_OverloadNameToType(RslvName* name, DeclEntity* type);
int rslv_CallNameToType(RslvName* name, DeclEntity* type);
int rslv_AggregateToType(RslvExpr* expr, DeclEntity* type);

}  // namespace ada
