#include "ada/front/pars.h"

#include <cstdio>
#include <string>

#include "ada/exp/exp.h"
#include "ada/front/file.h"
#include "ada/front/kenada.h"
#include "ada/front/lex.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"

namespace ada {
namespace {

ParsState g_pars;

void freeOwned(ParsState& s) {
  parsDeclHandlesClear();
  if (s.labels) {
    memFree(s.labels, "parsReset");
    s.labels = nullptr;
  }
}

struct UnitError {
  int code;
  const char* message;
  bool clears;
};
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
  if (fileHandleCurrent(&s.context) != 0) s.context = ASYMHandle{};
  s.savedContext = s.typeDecl = s.typeDef = ASYMHandle{};
  freeOwned(s);
  s.contextItems = nullptr;
  s.subunitParent = nullptr;
  s.privateUnit = 0;
  s.genericUnit = 0;
  s.genericFormal = 0;
  s.hasInit = 0;
  s.aggrDepth = 0;
  s.taskEndLine = s.taskEndColumn = 0;
  exp_MatchModeSet();
  exp_ResolveStateReset();
}

void parsFinish() { freeOwned(g_pars); }

ASYMHandle parsContextGet() { return g_pars.context; }
ParsHandleList* parsDeclHandlesGet() { return g_pars.declHandles; }

ParsHandleList* yacc_HandleToList(ASYMHandle handle) {
  auto* list = new ParsHandleList;
  list->push_back(std::make_unique<ASYMHandle>(handle));
  return list;
}

void parsDeclHandlesClear() {
  delete g_pars.declHandles;
  g_pars.declHandles = nullptr;
}

void parsSemErrReport() {
  if (!g_pars.reportErrors) return;
  int code = expErrGet();
  for (const UnitError& e : kUnitErrors) {
    if (e.code != code) continue;
    std::string message = e.message;
    size_t at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, expErrText() ? expErrText() : "");
    if (e.clears) expErrClear();
    kenada_MsgError(message.c_str(), lexLineGet());
    return;
  }
}

}  // namespace ada

// ---- the generated parser's links ----

extern ada::ParsValue adaparslval;  // the lookahead value, defined by the generated parser
int adaparsparse(void);
extern int adaparsnerrs;

int adaparslex(void) {
  int code = ada::yylex();
  adaparslval = ada::lexValue();
  return code;
}

void adaparserror(const char* message) { ada::yyerror(message); }

namespace ada {

// The generated parser gives 2 after a stack overflow: abandoned like any other.
int yyparse() { return adaparsparse() == 0 ? 0 : 1; }
int parsErrorCount() { return adaparsnerrs; }

}  // namespace ada
