// Joining bodies to their specs: the spec a nested package body or nested
// subprogram body completes, the body mark of a symbol, and whether a
// subprogram's parameter types can be taken over by the spec it completes.
#include "ada/decl/al_internal.h"
#include "ada/decl/asym.h"
#include "ada/decl/asym_internal.h"

namespace ada {

int asymLookupPackageSpecForBody(const ASYMHandle& region, const char* name, ASYMHandle* out) {
  int status = asymLookupPackageSpec(region, name, out);
  // A spec that already has its body is no answer.
  if (status == ASYM_NESTED_BODY_GIVEN && out) *out = ASYMHandle{};
  return status;
}

int asymLookupGlobalUnitScope(const ASYMHandle& body, ASYMHandle* out) { return asymLookupNestedSpec(body, out); }

int asymBodyMarkClear(const ASYMHandle& handle) {
  if (!handle.symbol) return asym_Err(0);
  if (handle.symbol->flags & SYMDB_SYM_HAS_BODY) {
    auto* body = static_cast<SymdbBody*>(handle.symbol->data);
    if (body && body->scopeFlag == 0) body->scopeFlag = 1;
  }
  return asym_Err(0);
}

int asymParamTypeInvisible(const ASYMHandle& handle) {
  const std::vector<AsymProfileEntry>* params = asymParamList(handle);
  if (!params) return 0;
  for (const AsymProfileEntry& p : *params) {
    if (p.mode == 5) continue;
    if (!p.type || alIsUnknown(g_asym.store, p.type)) return 1;
  }
  return 0;
}

}  // namespace ada
