// Parser: translation unit and declarations, the record pools, the switches
// and the helpers shared by the parser's sources.
#include "cfront/parser/pars.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/declarations/decl.h"
#include "cfront/declarations/declev.h"
#include "cfront/preprocessor/eval.h"
#include "cfront/parser/inlineasm.h"
#include "cfront/kenc_host.h"
#include "cfront/parser/lex.h"
#include "cfront/preprocessor/lexsource.h"
#include "cfront/parser/met.h"
#include "cfront/preprocessor/pp.h"
#include "cfront/parser/scan.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"

namespace {

// Set only through parsSetCplusplus. While it is nonzero, pars_Entity turns K&R parsing off, type
// and class tests use the full type and class lookups instead of typedefs only, and
// pars_declTestConstructor may answer yes.
int g_cplusplus = 0;
// Only parsCasmExtension sets it, to 1, and parsClear puts it back to 0. While it is set,
// pars_Entity accepts an assembler marker in front of a declaration.
int g_casm = 0;       // `_ASM`/`_CASM` mark assembler functions
// The -1 mode is used up, and reset to 0, by the first function head or current function it marks.
int g_interrupt = 0;  // interrupt pragma mode: 0 off, 1 on, -1 next function only
// Both debug switches are bound to the "pars" debug flags once, in parsInitOnce.
int g_debugExpr = 0;
int g_debugConstructor = 0;

// A free list per record kind: freed records are kept for the next
// declaration and released at parsClear.
// The list lives on the heap for the whole process, so that records kept
// until parsClear stay reachable after static destruction.
template <typename T>
struct Pool {
  // The tag is passed to memCalloc when a new record has to be allocated.
  const char* tag;
  std::vector<T*>* free = new std::vector<T*>();
  // Reuses the most recently freed record, resetting it to a value-initialized T so that no field
  // of its previous user carries over. A fresh record comes from memCalloc.
  T* take() {
    if (free->empty()) return static_cast<T*>(memCalloc(sizeof(T), tag));
    T* r = free->back();
    free->pop_back();
    *r = T{};
    return r;
  }
  // Only keeps the record. Its owned members must already have been released by the caller, as the
  // pars_*Free functions do.
  void give(T* r) { free->push_back(r); }
  // Releases only the records that sit in the free list. Records still held by the parser are not
  // touched. shrink_to_fit also gives back the list's own storage.
  void clear() {
    for (T* r : *free) memFree(r, "pars_stackFree");
    free->clear();
    free->shrink_to_fit();
  }
};

// One pool per record kind, so a freed record is only ever reused as the same type.
Pool<ParsSpecifier> g_specifiers{"pars_specifierAlloc"};
Pool<ParsDecl> g_decls{"pars_declAlloc"};
Pool<ParsArgs> g_args{"pars_argsAlloc"};
Pool<ParsScope> g_scopes{"pars_scopeAlloc"};
Pool<ParsDeclarator> g_declarators{"pars_declaratorAlloc"};

// Rings are circular singly linked lists addressed by their last element, whose next is the first.
// This returns the items first to last; for a->b->c->a given c it returns [a, b, c]. A
// single-element ring gives one item and null gives none. Collecting the items first lets callers
// hand each record back to its pool while they iterate.
template <typename T>
std::vector<T*> ringItems(T* last) {
  std::vector<T*> v;
  if (!last) return v;
  T* p = last->next;
  for (;;) {
    v.push_back(p);
    if (p == last) break;
    p = p->next;
  }
  return v;
}


// The declaration's line range as declarative code.
void countDecl(CDeclFile* file, int first, int last) { pars_metDecl(file, first, last); }

}  // namespace

// ---------------------------------------------------------------------------
// Switches and helpers.

namespace {
// Count of live ParsNesting objects, that is, the current recursion depth of the parser.
int g_nesting = 0;
// What was already reported in the current translation unit.
bool g_warnedNesting = false;
// Reset together with g_warnedNesting by pars_translationUnit, so each warning appears at most
// once per unit.
bool g_warnedUnclosed = false;
}  // namespace

// The file name falls back to the lexer's current file when there is no file or path, and then to
// the empty string.
void pars_warning(CDeclFile* file, int line, const char* text) {
  const char* name = file && file->path ? file->path : lexSourceCurrentFile();
  kencMsgSourceWarning(name ? name : "", line, text);
}

// Reports only the first unclosed brace of a translation unit.
void pars_warnUnclosed(CDeclFile* file, int line) {
  if (g_warnedUnclosed) return;
  g_warnedUnclosed = true;
  pars_warning(file, line, "'{' not closed before the end of the file");
}

// The counter is incremented before the comparison, so the first live level beyond
// PARS_MAX_NESTING is too deep. The destructor decrements the counter in every case, so it stays
// balanced.
ParsNesting::ParsNesting() : tooDeep_(++g_nesting > PARS_MAX_NESTING) {
  if (!tooDeep_) return;
  if (!g_warnedNesting) {
    g_warnedNesting = true;
    pars_warning(File(), Line(), "nesting too deep; the innermost levels are skipped");
  }
  // A level that is too deep still consumes one token, so a caller that loops until some token
  // appears keeps moving forward.
  if (Token() != CTOK_EOF) Next();
}

ParsNesting::~ParsNesting() { --g_nesting; }

int pars_cplusplus() { return g_cplusplus; }
int pars_debugExpr() { return g_debugExpr; }
int pars_debugConstructor() { return g_debugConstructor; }

// Consumes one bracketed group, counting parentheses, brackets and braces together rather than by
// kind. For "( a [ b ] )" the depth runs 1,1,2,2,1,0 and the call returns after ")". Called on a
// token that is not an opening bracket, it consumes just that one token. Unbalanced input stops at
// end of file.
void pars_skipBalanced() {
  int depth = 0;
  for (int t = Token(); t != CTOK_EOF; t = Token()) {
    if (t == CTOK_LPAREN || t == CTOK_LBRACKET || t == CTOK_LBRACE) ++depth;
    if (t == CTOK_RPAREN || t == CTOK_RBRACKET || t == CTOK_RBRACE) --depth;
    Next();
    if (depth <= 0) return;
  }
}

