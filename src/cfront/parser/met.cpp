// C metrics: the scope stack, the per-line flags of the file and the counts
// taken from them when a scope closes.
#include "cfront/parser/met.h"

#include <cstdio>

#include "kdb/model/kdb_metric.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"

namespace {

// Line flag bits.
enum : unsigned char {
  // Bits of one line's flag byte in the File scope's lineFlags. A line can carry several bits at
  // once, and countLines turns them into the eight line counts.
  FLAG_CODE = 1,
  FLAG_DECL = 2,
  FLAG_EXE = 4,
  FLAG_COMMENT = 8,
  FLAG_INACTIVE = 16,
  FLAG_PREPROCESSOR = 32,
};

// One int per met debug flag, bound once by metInitOnce through debugFlagLookup. cls holds
// met:class.
struct Flags {
  int cls = 0, code = 0, csd = 0, file = 0, function = 0, line = 0, scope = 0, trace = 0;
};
Flags g_flag;

// Top of the scope stack. Each scope links down through enclosing, so every search meets the
// innermost scope first.
MetScope* g_top = nullptr;
// Indent of the scope trace. Enter and resume raise it; met_scopeFree and suspend lower it, never
// below 0.
int g_depth = 0;
// Set by metSetOldCountLineCode. When nonzero, markLine and countLines use the older rules: an
// inactive line can still gain code and comment bits, and a preprocessor line is also code.
int g_oldCount = 0;

const char* const kScopeKindNames[] = {"Class", "File", "Function", "Struct"};

// Kinds 0..3 follow MetScopeKind order; any other value prints "Unknown".
const char* scopeKindName(int kind) {
  return kind >= 0 && kind <= 3 ? kScopeKindNames[kind] : "Unknown";
}

// Indexed by MetLineKind 0..16. Entries 4 and 5 (CODE_DECL, CODE_EXE) are empty, so a MetLine
// trace of those kinds prints no word.
const char* const kLineWords[] = {"AND", "BLANK", "CASE", "CODE", "", "", "COMMENT", "DO", "FOR",
                                  "IF", "INACTIVE", "OR", "PREPROCESSOR", "QUESTION", "SEMICOLON",
                                  "SWITCH", "WHILE"};

// The eight line metrics, in listing order.
const int kLineMetrics[] = {MET_COUNT_LINE,           MET_COUNT_LINE_BLANK,    MET_COUNT_LINE_CODE,
                            MET_COUNT_LINE_CODE_DECL, MET_COUNT_LINE_CODE_EXE, MET_COUNT_LINE_COMMENT,
                            MET_COUNT_LINE_INACTIVE,  MET_COUNT_LINE_PREPROCESSOR};

struct IndexName {
  int index;
  const char* name;
};
// Name and index of each metric, in the order traceClose prints them.
const IndexName kNames[] = {
    {MET_AVG_CYCLOMATIC, "AvgCyclomatic"},
    {MET_AVG_CYCLOMATIC_MODIFIED, "AvgCyclomaticModified"},
    {MET_AVG_CYCLOMATIC_STRICT, "AvgCyclomaticStrict"},
    {MET_AVG_LINE, "AvgLine"},
    {MET_AVG_LINE_BLANK, "AvgLineBlank"},
    {MET_AVG_LINE_CODE, "AvgLineCode"},
    {MET_AVG_LINE_COMMENT, "AvgLineComment"},
    {MET_COUNT_DECL_CLASS, "CountDeclClass"},
    {MET_COUNT_DECL_FUNCTION, "CountDeclFunction"},
    {MET_COUNT_LINE, "CountLine"},
    {MET_COUNT_LINE_BLANK, "CountLineBlank"},
    {MET_COUNT_LINE_CODE, "CountLineCode"},
    {MET_COUNT_LINE_CODE_DECL, "CountLineCodeDecl"},
    {MET_COUNT_LINE_CODE_EXE, "CountLineCodeExe"},
    {MET_COUNT_LINE_COMMENT, "CountLineComment"},
    {MET_COUNT_LINE_INACTIVE, "CountLineInactive"},
    {MET_COUNT_LINE_PREPROCESSOR, "CountLinePreprocessor"},
    {MET_COUNT_SEMICOLON, "CountSemicolon"},
    {MET_COUNT_STMT_DECL, "CountStmtDecl"},
    {MET_COUNT_STMT_EMPTY, "CountStmtEmpty"},
    {MET_COUNT_STMT_EXE, "CountStmtExe"},
    {MET_CYCLOMATIC, "Cyclomatic"},
    {MET_CYCLOMATIC_MODIFIED, "CyclomaticModified"},
    {MET_CYCLOMATIC_STRICT, "CyclomaticStrict"},
    {MET_MAX_NESTING, "MaxNesting"},
};

// Returns the nearest scope of that kind, or nullptr when none is on the stack. add ignores
// nullptr, so such events are dropped.
MetScope* innermost(int kind) {
  for (MetScope* s = g_top; s; s = s->enclosing)
    if (s->kind == kind) return s;
  return nullptr;
}

MetScope* innermostFile() { return innermost(MET_SCOPE_FILE); }

bool isClassLike(const MetScope* s) {
  return s && (s->kind == MET_SCOPE_CLASS || s->kind == MET_SCOPE_STRUCT);
}

// Skips a null scope and a scope whose values were already detached.
void add(MetScope* s, int index, int amount) {
  if (s && s->values) s->values->value[index] += amount;
}

// Sets the flags of one line for an event kind.
void markLine(unsigned char& f, int kind) {
  // Old rules: each kind only adds bits, and a preprocessor line is also marked as code.
  if (g_oldCount) {
    switch (kind) {
      case MET_LINE_CODE: f |= FLAG_CODE; break;
      case MET_LINE_CODE_DECL: f |= FLAG_DECL; break;
      case MET_LINE_CODE_EXE: f |= FLAG_EXE; break;
      case MET_LINE_COMMENT: f |= FLAG_COMMENT; break;
      case MET_LINE_INACTIVE: f |= FLAG_INACTIVE; break;
      case MET_LINE_PREPROCESSOR: f |= FLAG_PREPROCESSOR | FLAG_CODE; break;
      default: break;
    }
    return;
  }
  // New rules: once a line is inactive it gains no code, declaration, executable or comment bits.
  const bool inactive = (f & FLAG_INACTIVE) != 0;
  switch (kind) {
    case MET_LINE_CODE: if (!inactive) f |= FLAG_CODE; break;
    case MET_LINE_CODE_DECL: if (!inactive) f |= FLAG_DECL; break;
    case MET_LINE_CODE_EXE: if (!inactive) f |= FLAG_EXE; break;
    case MET_LINE_COMMENT: if (!inactive) f |= FLAG_COMMENT; break;
    // Clears every bit but PREPROCESSOR. A line marked CODE|COMMENT (9) and then inactive ends as
    // 16, so it no longer counts as code or comment.
    case MET_LINE_INACTIVE: f = static_cast<unsigned char>((f & FLAG_PREPROCESSOR) | FLAG_INACTIVE); break;
    case MET_LINE_PREPROCESSOR: f |= FLAG_PREPROCESSOR; break;
    default: break;
  }
}

// Marks a line range of the innermost File scope, clipped to the file.
void markRange(int first, int last, int kind) {
  // Clipping to start..end keeps the index inside lineFlags, which holds end+1 bytes. When first >
  // last, no line is marked.
  MetScope* file = innermostFile();
  if (!file || !file->lineFlags) return;
  if (first < file->start) first = file->start;
  if (last > file->end) last = file->end;
  for (int line = first; line <= last; ++line) markLine(file->lineFlags[line], kind);
}

// The eight line counts of a scope's range, read from the file's flags.
void countLines(const MetScope* s, int counts[8]) {
  for (int i = 0; i < 8; ++i) counts[i] = 0;
  // The total line count covers the scope's own range, even past the file. A Function scope whose
  // end was never set (0) gives a negative span, which is held at 0.
  counts[0] = s->end - s->start + 1;
  if (counts[0] < 0) counts[0] = 0;
  const MetScope* file = innermostFile();
  if (!file || !file->lineFlags) return;
  // Only lines inside the file are read for the per-flag counts.
  const int first = s->start > file->start ? s->start : file->start;
  const int last = s->end < file->end ? s->end : file->end;
  for (int line = first; line <= last; ++line) {
    const unsigned char f = file->lineFlags[line];
    // With the new rules an inactive line is never blank. With the old rules a line carrying only
    // the inactive bit counts as blank.
    const unsigned char blankMask =
        g_oldCount ? (FLAG_CODE | FLAG_COMMENT | FLAG_PREPROCESSOR)
                   : (FLAG_CODE | FLAG_COMMENT | FLAG_INACTIVE | FLAG_PREPROCESSOR);
    if (!(f & blankMask)) ++counts[1];
    if (f & FLAG_CODE) ++counts[2];
    // Declaration and executable lines count only when the line is also code.
    if ((f & FLAG_CODE) && (f & FLAG_DECL)) ++counts[3];
    if ((f & FLAG_CODE) && (f & FLAG_EXE)) ++counts[4];
    if (f & FLAG_COMMENT) ++counts[5];
    if (f & FLAG_INACTIVE) ++counts[6];
    if (f & FLAG_PREPROCESSOR) ++counts[7];
  }
}

// Takes the counted lines away from every scope below s, down to the
// innermost File scope: an enclosing class counts its own lines only.
void subtractBelow(const MetScope* s) {
  // Stops at the first File scope. The subtraction stays only where the enclosing scope adds its
  // own counts on close: metClassEnd uses +=, while metFunctionEnd and metFileEnd assign theirs.
  // Example: a 5-line struct closes inside a 20-line class; the class first holds -5, then adds
  // 20, and ends at 15.
  for (MetScope* below = s->enclosing; below && below->kind != MET_SCOPE_FILE; below = below->enclosing)
    for (int index : kLineMetrics) add(below, index, -s->values->value[index]);
}

void traceClose(const MetScope* s) {
  // Struct scopes share the class flag and print as "Class".
  const int* kindFlag = s->kind == MET_SCOPE_FILE       ? &g_flag.file
                        : s->kind == MET_SCOPE_FUNCTION ? &g_flag.function
                                                        : &g_flag.cls;
  const char* word = s->kind == MET_SCOPE_FILE ? "File" : s->kind == MET_SCOPE_FUNCTION ? "Function" : "Class";
  if (g_flag.trace || *kindFlag) {
    std::printf("Met: %s '%s'\n", word, s->name ? s->name : "");
    for (const IndexName& m : kNames) std::printf("     %-24s %d\n", m.name, s->values->value[m.index]);
  }
  // The met:CSD flag prints the declaration statement count of every closing scope.
  if (g_flag.csd) {
    const char* csdWord = s->kind == MET_SCOPE_FILE ? "file" : s->kind == MET_SCOPE_FUNCTION ? "function" : "class";
    std::printf("CountStmtDecl: %s %s = %d\n", csdWord, s->name ? s->name : "", s->values->value[MET_COUNT_STMT_DECL]);
  }
}

// Pops the top scope and frees it.
void popAndFree() {
  // The caller detaches values first when it wants to keep them.
  MetScope* s = g_top;
  if (!s) return;
  g_top = s->enclosing;
  s->enclosing = nullptr;
  met_scopeFree(s);
}

// Leaves the scope's values null so freeing the scope leaves the returned record alone. The caller
// then owns it and frees it with metValuesFree.
MetValues* detach(MetScope* s) {
  MetValues* v = s->values;
  s->values = nullptr;
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------

MetValues* met_valuesAlloc() { return static_cast<MetValues*>(memCalloc(sizeof(MetValues), "met_valuesAlloc")); }

void met_valuesFree(MetValues* values) { memFree(values, "met_valuesFree"); }

// The values record starts zeroed, because memCalloc clears it.
MetScope* met_scopeAlloc(const char* name, int kind, int start, int end) {
  auto* s = static_cast<MetScope*>(memCalloc(sizeof(MetScope), "met_scopeAlloc"));
  s->name = memString(name ? name : "", "met_scopeAlloc");
  s->kind = kind;
  s->values = met_valuesAlloc();
  s->start = start;
  s->end = end;
  // Only File scopes get line flags: end+1 zeroed bytes, so the index equals the line number
  // 1..end. A negative end gives a single byte.
  if (kind == MET_SCOPE_FILE) {
    const int lines = end > 0 ? end : 0;
    s->lineFlags = static_cast<unsigned char*>(memCalloc(lines + 1, "met_scopeAlloc"));
  }
  return s;
}

// Lowers g_depth whether or not the scope was on the stack.
void met_scopeFree(MetScope* scope) {
  if (!scope) return;
  if (g_depth > 0) --g_depth;
  if (g_flag.scope) std::printf("Met: %*sExit Scope '%s' [end=%d]\n", g_depth, "", scope->name, scope->end);
  met_valuesFree(scope->values);
  memFree(scope->lineFlags, "met_scopeFree");
  memFree(scope->name, "met_scopeFree");
  memFree(scope, "met_scopeFree");
}

// The static guard makes repeated calls, for example from each metReset, bind the flags only once.
void metInitOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  debugFlagLookup("met", "class", DEBUG_TYPE_BOOL, &g_flag.cls);
  debugFlagLookup("met", "code", DEBUG_TYPE_BOOL, &g_flag.code);
  debugFlagLookup("met", "CSD", DEBUG_TYPE_BOOL, &g_flag.csd);
  debugFlagLookup("met", "file", DEBUG_TYPE_BOOL, &g_flag.file);
  debugFlagLookup("met", "function", DEBUG_TYPE_BOOL, &g_flag.function);
  debugFlagLookup("met", "line", DEBUG_TYPE_BOOL, &g_flag.line);
  debugFlagLookup("met", "scope", DEBUG_TYPE_BOOL, &g_flag.scope);
  debugFlagLookup("met", "trace", DEBUG_TYPE_BOOL, &g_flag.trace);
}

// Frees every open scope together with its values, so records of scopes that were never closed are
// lost.
void metReset() {
  metInitOnce();
  while (g_top) popAndFree();
  g_depth = 0;
}

void metSetOldCountLineCode(int flag) { g_oldCount = flag; }

// ---------------------------------------------------------------------------
// Scopes

void metScopeEnter(const char* name, int kind, int start, int end) {
  // The new scope goes on top, with the previous top as its enclosing scope.
  MetScope* s = met_scopeAlloc(name, kind, start, end);
  if (g_flag.scope)
    std::printf("Met: %*sEnter %s Scope '%s' [start=%d]\n", g_depth, "", scopeKindName(kind), s->name, start);
  ++g_depth;
  s->enclosing = g_top;
  g_top = s;
}

// File lines run from 1 to lineCount, and lineFlags is sized to match.
void metFileBegin(int lineCount, const char* name) { metScopeEnter(name, MET_SCOPE_FILE, 1, lineCount); }

// The end stays 0 until metFunctionEnd. The three complexities start at 1 for the single path, and
// each decision event adds to them.
void metFunctionBegin(int line, const char* name) {
  metScopeEnter(name, MET_SCOPE_FUNCTION, line, 0);
  g_top->values->value[MET_CYCLOMATIC] = 1;
  g_top->values->value[MET_CYCLOMATIC_MODIFIED] = 1;
  g_top->values->value[MET_CYCLOMATIC_STRICT] = 1;
}

// Works only when a Class or Struct scope is on top; otherwise it returns nullptr and leaves the
// stack unchanged.
MetValues* metClassEnd(int line) {
  MetScope* s = g_top;
  if (!isClassLike(s)) return nullptr;
  s->end = line;
  int counts[8];
  countLines(s, counts);
  // Adds to any negative counts that subtractBelow left from nested scopes closed inside this one.
  for (int i = 0; i < 8; ++i) s->values->value[kLineMetrics[i]] += counts[i];
  subtractBelow(s);
  // Only Class scopes count toward CountDeclClass; Struct scopes do not.
  if (s->kind == MET_SCOPE_CLASS) add(innermostFile(), MET_COUNT_DECL_CLASS, 1);
  traceClose(s);
  MetValues* v = detach(s);
  popAndFree();
  return v;
}

// Works only when a Function scope is on top; otherwise it returns nullptr.
MetValues* metFunctionEnd(int line) {
  MetScope* s = g_top;
  if (!s || s->kind != MET_SCOPE_FUNCTION) return nullptr;
  s->end = line;
  int counts[8];
  countLines(s, counts);
  int* v = s->values->value;
  for (int i = 0; i < 8; ++i) v[kLineMetrics[i]] = counts[i];
  subtractBelow(s);
  // The file keeps running sums. metFileEnd divides them by the function count to give the
  // averages.
  if (MetScope* file = innermostFile()) {
    add(file, MET_AVG_CYCLOMATIC, v[MET_CYCLOMATIC]);
    add(file, MET_AVG_CYCLOMATIC_MODIFIED, v[MET_CYCLOMATIC_MODIFIED]);
    add(file, MET_AVG_CYCLOMATIC_STRICT, v[MET_CYCLOMATIC_STRICT]);
    add(file, MET_AVG_LINE, v[MET_COUNT_LINE]);
    add(file, MET_AVG_LINE_BLANK, v[MET_COUNT_LINE_BLANK]);
    add(file, MET_AVG_LINE_CODE, v[MET_COUNT_LINE_CODE]);
    add(file, MET_AVG_LINE_COMMENT, v[MET_COUNT_LINE_COMMENT]);
    add(file, MET_COUNT_DECL_FUNCTION, 1);
  }
  traceClose(s);
  MetValues* values = detach(s);
  popAndFree();
  return values;
}

// Scopes still above the file are popped with their values and reported as LOST under met:scope.
MetValues* metFileEnd() {
  MetScope* file = innermostFile();
  if (!file) return nullptr;
  while (g_top != file) {
    if (g_flag.scope) std::printf("Met: %*sLOST\n", g_depth, "");
    popAndFree();
  }
  int counts[8];
  countLines(file, counts);
  int* v = file->values->value;
  for (int i = 0; i < 8; ++i) v[kLineMetrics[i]] = counts[i];
  // Rounds half up. Example: 3 functions with summed complexity 11 give 11/3 + 0.5 = 4.17, which
  // becomes 4. With no functions every average is 0.
  const int n = v[MET_COUNT_DECL_FUNCTION];
  for (int index : {MET_AVG_CYCLOMATIC, MET_AVG_CYCLOMATIC_MODIFIED, MET_AVG_CYCLOMATIC_STRICT, MET_AVG_LINE,
                    MET_AVG_LINE_BLANK, MET_AVG_LINE_CODE, MET_AVG_LINE_COMMENT})
    v[index] = n > 0 ? static_cast<int>(static_cast<double>(v[index]) / n + 0.5) : 0;
  traceClose(file);
  MetValues* values = detach(file);
  popAndFree();
  return values;
}

// Takes the top scope off the stack without freeing it. The caller holds it and must either resume
// it or free it with met_scopeFree.
MetScope* metScopeSuspend() {
  MetScope* s = g_top;
  if (!s) return nullptr;
  if (g_flag.scope) std::printf("Met: %*sSuspend Scope '%s'\n", g_depth, "", s->name);
  g_top = s->enclosing;
  s->enclosing = nullptr;
  if (g_depth > 0) --g_depth;
  return s;
}

// Marks the scope as resumed, so MetLine ignores every event while this scope is on top.
void metScopeResume(MetScope* scope) {
  if (!scope) return;
  if (g_flag.scope) std::printf("Met: %*sResume Scope '%s'\n", g_depth, "", scope->name);
  ++g_depth;
  scope->resumed = 1;
  scope->enclosing = g_top;
  g_top = scope;
}

// ---------------------------------------------------------------------------
// Values

int metValue(const MetValues* values, const KdbMetric* metric) {
  // Index 0, an out-of-range index, or a null argument gives 0.
  if (!values || !metric) return 0;
  const int index = kdb_mIndex(metric);
  return index > 0 && index < MET_VALUE_COUNT ? values->value[index] : 0;
}

void metValuesFree(MetValues* values) { met_valuesFree(values); }

// ---------------------------------------------------------------------------
// Events

void MetLine(int line, int kind) {
  // A resumed scope on top drops all line events, including semicolons and complexity events.
  if (g_top && g_top->resumed) return;
  if (g_flag.line) std::printf("MetLine: line=%d  %s\n", line, kind >= 0 && kind <= 16 ? kLineWords[kind] : "");
  if (kind < 0 || kind > 16) return;
  // Complexity and function semicolons count only when a Function scope is directly on top. Inside
  // a class nested in a function they are dropped.
  MetScope* function = g_top && g_top->kind == MET_SCOPE_FUNCTION ? g_top : nullptr;
  switch (kind) {
    case MET_LINE_CODE:
    case MET_LINE_COMMENT:
    case MET_LINE_INACTIVE:
    case MET_LINE_PREPROCESSOR: {
      // A single line outside the file is ignored (a last line without a
      // newline reports one line past the count).
      MetScope* file = innermostFile();
      // Lines outside the innermost file's range are ignored.
      if (file && line >= file->start && line <= file->end) markRange(line, line, kind);
      break;
    }
    case MET_LINE_SEMICOLON:
      add(innermostFile(), MET_COUNT_SEMICOLON, 1);
      add(function, MET_COUNT_SEMICOLON, 1);
      break;
    case MET_LINE_AND:
    case MET_LINE_OR:
      // Example: a function with one if and a switch of 3 cases ends with cyclomatic 1+1+3=5,
      // modified 1+1+1=3 and strict 1+1+3=5. Each && or || adds to strict only.
      add(function, MET_CYCLOMATIC_STRICT, 1);
      break;
    case MET_LINE_CASE:
      add(function, MET_CYCLOMATIC, 1);
      add(function, MET_CYCLOMATIC_STRICT, 1);
      break;
    case MET_LINE_FOR:
    case MET_LINE_IF:
    case MET_LINE_QUESTION:
    case MET_LINE_WHILE:
      add(function, MET_CYCLOMATIC, 1);
      add(function, MET_CYCLOMATIC_MODIFIED, 1);
      add(function, MET_CYCLOMATIC_STRICT, 1);
      break;
    case MET_LINE_SWITCH:
      add(function, MET_CYCLOMATIC_MODIFIED, 1);
      break;
    // Code ranges arrive through MetLineCodeDecl and MetLineCodeExe instead.
    default:  // BLANK, DO, and the code ranges sent through their own calls
      break;
  }
}

// Marks a range of lines as declaration code. The bits count only on lines that also carry
// FLAG_CODE.
void MetLineCodeDecl(int first, int last) {
  if (g_flag.code) std::printf("MetLineCodeDecl: %d %d\n", first, last);
  markRange(first, last, MET_LINE_CODE_DECL);
}

void MetLineCodeExe(int first, int last) {
  if (g_flag.code) std::printf("MetLineCodeExe: %d %d\n", first, last);
  markRange(first, last, MET_LINE_CODE_EXE);
}

// Counted in the file, in the nearest Function scope anywhere down the stack, and in a Class or
// Struct only when it is on top.
void metStmtDecl(int line) {
  MetScope* file = innermostFile();
  MetScope* function = innermost(MET_SCOPE_FUNCTION);
  MetScope* cls = isClassLike(g_top) ? g_top : nullptr;
  add(file, MET_COUNT_STMT_DECL, 1);
  add(function, MET_COUNT_STMT_DECL, 1);
  add(cls, MET_COUNT_STMT_DECL, 1);
  if (g_flag.csd)
    std::printf("CountStmtDecl: %-5d %s %s\n", line, file ? "file" : "    ",
                function ? "func" : cls ? "class" : "");
}

void MetStmtEmpty() {
  if (g_flag.code) std::printf("MetStmtEmpty:\n");
  MetScope* function = innermost(MET_SCOPE_FUNCTION);
  MetScope* cls = isClassLike(g_top) ? g_top : nullptr;
  add(innermostFile(), MET_COUNT_STMT_EMPTY, 1);
  add(function, MET_COUNT_STMT_EMPTY, 1);
  add(cls, MET_COUNT_STMT_EMPTY, 1);
}

// Executable statements count in the nearest function and in the file, never in a class.
void MetStmtExe() {
  if (g_flag.code) std::printf("MetStmtExe:\n");
  add(innermost(MET_SCOPE_FUNCTION), MET_COUNT_STMT_EXE, 1);
  add(innermostFile(), MET_COUNT_STMT_EXE, 1);
}

// Counts only when a Function scope is on top. The maximum is updated only while the depth rises.
void metNesting(int change) {
  MetScope* s = g_top;
  if (!s || s->kind != MET_SCOPE_FUNCTION) return;
  s->nesting += change;
  if (change > 0 && s->nesting > s->values->value[MET_MAX_NESTING]) s->values->value[MET_MAX_NESTING] = s->nesting;
}
