// Number declarations, variant parts and variants under the names the
// semantic actions call them by.
#include "ada/decl/ac_construct.h"

namespace ada {

int acNumberDecl(ALStore* store, DeclEntity* decl, DeclEntity* universalType) {
  return acNamedNumberSet(store, universalType, decl);
}

int acVariantPartDecl(ALStore* store, DeclEntity* parent, DeclEntity* discriminant, DeclEntity** out) {
  return acVariantPart(store, parent, discriminant, out);
}

int acVariantDecl(ALStore* store, DeclEntity* variantPart, Ls*, DeclEntity** out) {
  return acVariant(store, variantPart, 0, out);
}

}  // namespace ada