// Stops, without consuming, at the first token of a listed kind outside brackets; any bracketed
// group is skipped whole by pars_skipBalanced. An opening bracket that is itself listed still
// stops the scan, because the list is checked first.
void pars_skipTo(std::initializer_list<int> kinds) {
  for (int t = Token(); t != CTOK_EOF; t = Token()) {
    for (int k : kinds)
      if (t == k) return;
    if (t == CTOK_LPAREN || t == CTOK_LBRACKET || t == CTOK_LBRACE)
      pars_skipBalanced();
    else
      Next();
  }
}

// In C a struct, union or enum tag is no type name on its own: only a
// typedef makes a bare identifier a type. Without this, "struct s {...};"
// followed by "void s (T *p)" would read s as the type and p's type as the
// declared name.
int pars_isKnownType(const Id* name) {
  // idText returns allocated text, which is freed once the lookup is done.
  char* text = idText(name);
  const int known = text && (pars_cplusplus() ? declEvents()->decl_typeLookupFull(text)
                                              : declEvents()->decl_typedefLookupFull(text)) != nullptr;
  memFree(text, "pars_isKnownType");
  return known;
}

// Tests the current token by wrapping it in a one-part Id.
int pars_tokenIsKnownType() {
  Id* name = nullptr;
  idAppendToken(&name);
  const int known = pars_isKnownType(name);
  idFree(&name);
  return known;
}

// In C++ this needs a class name; in C any typedef name is accepted.
int pars_isKnownClass(const Id* name) {
  char* text = idText(name);
  const int known = text && (pars_cplusplus() ? declEvents()->decl_classLookupFull(text)
                                              : declEvents()->decl_typedefLookupFull(text)) != nullptr;
  memFree(text, "pars_isKnownClass");
  return known;
}

void pars_metDecl(CDeclFile* file, int first, int last) { decl_metLineCodeDecl(file, first, last); }
void pars_metExe(CDeclFile* file, int first, int last) { decl_metLineCodeExe(file, first, last); }

// ---------------------------------------------------------------------------
// Records.

ParsSpecifier* pars_specifierAlloc() { return g_specifiers.take(); }

// Null is accepted. The type Id is the specifier's only freed member before the record returns to
// its pool.
void pars_specifierFree(ParsSpecifier* spec) {
  if (!spec) return;
  idFree(&spec->type);
  g_specifiers.give(spec);
}

ParsDecl* pars_declAlloc() {
  ParsDecl* d = g_decls.take();
  // A new declaration is a ring of one: it is its own next.
  d->next = d;
  return d;
}

// Frees every declaration of the ring together with the names, types, parameter ring, argument and
// initializer expressions and initializer text each one owns. A null ring does nothing.
void pars_declFree(ParsDecl* ring) {
  for (ParsDecl* d : ringItems(ring)) {
    idFree(&d->name);
    idFree(&d->type);
    pars_argsFree(d->params);
    pars_exprFree(d->args);
    pars_exprFree(d->init);
    memFree(d->initText, "pars_declFree");
    g_decls.give(d);
  }
}

ParsArgs* pars_argsAlloc() {
  ParsArgs* a = g_args.take();
  // Like declarations, a new parameter starts as a one-element ring.
  a->next = a;
  return a;
}

// Each parameter owns its specifier, its declaration ring and its raw token Id. All of them are
// freed before the record goes back to the pool.
void pars_argsFree(ParsArgs* ring) {
  for (ParsArgs* a : ringItems(ring)) {
    pars_specifierFree(a->spec);
    pars_declFree(a->decl);
    idFree(&a->raw);
    g_args.give(a);
  }
}

ParsScope* pars_scopeAlloc() { return g_scopes.take(); }

// Frees the captured body stream and the pending member initializers of a deferred function body.
void pars_scopeCBlsDestroy(ParsScope* scope) {
  if (!scope) return;
  sStreamFree(scope->body);
  pars_exprFree(scope->memInit);
  g_scopes.give(scope);
}

ParsDeclarator* pars_declaratorAlloc() { return g_declarators.take(); }

// Walks the chain of nested declarators iteratively. Each level's nested pointer is read before
// that level goes back to the pool.
void pars_declaratorFree(ParsDeclarator* d) {
  while (d) {
    ParsDeclarator* nested = d->nested;
    idFree(&d->name);
    idFree(&d->ptr);
    idFree(&d->array);
    pars_argsFree(d->params);
    pars_exprFree(d->args);
    g_declarators.give(d);
    d = nested;
  }
}

// ---------------------------------------------------------------------------
// Life cycle.

void parsInitOnce() {
  // The debug flags are bound once per process; parsClear does not reset this guard.
  static bool done = false;
  if (done) return;
  done = true;
  debugFlagLookup("pars", "expr", DEBUG_TYPE_BOOL, &g_debugExpr);
  debugFlagLookup("pars", "constructor", DEBUG_TYPE_BOOL, &g_debugConstructor);
}

void parsSetUp() { parsInitOnce(); }
void parsFinish() { parsClear(); }

// Resets the assembler and interrupt modes and frees every pooled record. The C++ switch and the
// inactive reader are kept.
void parsClear() {
  g_casm = 0;
  g_interrupt = 0;
  g_specifiers.clear();
  g_decls.clear();
  g_args.clear();
  g_scopes.clear();
  g_declarators.clear();
}

void parsSetCplusplus(int flag) { g_cplusplus = flag; }

// The comparison ignores case. Any other value leaves g_casm as it was.
void parsCasmExtension(const char* value) {
  if (value && strcasecmp(value, "_CASM") == 0) g_casm = 1;
}

