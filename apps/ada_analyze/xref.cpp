// Rows (tab-separated; positions as file:line:col with the file name as the
// driver gives it and lines and columns as the scanner counts them):
//   D  position  internal-kind  long-name  text|-  static-value|-
//   R  relation  position-recorded(0:0 without)  origin  target  target-position|-  known|unknown
//   E  file:line  EXP-code  subject-text
// D and R rows cover every declaration under the file's compilation; E rows
// every non-zero result of a semantic action while the file was parsed.
#include "xref.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/al.h"
#include "ada/exp/exp.h"
#include "ada/exp/exp_actions.h"
#include "ada/front/file.h"
#include "ada/front/kenada.h"
#include "ada/front/lex.h"

namespace ada_analyze {
namespace {

using namespace ada;

std::vector<std::string> g_errorRows;

std::string field(const char* text) { return text && *text ? text : "-"; }

std::string longNameOf(const DeclEntity* d) {
  if (!d) return "-";
  return field(d->longName && *d->longName ? d->longName : d->name);
}

std::string valueText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// The file of the compilation that holds the declaration, or "".
std::string fileOf(DeclEntity* d) {
  DeclEntity* compilation = nullptr;
  alCompilationOf(expStore(), d, &compilation);
  return compilation && compilation->name ? compilation->name : "";
}

// The positions of the declarations of files already written: a file's
// declarations drop their working data (with the position) once it is
// written, and later files still name them as targets.
std::unordered_map<const DeclEntity*, std::pair<int, int>> g_positions;

std::string positionOf(const std::string& file, const DeclEntity* d) {
  int line = 0;
  int column = 0;
  if (d && d->temp) {
    line = d->temp->line;
    column = d->temp->column;
  } else if (auto it = g_positions.find(d); it != g_positions.end()) {
    line = it->second.first;
    column = it->second.second;
  }
  return file + ":" + std::to_string(line) + ":" + std::to_string(column);
}

void printRelation(const std::string& file, const DeclEntity* origin, const DeclRef* r) {
  ALStore* store = expStore();
  std::string target = "-";
  if (r->target) {
    std::string targetFile = fileOf(r->target);
    if (!targetFile.empty()) target = positionOf(targetFile, r->target);
  }
  bool unknown = r->target && (alIsUnknown(store, r->target) || alIsUnknownUnit(store, r->target));
  std::printf("R\t%d\t%s:%d:%d\t%s\t%s\t%s\t%s\n", r->relation, file.c_str(), r->line, r->column,
              longNameOf(origin).c_str(), longNameOf(r->target).c_str(), target.c_str(),
              unknown ? "unknown" : "known");
}

void collect(const DeclEntity* d, std::vector<const DeclEntity*>& out, int depth) {
  if (!d || depth > 10000) return;
  out.push_back(d);
  for (const DeclRef* c = d->children ? d->children->first : nullptr; c; c = c->next) collect(c->target, out, depth + 1);
}

void printFile(const KenadaFile& f, DeclEntity* compilation) {
  ALStore* store = expStore();
  std::vector<const DeclEntity*> decls;
  collect(compilation, decls, 0);
  for (const DeclEntity* d : decls) {
    if (d->temp) g_positions[d] = {d->temp->line, d->temp->column};
  }
  for (const DeclEntity* d : decls) {
    // A number declaration keeps its value without the static mark.
    bool valued = alHasStaticValue(store, d) || d->kind == DK_NUMBER;
    std::string value = valued ? valueText(d->value) : "-";
    std::printf("D\t%s\t%d\t%s\t%s\t%s\n", positionOf(f.name, d).c_str(), d->kind, longNameOf(d).c_str(),
                field(d->declText).c_str(), value.c_str());
  }
  for (const DeclEntity* d : decls) {
    for (const DeclRef* r = d->relations ? d->relations->first : nullptr; r; r = r->next) printRelation(f.name, d, r);
    const DeclRefList* refs = d->temp ? d->temp->refs : nullptr;
    for (const DeclRef* r = refs ? refs->first : nullptr; r; r = r->next) printRelation(f.name, d, r);
  }
  for (const std::string& row : g_errorRows) std::printf("%s\n", row.c_str());
  g_errorRows.clear();
}

// The analysis's semantic actions, noting every non-zero result with the
// current file and line.
class XrefActions : public ExpSemanticActions {
 public:
#define KW_XREF_ROW(name, params, args) \
  int name params override { return noted(ExpSemanticActions::name args); }
  KW_EXP_PLACEHOLDER_ACTIONS(KW_XREF_ROW)
  KW_EXP_WIRED_ACTIONS(KW_XREF_ROW)
#undef KW_XREF_ROW
  int expPragma(ASYMHandle context, ExpToken name, void* args) override {
    return noted(ExpSemanticActions::expPragma(context, name, args));
  }

 private:
  static int noted(int code) {
    if (code == 0) return code;
    std::string file;
    fileNameCurrent(file);
    const char* text = expErrTextGet();
    g_errorRows.push_back("E\t" + file + ":" + std::to_string(lexLineGet()) + "\t" + std::to_string(code) + "\t" +
                          (text ? text : ""));
    return code;
  }
};

XrefActions* g_actions = nullptr;

}  // namespace

void xrefInstall() {
  g_actions = new XrefActions;
  expActionsSet(g_actions);
  kenadaWriteObserverSet(printFile);
}

void xrefFinish() {
  for (const std::string& row : g_errorRows) std::printf("%s\n", row.c_str());
  g_errorRows.clear();
  kenadaWriteObserverSet(nullptr);
  if (expActions() == g_actions) expActionsSet(nullptr);
  delete g_actions;
  g_actions = nullptr;
}

}  // namespace ada_analyze
