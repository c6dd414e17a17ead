// The rows of the statement actions and representation clauses
// (KW_EXP_STMT_ACTIONS): the functions behind them and what each does with
// its nodes.
#include <string_view>

#include "ada/exp/exp_rows.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/stmts/exp_pragmas.h"
#include "ada/exp/stmts/exp_stmts.h"
#include "util/memory/mem.h"

namespace ada {

namespace exp_rows {
using ::ada::exp_EndNameModeOff;
using ::ada::exp_EndNameModeOn;
using ::ada::expCmponClause;
using ::ada::expEndLoopContext;
using ::ada::expEnumRepClause;
using ::ada::expIteration;
using ::ada::expRecordRepClause;
using ::ada::expRepresentationClause;
using ::ada::expStmtAbort;
using ::ada::expStmtAccept;
using ::ada::expStmtAcceptDo;
using ::ada::expStmtAcceptEnd;
using ::ada::expStmtAssignment;
using ::ada::expStmtBlock;
using ::ada::expStmtBlockBegin;
using ::ada::expStmtCase;
using ::ada::expStmtCaseWhen;
using ::ada::expStmtCode;
using ::ada::expStmtDelay;
using ::ada::expStmtElse;
using ::ada::expStmtElsif;
using ::ada::expStmtEndBlock;
using ::ada::expStmtEndCase;
using ::ada::expStmtEndIf;
using ::ada::expStmtEndLoop;
using ::ada::expStmtEndSelect;
using ::ada::expStmtExcptHandler;
using ::ada::expStmtExit;
using ::ada::expStmtExitWhen;
using ::ada::expStmtGoto;
using ::ada::expStmtIf;
using ::ada::expStmtLabel;
using ::ada::expStmtLoop;
using ::ada::expStmtPassive;
using ::ada::expStmtProcedureCall;
using ::ada::expStmtRaise;
using ::ada::expStmtRequeue;
using ::ada::expStmtReturn;
using ::ada::expStmtSelect;
using ::ada::expStmtSelectElse;
using ::ada::expStmtSelectOr;
using ::ada::expStmtSelectThenAbort;
using ::ada::expStmtTerminate;
constexpr auto& expAcceptEntryIdx = ::ada::expAcceptEntryIndex;
constexpr auto& expCond = ::ada::expCondition;
constexpr auto& expGuardCond = ::ada::expStmtSelectGuard;
constexpr auto& expLoopStart = ::ada::expStmtLoopHead;
constexpr auto& expRecordRepClauseStart = ::ada::expRecordRepTypeMark;
constexpr auto& exp_BodyEnd = ::ada::expStmtEndBody;
}  // namespace exp_rows

namespace {

void stmtRowExprFree(void* n) { rslvFreeExpr(static_cast<RslvExpr*>(n)); }
void stmtRowIterSchemeFree(void* n) { rslvFreeIterScheme(static_cast<RslvIterScheme*>(n)); }
void stmtRowCaseFree(void* n) { memFree(n, "stmt_FreeCase"); }

// A condition makes an expression, an iteration a scheme, a case statement
// its case record, which the parser hands to each alternative (which leaves
// it alone) and to the end of the statement (which frees it). The choice
// lists of alternatives and handlers and the names of an abort pass over
// with their items; every other node argument is taken over.
exp_rows::RowTraits stmtRowTraits(std::string_view row) {
  if (row == "expCond") return {stmtRowExprFree};
  if (row == "expIteration") return {stmtRowIterSchemeFree};
  if (row == "expStmtCase") return {stmtRowCaseFree};
  if (row == "expStmtCaseWhen") return {nullptr, 1u << 1, 1u << 2};
  if (row == "expStmtExcptHandler") return {nullptr, 0, 1u << 4};
  if (row == "expStmtAbort") return {nullptr, 0, 1u << 2};
  return {};
}

}  // namespace

#define KW_EXP_STMT_ROW(name, params, args) KW_EXP_WIRED_ROW(stmtRowTraits, name, params, args)
KW_EXP_STMT_ACTIONS(KW_EXP_STMT_ROW)
#undef KW_EXP_STMT_ROW

}  // namespace ada
