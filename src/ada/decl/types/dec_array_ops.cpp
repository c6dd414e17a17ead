// The operators of the anonymous array types that object and component
// declarations create: the same classes as a named array type's.
#include "ada/decl/dec.h"

namespace ada {

int decArrayTypeEqualityDeclare(const ASYMHandle& type, int line, int column) {
  return decEqualityOpCreate(type, line, column);
}

int decArrayTypeOperatorsDeclare(const ASYMHandle& type, DeclEntity* componentDecl, DeclEntity* componentBase,
                                 std::int16_t componentKind, int line, int column) {
  return decArrayOpsCreate(type, componentDecl, componentBase, componentKind, line, column);
}

}  // namespace ada
