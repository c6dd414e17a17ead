// Parser: statements. Function bodies produce no tree; each statement
// reports its control-flow nodes, its statement and line counts and its
// local scopes to the declaration layer, and its nesting to the metrics.
// Declarations go back to pars_externalDeclaration, expressions to the
// expression reader.
#include "cfront/preprocessor/ctoken.h"
#include "cfront/declarations/declev.h"
#include "cfront/parser/met.h"
#include "cfront/parser/pars.h"
#include "cfront/parser/scan.h"
#include "lang/metrics/cgraph.h"
#include "util/memory/mem.h"

namespace {

// Emits one control-flow node of the given kind; only goto and label nodes pass text, and every
// other caller leaves it null.
void node(int kind, const char* text = nullptr) { decl_cgraphNode(kind, text); }

// Counts one executable statement against the file of the current token, so callers run it before
// stepping past the statement's last token.
void stmtExe() { decl_metStmtExe(File()); }

// Executable lines from `first` on the current token's file (last 0: the
// first line alone).
void lines(CDeclFile* file, int first, int last) { pars_metExe(file, first, last); }

void skipTo(std::initializer_list<int> kinds) { pars_skipTo(kinds); }

// Statement keywords that end an expression statement without `;`.
bool startsKeywordStatement(int t) {
  switch (t) {
    case CTOK_BREAK:
    case CTOK_CASE:
    case CTOK_CONTINUE:
    case CTOK_DEFAULT:
    case CTOK_DO:
    case CTOK_ELSE:
    case CTOK_FOR:
    case CTOK_GOTO:
    case CTOK_IF:
    case CTOK_LBRACE:
    case CTOK_RETURN:
    case CTOK_SWITCH:
    case CTOK_TRY:
    case CTOK_WHILE:
      return true;
    default:
      return false;
  }
}

// An identifier followed by an identifier or `*` counts as a declaration, so `size_t n;` and `Node
// *p;` go to the declaration layer, and so does a bare `a * b;`.
bool isDeclaration() {
  const int t = Token();
  if (t == CTOK_EXPORT || t == CTOK_EXTERN || t == CTOK_NAMESPACE || t == CTOK_TEMPLATE ||
      t == CTOK_TYPEDEF || t == CTOK_USING)
    return true;
  if (t == CTOK_IDENTIFIER) {
    const int t2 = Token2();
    if (t2 == CTOK_IDENTIFIER || t2 == CTOK_STAR) return true;
  }
  // Otherwise the statement is a declaration only when the current token passes
  // pars_testSpecifier.
  return pars_testSpecifier() != 0;
}

// The `(` condition `)` of if, switch and while.
void condition() {
  // Stopping at `;`, `{` or `}` keeps a statement without `(` from running into its body; the
  // function then returns without reading a condition.
  skipTo({CTOK_LPAREN, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
  if (Token() != CTOK_LPAREN) return;
  Next();
  // An empty `()` skips the condition reader; a declaration read there lands in the local scope
  // the caller has already opened.
  if (Token() != CTOK_RPAREN) pars_forCondition(DREF_USE);
  skipTo({CTOK_RPAREN, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
  if (Token() == CTOK_RPAREN) Next();
}

// File and line are taken before skipping, so the counted line range runs from the keyword to the
// `;` or `}` that ends it.
void jump(int kind) {  // break, continue
  CDeclFile* file = File();
  const int line = Line();
  skipTo({CTOK_SEMICOLON, CTOK_RBRACE});
  node(kind);
  stmtExe();
  lines(file, line, Line());
  if (Token() == CTOK_SEMICOLON) Next();
}

void ifStatement() {
  CDeclFile* file = File();
  const int line = Line();
  metNesting(1);
  // The `if` line is counted on its own first; after the condition, the count spans from that line
  // to the current token's line.
  lines(file, line, 0);
  // The scope opens before the condition and closes only after the else branch, so `if (int n =
  // f())` keeps n visible in both branches.
  decl_contextEnterLocal();
  Next();  // if
  condition();
  node(CGRAPH_IF);
  stmtExe();
  lines(file, line, Line());
  pars_statement();
  // `else` goes back through pars_statement, which hands it to elseStatement and emits CGRAPH_ELSE
  // between the two branches.
  if (Token() == CTOK_ELSE) pars_statement();
  node(CGRAPH_END_IF);
  decl_contextExitLocal();
  metNesting(-1);
}

void elseStatement() {
  node(CGRAPH_ELSE);
  lines(File(), Line(), 0);
  Next();
  // Traced from depth 0: the outer if raises it to 1, and the drop to 0 lets the inner if raise it
  // back to 1 instead of 2; the restore then leaves 1 for the outer if's own decrement.
  if (Token() == CTOK_IF) {
    // else if does not deepen the nesting
    metNesting(-1);
    pars_statement();
    metNesting(1);
  } else {
    pars_statement();
  }
}

// Serves both switch and while; open and close are the node pair wrapped around the body.
void loopStatement(int open, int close) {  // while, switch
  CDeclFile* file = File();
  const int line = Line();
  metNesting(1);
  lines(file, line, 0);
  decl_contextEnterLocal();
  Next();
  condition();
  node(open);
  stmtExe();
  lines(file, line, Line());
  pars_statement();
  node(close);
  decl_contextExitLocal();
  metNesting(-1);
}

void doStatement() {
  CDeclFile* file = File();
  decl_contextEnterLocal();
  // The loop node comes before the body because the condition only follows it; the while line is
  // counted once the `)` is reached.
  node(CGRAPH_DO_WHILE);
  metNesting(1);
  lines(file, Line(), 0);
  Next();  // do
  pars_statement();
  skipTo({CTOK_WHILE, CTOK_SEMICOLON, CTOK_RBRACE});
  if (Token() == CTOK_WHILE) {
    const int line = Line();
    Next();
    if (Token() == CTOK_LPAREN) {
      Next();
      // The condition is read as a plain expression list, so a declaration is not accepted there.
      pars_expressionList(nullptr, DREF_USE, 1);
      skipTo({CTOK_RPAREN, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
      if (Token() == CTOK_RPAREN) Next();
    }
    stmtExe();
    lines(file, line, Line());
  }
  skipTo({CTOK_SEMICOLON, CTOK_RBRACE});
  if (Token() == CTOK_SEMICOLON) Next();
  decl_contextExitLocal();
  node(CGRAPH_END_DO_WHILE);
  metNesting(-1);
}

void forStatement() {
  CDeclFile* file = File();
  metNesting(1);
  lines(file, Line(), 0);
  decl_contextEnterLocal();
  skipTo({CTOK_LPAREN, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
  if (Token() == CTOK_FOR) Next();
  skipTo({CTOK_LPAREN, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
  if (Token() == CTOK_LPAREN) {
    Next();
    // The init part is parsed as a whole statement, declaration or expression, which also consumes
    // its `;`, so the loop node follows the init.
    pars_statement();  // the init part with its `;`
    node(CGRAPH_WHILE_FOR);
    // An empty condition, as in `for (;;)`, counts as an empty statement instead of an executable
    // one.
    if (Token() == CTOK_SEMICOLON) {
      decl_metStmtEmpty(File());
    } else {
      const int line = Line();
      pars_forCondition(DREF_USE);
      stmtExe();
      lines(file, line, Line());
      skipTo({CTOK_SEMICOLON, CTOK_RPAREN, CTOK_LBRACE, CTOK_RBRACE});
    }
    if (Token() == CTOK_SEMICOLON) Next();
    // An empty increment part is counted the same way.
    if (Token() == CTOK_RPAREN) {
      decl_metStmtEmpty(File());
    } else {
      const int line = Line();
      pars_expressionList(nullptr, DREF_USE, 1);
      stmtExe();
      lines(file, line, Line());
    }
    skipTo({CTOK_RPAREN, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
    if (Token() == CTOK_RPAREN) Next();
  } else {
    // The node is still emitted without `(`, so the CGRAPH_END_LOOP below keeps its pair.
    node(CGRAPH_WHILE_FOR);
  }
  pars_statement();
  node(CGRAPH_END_LOOP);
  decl_contextExitLocal();
  metNesting(-1);
}

void caseLabel() {
  CDeclFile* file = File();
  const int line = Line();
  Next();  // case
  pars_expressionList(nullptr, DREF_USE, 1);
  stmtExe();
  skipTo({CTOK_COLON, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
  lines(file, line, Line());
  if (Token() == CTOK_COLON) Next();
  // For stacked labels such as `case 1: case 2: x();`, only the last label emits the node, so the
  // group gets one node; a label directly before `}` still emits one but parses no statement.
  if (Token() != CTOK_CASE && Token() != CTOK_DEFAULT) node(CGRAPH_SWITCH_CASE);
  if (Token() != CTOK_RBRACE) pars_statement();
}

void defaultLabel() {
  CDeclFile* file = File();
  const int line = Line();
  skipTo({CTOK_COLON, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
  lines(file, line, Line());
  if (Token() == CTOK_COLON) Next();
  // A default that is followed by a case emits nothing here; that case label emits the node.
  if (Token() != CTOK_CASE) node(CGRAPH_SWITCH_DEFAULT);
  if (Token() != CTOK_RBRACE) pars_statement();
}

void gotoStatement() {
  CDeclFile* file = File();
  const int line = Line();
  Next();  // goto
  // For `goto *p` the token is `*`, so the node gets empty text and the address is read as uses
  // below.
  const char* label = Token() == CTOK_IDENTIFIER ? Literal() : nullptr;
  char* text = memString(label ? label : "", "pars_statement");
  node(CGRAPH_GOTO, text);
  memFree(text, "pars_statement");
  if (Token() == CTOK_STAR) pars_expressionList(nullptr, DREF_USE, 1);  // goto *address: its names are uses
  skipTo({CTOK_SEMICOLON, CTOK_RBRACE});
  stmtExe();
  lines(file, line, Line());
  if (Token() == CTOK_SEMICOLON) Next();
}

void returnStatement() {
  CDeclFile* file = File();
  const int line = Line();
  Next();  // return
  ParsExpr* list = nullptr;
  // The list starts with a PARS_EXPR_RETURN entry and takes the returned expression; `return;`
  // evaluates the entry alone under DREF_RETURN.
  pars_exprAlloc(&list, PARS_EXPR_RETURN, nullptr, nullptr);
  if (Token() != CTOK_SEMICOLON) pars_expressionList(&list, DREF_USE, 1);
  pars_exprEval(list, nullptr, DREF_RETURN);
  skipTo({CTOK_SEMICOLON, CTOK_RBRACE});
  node(CGRAPH_RETURN);
  stmtExe();
  lines(file, line, Line());
  if (Token() == CTOK_SEMICOLON) Next();
}

void tryStatement() {
  lines(File(), Line(), 0);
  Next();  // try
  int line = 0, column = 0;
  // The block gets its own scope; the end position it reports is not used here.
  pars_compound(1, &line, &column);
  skipTo({CTOK_CATCH, CTOK_SEMICOLON});
  if (Token() == CTOK_CATCH) pars_handlers(&line, &column);
}

void expressionStatement() {
  CDeclFile* file = File();
  const int line = Line();
  pars_expressionList(nullptr, DREF_USE, 1);
  lines(file, line, Line());
  // The expression stops at a keyword or `{`, so no statement is counted and that keyword starts
  // the next statement.
  if (startsKeywordStatement(Token())) return;  // a missing `;`
  // Leftover tokens up to `;` are skipped, bracketed groups whole; a `}` or end of input ends the
  // statement uncounted.
  for (int t = Token(); t != CTOK_EOF; t = Token()) {
    if (t == CTOK_SEMICOLON) {
      stmtExe();
      Next();
      return;
    }
    if (t == CTOK_RBRACE) return;
    if (t == CTOK_LPAREN || t == CTOK_LBRACKET || t == CTOK_LBRACE)
      pars_skipBalanced();
    else
      Next();
  }
}

}  // namespace

void pars_statement() {
  ParsNesting nesting;
  // When the guard reports too deep, nothing is consumed, and pars_compound's progress check steps
  // past the token.
  if (nesting.tooDeep()) return;
  const int t = Token();
  switch (t) {
    case CTOK_EOF:
      return;
    case CTOK_BREAK:
      jump(CGRAPH_BREAK);
      return;
    case CTOK_CONTINUE:
      jump(CGRAPH_CONTINUE);
      return;
    case CTOK_CASE:
      caseLabel();
      return;
    case CTOK_DEFAULT:
      defaultLabel();
      return;
    case CTOK_DO:
      doStatement();
      return;
    case CTOK_ELSE:
      elseStatement();
      return;
    case CTOK_FOR:
      forStatement();
      return;
    case CTOK_GOTO:
      gotoStatement();
      return;
    case CTOK_IF:
      ifStatement();
      return;
    case CTOK_RETURN:
      returnStatement();
      return;
    case CTOK_SWITCH:
      loopStatement(CGRAPH_SWITCH, CGRAPH_END_SWITCH);
      return;
    case CTOK_WHILE:
      loopStatement(CGRAPH_WHILE_FOR, CGRAPH_END_LOOP);
      return;
    case CTOK_TRY:
      tryStatement();
      return;
    case CTOK_LBRACE: {
      int line = 0, column = 0;
      pars_compound(1, &line, &column);
      return;
    }
    case CTOK_SEMICOLON:
      decl_metStmtEmpty(File());
      Next();
      return;
    default:
      break;
  }
  if (pars_staticAssert()) return;
  // `name:` gives a passive node carrying the label text; Next2 steps over the name and the colon.
  if (t == CTOK_IDENTIFIER && Token2() == CTOK_COLON) {  // a label
    const char* label = Literal();
    char* text = memString(label ? label : "", "pars_statement");
    node(CGRAPH_PASSIVE, text);
    memFree(text, "pars_statement");
    Next2();
    if (Token() != CTOK_RBRACE) pars_statement();
    return;
  }
  if (isDeclaration()) {
    pars_externalDeclaration(nullptr, 0, 1, nullptr);
    return;
  }
  expressionStatement();
}

void pars_compound(int newScope, int* endLine, int* endColumn) {
  if (Token() != CTOK_LBRACE) return;
  if (newScope) decl_contextEnterLocal();
  CDeclFile* file = File();
  const int line = Line();
  Next();
  for (int t = Token(); t != CTOK_RBRACE && t != CTOK_EOF; t = Token()) {
    // If a statement consumed nothing, for example under the depth guard, the same token would
    // come back forever, so one token is skipped by force.
    const unsigned long before = Serial();
    pars_statement();
    if (Serial() == before && Token() == t && t != CTOK_RBRACE && t != CTOK_EOF) Next();
  }
  // The end position is that of the closing `}`, or of end of input, taken before `}` is consumed.
  if (Token() == CTOK_EOF) pars_warnUnclosed(file, line);
  *endLine = Line();
  *endColumn = Column();
  if (newScope) decl_contextExitLocal();
  if (Token() == CTOK_RBRACE) Next();
}

// Each catch opens its own scope holding the parameter, and its block is parsed with no second
// scope, so parameter and body share one scope.
void pars_handlers(int* endLine, int* endColumn) {
  while (Token() == CTOK_CATCH) {
    lines(File(), Line(), 0);
    Next();
    ParsDecl* decl = nullptr;
    ParsSpecifier* spec = nullptr;
    if (Token() == CTOK_LPAREN) {
      Next();
      spec = pars_specifierAlloc();
      pars_declSpecifiers(spec, pars_findDeclarator(0, 1));
      int line = 0;
      decl = pars_initDeclarator(spec->type, spec->tag, &line);
    }
    skipTo({CTOK_LBRACE, CTOK_SEMICOLON, CTOK_RBRACE});
    decl_contextEnterLocal();
    if (decl && (decl->name || decl->type)) {
      CDeclEntity* scope = declEvents()->decl_currentScope();
      // `catch (E& e)` defines e as a variable; the name and type are cleared before pars_declFree
      // is called.
      if (decl->name && decl->type) {
        decl_refType(DREF_CATCH, scope, decl->type);
        decl_variable(decl->name, decl->type, decl->tag, DREF_DEFINITION, nullptr);
        decl->name = decl->type = nullptr;
      } else {
        // With only a name or only a type, as in `catch (E)`, the one present is recorded as a
        // type use.
        Id* type = decl->type ? decl->type : decl->name;
        decl_refType(DREF_CATCH, scope, type);
        declRefId(DREF_USE, DECL_TYPEDEF, idCopy(type), nullptr, 0, 1);
      }
    }
    pars_declFree(decl);
    pars_specifierFree(spec);
    pars_compound(0, endLine, endColumn);
    decl_contextExitLocal();
  }
}

void pars_forCondition(int mode) {
  // A declaration such as `while (Node* n = next())` is tried first; a zero result falls back to
  // an expression.
  if (pars_testSpecifier()) {
    if (pars_Entity(nullptr, 0, 1, nullptr) != 0) return;
  }
  pars_expressionList(nullptr, mode, 1);
}
