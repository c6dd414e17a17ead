// The rows of the unit actions (KW_EXP_UNIT_ACTIONS): the functions behind
// them and what each does with its nodes.
#include <string_view>

#include "ada/exp/exp_rows.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/units/exp_context.h"
#include "ada/exp/units/exp_package.h"
#include "ada/exp/units/exp_subprog.h"
#include "ada/exp/units/exp_unitends.h"

namespace ada {

namespace exp_rows {
using ::ada::exp_RefRecordingOff;
using ::ada::exp_RefRecordingOn;
using ::ada::expBodyStub;
using ::ada::expCompUnit;
using ::ada::expDeclUseCl;
using ::ada::expDscrRngNameRngC;
using ::ada::expDscrRngRng;
using ::ada::expFunctionDesignator;
using ::ada::expPackageBody;
using ::ada::expPackageSpec;
using ::ada::expProcedureId;
using ::ada::expSubprogBody;
using ::ada::expSubprogD;
constexpr auto& expEndName = ::ada::expEnd;
constexpr auto& expEntryFamilyD = ::ada::expEntryFamily;
constexpr auto& expRecordExtPrivate = ::ada::expPrivExtension;
constexpr auto& expWithCl = ::ada::exp_ContextItemWithAdd;
}  // namespace exp_rows

namespace {

void unitRowDscrRngFree(void* n) { rslvFreeDscrRng(static_cast<RslvDscrRng*>(n)); }

// The discrete range rules make a discrete range; a with clause joins the
// context item list, which stays the parser's; every other node argument is
// taken over (the unit heads take the unit name, the context clauses and the
// separate parent).
exp_rows::RowTraits unitRowTraits(std::string_view row) {
  if (row == "expDscrRngRng" || row == "expDscrRngNameRngC") return {unitRowDscrRngFree};
  if (row == "expWithCl") return {nullptr, 1};
  return {};
}

}  // namespace

#define KW_EXP_UNIT_ROW(name, params, args) KW_EXP_WIRED_ROW(unitRowTraits, name, params, args)
KW_EXP_UNIT_ACTIONS(KW_EXP_UNIT_ROW)
#undef KW_EXP_UNIT_ROW

}  // namespace ada
