// Relations of implicitly declared operator functions.
#include "ada/decl/ac.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/al_internal.h"

namespace ada {

// A null left or right type adds no relation for that side, so a function with a single operand
// passes just one type.
int acOperatorParamTypes(ALStore*, DeclEntity* function, DeclEntity* left, DeclEntity* right) {
  if (!function) return ac_Done();
  if (left) ac_RelAdd(function, DR_OPERAND_LEFT, left);
  if (right) ac_RelAdd(function, DR_OPERAND_RIGHT, right);
  return ac_Done();
}

}  // namespace ada
