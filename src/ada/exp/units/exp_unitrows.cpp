// The rows of the unit actions (KW_EXP_UNIT_ACTIONS): the package and
// subprogram heads, body stubs, declaration ends and body starts. Each takes
// over the lists the parser hands it (unit name, context clauses, separate
// parent) and makes no node.
#include <string_view>

#include "ada/exp/exp_rows.h"
#include "ada/exp/units/exp_package.h"
#include "ada/exp/units/exp_subprog.h"

namespace ada {

namespace exp_rows {
using ::ada::expBodyStub;
using ::ada::expFunctionDesignator;
using ::ada::expPackageBody;
using ::ada::expPackageSpec;
using ::ada::expProcedureId;
using ::ada::expSubprogBody;
using ::ada::expSubprogD;
}  // namespace exp_rows

namespace {

exp_rows::RowTraits unitRowTraits(std::string_view) { return {}; }

}  // namespace

#define KW_EXP_UNIT_ROW(name, params, args) KW_EXP_WIRED_ROW(unitRowTraits, name, params, args)
KW_EXP_UNIT_ACTIONS(KW_EXP_UNIT_ROW)
#undef KW_EXP_UNIT_ROW

}  // namespace ada