// Code 1 turns the mode off, 2 turns it on, 3 marks only the next function, and 4 toggles, so from
// -1 it goes to 0. Any other code changes nothing and marks no function.
void parsInterruptPragma(int code) {
  switch (code) {
    case 1:
      g_interrupt = 0;
      break;
    case 2:
      g_interrupt = 1;
      break;
    case 3:
      g_interrupt = -1;
      break;
    case 4:
      g_interrupt = g_interrupt ? 0 : 1;
      break;
    default:
      return;
  }
  if (CDeclEntity* function = decl_currentFunction()) {
    decl_setInterrupt(function, g_interrupt != 0);
    if (g_interrupt == -1) g_interrupt = 0;
  }
}

void metClassScope(int line, const char* name, int isClass) {
  metScopeEnter(name, isClass ? MET_SCOPE_CLASS : MET_SCOPE_STRUCT, line, 0);
}

// ---------------------------------------------------------------------------
// Translation unit.

void pars_translationUnit() {
  // The per-unit warnings are re-armed before the unit's top-level declarations are read one by
  // one.
  g_warnedNesting = g_warnedUnclosed = false;
  while (Token() != CTOK_EOF) pars_externalDeclaration(nullptr, 1, 1, nullptr);
}

// Skips an optional export, the template keyword and its angle-bracketed list, counting only "<"
// and ">" tokens. For "template <class T>" the depth goes 1 at "<" and back to 0 at ">". The
// header's lines are counted as declarative code.
void pars_templateHeader() {
  CDeclFile* file = File();
  const int line = Line();
  if (Token() == CTOK_EXPORT) Next();
  Next();  // template
  if (Token() == CTOK_LT) {
    int depth = 0;
    for (int t = Token(); t != CTOK_EOF; t = Token()) {
      if (t == CTOK_LT) ++depth;
      if (t == CTOK_GT) --depth;
      Next();
      if (depth <= 0) break;
    }
  }
  countDecl(file, line, Line());
}

