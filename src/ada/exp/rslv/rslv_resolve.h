// The resolution module's services that its parts share: installing a
// resolution in a name or an expression, and the services of the resolver's
// later stages (name and expression resolution, calls, aggregates) and of the
// indexed- and selected-component actions, which reach the type checks and
// static folds here through hooks that those stages install when they start.
// Without a hook the checks degrade as each hook says.
#pragma once

#include "ada/decl/handles.h"

namespace ada {

struct ExpAggregate;
struct RslvExpr;
struct RslvName;
struct RslvResolved;

struct RslvServices {
  // Completes a name against an expected type: RSLV 0, or 101, 103 or 105
  // with the error state set. Without it a check that needs it fails with
  // its completion code.
  int (*nameResolvedAny)(RslvName* name, DeclEntity* type) = nullptr;
  // Resolves or checks an expression against a type: RSLV 0 or 101. Without
  // it the address check reports 103.
  int (*exprToType)(RslvExpr* expr, DeclEntity* type) = nullptr;
  // Resolves an expression from its own information: RSLV 0 or 103. Without
  // it an expression stays as it is.
  int (*exprResolvedCheck)(RslvExpr* expr) = nullptr;
  // 1 when the candidate's profile accepts the actuals (null: none). Without
  // it a candidate accepts no actuals when it has no parameters or all of
  // them have defaults.
  int (*checkParams)(const ASYMHandle& candidate, ExpAggregate* actuals) = nullptr;
  // Resolves the call of a resolved name with the actuals: RSLV status and,
  // on success, the call's record. Without it the name's own record stands.
  int (*resolveParams)(RslvName* call, ExpAggregate* actuals, int dispatching, RslvResolved** out) = nullptr;
  // 1 when the aggregate fits the array (record) type. Without them an
  // aggregate fits every array and record type.
  int (*arrayAggrMatches)(DeclEntity* array, ExpAggregate* aggregate) = nullptr;
  int (*recordAggrMatches)(DeclEntity* record, ExpAggregate* aggregate) = nullptr;
  // The indexed-component (prefix name, actuals aggregate) and the
  // selected-component (prefix name, selector) actions: they take over their
  // inputs and return their EXP status with the new name in *out. Without
  // them a name that needs one stays as it is and gives RSLV 103.
  int (*nameIdxedCmpon)(void* prefix, void* actuals, void** out) = nullptr;
  int (*nameSelectedCmpon)(void* prefix, void* selector, void** out) = nullptr;
};

void rslvServicesSet(const RslvServices& services);
const RslvServices& rslvServices();

// Installs a resolution in a name: the old record is freed, the new one taken
// over, and its type appended to the name's possible types unless one of
// them already is that type.
void rslvMakeNameResolved(RslvName* name, RslvResolved* resolved);
// A name expression takes a copy of its name's record: RSLV 0, or 103 with the
// expression's text when the name has none.
int rslv_ExprResolvedFromName(RslvExpr* expr);
// A parenthesised expression (an aggregate of one positional association)
// takes over the record of its inner expression, which loses it.
void rslv_ExprResolvedFromInner(RslvExpr* expr);
// Resolves an overloaded name to its first candidate: the candidate's result
// type and handle, class 4. RSLV 0.
int rslv_OverloadFirstResolve(RslvName* name);

// The expression of an aggregate's (an actual list's) only association when
// it is positional, else null; *count receives the number of associations.
RslvExpr* rslv_AggrSinglePositional(const RslvExpr* aggregate, int* count);
RslvExpr* rslv_AggrSinglePositional(const ExpAggregate* aggregate, int* count);

}  // namespace ada
