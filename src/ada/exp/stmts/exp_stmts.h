// The statement actions: each statement that the parser reduces goes to the
// statement module (ada/front/stmt.h), which adds its node to the
// control-flow graph of the enclosing body and checks what the statement
// requires; the actions declare what statements introduce (labels, loops
// and blocks, loop parameters, exception handlers and their choice
// parameters, accept statements) and translate the statement module's codes
// into EXP codes.
//
// Each action takes the parser's values in the parser's order
// (exp_actions.h), frees every node it is given on every path, returns its
// EXP code and leaves code and subject text in the module's error state.
// "labels" is the text of the labels written in front of the statement (the
// parser's, may be null).
#pragma once

#include "ada/decl/handles.h"
#include "ada/exp/exp.h"
#include "ada/exp/exp_actions.h"

namespace ada {

// The EXP code of the statement module's current error (its text becomes
// the subject; the error is cleared): 100→124, 101→154, 102→103, 103→155,
// 104→100, 105→105, 106→101, 107→153, 108→132, 109→137, 110→157, 111→158,
// 112→133, 113→166, any other 187.
int exp_ErrFromStmt();
// Installs the resolution module's services as the declaration module's
// resolver for the statement checks (conditions, called and raised names,
// assignments, case and delay expressions).
void exp_StmtServicesInstall();
// Whether statements may stand in the region: a loop, block, accept or
// handler scope, a package, task or entry body, or a subprogram body.
bool exp_RegionHoldsStatements(const ASYMHandle& region);

// ---- simple statements ----

// Condition : Expr. *out := the expression when it is boolean or not yet
// resolved; 129 (expression freed) when it cannot be boolean.
int expCondition(void* expr, void** out);
// name := expression ; an undeclared simple target becomes an unknown
// entity with a Use reference.
int expStmtAssignment(ASYMHandle region, const char* labels, void* target, void* value, int endLine, int endColumn);
int expStmtPassive(ASYMHandle region, const char* labels, int line, int column, int endLine, int endColumn);
int expStmtProcedureCall(ASYMHandle region, const char* labels, void* name, int endLine, int endColumn);
int expStmtExit(ASYMHandle region, const char* labels, void* loop, int line, int column, int endLine, int endColumn);
int expStmtExitWhen(ASYMHandle region, const char* labels, void* loop, void* cond, int line, int column, int endLine,
                    int endColumn);
int expStmtGoto(ASYMHandle region, const char* labels, void* target, int line, int column, int endLine,
                int endColumn);
int expStmtReturn(ASYMHandle region, const char* labels, void* expr, int line, int column, int endLine,
                  int endColumn);
int expStmtDelay(ASYMHandle region, const char* labels, void* expr, int line, int column, int endLine, int endColumn);
int expStmtRequeue(ASYMHandle region, const char* labels, void* name, int line, int column, int endLine,
                   int endColumn);
int expStmtAbort(ASYMHandle region, const char* labels, void* names, int line, int column, int endLine,
                 int endColumn);
int expStmtCode(ASYMHandle region, const char* labels, void* expr, int endLine, int endColumn);
int expStmtTerminate(ASYMHandle region, const char* labels, int line, int column, int endLine, int endColumn);

// ---- if, case and select ----

int expStmtIf(ASYMHandle region, const char* labels, void* cond, int line, int column, int thenLine, int thenColumn);
int expStmtElsif(ASYMHandle region, void* cond, int line, int column, int thenLine, int thenColumn);
int expStmtElse(ASYMHandle region, int line, int column);
int expStmtEndIf(ASYMHandle region, int line, int column, int endLine, int endColumn);
// *out := the case record that the alternatives and the end share.
int expStmtCase(ASYMHandle region, const char* labels, void* expr, int line, int column, int isLine, int isColumn,
                void** out);
// The case record stays the parser's; the choices are freed.
int expStmtCaseWhen(ASYMHandle region, void* caseRecord, void* choices, int line, int column, int arrowLine,
                    int arrowColumn);
// Frees the case record.
int expStmtEndCase(ASYMHandle region, void* caseRecord, int line, int column, int endLine, int endColumn);
int expStmtSelect(ASYMHandle region, const char* labels, int line, int column);
int expStmtSelectOr(ASYMHandle region, int line, int column);
int expStmtSelectElse(ASYMHandle region, int line, int column);
int expStmtSelectThenAbort(ASYMHandle region, int line, int column, int abortLine, int abortColumn);
int expStmtEndSelect(ASYMHandle region, int line, int column, int endLine, int endColumn);
// when condition => of a select alternative: no node; 100 when the
// condition does not resolve.
int expStmtSelectGuard(ASYMHandle region, void* cond, int line, int column, int endLine, int endColumn);

// ---- loops, blocks and bodies ----

// The loop's declaration and scope; *out := the scope for its body (124
// when the region cannot hold statements).
int expStmtLoop(ASYMHandle region, const char* labels, ExpToken name, int line, int column, ASYMHandle* out);
// Before "loop": LoopNode, or WhileForNode with an iteration scheme (freed).
int expStmtLoopHead(ASYMHandle region, const char* labels, ExpToken name, void* scheme, int line, int column);
// for name in [reverse] range: declares the loop parameter with the range's
// type (Integer for universal integer bounds); *out := the scheme.
int expIteration(ASYMHandle region, int line, int column, ExpToken name, int reverse, void* range, void** out);
int expStmtEndLoop(ASYMHandle region, int line, int column, int endLine, int endColumn);
// After a loop: closes its scope; the end name is freed.
int expEndLoopContext(ASYMHandle region, void* name);
// A block's declaration and scope; *out := the scope for its body.
int expStmtBlock(ASYMHandle region, const char* labels, ExpToken name, int line, int column, ASYMHandle* out);
int expStmtBlockBegin(ASYMHandle region, const char* labels, int line, int column);
int expStmtEndBlock(ASYMHandle region);
int expStmtEndBody(ASYMHandle region);
// << name >>: the label's declaration and symbol.
int expStmtLabel(ASYMHandle region, ExpToken label);
// The end-name mode: names read after END are End references.
int exp_EndNameModeOn();
int exp_EndNameModeOff();

// ---- exceptions ----

// The handler's declaration with a Handle reference to each exception it
// handles ("others" declares an exception object of that name); *out := the
// handler's scope. The choice parameter (an ExpStringRef, or null) is
// declared in it as an Exception_Occurrence.
int expStmtExcptHandler(ASYMHandle region, int line, int column, void* choiceName, void* choices, ASYMHandle* out);
// raise [name]; a re-raise inside a handler adds the handler's implicit
// Raise references.
int expStmtRaise(ASYMHandle region, const char* labels, void* name, int line, int column, int endLine,
                 int endColumn);

// ---- accept statements ----

// The accept's declaration and scope; *out := the scope.
int expStmtAccept(ASYMHandle region, const char* labels, ExpToken name, int line, int column, ASYMHandle* out);
int expAcceptEntryIndex(ASYMHandle region, const char* labels, void* index);
// Links the accept to the entry it completes; with a do part, the
// AdaBlockBeginNode.
int expStmtAcceptDo(ASYMHandle region, const char* labels, int hasDo);
int expStmtAcceptEnd(ASYMHandle region, const char* labels, int hasDo, int endLine, int endColumn);

}  // namespace ada