int pars_staticAssert() {
  // static_assert is recognized by its spelling: an identifier "_Static_assert" or "static_assert"
  // directly followed by "(".
  if (Token() != CTOK_IDENTIFIER || Token2() != CTOK_LPAREN) return 0;
  const char* word = Literal();
  if (!word || (std::strcmp(word, "_Static_assert") != 0 && std::strcmp(word, "static_assert") != 0)) return 0;
  CDeclFile* file = File();
  const int line = Line();
  // Consumes the name and the "(" so that the arguments are read as an expression list, which
  // records their uses.
  Next2();
  pars_expressionList(nullptr, DREF_USE, 1);
  pars_skipTo({CTOK_RPAREN, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
  if (Token() == CTOK_RPAREN) Next();
  if (Token() == CTOK_SEMICOLON) Next();
  countDecl(file, line, Line());
  return 1;
}

// Takes ownership of spec: every branch either frees it or passes it on. The knr and ctor flags go
// through to pars_Entity.
void pars_externalDeclaration(ParsSpecifier* spec, int knr, int ctor, ParsScope** deferred) {
  ParsNesting nesting;
  if (nesting.tooDeep() || Token() == CTOK_EOF) {
    pars_specifierFree(spec);
    return;
  }
  // static_assert is looked for only when no specifier is inherited, for example not inside an
  // extern "C" block.
  if (!spec && pars_staticAssert()) return;
  // Several template headers may precede a single declaration.
  while (Token() == CTOK_TEMPLATE || (Token() == CTOK_EXPORT && Token2() == CTOK_TEMPLATE))
    pars_templateHeader();
  CDeclFile* file = File();
  const int line = Line();
  const int t = Token();
  if (t == CTOK_NAMESPACE) {
    pars_specifierFree(spec);
    pars_namespace();
  } else if (t == CTOK_TYPEDEF) {
    pars_typedef(spec);
  } else if (t == CTOK_USING) {
    pars_specifierFree(spec);
    pars_using();
  } else if (t == CTOK_EXTERN && Token2() == CTOK_STRING_LITERAL) {
    pars_linkage(spec);
  } else {
    // A zero result means no token was consumed, or the declaration was a lone ";"; Skip is then
    // called at the current token.
    if (pars_Entity(spec, knr, ctor, deferred) == 0 && Token() != CTOK_EOF) Skip();
    if (Token() == CTOK_SEMICOLON) Next();
  }
  // The statement is recorded from the line where the declaration began.
  decl_metStmtDecl(file, line);
}

namespace {

bool interruptWords() { return pars_interruptWords() != 0; }

const char* currentFileName() {
  const char* name = lexSourceCurrentFile();
  return name ? name : "";
}

}  // namespace

// Consumes a run of interrupt keywords, each of which may carry one bracketed or parenthesized
// group that is skipped whole. Returns 1 when at least one keyword was found.
int pars_interruptWords() {
  int found = 0;
  while (Token() == CTOK_INTERRUPT) {
    found = 1;
    Next();
    if (Token() == CTOK_LBRACKET || Token() == CTOK_LPAREN) pars_skipBalanced();
  }
  return found;
}

// Decides whether a declaration such as "Foo f(a, 3);" defines an object with constructor
// arguments rather than declaring a function. This is only possible in C++. For "Foo f(int n);"
// the result is 0.
int pars_declTestConstructor(const ParsDecl* decl) {
  if (!pars_cplusplus() || !decl || !decl->name || !decl->type) return 0;
  if (decl->params) {
    for (const ParsArgs* a : ringItems(const_cast<ParsArgs*>(decl->params))) {
      if (!a->raw) return 0;
      // The raw Id is a ring addressed by its last part, so next is its first token. A leading
      // type keyword or "..." makes the list a prototype.
      const IdPart* first = a->raw->next;
      switch (first->kind) {
        case CTOK_BOOL:
        case CTOK_CHAR:
        case CTOK_CLASS:
        case CTOK_CONST:
        case CTOK_DOUBLE:
        case CTOK_ENUM:
        case CTOK_FLOAT:
        case CTOK_INT:
        case CTOK_LONG:
        case CTOK_REGISTER:
        case CTOK_SHORT:
        case CTOK_SIGNED:
        case CTOK_STRUCT:
        case CTOK_TYPENAME:
        case CTOK_UNION:
        case CTOK_UNSIGNED:
        case CTOK_VOID:
        case CTOK_WCHAR_T:
        case CTOK_PLACEMENT:
        case CTOK_EXTENSION_TYPE:
        case CTOK_TYPEOF:
        case CTOK_ELLIPSIS:
          return 0;
        default:
          break;
      }
      if (first->kind == CTOK_IDENTIFIER || first->kind == CTOK_COLONCOLON) {
        // The text up to the first blank.
        char* text = idText(a->raw);
        std::string word = text ? text : "";
        memFree(text, "pars_declTestConstructor");
        // Only the text up to the first blank is looked up. A parameter beginning with a known
        // type name means a prototype.
        const size_t blank = word.find(' ');
        if (blank != std::string::npos) word.resize(blank);
        if (!word.empty() && declEvents()->decl_typeLookupFull(word.c_str())) return 0;
      }
    }
    // No parameter looked like a type, so the parentheses hold constructor arguments.
    return 1;
  }
  // Without parameters, a declaration with an initializer is not read as a constructor. Otherwise,
  // "Foo x;" counts when Foo is a known class, and "Foo* p;" does not.
  if (decl->init) return 0;
  // The identifier and `::` parts of the type must name a known class.
  Id* name = nullptr;
  for (const IdPart* p = decl->type->next;; p = p->next) {
    if (p->kind == CTOK_STAR || p->kind == CTOK_AMP) {
      idFree(&name);
      return 0;
    }
    if (p->kind == CTOK_IDENTIFIER || p->kind == CTOK_COLONCOLON) idAppendPart(p, &name);
    if (p == decl->type) break;
  }
  const int known = name && pars_isKnownClass(name);
  idFree(&name);
  return known;
}

// Builds the parameter signature text. Each parameter is written as "type;name", the parameters
// are joined by commas, and "=" marks a default value. For (int a, char b = 0) the text is
// "int;a,char;b=". Parameters without a declaration are skipped, and the result is allocated with
// memString.
char* pars_parameterText(const ParsArgs* params) {
  std::string s;
  bool first = true;
  for (const ParsArgs* a : ringItems(const_cast<ParsArgs*>(params))) {
    const ParsDecl* d = a->decl;
    if (!d) continue;
    if (!first) s += ",";
    first = false;
    char* type = idText(d->type);
    char* name = idText(d->name);
    if (type) {
      s += type;
      if (name) s += std::string(";") + name;
    } else if (name) {
      s += name;
    }
    if (d->init) s += "=";
    memFree(type, "pars_parameterText");
    memFree(name, "pars_parameterText");
  }
  return memString(s.c_str(), "pars_parameterText");
}

void pars_knrMatch(ParsArgs* params, ParsDecl* decls) {
  for (ParsArgs* a : ringItems(params)) {
    ParsDecl* d = a->decl;
    // In "f(a, b)" each bare name may have been read as a type. It is moved to the name slot so
    // the names can be matched below.
    if (d && !d->name && d->type) {  // an identifier list read as types
      d->name = d->type;
      d->type = nullptr;
    }
  }
  // Each K&R declarator gives its type to the first parameter with the same name and records its
  // own position there. For "f(a) int a; {" parameter a gets type int. Declarators that match no
  // parameter are freed with the ring at the end, since this call owns decls.
  for (ParsDecl* k : ringItems(decls)) {
    for (ParsArgs* a : ringItems(params)) {
      ParsDecl* d = a->decl;
      if (!d || !d->name || !k->name || idCompare(d->name, k->name) != 0) continue;
      idFree(&d->type);
      d->type = k->type;
      k->type = nullptr;
      d->knrLine = idLine(k->name);
      d->knrColumn = idColumn(k->name);
      break;
    }
  }
  pars_declFree(decls);
}

// Callback for evalIfExpression. It reads a name made of letters, digits, "_", "$" and ":", looks
// up the value text stored for it and evaluates that text without a callback. For "N+1" where N
// holds "4", it sets the value to 4 and moves the cursor to "+1". On failure it returns 0 and
// leaves the cursor unchanged.
int pars_CBevalIdValue(const char** cursor, int* value) {
  const char* p = *cursor;
  const char* start = p;
  while (*p && (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '$' || *p == ':')) ++p;
  if (p == start) return 0;
  const std::string name(start, static_cast<size_t>(p - start));
  const char* text = declEvents()->decl_entityValueLookup(name.c_str());
  if (!text) return 0;
  const std::string copy = text;  // the lookup's slot may be reused
  int v = 0;
  if (!evalIfExpression(copy.c_str(), &v, nullptr)) return 0;
  *value = v;
  *cursor = p;
  return 1;
}

// Returns the decimal value when the text evaluates, and the text unchanged when it does not.
// "2*3" gives "6" with ok set; an unknown "x" gives "x"; null gives "" with ok false.
std::string pars_valueText(const char* text, bool* ok) {
  int value = 0;
  *ok = text && *text && evalIfExpression(text, &value, pars_CBevalIdValue);
  return *ok ? std::to_string(value) : std::string(text ? text : "");
}

// ---------------------------------------------------------------------------
// pars_Entity.

namespace {

void freeTypes(std::vector<Id*>& types) {
  for (Id*& t : types) idFree(&t);
  types.clear();
}

// A parameter with a parameter list of its own is a function parameter.
Id* parameterType(const ParsDecl* d) {
  Id* type = idCopy(d->type);
  if (d->params) {
    for (int k : {CTOK_LPAREN, CTOK_STAR, CTOK_RPAREN, CTOK_LPAREN, CTOK_RPAREN}) idAppendKind(k, &type);
  }
  return type;
}

// Declares each parameter of the function being defined. A parameter whose type came from a K&R
// declaration also gets a definition reference at that declarator's position.
void declareParameters(const ParsDecl* function) {
  for (const ParsArgs* a : ringItems(function->params)) {
    const ParsDecl* d = a->decl;
    if (!d) continue;
    Id* name = idCopy(d->name);
    CDeclEntity* p = declEntityParameter(name, parameterType(d), d->initText);
    if (p && d->knrLine) {
      char* text = idText(d->name);
      decl_refByName(DREF_DEFINITION, DECL_PARAMETER, text, d->knrLine, d->knrColumn,
                     idFile(d->name), 0);
      memFree(text, "pars_Entity");
    }
  }
}

// Whether a parameter list is an identifier list: every parameter one
// identifier and nothing else.
bool isIdentifierList(ParsArgs* params) {
  for (const ParsArgs* a : ringItems(params)) {
    const Id* raw = a->raw;
    if (!a->decl || !raw || raw->next != raw || raw->kind != CTOK_IDENTIFIER) return false;
  }
  return true;
}

// Whether every declarator of a ring names one of the parameters.
bool declaresParameters(ParsDecl* ring, ParsArgs* params) {
  if (!ring) return false;
  for (ParsDecl* k : ringItems(ring)) {
    if (!k->name) return false;
    bool found = false;
    for (ParsArgs* a : ringItems(params)) {
      const Id* name = a->raw;
      found = found || (name && idCompare(name, k->name) == 0);
    }
    if (!found) return false;
  }
  return true;
}

// The K&R parameter declarations after the head of a function with an
// identifier list, up to its `{`. Each declaration must end in `;` and
// declare only parameters. True when they lead to a body: the parameters
// then take their types from them. Otherwise the tokens go back to the end
// of the head, which is read as a prototype, so a wrong guess loses no
// declaration after it.
bool knrDeclarations(ParsDecl* function, int* endLine) {
  ParsDecl* knrDecls = nullptr;
  int line = *endLine;
  bool fits = true;
  Push();
  while (fits && Token() != CTOK_EOF && Token() != CTOK_LBRACE && Token() != CTOK_RBRACE) {
    ParsSpecifier* s = pars_specifierAlloc();
    pars_declSpecifiers(s, pars_findDeclarator(0, 0));
    ParsDecl* ring = pars_declaratorList(s->type, s->tag, &line);
    pars_specifierFree(s);
    fits = Token() == CTOK_SEMICOLON && declaresParameters(ring, function->params);
    if (ring) {
      // Both rings are addressed by their last element. For the accumulated ring a and a new ring
      // b->c->b, a.next becomes b and c.next becomes a, giving a, b, c with c last, in source
      // order.
      if (knrDecls) {  // splice the rings
        ParsDecl* first = knrDecls->next;
        knrDecls->next = ring->next;
        ring->next = first;
      }
      knrDecls = ring;
    }
    // The line after each accepted ";" becomes the new end of the declaration.
    if (fits) {
      Next();
      line = Line();
    }
  }
  // Pop rewinds to the end of the function head. PopIgnore drops the mark and keeps the position
  // at "{".
  if (!fits || Token() != CTOK_LBRACE) {
    pars_declFree(knrDecls);
    Pop();
    return false;
  }
  PopIgnore();
  *endLine = line;
  pars_knrMatch(function->params, knrDecls);
  return true;
}

// At `{`: moves onto its closing brace (not consumed), or to the end.
void skipToClosingBrace() {
  int depth = 0;
  for (int t = Token(); t != CTOK_EOF; t = Token()) {
    if (t == CTOK_LBRACE) ++depth;
    if (t == CTOK_RBRACE && --depth <= 0) return;
    Next();
  }
}

}  // namespace

// Reads one declaration or function definition: interrupt and assembler words, specifiers,
// declarators, the trailing parts of the head, and then either a body or the declared entities. It
// owns spec. Returns 0 when nothing was consumed, according to Serial, and otherwise a positive
// count.
long pars_Entity(ParsSpecifier* spec, int knr, int ctor, ParsScope** deferred) {
  if (Token() == CTOK_SEMICOLON) {
    pars_specifierFree(spec);
    return 0;
  }
  // K&R definitions exist only in C.
  if (pars_cplusplus()) knr = 0;
  const unsigned long start = Serial();
  const int startLine = Line();
  int endLine = startLine;
  bool interrupt = false, assembler = false, isConst = false, isTry = false, hasInit = false;
  if (interruptWords()) interrupt = true;
  // The assembler marker is accepted only in _CASM mode. It may be an identifier "_ASM" or "_CASM"
  // in any case, or a token of the assembler kinds.
  if (g_casm && Token() == CTOK_IDENTIFIER && Literal() &&
      (strcasecmp(Literal(), "_ASM") == 0 || strcasecmp(Literal(), "_CASM") == 0)) {
    assembler = true;
    Next();
    if (interruptWords()) interrupt = true;
  } else if (g_casm && (Token() == CTOK_ASM_FUNCTION || Token() == CTOK_CASM)) {
    assembler = true;
    Next();
    if (interruptWords()) interrupt = true;
  }
  if (!spec) spec = pars_specifierAlloc();
  pars_declSpecifiers(spec, pars_findDeclarator(0, 0));
  if (interruptWords()) interrupt = true;
  ParsDecl* decls = pars_declaratorList(spec->type, spec->tag, &endLine);
  ParsDecl* last = decls;
  ParsExpr* memInit = nullptr;
  std::vector<Id*> throwTypes;
  bool hasThrow = false;

  // K&R test: the last declarator's parameters must be an identifier list.
  // A parameter that is a type keyword (void, int), more than one word or a
  // type with a name makes the list a prototype.
  bool isKnr = knr && last && last->params && isIdentifierList(last->params);
  if (isKnr) {
    // A `const` cancels only as a qualifier of the head itself; followed by
    // more words it begins the first K&R declaration ("const char *name;").
    const int t = Token();
    const bool constHead = t == CTOK_CONST && (Token2() == CTOK_SEMICOLON || Token2() == CTOK_LBRACE);
    // After an identifier list these tokens end the head as a declaration, so the tokens that
    // follow cannot be K&R declarations.
    if (t == CTOK_SEMICOLON || t == CTOK_ASSIGN || t == CTOK_THROW || t == CTOK_INTERRUPT || constHead)
      isKnr = false;
  }
  if (isKnr) isKnr = knrDeclarations(last, &endLine);
  // Reads the rest of the head up to ";", "{", "}" or ")". Each trailing part is handled as it
  // comes.
  if (!isKnr) {
    for (int t = Token();
         t != CTOK_EOF && t != CTOK_SEMICOLON && t != CTOK_LBRACE && t != CTOK_RBRACE && t != CTOK_RPAREN;
         t = Token()) {
      // An initializer belongs to the last declarator and replaces any earlier one. Its lines
      // count as executable code.
      if (t == CTOK_ASSIGN && last) {
        const int l = Line();
        CDeclFile* f = File();
        Next();
        pars_exprFree(last->init);
        last->init = nullptr;
        memFree(last->initText, "pars_Entity");
        last->initText = nullptr;
        pars_initializer(&last->init, &endLine, &last->initText);
        pars_metExe(f, l, endLine);
        continue;
      }
      // A ":" starts member initializers; a repeated list replaces the previous one.
      if (t == CTOK_COLON) {
        if (memInit) pars_exprFree(memInit);
        memInit = nullptr;
        pars_memInitializers(&memInit, &endLine);
        continue;
      }
      // An access label ends the head: "public:" is consumed and the loop stops.
      if ((t == CTOK_PRIVATE || t == CTOK_PROTECTED || t == CTOK_PUBLIC) && Token2() == CTOK_COLON) {
        Next2();
        break;
      }
      // A later throw specification replaces the types of an earlier one.
      if (t == CTOK_THROW) {
        freeTypes(throwTypes);
        hasThrow = true;
        pars_throwSpec(&throwTypes);
        continue;
      }
      if (t == CTOK_INTERRUPT) {
        interrupt = true;
        pars_interruptWords();
        continue;
      }
      // A const anywhere after the declarators marks a const member function, and a try marks a
      // function-try-block.
      if (t == CTOK_CONST) isConst = true;
      if (t == CTOK_TRY) isTry = true;
      Next();
      endLine = Line();
    }
  }
  // The lines are counted in the file of the last declarator's name when it has one.
  CDeclFile* file = last && last->name ? idFile(last->name) : File();
  countDecl(file, startLine, endLine);
  if (g_interrupt) {
    interrupt = true;
    if (g_interrupt == -1) g_interrupt = 0;
  }

  // A "{" after the declarators makes the last declarator a function definition.
  if (Token() == CTOK_LBRACE && last) {  // a function definition
    // An initializer on a definition is evaluated for its references and reported through hasInit.
    // The field is cleared because pars_exprEval has taken the expression.
    if (last->init) {
      hasInit = true;
      pars_exprEval(last->init, nullptr, DREF_USE);
      last->init = nullptr;
    }
    Id* throwMark = nullptr;
    if (hasThrow) id_Alloc(nullptr, 0, Line(), Column(), File(), &throwMark);
    CDeclEntity* function =
        declEntityFunctionBegin(last->name, last->type, pars_parameterText(last->params), isConst, hasInit,
                                spec->cLinkage, throwMark, spec->isFriend);
    // The function entity now holds the name and type, so they are cleared to keep pars_declFree
    // from freeing them.
    last->name = last->type = nullptr;
    idFree(&throwMark);
    if (function && interrupt) decl_setInterrupt(function, 1);
    declareParameters(last);
    // A member function's body is read after its class, from a capture of
    // its tokens; a body left open at the end of the file has no class end
    // to wait for and is read at once.
    bool defer = deferred != nullptr;
    // The body and any catch handlers are skipped from a pushed mark. When no closing brace is
    // reached, Pop rewinds to "{" and the body is read at once.
    if (defer) {
      Push();
      skipToClosingBrace();
      while (isTry && Token() == CTOK_RBRACE && Token2() == CTOK_CATCH) {
        Next2();
        if (Token() == CTOK_LPAREN) pars_skipBalanced();
        if (Token() == CTOK_LBRACE) skipToClosingBrace();
      }
      if (Token() != CTOK_RBRACE) {
        Pop();
        defer = false;
      }
    }
    // Member initializers are evaluated before the body, which is read either as assembler or as a
    // compound statement with handlers.
    if (!defer) {
      pars_exprEval(memInit, nullptr, DREF_USE);
      memInit = nullptr;
      int bodyLine = Line(), bodyColumn = Column();
      if (assembler) {
        asm_functionBody(&bodyLine, &bodyColumn);
      } else {
        pars_compound(0, &bodyLine, &bodyColumn);
        if (isTry) pars_handlers(&bodyLine, &bodyColumn);
      }
      decl_functionEnd(bodyLine, bodyColumn);
    } else {
      // The body (with its handlers) from the mark at `{` through the closing
      // brace, the current token.
      ParsScope* scope = pars_scopeAlloc();
      scope->isTry = isTry;
      scope->memInit = memInit;
      memInit = nullptr;
      const int closeLine = Line(), closeColumn = Column();
      scope->body = Capture();
      scope->scope = decl_scopeSuspend(closeLine, closeColumn);
      *deferred = scope;
      // The closing brace is consumed after the capture.
      if (Token() == CTOK_RBRACE) Next();
    }
  } else {
    // A friend takes precedence over extern; otherwise "extern int x;" is a declaration and "int
    // x;" a definition.
    const int refKind = spec->isFriend   ? DREF_FRIEND
                        : spec->isExtern ? DREF_DECLARATION
                                         : DREF_DEFINITION;
    // An extern declaration is never read as an object with constructor arguments.
    if (spec->isExtern) ctor = 0;
    CDeclEntity* lastEntity = nullptr;
    for (ParsDecl* d : ringItems(decls)) {
      if (!d->name) continue;
      // An object with constructor arguments: a constructor expression naming the class and
      // carrying the arguments is evaluated against the class entity. When there were arguments,
      // an init reference is recorded for the object's name.
      if (ctor && pars_declTestConstructor(d)) {
        Id* cls = nullptr;
        for (const IdPart* p = d->type->next;; p = p->next) {
          if (p->kind == CTOK_IDENTIFIER || p->kind == CTOK_COLONCOLON) idAppendPart(p, &cls);
          if (p == d->type) break;
        }
        if (pars_debugConstructor()) {
          char* n = idText(d->name);
          std::printf("Constructor: %s [%s:%d]\n", n ? n : "", currentFileName(), idLine(d->name));
          memFree(n, "pars_Entity");
        }
        ParsExpr* e = nullptr;
        pars_exprAlloc(&e, PARS_EXPR_CONSTRUCTOR, cls, nullptr);
        const bool hadArgs = d->args != nullptr;
        e = pars_exprJoin(e, d->args);
        d->args = nullptr;
        char* clsText = idText(cls);
        CDeclEntity* classEntity = clsText ? declEvents()->decl_classLookupFull(clsText) : nullptr;
        memFree(clsText, "pars_Entity");
        pars_exprEval(e, classEntity, DREF_USE);
        Id* name = idCopy(d->name);
        lastEntity = decl_variable(d->name, d->type, d->tag, refKind, nullptr);
        d->name = d->type = nullptr;
        if (hadArgs)
          declRefId(DREF_INIT, 0, name, nullptr, 0, 1);
        else
          idFree(&name);
        continue;
      }
      // Without parameters the declarator is a variable, or a friend class when the specifier is a
      // friend.
      if (!d->params) {
        if (spec->isFriend) {
          lastEntity = decl_classDeclare(1, d->name, 1);
          d->name = nullptr;
          continue;
        }
        std::string value;
        // The stored value is the evaluated text of the initializer: "int n = 2*3;" stores "6",
        // and text that cannot be evaluated is stored as written.
        if (d->init) {
          bool ok = false;
          value = pars_valueText(d->initText ? d->initText : pars_exprTextConstant(d->init), &ok);
        }
        // The name is copied before decl_variable takes it, so the init reference has a name of
        // its own.
        Id* name = d->init ? idCopy(d->name) : nullptr;
        lastEntity = decl_variable(d->name, d->type, d->tag, refKind, d->init ? value.c_str() : nullptr);
        d->name = d->type = nullptr;
        if (name) declRefId(DREF_INIT, 0, name, nullptr, 0, 1);
        pars_exprEval(d->init, nullptr, DREF_USE);
        d->init = nullptr;
        continue;
      }
      // A function declarator with an initializer, as in "= 0", is declared pure.
      bool pure = false;
      if (d->init) {
        pure = true;
        pars_exprEval(d->init, nullptr, DREF_USE);
        d->init = nullptr;
      }
      if (spec->isFriend) {
        lastEntity = declRefId(DREF_FRIEND, DECL_FUNCTION, d->name, nullptr, 0, 1);
        d->name = nullptr;
        continue;
      }
      Id* throwMark = nullptr;
      if (hasThrow) id_Alloc(nullptr, 0, Line(), Column(), File(), &throwMark);
      CDeclEntity* function = decl_functionDeclare(d->name, d->type, pars_parameterText(d->params), isConst,
                                                   pure, spec->cLinkage, throwMark);
      idFree(&throwMark);
      d->name = d->type = nullptr;
      if (function && interrupt) decl_setInterrupt(function, 1);
      // Each parameter type is recorded as used by the declared function.
      for (const ParsArgs* a : ringItems(d->params))
        if (a->decl && a->decl->type && function) decl_refType(DREF_USE, function, a->decl->type);
      lastEntity = function;
    }
    // The throw types pass to the last entity one by one and are nulled so freeTypes skips them.
    // An empty "throw()" records a null type.
    if (hasThrow && lastEntity) {
      for (Id*& t : throwTypes) {
        declRefExceptionAllow(lastEntity, t);
        t = nullptr;
      }
      if (throwTypes.empty()) declRefExceptionAllow(lastEntity, nullptr);
    }
  }
  freeTypes(throwTypes);
  pars_exprFree(memInit);
  pars_declFree(decls);
  pars_specifierFree(spec);
  // When Serial went backwards the result is 1, which still counts as progress.
  const unsigned long end = Serial();
  if (end == start) return 0;
  return end > start ? static_cast<long>(end - start) : 1;
}

// ---------------------------------------------------------------------------
// Typedefs, linkage blocks, namespaces, using.

void pars_typedef(ParsSpecifier* spec) {
  CDeclFile* file = File();
  const int line = Line();
  int endLine = line;
  if (!spec) spec = pars_specifierAlloc();
  // The declarator limit is taken while still at the typedef keyword.
  const unsigned long limit = pars_findDeclarator(1, 0);
  Next();  // typedef
  pars_declSpecifiers(spec, limit);
  ParsDecl* decls = pars_declaratorList(spec->type, spec->tag, &endLine);
  Id* firstName = nullptr;
  // An unnamed tagged type, such as "typedef struct {...} A, *PA;", takes its first name A as its
  // type. Each later name, here PA, gets A joined with its own declarator type.
  const bool unnamed = !spec->type && spec->tag;
  for (ParsDecl* d : ringItems(decls)) {
    if (!d->name) continue;
    Id* type = d->type;
    d->type = nullptr;
    if (unnamed) {
      if (!firstName)
        firstName = idCopy(d->name);
      else
        type = idJoin(idCopy(firstName), type);
    }
    decl_typedef(d->name, type, spec->tag);
    d->name = nullptr;
  }
  idFree(&firstName);
  pars_declFree(decls);
  pars_specifierFree(spec);
  countDecl(file, line, endLine);
  if (Token() == CTOK_SEMICOLON) Next();
}

void pars_linkage(ParsSpecifier* spec) {
  CDeclFile* file = File();
  const int line = Line();
  if (!spec) spec = pars_specifierAlloc();
  // Both a single declaration and a block are extern with C linkage.
  spec->isExtern = spec->cLinkage = 1;
  Next2();  // extern "C"
  if (Token() != CTOK_LBRACE) {
    // The single declaration takes ownership of spec.
    pars_externalDeclaration(spec, 1, 0, nullptr);
    return;
  }
  Next();
  while (Token() != CTOK_RBRACE && Token() != CTOK_EOF) {
    // Each declaration of the block gets a fresh specifier that copies the friend and inline
    // flags, because pars_externalDeclaration consumes it.
    ParsSpecifier* copy = pars_specifierAlloc();
    copy->isExtern = copy->cLinkage = 1;
    copy->isFriend = spec->isFriend;
    copy->isInline = spec->isInline;
    pars_externalDeclaration(copy, 1, 0, nullptr);
  }
  countDecl(file, line, Line());
  if (Token() == CTOK_RBRACE) Next();
  pars_specifierFree(spec);
}

void pars_namespace() {
  CDeclFile* file = File();
  const int line = Line();
  Next();  // namespace
  Id* name = nullptr;
  if (Token() == CTOK_IDENTIFIER) {
    idAppendToken(&name);
    Next();
  }
  // A namespace alias, "namespace A = B::C;", gives both names to decl_namespaceAlias.
  if (name && Token() == CTOK_ASSIGN) {
    Next();
    Id* target = nullptr;
    pars_qualifiedName(1, 0, &target);
    decl_namespaceAlias(name, target);
    pars_skipTo({CTOK_SEMICOLON, CTOK_RBRACE});
    if (Token() == CTOK_SEMICOLON) Next();
    return;
  }
  // Any other form after the name is skipped up to ";" or "}".
  if (Token() != CTOK_LBRACE) {
    idFree(&name);
    pars_skipTo({CTOK_SEMICOLON, CTOK_RBRACE});
    if (Token() == CTOK_SEMICOLON) Next();
    return;
  }
  countDecl(file, line, Line());
  // An unnamed namespace begins with a null name.
  decl_namespaceBegin(name);
  Next();
  while (Token() != CTOK_RBRACE && Token() != CTOK_EOF) pars_externalDeclaration(nullptr, 0, 1, nullptr);
  // The closing brace's line is counted as declarative code.
  countDecl(File(), Line(), Line());
  decl_namespaceEnd(Line(), Column());
  if (Token() == CTOK_RBRACE) Next();
}

void pars_using() {
  CDeclFile* file = File();
  Next();  // using
  // "using namespace X" is a directive. Any other form is a using-declaration, with an optional
  // typename skipped before the name.
  if (Token() == CTOK_NAMESPACE) {
    Next();
    Id* name = nullptr;
    pars_qualifiedName(1, 0, &name);
    decl_refUsingDirective(name);
  } else {
    if (Token() == CTOK_TYPENAME) Next();
    Id* name = nullptr;
    pars_qualifiedName(1, 0, &name);
    declRefUsingDeclaration(name);
  }
  pars_skipTo({CTOK_SEMICOLON, CTOK_RBRACE});
  if (Token() == CTOK_SEMICOLON) Next();
  decl_metStmtExe(file);
}

// ---------------------------------------------------------------------------
// Inactive code.

namespace {
// Null means ppNextInactiveToken is used.
ParsInactiveReader g_inactiveReader = nullptr;
}  // namespace

void parsSetInactiveReader(ParsInactiveReader reader) { g_inactiveReader = reader; }

// Collects name chains joined by "::", "." or "->" from inactive code. When store is nonzero, each
// chain goes to decl_delayInactive with the position of its first name. "a.b->c d" gives "a.b->c"
// and "d".
void parserInactive(int store) {
  const ParsInactiveReader read = g_inactiveReader ? g_inactiveReader : ppNextInactiveToken;
  std::string chain;
  int chainLine = 0, chainColumn = 0;
  CDeclFile* chainFile = nullptr;
  bool wantName = false;  // after `::`, `.` or `->`
  auto finish = [&] {
    if (!chain.empty() && store) decl_delayInactive(chain.c_str(), chainLine, chainColumn, chainFile);
    chain.clear();
    wantName = false;
  };
  for (;;) {
    int line = 0, column = 0, length = 0;
    const char* text = nullptr;
    CDeclFile* file = nullptr;
    const int kind = read(&line, &column, &text, &length, &file);
    if (kind == CTOK_EOF) break;
    const std::string word =
        text && length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
    // The preprocessor does not know keywords: a keyword ends a chain like
    // any other token.
    if (kind == CTOK_IDENTIFIER && !lexIsKeyword(text, length)) {
      // Two identifiers in a row end the first chain.
      if (!chain.empty() && !wantName) finish();  // two identifiers in a row
      if (chain.empty()) {
        chainLine = line;
        chainColumn = column;
        chainFile = file;
      }
      chain += word;
      wantName = false;
    } else if (!chain.empty() && !wantName &&
               (kind == CTOK_COLONCOLON || kind == CTOK_DOT || kind == CTOK_ARROW)) {
      chain += kind == CTOK_COLONCOLON ? "::" : kind == CTOK_DOT ? "." : "->";
      wantName = true;
    } else {
      finish();
    }
  }
  // The last chain is handed on at end of input.
  finish();
}
