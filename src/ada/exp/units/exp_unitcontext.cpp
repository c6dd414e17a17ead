// Stand-ins of the context clause and unit-name reference routines, which
// the context clause module carries out: without them a unit's context
// clauses are not applied and its name's prefix records no references.
#include "ada/exp/units/exp_unitnames.h"

namespace ada {

void exp_UnitNameRefsAdd(const ASYMHandle&, Ls*, Ls*) {}

int exp_Context(const ASYMHandle&, Ls*, DeclEntity*) { return exp_ErrGet(); }

}  // namespace ada
