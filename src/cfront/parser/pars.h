// C/C++ parser (module `pars`): a recursive-descent reader of the token
// stream (cfront/scan.h) that finds what a translation unit declares and
// which names it uses, and reports them to the declaration layer
// (cfront/declev.h). It validates nothing: ambiguous constructs are decided
// with the layer's knowledge of type names and with look-ahead marks, and
// whatever it cannot read it skips; the token stream's examination limit
// guarantees that every parse ends.
//
// Function bodies report control-flow nodes, statement and line counts
// through the layer, and the nesting depth directly to the metrics
// (cfront/met.h). Expressions are read into flat item lists and walked once
// to decide each name's reference.
//
// Debug flags: pars:expr (expression traces), pars:constructor.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "cfront/parser/id.h"

struct CDeclEntity;
struct CDeclFile;
struct CDeclScope;
struct ScanStream;

// Records of one declaration, each taken from a pool of its own kind.

struct ParsSpecifier {
  int isExtern;  // also set by a linkage specification
  int isFriend;
  int cLinkage;  // extern "C"
  int isInline;
  Id* type;          // the type tokens of the specifiers
  CDeclEntity* tag;  // class, struct, union or enum defined or declared here
};

struct ParsExpr;
struct ParsArgs;

struct ParsDecl {
  Id* name;
  Id* type;  // specifier type followed by the declarator's type tokens
  CDeclEntity* tag;
  ParsArgs* params;  // ring held by its last record; only for function declarators
  ParsExpr* args;    // the parenthesised list read as expressions
  ParsExpr* init;    // initializer expression
  char* initText;
  ParsDecl* next;  // ring
  int knrLine;
  int knrColumn;
};

struct ParsArgs {
  ParsSpecifier* spec;
  ParsDecl* decl;
  Id* raw;         // the parameter's tokens
  ParsArgs* next;  // ring
};

// A member-function body deferred to the end of its class.
struct ParsScope {
  int isTry;
  CDeclScope* scope;
  ScanStream* body;
  ParsExpr* memInit;
};

struct ParsDeclarator {
  Id* name;
  Id* ptr;    // *, &, pointer-to-member, const, volatile in order
  Id* array;  // [ size ] ...
  ParsArgs* params;
  ParsExpr* args;
  ParsDeclarator* nested;  // parenthesised declarator, as in (*fp)
};

// Expression items (see pars_expr.cpp for the walk).
enum ParsExprKind : int {
  PARS_EXPR_EMPTY = 0,
  PARS_EXPR_SUBSCRIPT = 1,
  PARS_EXPR_ARROW = 2,
  PARS_EXPR_CAST = 3,
  PARS_EXPR_COMMA = 4,
  PARS_EXPR_CONSTRUCTOR = 5,
  PARS_EXPR_DELETE = 6,
  PARS_EXPR_DEREF = 7,
  PARS_EXPR_DOT = 8,
  PARS_EXPR_NAME = 9,
  PARS_EXPR_LITERAL = 10,
  PARS_EXPR_MEMINIT = 11,
  PARS_EXPR_MODIFY = 12,
  PARS_EXPR_OPERATOR = 13,
  PARS_EXPR_PAREN = 14,
  PARS_EXPR_CONDITIONAL = 15,
  PARS_EXPR_RETURN = 16,
  PARS_EXPR_SET = 17,
  PARS_EXPR_TYPE_TEXT = 18,
  PARS_EXPR_THROW = 19,
  PARS_EXPR_USE = 20,
};

struct ParsExpr {
  int kind;
  Id* id;
  int token;
  ParsExpr* child;  // ring held by its last item
  CDeclEntity* castType;
  char* text;
  ParsExpr* next;  // ring
};

// Life cycle and switches.
void parsInitOnce();
void parsSetUp();   // first stage of an analysis
void parsFinish();  // end of an analysis: parsClear
void parsClear();   // switches off, pools freed
void parsSetCplusplus(int flag);
void parsCasmExtension(const char* value);
// The preprocessor's interrupt pragma: 1 off, 2 on, 3 next function only, 4 toggle.
void parsInterruptPragma(int code);

// Called by the declaration layer when a class or struct definition begins
// in a project file: opens a Class (isClass) or Struct metrics scope.
void metClassScope(int line, const char* name, int isClass);

// Translation unit and declarations.
void pars_translationUnit();
void pars_externalDeclaration(ParsSpecifier* spec, int knr, int ctor, ParsScope** deferred);
long pars_Entity(ParsSpecifier* spec, int knr, int ctor, ParsScope** deferred);

// Statements.
void pars_statement();
void pars_compound(int newScope, int* endLine, int* endColumn);
void pars_handlers(int* endLine, int* endColumn);

// Expressions: modes of pars_exprEval are reference kinds (Use, Set, Modify,
// Return); casts allowed and keep literals are switches.
void pars_expressionList(ParsExpr** list, int mode, int casts);
CDeclEntity* pars_exprEval(ParsExpr* list, CDeclEntity* context, int mode);
void pars_exprFree(ParsExpr* list);

// Inactive code: reads one inactive region through the preprocessor's
// ppNextInactiveToken (or the reader a test installs; null goes back to it)
// and, with store on, reports each chain of names as an Inactive reference.
using ParsInactiveReader = int (*)(int* line, int* column, const char** text, int* length, CDeclFile** file);
void parsSetInactiveReader(ParsInactiveReader reader);
void parserInactive(int store);

// The parser's own steps, shared by its sources.

