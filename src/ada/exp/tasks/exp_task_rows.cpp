// The rows of the task, protected, entry and generic actions
// (KW_EXP_TASK_ACTIONS): the functions behind them and what each does with
// its nodes.
#include <string_view>

#include "ada/exp/exp_rows.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/tasks/exp_generics.h"
#include "util/containers/ls.h"
#include "ada/exp/tasks/exp_tasks.h"

namespace ada {

namespace exp_rows {
using ::ada::expEntryBarrier;
using ::ada::expEntryBody;
using ::ada::expEntryD;
using ::ada::expGenAsc;
using ::ada::expGenD;
using ::ada::expGenInstan;
using ::ada::expGenPrmD;
using ::ada::expGenPrmDObject;
using ::ada::expGenPrmDObjectAlt;
using ::ada::expGenPrmPartEnd;
using ::ada::expProtectedBody;
using ::ada::expProtectedSpec;
using ::ada::expTaskBody;
using ::ada::expTaskSpec;
constexpr auto& expEntryHomographCheck = ::ada::expEntryDEnd;
}  // namespace exp_rows

namespace {

void taskRowGenAscFree(void* n) { rslvFreeGenAsc(static_cast<RslvGenAsc*>(n)); }
void taskRowCellListFree(void* n) { lsDestroy(static_cast<Ls*>(n)); }

// The heads write handles, not nodes; every node argument (context clauses,
// separate parent, barrier, formal objects' lists, generic name) is taken
// over. An association is a node; the formal objects' declaration list is
// held by the parser, which makes it the reference origin, until the formal
// object declaration takes it; the identifier list of the formal objects and
// the association list of an instantiation pass over with the items the
// parser put in them.
exp_rows::RowTraits taskRowTraits(std::string_view row) {
  if (row == "expGenAsc") return {taskRowGenAscFree};
  if (row == "expGenPrmD") return {taskRowCellListFree, 0, std::uint32_t{1} << 1, true};
  if (row == "expGenInstan") return {nullptr, 0, std::uint32_t{1} << 3};
  return {};
}

}  // namespace

#define KW_EXP_TASK_ROW(name, params, args) KW_EXP_WIRED_ROW(taskRowTraits, name, params, args)
KW_EXP_TASK_ACTIONS(KW_EXP_TASK_ROW)
#undef KW_EXP_TASK_ROW

}  // namespace ada
