// The name check of object declarations: the lookup of the deferred
// constant that a full constant declaration completes.
#include "ada/decl/asym.h"

namespace ada {

int asymObjectRedeclCheck(const ASYMHandle& region, const char* name, ASYMHandle* out) {
  return asymLookupDeferredConstant(region, name, out);
}

}  // namespace ada
