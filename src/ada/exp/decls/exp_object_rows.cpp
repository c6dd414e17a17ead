// The rows of the object, number, component, discriminant, parameter and
// variant actions (KW_EXP_OBJECT_ACTIONS): the functions behind them and
// what each does with its nodes.
#include <string_view>

#include "ada/decl/dec.h"
#include "ada/exp/decls/exp_objects.h"
#include "ada/exp/decls/exp_params.h"
#include "ada/exp/exp_rows.h"

namespace ada {

namespace exp_rows {
using ::ada::exp_RefOriginsClear;
using ::ada::exp_RefOriginsSet;
using ::ada::expCmponD;
using ::ada::expCmponDArray;
using ::ada::expCmponDTypeInit;
using ::ada::expDiscrSpec;
using ::ada::expDiscrSpecTypeInit;
using ::ada::expDiscrSpecTypeInitAlt;
using ::ada::expNumberD;
using ::ada::expObjectD;
using ::ada::expObjectDAnonAccess;
using ::ada::expObjectDArray;
using ::ada::expObjectDTypeInit;
using ::ada::expPrmSpec;
using ::ada::expPrmSpecTypeInit;
using ::ada::expPrmSpecTypeInitAlt;
using ::ada::expVariant;
using ::ada::expVariantPart;
// After a subprogram's formal part: the inherited operations it overrides.
inline int decOverrideRefsAdd(DeclEntity* subprogram) {
  ::ada::decOverrideRefsAdd(subprogram);
  return 0;
}
}  // namespace exp_rows

namespace {

constexpr std::uint32_t objArg(int i) { return std::uint32_t{1} << i; }

// The identifier-list actions take over the parser's identifier list (with
// the names the parser put in it) and make a declaration list; the
// reference origin only reads that list; a variant takes over its choice
// list with the choices; every other node argument is taken over.
exp_rows::RowTraits objectRowTraits(std::string_view row) {
  if (row == "expObjectD" || row == "expDiscrSpec") return {exp_rows::pendingListFree, 0, objArg(1)};
  if (row == "expCmponD") return {exp_rows::pendingListFree, 0, objArg(2)};
  if (row == "expPrmSpec") return {exp_rows::pendingListFree, 0, objArg(3)};
  if (row == "exp_RefOriginsSet") return {nullptr, objArg(0)};
  if (row == "expVariant") return {nullptr, 0, objArg(1)};
  return {};
}

}  // namespace

#define KW_EXP_OBJECT_ROW(name, params, args) KW_EXP_WIRED_ROW(objectRowTraits, name, params, args)
KW_EXP_OBJECT_ACTIONS(KW_EXP_OBJECT_ROW)
#undef KW_EXP_OBJECT_ROW

}  // namespace ada
