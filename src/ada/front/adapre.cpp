/*
 * Runs the generated pre-parser over one file's text and turns its grammar actions into
 * program-unit entries in adadecl. adaPreparseText clears the per-file state, points the scanner
 * at the text, parses, closes every open unit and reads the three lists out of adadecl. The
 * actions share g_pre: a context clause opens a with list, name lists collect into it, and the
 * next unit push takes it together with any separate clause's parent.
 */
#include "ada/front/adapre.h"

#include <deque>
#include <exception>
#include <optional>
#include <utility>

#include "ada/front/ada_tokens.h"
#include "ada/front/file.h"
#include "ada/front/lex.h"
#include "ada/front/ord.h"

int adapreparse(void);  // the generated pre-parser

namespace ada {
namespace {

struct AdapreState {
  std::optional<AdaNameList> with;          // the context clause's with list (none outside one)
  AdaNameList names;                        // the names of the name list being read
  std::optional<std::string> separateParent;
  int genericFormal = 0;                    // inside a generic formal part
  int dialect = 0;
  // A deque, so the text pointers adapre_Join returned earlier stay valid when later names are
  // appended; it is emptied only with the unit state.
  std::deque<std::string> joined;           // dotted names built for the file
  std::string file;
  // Counts the texts pre-parsed in the process; only the first one starts the scanner without its
  // restart flag.
  int filesSet = 0;                         // in the process
};
AdapreState g_pre;

// Leaves the dialect, the file name and filesSet alone: they outlast one file.
void clearUnitState() {
  g_pre.with.reset();
  g_pre.names.clear();
  g_pre.separateParent.reset();
  g_pre.genericFormal = 0;
  g_pre.joined.clear();
}

}  // namespace

void adapre_Reset() {
  clearUnitState();
  lexPreparseInit(g_pre.dialect);
}

void adapre_DialectSet(int dialect) { g_pre.dialect = dialect; }

void adalexSetFile(std::string text, const std::string& file, int restart) {
  lexPreparseInit(g_pre.dialect);
  lexInputSet(std::move(text), restart);
  g_pre.file = file;
}

void adapre_Release() {
  g_pre.file.clear();
  g_pre.file.shrink_to_fit();
}

// The lists are emptied first, so a file that cannot be loaded yields three empty lists; both
// paths return 0.
int adaPreparseFile(const std::string& file, AdaNameList& declares, AdaNameList& depends, AdaNameList& renames) {
  declares.clear();
  depends.clear();
  renames.clear();
  std::string text;
  if (fileLoadText(file, text) != 0) {
    ord_MsgOpenFailed(("Unable to open file " + file + ".").c_str());
    return 0;
  }
  adaPreparseText(std::move(text), file, declares, depends, renames);
  return 0;
}

void adaPreparseText(std::string text, const std::string& file, AdaNameList& declares, AdaNameList& depends,
                     AdaNameList& renames) {
  declares.clear();
  depends.clear();
  renames.clear();
  clearUnitState();
  adalexSetFile(std::move(text), file, g_pre.filesSet++ > 0 ? 1 : 0);
  adadecl_FileBegin();
  try {
    adapreparse();
  } catch (const std::exception& e) {
    // A failure of the scanner or the parser (memory) abandons this file
    // only; what was recorded so far stays.
    ord_MsgError((std::string("fatal scanner error - ") + e.what()).c_str(), lexLineGet());
  }
  // Units that the text or an abandoned parse left open are closed before the lists are read, so
  // they are reported as well.
  adadecl_EndAll();
  adadeclFileDeclares(declares);
  adadeclFileDepends(depends);
  adadecl_FileRenames(renames);
  adadecl_FileEnd();
  clearUnitState();
  lexInputFree();
}

// ---- recording actions ----

const char* adapre_Join(const char* prefix, const char* name) {
  // A null part reads as empty: ("a", null) gives "a.".
  g_pre.joined.push_back(std::string(prefix ? prefix : "") + "." + (name ? name : ""));
  return g_pre.joined.back().c_str();
}

void adapre_ContextBegin() {
  g_pre.with = AdaNameList{};
  g_pre.genericFormal = 0;
}

void adapre_ContextEnd() { adadecl_EndAll(); }

void adapre_NamesBegin() { g_pre.names.clear(); }

void adapre_NameAdd(const char* name) {
  if (name) g_pre.names.emplace_back(name);
}

void adapre_WithClause(const char* first) {
  // With no with list open nothing is recorded and the collected names are kept.
  if (!g_pre.with) return;
  if (first) g_pre.with->emplace_back(first);
  for (std::string& name : g_pre.names) g_pre.with->push_back(std::move(name));
  g_pre.names.clear();
}

void adapre_Separate(const char* parent) {
  if (parent) g_pre.separateParent = parent;
}

void adapre_GenericFormal(int inside) { g_pre.genericFormal = inside; }

void adapre_Push(int type, const char* name, int spec, const char* renamed) {
  if (g_pre.genericFormal) return;
  std::optional<std::string> renamedName;
  if (renamed) renamedName = renamed;
  // std::exchange leaves the with list and the parent disengaged, so a nested or later unit pushed
  // before the next context clause gets neither.
  adadecl_AddPE(type, name ? name : "", spec, std::exchange(g_pre.with, std::nullopt),
                std::exchange(g_pre.separateParent, std::nullopt), std::move(renamedName));
}

void adapre_Pop() { adadecl_EndPE(); }

void adapre_PushPop(int type, const char* name, int spec, const char* renamed) {
  adapre_Push(type, name, spec, renamed);
  adapre_Pop();
}

void adapre_ExceptDepend() { adadeclExceptDepend(); }

void adapre_Recovered() { g_pre.genericFormal = 0; }

}  // namespace ada

// ---- the generated pre-parser's links ----

extern ada::ParsValue adaprelval;  // the lookahead value, defined by the generated parser

// Copies the scanner's value of each token into the parser's lookahead value before handing back
// the token's code.
int adaprelex(void) {
  int code = ada::yylex();
  adaprelval = ada::lexValue();
  return code;
}

void adapreerror(const char* message) { ada::ord_MsgError(ada::lexErrorText(message).c_str(), ada::lexLineGet()); }
