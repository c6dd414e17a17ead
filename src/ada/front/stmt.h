// The statement module of the Ada analyzer (prefix stmt): called by the
// semantic actions of statements once their parts are resolved. It adds one
// node per statement construct to the control-flow graph of the unit being
// analysed (the graph of the nearest enclosing declaration that has one; no
// node when none has), and checks the statement rules that need types:
// assignment compatibility and assignability, case choices, return
// expressions against the function result, and that conditions and named
// exceptions resolve.
//
// Every operation returns the STMT code it leaves set; the calling action
// reads code and text and reports. A null condition, name or expression is
// no error. Resolution goes through the declaration module's resolver
// services (decResolver, dec.h). "ctx" is the declaration of the unit whose
// statements are analysed; "label" the statement label text (may be null).
// Nodes handed in stay the caller's. All state is module-global; one thread.
#pragma once

#include "ada/decl/handles.h"

struct Ls;

namespace ada {

struct RslvExpr;
struct RslvName;
struct RslvIterScheme;

enum StmtErrCode : int {
  STMT_OK = 0,
  STMT_RETURN_OUTSIDE = 100,     // a return with an expression lies in no subprogram
  STMT_DELAY_TYPE = 101,         // a delay expression: resolver code 132
  STMT_AMBIGUOUS = 102,          // resolver 103; several common types of an assignment
  STMT_CONDITION = 104,          // a condition does not resolve
  STMT_NOT_VISIBLE = 105,        // a raised or requeued name does not resolve; resolver 105
  STMT_UNRESOLVED = 106,         // any other resolver failure
  STMT_RSLV_131 = 107,
  STMT_INCOMPATIBLE = 108,       // "%s := %s"
  STMT_NOT_VARIABLE = 109,       // the target's text
  STMT_RSLV_133 = 110,
  STMT_RSLV_134 = 111,
  STMT_NOT_STATIC = 112,         // resolver 116
  STMT_OTHERS_TWICE = 113,
};

// The state of one case statement, from stmtCASE to stmtEndCase.
struct StmtCase {
  DeclEntity* type = nullptr;  // the type the case expression resolved to
  bool othersSeen = false;
};

// The analysis' stop callback (as the declaration module keeps it).
using StmtMsgCallback = void (*)();

void stmtInit(ALStore* store);
void stmt_Finish();
// Kept; the module makes no call through it.
void stmtMsgCallbackSet(StmtMsgCallback callback);

int stmtErrGet();
const char* stmtErrTextGet();
void stmtErrClear();
// When *out is null, allocates it (tag "stmtErrPrint"): the prefix (may be
// null) followed by "No current error in the  STMT module." for code 0 and
// nothing for any other code; returns the code.
int stmtErrPrint(const char* prefix, char** out);

// ---- nodes only ----
int stmt_PassiveNodeAdd(DeclEntity* ctx, const char* label);
int stmtAccept(DeclEntity* ctx, const char* label);  // PassiveNode when labelled
int stmtAcceptEnd();
int stmtBlock();
int stmtLabel();
int stmt_BlockBeginNodeAdd(DeclEntity* ctx, const char* label);
int stmt_EndBlockNodeAdd(DeclEntity* ctx);
int stmt_BodyEndNodeAdd(DeclEntity* ctx);
int stmtExceptionWhen(DeclEntity* ctx);
int stmtElse(DeclEntity* ctx);
int stmtEndIf(DeclEntity* ctx);
int stmtEndLoop(DeclEntity* ctx);
int stmtEndSelect(DeclEntity* ctx);
int stmtSelectOr(DeclEntity* ctx);
int stmtSelectElse(DeclEntity* ctx);
int stmtSelectThenAbort(DeclEntity* ctx);
int stmtSelect(DeclEntity* ctx, const char* label);
int stmtTerminate(DeclEntity* ctx, const char* label);
int stmtReraise(DeclEntity* ctx, const char* label);
// target: the loop name or goto label, the node's second text.
int stmtExit(DeclEntity* ctx, const char* label, const char* target);
int stmtGoto(DeclEntity* ctx, const char* label, const char* target);
// LoopNode, or WhileForNode with an iteration scheme; the node's text is
// "label loopName:", "label" or "loopName:".
int stmtLoop(DeclEntity* ctx, const char* label, const char* loopName, const RslvIterScheme* scheme);
// The same node for the head of a loop statement at its position (the
// position of "loop"; the node carries none).
int stmtLoopHead(DeclEntity* ctx, const char* label, const char* loopName, const RslvIterScheme* scheme, int line,
                 int column);

// ---- nodes with checks ----
// The condition is resolved when it is not yet; a failure gives 104 with its
// text. A guard adds no node.
int stmtIf(DeclEntity* ctx, const char* label, RslvExpr* condition);
int stmtElsif(DeclEntity* ctx, const char* label, RslvExpr* condition);
int stmtExitWhen(DeclEntity* ctx, const char* label, const char* target, RslvExpr* condition);
int stmtGuard(DeclEntity* ctx, const char* label, RslvExpr* condition);
// The guard of a select alternative between "when" and "=>": the condition
// check only.
int stmtSelectGuard(RslvExpr* condition, int line, int column, int endLine, int endColumn);
// A raise adds a RaiseNode, a requeue a PassiveNode when labelled; 105 when
// the name does not resolve.
int stmtRaise(DeclEntity* ctx, const char* label, RslvName* name);
int stmtRequeue(DeclEntity* ctx, const char* label, RslvName* name);
// PassiveNode when labelled; 101 or 102 when the expression fails the check.
int stmtDelay(DeclEntity* ctx, const char* label, RslvExpr* expr);
// PassiveNode when labelled; a failure with resolver code 101 is tolerated.
int stmtProcedureCall(DeclEntity* ctx, const char* label, RslvName* name);
// CaseNode; *out a new record (release with stmtEndCase) when the expression
// resolves to a discrete type, else null and the mapped code.
int stmtCASE(DeclEntity* ctx, const char* label, RslvExpr* expr, StmtCase** out);
// CaseWhenNode; choices: RslvChoice items, each resolved against the case's
// type; a second others gives 113.
int stmtCaseWhen(DeclEntity* ctx, StmtCase* record, Ls* choices);
// EndCaseNode; frees the record.
int stmtEndCase(DeclEntity* ctx, StmtCase* record);
// ReturnNode in the graph of the unit's declaration; an expression is
// resolved against the result type of the enclosing subprogram.
int stmtReturn(const ASYMHandle& unit, const char* label, RslvExpr* expr);
// Compatibility and assignability of an assignment; no node.
int stmtAssignment(RslvName* target, RslvExpr* expr);
// names: RslvName items; the last reference of each becomes an Abort.
int stmtAbort(Ls* names);

}  // namespace ada