// Records.
ParsSpecifier* pars_specifierAlloc();
void pars_specifierFree(ParsSpecifier* spec);
ParsDecl* pars_declAlloc();
void pars_declFree(ParsDecl* ring);  // a whole ring (held by any record)
ParsArgs* pars_argsAlloc();
void pars_argsFree(ParsArgs* ring);
ParsScope* pars_scopeAlloc();
void pars_scopeCBlsDestroy(ParsScope* scope);
ParsDeclarator* pars_declaratorAlloc();
void pars_declaratorFree(ParsDeclarator* d);

// Declarations (translation unit level).
void pars_templateHeader();
void pars_typedef(ParsSpecifier* spec);
void pars_linkage(ParsSpecifier* spec);
void pars_namespace();
void pars_using();
int pars_declTestConstructor(const ParsDecl* decl);
char* pars_parameterText(const ParsArgs* params);
void pars_knrMatch(ParsArgs* params, ParsDecl* decls);
int pars_CBevalIdValue(const char** cursor, int* value);
// The value text of an initializer or enumerator: the decimal value when
// the text is a constant expression (*ok set), else the text itself.
std::string pars_valueText(const char* text, bool* ok);

// Specifiers, declarators, classes and enums.
unsigned long pars_findDeclarator(int skip, int parameterMode);
void pars_declSpecifiers(ParsSpecifier* spec, unsigned long limit);
Id* pars_qualifiedName(int templateArgs, unsigned long limit, Id** holder);
int pars_templateArgs();
void pars_operatorName(Id** holder);
void pars_ptrOperators(Id** holder);
void pars_cvQualifiers(Id** holder);
ParsDecl* pars_declaratorList(const Id* type, CDeclEntity* tag, int* endLine);
ParsDecl* pars_initDeclarator(const Id* type, CDeclEntity* tag, int* endLine);
ParsDeclarator* pars_declarator(int* endLine);
void pars_directDeclarator(ParsDeclarator* d, int* endLine);
ParsArgs* pars_parameterList(ParsExpr** args, int* endLine);
Id* pars_arraySuffix(int* endLine);
Id* pars_declaratorType(const ParsDeclarator* d);
void pars_initializer(ParsExpr** list, int* endLine, char** text);
// A braced initializer list, its elements separated by comma items.
void pars_bracedList(ParsExpr** list);
// A static assertion (_Static_assert or static_assert) at the current
// token: its condition's names are uses; 1 when one was read.
int pars_staticAssert();
void pars_memInitializers(ParsExpr** list, int* endLine);
// An exception specification at `throw`: one Id per listed type (none for
// `throw()`), handed to the caller.
void pars_throwSpec(std::vector<Id*>* types);
int pars_interruptWords();
void pars_classSpecifier(ParsSpecifier* spec);
void pars_baseClause(int defaultKind);
void pars_enumSpecifier(ParsSpecifier* spec);
void pars_typeof(ParsSpecifier* spec);
void pars_placementOperand();
Id* pars_typeId();
int pars_testSpecifier();

// Statements.
void pars_forCondition(int mode);

// Expressions.
void pars_exprAlloc(ParsExpr** list, int kind, Id* id, ParsExpr* child);
ParsExpr* pars_exprJoin(ParsExpr* a, ParsExpr* b);
void pars_assignment(ParsExpr** list, int casts, int literals);
void pars_operand(ParsExpr** list, int casts, int literals);
CDeclEntity* pars_castType(int isCast, ParsExpr** textList);
int pars_testCast();
const char* pars_exprTextConstant(const ParsExpr* list);
const char* pars_exprTextArray(const ParsExpr* list);
const char* pars_exprTextThrow(const ParsExpr* list);

// Recursion guard: every recursive step of the parser holds one; beyond
// PARS_MAX_NESTING open steps (nesting no real source reaches) the step
// skips its current token instead of descending, so that no input can
// exhaust the stack; the first such step of a translation unit is told.
constexpr int PARS_MAX_NESTING = 200;
class ParsNesting {
 public:
  ParsNesting();
  ~ParsNesting();
  ParsNesting(const ParsNesting&) = delete;
  ParsNesting& operator=(const ParsNesting&) = delete;
  // True when too deep; the current token has then been skipped.
  bool tooDeep() const { return tooDeep_; }

 private:
  bool tooDeep_;
};

// Messages about input the parser steps over, naming the file (the
// current file when null) and line; the unclosed brace is told once per
// translation unit.
void pars_warning(CDeclFile* file, int line, const char* text);
void pars_warnUnclosed(CDeclFile* file, int line);

// Whether a parameter list is being read ahead as an expression list (its
// blocks are then stepped over, and no list inside it is read ahead).
int pars_readingAhead();

// Shared helpers of the parser's sources.
int pars_cplusplus();
int pars_debugExpr();
int pars_debugConstructor();
// Skips tokens, stepping over balanced (), [] and {} groups, until one of
// the kinds is current at depth 0 (not consumed) or the input ends.
void pars_skipTo(std::initializer_list<int> kinds);
// At an opening (, [ or {: skips through its closing partner.
void pars_skipBalanced();
// Whether the layer knows the text as a type (class-like, enum or typedef),
// or as a class (following typedefs).
int pars_isKnownType(const Id* name);
int pars_isKnownClass(const Id* name);
// Whether the current token's text is a known type.
int pars_tokenIsKnownType();
// The line counts of the layer, for the current token's file.
void pars_metDecl(CDeclFile* file, int first, int last);
void pars_metExe(CDeclFile* file, int first, int last);
