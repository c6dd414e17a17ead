/*
 * Holds the one parser state that the generated parser's rule actions read and write, the shared
 * helpers those actions call, and the set of lists the parser still owns. parsInit resets the
 * state between runs, parsReset clears what one file left before the next, and parsFinish frees
 * what is owned. Unit heads make the newly declared unit s.context and hand the previous context
 * back in *result. Each semantic action's nonzero status goes to parsSemErrReport. Lists made by
 * parsListNew stay in g_lists until destroyed or released, and yyparse destroys whatever remains
 * when the parse returns.
 */
#include "ada/front/pars.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "ada/exp/exp.h"
#include "ada/front/cnt.h"
#include "ada/front/file.h"
#include "ada/front/kenada.h"
#include "ada/front/kenada_modules.h"
#include "ada/front/lex.h"
#include "ada/front/pass1.h"
#include "util/system/debug.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {
namespace {

// The single parser state, reached from outside through parsState(); every helper below works on
// it rather than on an argument.
ParsState g_pars;
// The lists the parser made and still owns.
std::unordered_set<Ls*> g_lists;

// Swapping first leaves g_lists empty before any list is destroyed, so the set is empty afterwards
// and is iterated only as a local copy.
void freeLists() {
  std::unordered_set<Ls*> lists;
  lists.swap(g_lists);
  for (Ls* list : lists) lsDestroy(list);
}

// Shared by parsReset and parsFinish: the declaration handles, the statement labels and every list
// still tracked in g_lists.
void freeOwned() {
  parsDeclHandlesClear();
  parsLabelsFree();
  freeLists();
}

// code is the expression module's error code; clears says whether expErrClear is called after the
// message is sent.
struct UnitError {
  int code;
  const char* message;
  bool clears;
};
// Codes not listed here produce no message. Only 161 and 162 leave the error set after reporting.
constexpr UnitError kUnitErrors[] = {
    {115, "Package 'standard' not found.", true},
    {149, "Predefined type 'address' or 'bit_order' not found.", true},
    {150, "Predefined type 'string' not found.", true},
    {161, "Parent unit not found: %s", false},
    {162, "Stub for subunit not found: %s", false},
    {167, "Spec for package body is out of date.", true},
    {168, "Parent unit for subunit out of date: %s", true},
    {177, "Predefined type 'task_id' or 'exception_id' not found.", true},
    {178, "Predefined type 'tag' not found.", true},
    {179, "Predefined type 'wide_string' not found.", true},
    {180, "Predefined type 'ada.exceptions.exception_occurrence' not found.", true},
    {186, "Attempt to replace package standard - see User's Manual for using a different package standard", true},
};

}  // namespace

ParsState& parsState() { return g_pars; }

// Every field returns to its default except these three, so the two owned pointers can still be
// freed later and an earlier choice of reportErrors survives.
void parsInit() {
  ParsHandleList* keep = g_pars.declHandles;
  char* labels = g_pars.labels;
  int reportErrors = g_pars.reportErrors;
  g_pars = ParsState{};
  // parsInit frees nothing: what a previous run left is dropped by parsReset
  // or parsFinish.
  g_pars.declHandles = keep;
  g_pars.labels = labels;
  g_pars.reportErrors = reportErrors;
  debugFlagLookup("pars", "trace", DEBUG_TYPE_BOOL, &g_pars.trace);
}

void parsReset() {
  ParsState& s = g_pars;
  // On success the context becomes the current file's handle; when fileHandleCurrent fails it is
  // the empty handle.
  if (fileHandleCurrent(&s.context) != 0) s.context = ASYMHandle{};
  s.savedContext = s.typeDecl = s.typeDef = ASYMHandle{};
  freeOwned();
  s.contextItems = nullptr;
  s.subunitParent = nullptr;
  s.privateUnit = 0;
  s.genericUnit = 0;
  s.genericFormal = 0;
  s.hasInit = 0;
  s.aggrDepth = 0;
  s.taskEndLine = s.taskEndColumn = 0;
  // What a broken construct of the previous file may have left.
  s.inCondition = 0;
  s.loopKind = 0;
  s.caseNode = nullptr;
  // Semantic errors are reported again for the new file, whatever the previous one left.
  s.reportErrors = 1;
  expActions()->exp_MatchModeSet();
  expActions()->exp_ResolveStateReset();
}

