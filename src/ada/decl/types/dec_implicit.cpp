// Implicit declarations that the type definitions bring with them: the
// function that stands for an enumeration literal in overload resolution,
// and the equality of a new private type.
#include "ada/decl/dec.h"

namespace ada {

int decEnumLitFunctionDeclare(const ASYMHandle& type, const char* text, DeclEntity* literal, int, int) {
  return decEnumLitFunctionAdd(type, text, literal);
}

int decPrivTypeEqualityAdd(const ASYMHandle& type, int line, int column) {
  return decPrivateOpsCreate(type, line, column);
}

}  // namespace ada
