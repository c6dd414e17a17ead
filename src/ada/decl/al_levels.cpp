// Library level and parent chains: a declaration without a parent
// declaration, and whether a unit is reached from a declaration by its
// parent-unit and separate-from links.
#include "ada/decl/al.h"
#include "ada/decl/al_internal.h"

namespace ada {

int alIsLibraryLevel(ALStore* store, const DeclEntity* decl) {
  if (!decl) return 0;
  DeclEntity* parent = nullptr;
  alParent(store, decl, &parent);
  return parent == nullptr ? 1 : 0;
}

int alIsParentAncestor(ALStore* store, const DeclEntity* ancestor, const DeclEntity* decl) {
  if (!ancestor || !decl) return 0;
  std::int16_t kind = 29;
  alDeclKind(store, ancestor, &kind);
  if (kind == 22) {
    DeclEntity* spec = nullptr;
    alSpecOf(store, ancestor, &spec);
    if (spec) ancestor = spec;
  }
  // The chain is bounded: a cycle of links (a unit named its own parent)
  // ends the walk instead of looping.
  const DeclEntity* d = decl;
  for (int i = 0; d && i < kAlChainLimit; ++i) {
    if (d == ancestor) return 1;
    DeclEntity* up = nullptr;
    alSeparateParent(store, d, &up);
    d = up;
  }
  return 0;
}

}  // namespace ada
