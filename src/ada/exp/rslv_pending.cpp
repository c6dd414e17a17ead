// The completion that belongs to aggregate resolution. Until those rules are
// built, an aggregate cannot be completed against an expected type and fails
// with 101, leaving the node unresolved with its caller.
#include "ada/exp/rslv.h"
#include "ada/exp/rslv_match.h"

namespace ada {

int rslv_AggregateToType(RslvExpr* expr, DeclEntity*) {
  return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, expr ? expr->text : "");
}

}  // namespace ada