void parsFinish() { freeOwned(); }

ASYMHandle parsContextGet() { return g_pars.context; }
ParsHandleList* parsDeclHandlesGet() { return g_pars.declHandles; }

// The caller owns the returned list, and each entry is a heap copy of the handle.
ParsHandleList* yacc_HandleToList(ASYMHandle handle) {
  auto* list = new ParsHandleList;
  list->push_back(std::make_unique<ASYMHandle>(handle));
  return list;
}

// Deleting null does nothing, so calling this with no list held only resets the pointer.
void parsDeclHandlesClear() {
  delete g_pars.declHandles;
  g_pars.declHandles = nullptr;
}

// Scans the table for expErrGet's code and replaces the first %s with the error text, or with
// nothing when that text is null. For example, code 161 with text p.q sends "Parent unit not
// found: p.q" at the scanner's current line and leaves the error set.
void parsSemErrReport() {
  if (!g_pars.reportErrors) return;
  int code = expErrGet();
  for (const UnitError& e : kUnitErrors) {
    if (e.code != code) continue;
    std::string message = e.message;
    size_t at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, expErrTextGet() ? expErrTextGet() : "");
    if (e.clears) expErrClear();
    kenada_MsgError(message.c_str(), lexLineGet());
    return;
  }
}

// ---- helpers of the rule actions ----

void parsDeclHandlesSet(ASYMHandle handle) {
  // The previous list is deleted before the new one is stored, so at most one list is held at a
  // time.
  parsDeclHandlesClear();
  g_pars.declHandles = yacc_HandleToList(handle);
}

void parsDeclEnd() {
  expActions()->exp_RefOriginsClear();
  kenadaModules()->CmmtDeclNew();
  cntSemicolon(0);
}

// typeDef is always cleared, but typeDecl only for a formal type. An ordinary type declaration
// keeps typeDecl, and the comment module starts a new declaration instead of ending the
// parameters.
void parsTypeDeclEnd(int formal) {
  ParsState& s = g_pars;
  parsDeclHandlesSet(s.typeDecl);
  s.typeDef = ASYMHandle{};
  if (formal) s.typeDecl = ASYMHandle{};
  expActions()->exp_RefOriginsClear();
  if (formal) kenadaModules()->CmmtParamsEnd();
  else kenadaModules()->CmmtDeclNew();
  cntSemicolon(0);
}

void parsEnumLit(ExpToken literal) {
  ParsState& s = g_pars;
  ASYMHandle x;
  if (expActions()->expEnumLit(s.typeDecl, s.typeDef, literal, &x) != 0) parsSemErrReport();
  parsDeclHandlesSet(x);
  kenadaModules()->CmmtDeclNew();
}

// The first label is copied and later ones are joined with a blank; a null label counts as empty.
// For example, a then b gives "a b", allocated as 1 + 1 + 2 = 4 bytes, which covers the blank and
// the terminator.
void parsLabelAdd(const char* label) {
  ParsState& s = g_pars;
  const char* text = label ? label : "";
  if (!s.labels) {
    s.labels = memString(text, "");
    return;
  }
  size_t size = std::strlen(s.labels) + std::strlen(text) + 2;
  auto* joined = static_cast<char*>(memAlloc(size, ""));
  std::snprintf(joined, size, "%s %s", s.labels, text);
  memFree(s.labels, "");
  s.labels = joined;
}

void parsLabelsFree() {
  if (g_pars.labels) memFree(g_pars.labels, "");
  g_pars.labels = nullptr;
}

void parsStmtEnd() {
  parsLabelsFree();
  cntSemicolon(0);
}

// As in parsLogical, word[1] of a token value is its line and word[2] its column.
ExpToken parsStmtIdToken() {
  const ParsValue& v = g_pars.stmtId;
  return ExpToken{v.text(), static_cast<int>(v.word[1]), static_cast<int>(v.word[2])};
}

// A placeholder context is never returned: the current file's handle replaces it, or the empty
// handle when fileHandleCurrent fails.
ASYMHandle parsSavedContext() {
  if (!exp_IsCompUnitPlaceholder(g_pars.context)) return g_pars.context;
  ASYMHandle file;
  if (fileHandleCurrent(&file) != 0) file = ASYMHandle{};
  return file;
}

