// Links between the symbol tables of a unit's spec and body.
#include "ada/decl/asym.h"
#include "ada/decl/asym_internal.h"
#include "ada/front/symdb.h"

namespace ada {

int asymParentLinkClear(const ASYMHandle& handle) {
  if (SymdbTable* region = asym_HandleRegion(handle)) symdb_parent_link_clear(region);
  return asym_Err(0);
}

}  // namespace ada
