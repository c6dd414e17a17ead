// The completions that belong to call and aggregate resolution. Until those
// rules are built, an overloaded name, a call-form name or an aggregate
// cannot be completed against an expected type and fails with 101, leaving
// the node unresolved with its caller.
#include "ada/exp/rslv.h"
#include "ada/exp/rslv_match.h"

namespace ada {

int rslv_OverloadNameToType(RslvName* name, DeclEntity*) {
  return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name ? name->text : "");
}

int rslv_CallNameToType(RslvName* name, DeclEntity*) {
  return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name ? name->text : "");
}

int rslv_AggregateToType(RslvExpr* expr, DeclEntity*) {
  return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, expr ? expr->text : "");
}

}  // namespace ada