namespace {

// A unit's head has made parsContext the new unit.
void unitDeclared() {
  // Context items, subunit parent and private flag belonged to the unit just declared, so they are
  // cleared for the next one.
  ParsState& s = g_pars;
  s.contextItems = nullptr;
  s.subunitParent = nullptr;
  s.privateUnit = 0;
  parsDeclHandlesSet(s.context);
  kenadaModules()->CmmtDeclNew();
}

// A package head: declares the package (rules of the package specification,
// its renaming and the generic package).
void packageDeclared(void* name) {
  // Unlike unitDeclared, subunitParent is left as it is.
  ParsState& s = g_pars;
  if (expActions()->expPackageSpec(s.context, name, s.contextItems, s.privateUnit, s.genericFormal, &s.context) != 0)
    parsSemErrReport();
  s.contextItems = nullptr;
  s.privateUnit = 0;
  parsDeclHandlesSet(s.context);
  kenadaModules()->CmmtDeclNew();
}

void procedureDeclared(void* name) {
  ParsState& s = g_pars;
  if (expActions()->expProcedureId(s.context, name, s.contextItems, s.subunitParent, s.privateUnit, s.genericFormal,
                                   &s.context) != 0)
    parsSemErrReport();
  unitDeclared();
}

// The function path passes 0 for the two arguments after the name.
void functionDeclared(void* name) {
  ParsState& s = g_pars;
  if (expActions()->expFunctionDesignator(s.context, name, 0, 0, s.contextItems, s.subunitParent, s.privateUnit,
                                          s.genericFormal, &s.context) != 0)
    parsSemErrReport();
  unitDeclared();
}

// The head of a unit declared at its generic formal part: the formal part
// ends, and the unit becomes the context again.
void genericCompletion(ParsValue* result, void* name) {
  // *result gets the generic unit's handle. savedContext, set by parsGenericStart, brings back the
  // unit declared at generic, and clearing genericUnit lets the next head be handled normally.
  ParsState& s = g_pars;
  result->setHandle(s.context);
  expActions()->expGenPrmPartEnd(s.context);
  s.context = s.savedContext;
  s.savedContext = ASYMHandle{};
  unitDeclared();
  s.genericUnit = 0;
  // The name list came from a semantic action, which may track it and its
  // items: the action set frees it out of that bookkeeping.
  expActions()->exp_StringRefListFree(name);
}

}  // namespace

// A head counts as a generic completion only after the formal part has ended, when genericUnit is
// set and genericFormal is clear.
void parsUnitHead(ParsValue* result, ParsUnitKind kind, void* name) {
  ParsState& s = g_pars;
  if (s.genericUnit && !s.genericFormal) {
    genericCompletion(result, name);
    return;
  }
  switch (kind) {
    case PARS_UNIT_FUNCTION:
      cntUnitStart(1);
      result->setHandle(parsSavedContext());
      functionDeclared(name);
      break;
    case PARS_UNIT_PROCEDURE:
      cntUnitStart(1);
      result->setHandle(parsSavedContext());
      procedureDeclared(name);
      kenadaModules()->CmmtParamsStart();
      break;
    case PARS_UNIT_PACKAGE:
      // Packages do not call cntUnitStart; a renaming keeps s.context itself in *result instead of
      // parsSavedContext.
      result->setHandle(parsSavedContext());
      packageDeclared(name);
      break;
    case PARS_UNIT_PACKAGE_RENAMING:
      result->setHandle(s.context);
      packageDeclared(name);
      break;
  }
}

