// Library level: a declaration without a parent declaration.
#include "ada/decl/al.h"

namespace ada {

int alIsLibraryLevel(ALStore* store, const DeclEntity* decl) {
  if (!decl) return 0;
  DeclEntity* parent = nullptr;
  alParent(store, decl, &parent);
  return parent == nullptr ? 1 : 0;
}

}  // namespace ada
