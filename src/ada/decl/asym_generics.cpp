// Generic units in the symbol tables: the implicit scope a generic header
// opens before its unit is named, and the lookup of a declaration inside a
// generic unit named through one of its instances.
#include "ada/decl/al_internal.h"
#include "ada/decl/asym.h"
#include "ada/decl/asym_internal.h"
#include "util/containers/ls.h"

namespace ada {

int asymImplicitScopeOpen(const ASYMHandle& region, DeclEntity* decl, ASYMHandle* out) {
  return asymScopeNewAnonymous(region, decl, out);
}

int asymLookupSpecInUnit(const ASYMHandle& region, const ASYMHandle& unit, const char*, const char* name,
                         ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  if (asymHandleIsNull(unit) || !name) return asym_Err(0);
  Ls* list = nullptr;
  int status = asymLookupInScope(unit, name, region, &list);
  for (int i = 1; status == 0 && i <= lsSize(list); ++i) {
    ASYMHandle c = asymHandleListGet(list, i);
    bool spec = alIsSpec(g_asym.store, c.decl) != 0;
    if (!spec) {
      ASYMHandle joined;
      spec = asymParentUnit(c, 0, &joined) == 0 && !asymHandleIsNull(joined);
    }
    if (spec) {
      if (out) *out = c;
      break;
    }
  }
  asymHandleListFree(list);
  return asym_Err(status);
}

}  // namespace ada