// The unit's kind and name come from the generic pre-scan entry at this line and column. The kind
// is compared without case, and anything other than procedure or function is declared as a
// package. The new unit is stored in savedContext only after it is declared, so genericCompletion
// can return to it.
void parsGenericStart(ParsValue* result, int line, int column) {
  ParsState& s = g_pars;
  ExpActions* exp = expActions();
  cntUnitStart(0);
  result->setHandle(parsSavedContext());
  if (exp->expGenD(s.context, s.contextItems, &s.context) != 0) parsSemErrReport();
  s.contextItems = nullptr;
  std::string kind;
  std::vector<Pass1NamePart> parts;
  pass1LookupGen(file_GenericTable(), line, column, &kind, &parts);
  void* name = nullptr;
  exp->exp_StringRefListCreate(&name);
  for (const Pass1NamePart& part : parts) {
    void* ref = nullptr;
    exp->expStringRefCreate(ExpToken{part.text.c_str(), part.line, part.column}, &ref);
    exp->exp_StringRefListAdd(name, LS_LAST, ref);
  }
  if (strCmpNoCase(kind.c_str(), "procedure") == 0) procedureDeclared(name);
  else if (strCmpNoCase(kind.c_str(), "function") == 0) functionDeclared(name);
  else packageDeclared(name);
  s.genericUnit = 1;
  s.savedContext = s.context;
}

// *result keeps the context from before the stub, and head becomes the context afterwards.
void parsBodyStub(ParsValue* result, ASYMHandle head) {
  ParsState& s = g_pars;
  result->setHandle(s.context);
  if (expActions()->expBodyStub(s.context) != 0) parsSemErrReport();
  s.context = head;
  cntSemicolon(0);
}

void parsGenInstan(ParsValue* result, ASYMHandle head, void* name, void* actuals) {
  ParsState& s = g_pars;
  result->setHandle(s.context);
  if (expActions()->expGenInstan(s.context, 0, name, actuals) != 0) parsSemErrReport();
  s.context = head;
  cntSemicolon(0);
}

// When no type definition exists yet, a record definition is created at the stored type position
// and isPrivate is not consulted. Otherwise only a with private extension is marked.
void parsRecordExtension(int isPrivate) {
  ParsState& s = g_pars;
  ExpActions* exp = expActions();
  if (exp->expHandleCompare(s.typeDef, ASYMHandle{}) == 0) {
    if (exp->expRecTyDef(s.typeDecl, s.typeLine, s.typeColumn, 0, 1, 0, &s.typeDef) != 0) parsSemErrReport();
  } else if (isPrivate) {
    exp->expRecordExtPrivate(s.typeDef);
  }
}

void* parsNameList(void* list, ExpToken part) {
  ExpActions* exp = expActions();
  if (!list) exp->exp_StringRefListCreate(&list);
  void* ref = nullptr;
  exp->expStringRefCreate(part, &ref);
  exp->exp_StringRefListAdd(list, LS_LAST, ref);
  return list;
}

// Counting happens only inside a condition. For a and then b and then c, the first and then
// arrives as COUNT_AFTER and is counted after its action, the second as AND_THEN before it, so
// each counts once. and, or and xor call cntLogicalOp after the action instead.
void* parsLogical(ParsLogicalOp op, const ParsValue& token, void* left, void* right) {
  ParsState& s = g_pars;
  ExpActions* exp = expActions();
  int line = static_cast<int>(token.word[1]);
  int column = static_cast<int>(token.word[2]);
  bool shortCircuit = op == PARS_AND_THEN_COUNT_AFTER || op == PARS_AND_THEN || op == PARS_OR_ELSE;
  // The second and later and then and every or else count before their
  // semantic action, the others after it; the counts are the same.
  if (s.inCondition && (op == PARS_AND_THEN || op == PARS_OR_ELSE)) cntShortCircuit();
  void* x = nullptr;
  int status = 0;
  switch (op) {
    case PARS_AND: status = exp->expExprAndRel(s.context, line, column, left, right, &x); break;
    case PARS_OR: status = exp->expExprOrRel(s.context, line, column, left, right, &x); break;
    case PARS_XOR: status = exp->expExprXorRel(s.context, line, column, left, right, &x); break;
    case PARS_AND_THEN_COUNT_AFTER:
    case PARS_AND_THEN: status = exp->exp_ExprExprANDTHENRel(s.context, line, column, left, right, &x); break;
    case PARS_OR_ELSE: status = exp->exp_ExprExprORELSERel(s.context, line, column, left, right, &x); break;
  }
  if (status != 0) parsSemErrReport();
  if (s.inCondition && !shortCircuit) cntLogicalOp();
  if (s.inCondition && op == PARS_AND_THEN_COUNT_AFTER) cntShortCircuit();
  return x;
}

