// The completions that belong to call resolution. Until those rules are
// built, an overloaded name or a call-form name cannot be completed against
// an expected type and fails with 101, leaving the node unresolved with its
// caller.
#include "ada/exp/rslv.h"
#include "ada/exp/rslv_match.h"

namespace ada {

int rslv_OverloadNameToType(RslvName* name, DeclEntity*) {
  return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name ? name->text : "");
}

int rslv_CallNameToType(RslvName* name, DeclEntity*) {
  return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name ? name->text : "");
}

}  // namespace ada
