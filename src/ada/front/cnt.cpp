/*
 * Keeps one count record per open file or program unit on g_cnt.stack, with the file's record at
 * the bottom. cntCompUnitStart pushes an unclaimed record that the next cntUnitStart takes over
 * instead of pushing another; cntDeclUnit gives the innermost ownerless record its handle and
 * queues an end, which countLine carries out after the next line that is not blank. Line and
 * statement counts go to every record on the stack, complexity and nesting only to the top one.
 */
#include "ada/front/cnt.h"

#include <vector>

#include "ada/decl/ac.h"
#include "ada/exp/exp_actions.h"

namespace ada {
namespace {

struct CntState {
  std::vector<CntRecord> stack;  // front: the file's record
  int waitingEnds = 0;           // unit ends closed by the next line end that is not blank
  int beginLine = 0;             // line of the last begin
  bool resetExecutable = false;  // the next code line sets the executable flag again
  CntMetricsCallback callback = nullptr;
  int countForLoops = 1;
  int countConditions = 0;
  int countHandlers = 1;
};
CntState g_cnt;

struct KdbiSettings {
  ALStore* store = nullptr;
  int language = 0;
  int lexing = 0;
};
KdbiSettings g_kdbi;
int g_refRecordComps = 0;

CntRecord* top() { return g_cnt.stack.empty() ? nullptr : &g_cnt.stack.back(); }

// All three complexities start at the given value; cntUnitStart passes its flag, so units other
// than subprogram-like ones start at 0.
CntRecord newRecord(int complexity) {
  CntRecord r;
  r.counts.cyclomatic = r.counts.modifiedCyclomatic = r.counts.strictCyclomatic = complexity;
  return r;
}

// Pops a completed unit's record and hands it over. The file's own record
// (the bottom one) is closed only by cnt_EndFile: ends that a broken parse
// counted in excess do not take it.
void endPu() {
  if (g_cnt.stack.size() < 2) return;
  CntRecord record = g_cnt.stack.back();
  g_cnt.stack.pop_back();
  if (g_cnt.callback) g_cnt.callback(record);
}

void closeWaiting() {
  while (g_cnt.waitingEnds > 0) {
    --g_cnt.waitingEnds;
    endPu();
  }
}

enum class LineKind { Comment, CodeComment, Code, Blank };

void countLine(LineKind kind, int line) {
  CntRecord* t = top();
  if (!t) return;
  bool code = kind == LineKind::Code || kind == LineKind::CodeComment;
  // The line holding begin still counts as declaration code, although begin has already made the
  // unit executable.
  bool executable = t->executable && line != g_cnt.beginLine;
  // Every open record counts the line: a code line with a comment adds to lines, comment lines,
  // code lines and to either executable or declaration lines, in the unit, each enclosing unit and
  // the file.
  for (CntRecord& r : g_cnt.stack) {
    ++r.counts.lines;
    if (kind == LineKind::Blank) ++r.counts.blankLines;
    if (kind == LineKind::Comment || kind == LineKind::CodeComment) ++r.counts.commentLines;
    if (code) {
      ++r.counts.codeLines;
      if (executable) ++r.counts.exeCodeLines;
      else ++r.counts.declCodeLines;
    }
  }
  // A blank line neither restores the executable flag nor closes waiting ends; the next other line
  // does both, after it has been counted in the records still open.
  if (kind == LineKind::Blank) return;
  // Only a plain code line restores the flag that cntBlockEnd cleared; a code line with a comment
  // does not.
  if (kind == LineKind::Code && g_cnt.resetExecutable) {
    t->executable = true;
    g_cnt.resetExecutable = false;
  }
  closeWaiting();
}

// The three complexities of the top record.
void complexity(int cyclomatic, int modified, int strict) {
  if (CntRecord* t = top()) {
    t->counts.cyclomatic += cyclomatic;
    t->counts.modifiedCyclomatic += modified;
    t->counts.strictCyclomatic += strict;
  }
}

void nest(int delta) {
  CntRecord* t = top();
  if (!t) return;
  t->counts.nesting += delta;
  if (t->counts.nesting < 0) t->counts.nesting = 0;
  if (t->counts.nesting > t->counts.maxNesting) t->counts.maxNesting = t->counts.nesting;
}

}  // namespace

void cntInit(CntMetricsCallback callback) {
  g_cnt.stack.clear();
  g_cnt.waitingEnds = 0;
  g_cnt.resetExecutable = false;
  g_cnt.callback = callback;
}

void cntFinish() {
  g_cnt.stack.clear();
  g_cnt.waitingEnds = 0;
  g_cnt.resetExecutable = false;
}

void cntRunStart() {}
void cntCountForLoopsSet(int flag) { g_cnt.countForLoops = flag; }
void cntCountConditionsSet(int flag) { g_cnt.countConditions = flag; }
void cntCountExcpHandlersSet(int flag) { g_cnt.countHandlers = flag; }

void cntFileStart() {
  // What the previous file left, its waiting ends included, goes with it.
  g_cnt.stack.clear();
  g_cnt.waitingEnds = 0;
  g_cnt.resetExecutable = false;
  g_cnt.stack.push_back(newRecord(1));
}

void cnt_EndFile(const ASYMHandle& file, int lastLine) {
  if (g_cnt.stack.empty()) return;
  // Closes waiting units by counting the last line once more as code, in them and in the file's
  // record.
  if (g_cnt.waitingEnds > 0) cntCodeLine(lastLine);
  // Units a broken parse left open end with the file.
  while (g_cnt.stack.size() > 1) endPu();
  CntRecord record = g_cnt.stack.back();
  g_cnt.stack.pop_back();
  g_cnt.waitingEnds = 0;
  record.owner = file;
  if (g_cnt.callback) g_cnt.callback(record);
}

void cntCompUnitStart() {
  if (g_cnt.stack.empty()) return;
  CntRecord r = newRecord(1);
  r.unclaimed = true;
  g_cnt.stack.push_back(r);
}

void cntCommentLine(int line) { countLine(LineKind::Comment, line); }
void cntCodeCommentLine(int line) { countLine(LineKind::CodeComment, line); }
void cntCodeLine(int line) { countLine(LineKind::Code, line); }
void cntBlankLine(int line) { countLine(LineKind::Blank, line); }

void cntUnitStart(int flag) {
  CntRecord* t = top();
  if (!t) return;
  // A compilation unit's pre-pushed record is taken instead of pushing another; with flag 0 its
  // complexities drop from 1 to 0.
  if (t->unclaimed) {
    t->unclaimed = false;
    if (flag == 0) t->counts.cyclomatic = t->counts.modifiedCyclomatic = t->counts.strictCyclomatic = 0;
    return;
  }
  g_cnt.stack.push_back(newRecord(flag));
}

void cntDeclUnit(const ASYMHandle& unit) {
  if (g_cnt.stack.empty()) return;
  // Searches from the innermost record outward for the first one without an owner; the end is
  // queued even when every record already has one.
  for (auto r = g_cnt.stack.rbegin(); r != g_cnt.stack.rend(); ++r) {
    if (asymHandleIsNull(r->owner)) {
      r->owner = unit;
      break;
    }
  }
  ++g_cnt.waitingEnds;
}

void cntSemicolon(int flag) {
  CntRecord* t = top();
  if (!t) return;
  // In a sequence of statements every semicolon is an executable statement; elsewhere it counts as
  // a declaration only when flag is 0.
  if (t->executable) {
    for (CntRecord& r : g_cnt.stack) ++r.counts.exeStmts;
  } else if (flag == 0) {
    for (CntRecord& r : g_cnt.stack) ++r.counts.declStmts;
  }
}

void cntBeginLine(int line) {
  if (CntRecord* t = top()) {
    t->executable = true;
    g_cnt.beginLine = line;
  }
}

void cntBodyEnd() {
  if (CntRecord* t = top()) t->executable = false;
}

// The unit stays non-executable until the next plain code line restores it through countLine.
void cntBlockEnd() {
  if (CntRecord* t = top()) {
    t->executable = false;
    g_cnt.resetExecutable = true;
  }
}

void cntPackageBegin() {
  if (CntRecord* t = top()) t->counts.cyclomatic = t->counts.modifiedCyclomatic = t->counts.strictCyclomatic = 1;
}

void cntDeclNoBody() {
  if (CntRecord* t = top()) t->noBody = true;
}

void cntIf() {
  complexity(1, 1, 1);
  nest(1);
}
void cntElsif() { complexity(1, 1, 1); }
void cntIfEnd() { nest(-1); }
// Each alternative adds 1 through cntCaseWhen, so with the -1 here a case with three alternatives
// adds 2 to cyclomatic and strict complexity and 1 to modified.
void cntCase() {
  complexity(-1, 1, -1);
  nest(1);
}
void cntCaseWhen() { complexity(1, 0, 1); }
void cntCaseEnd() { nest(-1); }
void cntLoopWhile() {
  complexity(1, 1, 1);
  nest(1);
}
void cntLoopFor() {
  if (g_cnt.countForLoops) complexity(1, 1, 1);
  nest(1);
}
void cntLoop() { nest(1); }
void cntLoopEnd() { nest(-1); }
void cntBlockBegin() { nest(1); }
void cntBlockNestEnd() { nest(-1); }
void cntExitWhen() { complexity(1, 1, 1); }
// Logical operators raise only the strict complexity, and only with the conditions option on;
// short circuits always do.
void cntLogicalOp() {
  if (g_cnt.countConditions) complexity(0, 0, 1);
}
void cntShortCircuit() { complexity(0, 0, 1); }
void cntSelect() { nest(1); }
void cntSelectElse() { complexity(1, 1, 1); }
void cntSelectOr() { complexity(1, 1, 1); }
void cntThenAbort() { complexity(2, 2, 2); }
void cntSelectEnd() { nest(-1); }
void cntHandler() {
  if (g_cnt.countHandlers) complexity(1, 1, 1);
}
void cntAcceptDo() { nest(1); }
void cntAcceptDoEnd() { nest(-1); }

void kdbiStoreSet(ALStore* store) { g_kdbi.store = store; }
void kdbiLanguageSet(int language) { g_kdbi.language = language; }
void kdbiLexingSet(int flag) { g_kdbi.lexing = flag; }
ALStore* kdbiStoreGet() { return g_kdbi.store; }
int kdbiLanguageGet() { return g_kdbi.language; }
int kdbiLexingGet() { return g_kdbi.lexing; }

void expRefRecordCompsSet(int flag) {
  g_refRecordComps = flag;
  // The option is also passed straight to the resolver through the expression actions.
  expActions()->rslvOptionSet(flag);
}
int expRefRecordCompsGet() { return g_refRecordComps; }

int exp_IsCompUnitPlaceholder(const ASYMHandle& handle) {
  return handle.decl && handle.decl->kind == 6 ? 1 : 0;
}

void exp_SubprogParamsDone(const ASYMHandle& subprogram) { expActions()->decOverrideRefsAdd(subprogram.decl); }

void exp_CBCmponAscFree(void* association) { expActions()->rslvFreeCmponAsc(association); }

}  // namespace ada