// rest leaves g_lists because this function destroys it. With no rest, first is freed and an empty
// list is used; with rest but no first, rest is replaced by an empty list. The list is destroyed
// whatever the outcome, a failed create gives null, and aggrDepth never drops below 0.
void* parsAggr(void* ancestor, void* first, void* rest) {
  ExpActions* exp = expActions();
  auto* x = static_cast<Ls*>(rest);
  if (x) g_lists.erase(x);
  if (!x) {
    if (first) exp->exp_CmponAscListFree(first);
    x = lsNew();
  } else if (!first) {
    lsDestroy(x);
    x = lsNew();
  } else {
    lsInsert(x, LS_FIRST, first);
  }
  void* y = nullptr;
  if (exp->expAggrCreate(ancestor, x, &y) != 0) y = nullptr;
  lsDestroy(x);
  if (g_pars.aggrDepth > 0) --g_pars.aggrDepth;
  return y;
}

// One missing piece makes the result null: a null list frees the association, and a null
// association destroys the list.
void* parsAscListAdd(Ls* list, void* association) {
  if (!list) {
    if (association) expActions()->exp_CmponAscListFree(association);
    return nullptr;
  }
  if (!association) {
    parsListDestroy(list);
    return nullptr;
  }
  lsInsert(list, LS_LAST, association);
  return list;
}

// Unlike parsAscListAdd, a missing piece yields a fresh, tracked, empty list, so later arguments
// still have a list to join.
void* parsArgListAdd(Ls* list, void* argument) {
  if (!list) {
    if (argument) expActions()->exp_CmponAscListFree(argument);
    return parsListNew(exp_CBCmponAscFree);
  }
  if (!argument) {
    parsListDestroy(list);
    return parsListNew(exp_CBCmponAscFree);
  }
  lsInsert(list, LS_LAST, argument);
  return list;
}

Ls* parsListNew(void (*freeItem)(void*)) {
  Ls* list = lsCBNew(freeItem);
  g_lists.insert(list);
  return list;
}

void parsListDestroy(Ls* list) {
  if (!list) return;
  g_lists.erase(list);
  lsDestroy(list);
}

// Once removed from g_lists the list is the caller's, and the end of the parse no longer destroys
// it.
void* parsListRelease(void* list) {
  g_lists.erase(static_cast<Ls*>(list));
  return list;
}

// typeDef survives only PARS_RESET_FORMAL, while typeDecl and hasInit are cleared only for
// PARS_RESET_DECL and PARS_RESET_UNIT. Everything after that is reset at every level.
void parsErrorReset(ParsResetLevel level) {
  ParsState& s = g_pars;
  ExpActions* exp = expActions();
  s.aggrDepth = 0;
  s.genericFormal = 0;
  if (level != PARS_RESET_FORMAL) s.typeDef = ASYMHandle{};
  if (level == PARS_RESET_DECL || level == PARS_RESET_UNIT) {
    s.typeDecl = ASYMHandle{};
    s.hasInit = 0;
  }
  // A construct broken off inside a condition, a loop head or after its
  // labels leaves none of them to the next one.
  s.inCondition = 0;
  s.loopKind = 0;
  parsLabelsFree();
  exp->exp_MatchModeSet();
  exp->exp_ResolveStateReset();
  exp->exp_RefRecordingOn();
  exp->exp_TypeRefSeenSet();
  s.reportErrors = 1;
}

}  // namespace ada

// ---- the generated parser's links ----

extern ada::ParsValue adaparslval;  // the lookahead value, defined by the generated parser
int adaparsparse(void);
extern int adaparsnerrs;

// The scanner's value becomes the parser's lookahead value for each token read.
int adaparslex(void) {
  int code = ada::yylex();
  adaparslval = ada::lexValue();
  return code;
}

void adaparserror(const char* message) { ada::yyerror(message); }

namespace ada {

// The generated parser gives 2 after a stack overflow: abandoned like any other.
// The lists still on the value stack go with the parse.
int yyparse() {
  int result = adaparsparse() == 0 ? 0 : 1;
  freeLists();
  return result;
}
// The generated parser's count of syntax errors, as left by the last call to yyparse.
int parsErrorCount() { return adaparsnerrs; }

}  // namespace ada
