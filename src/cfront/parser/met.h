// C metrics (module `met`): line and statement counts and complexities of
// files, functions and classes, counted while a file is read.
//
// A stack of metric scopes is kept, innermost on top. The File scope owns one
// flag byte per line, set by the line events of the preprocessor, the lexer
// and the declaration layer; Function and Class/Struct scopes collect
// statement counts, nesting and complexity. When a scope closes its line
// counts are taken from the file's line flags over its line range and its
// values record is handed to the caller, who frees it with metValuesFree.
//
// Debug flags: met:class, code, CSD, file, function, line, scope, trace.
#pragma once

struct KdbMetric;

// Values record: indexed by the database's metric index (0 unused).
constexpr int MET_VALUE_COUNT = 47;
struct MetValues {
  int value[MET_VALUE_COUNT];
};

// Metric indices this module fills.
enum MetIndex : int {
  MET_AVG_CYCLOMATIC = 1,
  MET_AVG_CYCLOMATIC_MODIFIED = 2,
  MET_AVG_CYCLOMATIC_STRICT = 3,
  MET_AVG_LINE = 5,
  MET_AVG_LINE_BLANK = 6,
  MET_AVG_LINE_CODE = 7,
  MET_AVG_LINE_COMMENT = 8,
  MET_COUNT_DECL_CLASS = 13,
  MET_COUNT_DECL_FUNCTION = 17,
  MET_COUNT_LINE = 22,
  MET_COUNT_LINE_BLANK = 23,
  MET_COUNT_LINE_CODE = 24,
  MET_COUNT_LINE_CODE_DECL = 25,
  MET_COUNT_LINE_CODE_EXE = 26,
  MET_COUNT_LINE_COMMENT = 27,
  MET_COUNT_LINE_INACTIVE = 28,
  MET_COUNT_LINE_PREPROCESSOR = 29,
  MET_COUNT_SEMICOLON = 31,
  MET_COUNT_STMT_DECL = 33,
  MET_COUNT_STMT_EMPTY = 34,
  MET_COUNT_STMT_EXE = 35,
  MET_CYCLOMATIC = 36,
  MET_CYCLOMATIC_MODIFIED = 37,
  MET_CYCLOMATIC_STRICT = 38,
  MET_MAX_NESTING = 43,
};

// Scope kinds.
enum MetScopeKind : int { MET_SCOPE_CLASS = 0, MET_SCOPE_FILE = 1, MET_SCOPE_FUNCTION = 2, MET_SCOPE_STRUCT = 3 };

// Line event kinds.
enum MetLineKind : int {
  MET_LINE_AND = 0,
  MET_LINE_BLANK = 1,
  MET_LINE_CASE = 2,
  MET_LINE_CODE = 3,
  MET_LINE_CODE_DECL = 4,
  MET_LINE_CODE_EXE = 5,
  MET_LINE_COMMENT = 6,
  MET_LINE_DO = 7,
  MET_LINE_FOR = 8,
  MET_LINE_IF = 9,
  MET_LINE_INACTIVE = 10,
  MET_LINE_OR = 11,
  MET_LINE_PREPROCESSOR = 12,
  MET_LINE_QUESTION = 13,
  MET_LINE_SEMICOLON = 14,
  MET_LINE_SWITCH = 15,
  MET_LINE_WHILE = 16,
};

struct MetScope {
  int resumed;
  char* name;
  int kind;
  MetValues* values;
  MetScope* enclosing;  // the next scope down the stack
  int start;
  int end;
  unsigned char* lineFlags;  // File scope: lines 1..end
  int nesting;               // Function scope
};

// Records.
MetValues* met_valuesAlloc();
void met_valuesFree(MetValues* values);
MetScope* met_scopeAlloc(const char* name, int kind, int start, int end);
// Frees a scope that is off the stack (a suspended scope never resumed).
void met_scopeFree(MetScope* scope);

// Life cycle.
void metInitOnce();
void metReset();
void metSetOldCountLineCode(int flag);

// Scopes.
void metFileBegin(int lineCount, const char* name);
void metFunctionBegin(int line, const char* name);
void metScopeEnter(const char* name, int kind, int start, int end);
MetValues* metClassEnd(int line);
MetValues* metFunctionEnd(int line);
MetValues* metFileEnd();
MetScope* metScopeSuspend();
void metScopeResume(MetScope* scope);

// Values.
int metValue(const MetValues* values, const KdbMetric* metric);
void metValuesFree(MetValues* values);

// Events.
void MetLine(int line, int kind);
void MetLineCodeDecl(int first, int last);
void MetLineCodeExe(int first, int last);
void metStmtDecl(int line);
void MetStmtEmpty();
void MetStmtExe();
void metNesting(int change);
