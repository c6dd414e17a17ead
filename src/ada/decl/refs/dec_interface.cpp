// The link name that pragma Interface_Name gives a declaration.
#include "ada/decl/refs/dec_refs.h"

namespace ada {

// An interfaced declaration is completed outside Ada, exactly as an
// imported one: the same table of external names and the same marks.
int decInterfaceNameSet(DeclEntity* decl, const char* externalName) {
  return decUnresolvedExternalSet(decl, externalName);
}

}  // namespace ada
