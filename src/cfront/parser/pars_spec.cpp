// Parser: declaration specifiers, names, declarators, initializers, and the
// class, struct, union and enum specifiers with their bodies. This is where
// the parser decides, without complete type information, where the type of
// a declaration ends and the declared name begins.
#include <string>
#include <vector>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/declarations/declev.h"
#include "cfront/parser/pars.h"
#include "cfront/parser/scan.h"
#include "util/memory/mem.h"

namespace {

// True for built-in type words and cv-qualifiers, and also for auto, register, static, mutable,
// explicit and virtual. pars_declSpecifiers appends all of these to the type text.
// pars_findDeclarator does not count explicit, virtual and static as a type.
bool isTypeKeyword(int t) {
  switch (t) {
    case CTOK_AUTO:
    case CTOK_BOOL:
    case CTOK_CHAR:
    case CTOK_CONST:
    case CTOK_DOUBLE:
    case CTOK_EXPLICIT:
    case CTOK_FLOAT:
    case CTOK_INT:
    case CTOK_LONG:
    case CTOK_MUTABLE:
    case CTOK_REGISTER:
    case CTOK_SHORT:
    case CTOK_SIGNED:
    case CTOK_STATIC:
    case CTOK_UNSIGNED:
    case CTOK_VIRTUAL:
    case CTOK_VOID:
    case CTOK_VOLATILE:
    case CTOK_WCHAR_T:
    case CTOK_EXTENSION_TYPE:
      return true;
    default:
      return false;
  }
}

// Single tokens that form a complete operator name after `operator`. new, delete, `()` and `[]`
// are matched separately in pars_operatorName.
bool isOperatorToken(int t) {
  switch (t) {
    case CTOK_AMP:
    case CTOK_AMPAMP:
    case CTOK_AMPASSIGN:
    case CTOK_ARROW:
    case CTOK_ARROWSTAR:
    case CTOK_BAR:
    case CTOK_BARBAR:
    case CTOK_BARASSIGN:
    case CTOK_CARET:
    case CTOK_CARETASSIGN:
    case CTOK_COMMA:
    case CTOK_ASSIGN:
    case CTOK_EQ:
    case CTOK_NOT:
    case CTOK_GT:
    case CTOK_GE:
    case CTOK_SHR:
    case CTOK_SHRASSIGN:
    case CTOK_LT:
    case CTOK_LE:
    case CTOK_SHL:
    case CTOK_SHLASSIGN:
    case CTOK_MINUS:
    case CTOK_MINUSASSIGN:
    case CTOK_MINUSMINUS:
    case CTOK_NE:
    case CTOK_PERCENT:
    case CTOK_PERCENTASSIGN:
    case CTOK_PLUS:
    case CTOK_PLUSASSIGN:
    case CTOK_PLUSPLUS:
    case CTOK_SLASH:
    case CTOK_SLASHASSIGN:
    case CTOK_STAR:
    case CTOK_STARASSIGN:
    case CTOK_TILDE:
      return true;
    default:
      return false;
  }
}

// A limit of 0 means no limit. Otherwise this is true only while the current token's serial is
// below the limit, which is the serial pars_findDeclarator returned for where the declarator
// begins. With limit 42, reading stops at the token with serial 42.
bool before(unsigned long limit) { return limit == 0 || Serial() < limit; }

template <typename T>
std::vector<T*> ring(T* last) {
  std::vector<T*> v;
  if (!last) return v;
  for (T* p = last->next;; p = p->next) {
    v.push_back(p);
    if (p == last) break;
  }
  return v;
}

// Keeps a list circular: *last points at the last item and its next at the first. Example: with
// last = B and B->next = A, appending C gives C->next = A, B->next = C and last = C. A lone item
// links to itself.
template <typename T>
void ringAppend(T** last, T* item) {
  if (*last) {
    item->next = (*last)->next;
    (*last)->next = item;
  } else {
    item->next = item;
  }
  *last = item;
}

// The closing token is consumed only when it is actually reached, so when it is missing, the `;`,
// `{` or `}` that stopped the skip is left for the caller.
void skipPast(int closing) {
  pars_skipTo({closing, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
  if (Token() == closing) Next();
}

// Set while a parameter list is read as an expression list before it is
// read again as parameters.
int g_readingAhead = 0;

// The raw tokens of one parameter, up to `,` or `)` at depth 0, and at most
// kRawParameterTokens of them: a parameter list left open would otherwise
// be read to the end of the file at every level of nesting.
constexpr int kRawParameterTokens = 1000;

// Copies tokens into a text between Push and Pop, so the caller can parse the same tokens again. A
// `,` or `)` ends the copy only at depth 0; `;` and braces end it at any depth. For `int
// (*f)(int), x` the copy is `int ( * f ) ( int )`.
Id* rawParameter() {
  Id* raw = nullptr;
  Push();
  int depth = 0;
  int count = 0;
  for (int t = Token(); t != CTOK_EOF && ++count <= kRawParameterTokens; t = Token()) {
    if (depth == 0 && (t == CTOK_COMMA || t == CTOK_RPAREN)) break;
    if (t == CTOK_SEMICOLON || t == CTOK_LBRACE || t == CTOK_RBRACE) break;
    if (t == CTOK_LPAREN || t == CTOK_LBRACKET) ++depth;
    if (t == CTOK_RPAREN || t == CTOK_RBRACKET) --depth;
    idAppendToken(&raw);
    Next();
  }
  Pop();
  return raw;
}

// The declarator level that carries the name.
bool hasSuffix(const ParsDeclarator* d) { return d->params || d->array; }

// In a parameter: a type name is read and dropped together with the token
// after it (the specifiers are then read without a limit).
void dropTypeName() {
  // pars_qualifiedName also skips any template arguments, so a name like `vector<int>` is dropped
  // as a whole.
  Id* name = nullptr;
  pars_qualifiedName(1, 0, &name);
  idFree(&name);
  const int t = Token();
  // EOF, `)` and `,` are kept so that the scan in pars_findDeclarator still stops on them.
  if (t != CTOK_EOF && t != CTOK_RPAREN && t != CTOK_COMMA) Next();
}

}  // namespace

// ---------------------------------------------------------------------------
// Where the declarator begins.

unsigned long pars_findDeclarator(int skip, int parameterMode) {
  // Measures only: the position saved here is restored at the end. The result is the serial of the
  // token where the declarator starts, or 0 when none is found. Callers pass it as the limit of
  // pars_declSpecifiers, where 0 means unlimited.
  Push();
  for (int i = 0; i < skip && Token() != CTOK_EOF; ++i) Next();
  // candidate is the serial of the last name that is not a known type; typeCandidate is the serial
  // of the last name that is one. The later name of each kind wins.
  unsigned long result = 0, candidate = 0, typeCandidate = 0;
  unsigned long firstName = 0;  // the first name of the scan, when nothing but specifier words precede it
  bool anyType = false;         // a built-in type word or a name was seen
  bool lastWasName = false;
  int stop = 0;
  unsigned long stopSerial = 0;
  for (;;) {
    const int t = Token();
    const bool afterName = lastWasName;
    lastWasName = false;
    // Pointer and reference marks, `operator` and `~` can begin a declarator. The other tokens
    // here end the declarator part of a declaration, so the scan stops on them.
    if (t == CTOK_EOF || t == CTOK_AMP || t == CTOK_RPAREN || t == CTOK_STAR || t == CTOK_OPERATOR ||
        t == CTOK_TILDE || t == CTOK_COMMA || t == CTOK_SEMICOLON || t == CTOK_LBRACKET || t == CTOK_ASSIGN ||
        t == CTOK_COLON || t == CTOK_LBRACE || t == CTOK_RBRACE || t == CTOK_TRY) {
      stop = t;
      stopSerial = Serial();
      break;
    }
    // result is set only by the branch for a bare `::` before `operator` or `~`. The token that
    // follows that `::` is then a stop token anyway.
    if (result) break;
    if (t == CTOK_LPAREN) {
      // A known class name that opens the scan and is followed directly by
      // its parameter list declares a constructor: the name is the
      // declarator, not the type of the names inside the parentheses.
      if (!candidate && typeCandidate && typeCandidate == firstName && afterName) candidate = typeCandidate;
      // With no name yet, only the `(` is consumed and the scan continues inside the group. In
      // `int (*fp)(int)` the scan reaches `*` and stops there.
      if (!candidate) {
        Next();
        continue;
      }
      // With a name already seen, the scan looks past the balanced group. If another `(` follows,
      // that group is entered. Otherwise the name just before this group is the declarator, as in
      // `int f(int);`.
      Push();
      pars_skipBalanced();
      const int after = Token();
      Pop();
      if (after == CTOK_LPAREN) {
        Next();
        continue;
      }
      break;
    }
    if (parameterMode && t == CTOK_IDENTIFIER && Token2() != CTOK_COLONCOLON) {
      Id* word = nullptr;
      idAppendToken(&word);
      const bool known = pars_isKnownType(word) || pars_isKnownClass(word);
      idFree(&word);
      // Example: in `(Foo x)` with Foo known, both Foo and x are dropped. The scan then stops at
      // `)` with no candidate and returns 0, so the specifiers are read without a limit and stop
      // after the single name Foo.
      if (known) {
        dropTypeName();
        continue;
      }
    }
    // In a parameter, a qualified name is taken as part of the type and dropped in the same way.
    if (parameterMode && (t == CTOK_COLONCOLON || (t == CTOK_IDENTIFIER && Token2() == CTOK_COLONCOLON))) {
      dropTypeName();
      continue;
    }
    // In `static Foo bar;` with Foo known, typeCandidate is Foo and candidate is bar, so bar is
    // returned. firstName is set only while no type word or name precedes.
    if (t == CTOK_IDENTIFIER || (t == CTOK_COLONCOLON && Token2() == CTOK_IDENTIFIER)) {
      const unsigned long serial = Serial();
      if (!anyType) firstName = serial;
      anyType = true;
      lastWasName = true;
      Id* name = nullptr;
      pars_qualifiedName(1, 0, &name);
      if (pars_isKnownType(name))
        typeCandidate = serial;
      else
        candidate = serial;
      idFree(&name);
      continue;
    }
    if (t == CTOK_COLONCOLON) {
      Next();
      if (Token() == CTOK_TEMPLATE) Next();
      if (Token() == CTOK_OPERATOR || Token() == CTOK_TILDE) result = candidate;
      continue;
    }
    // The name after class, struct or union is skipped as a pair with its key, so it never becomes
    // a candidate.
    if ((t == CTOK_CLASS || t == CTOK_STRUCT || t == CTOK_UNION) && Token2() == CTOK_IDENTIFIER) {
      anyType = true;
      Next2();
      continue;
    }
    // explicit, virtual and static leave anyType false. A name after them is therefore still
    // firstName, and the constructor check at `(` can still pick it: in `explicit A(int);`, with A
    // known, A is the result.
    if (isTypeKeyword(t) && t != CTOK_EXPLICIT && t != CTOK_VIRTUAL && t != CTOK_STATIC) anyType = true;
    Next();
  }
  // Fallback order: a stop at `&`, `*`, `operator` or `~` means the declarator begins at that
  // token. Otherwise the last non-type name is used, and failing that the last type name. `char
  // *p;` gives the serial of `*`; `Foo;` with Foo known gives Foo's.
  if (!result) {
    if (stop == CTOK_AMP || stop == CTOK_STAR || stop == CTOK_OPERATOR || stop == CTOK_TILDE)
      result = stopSerial;
    else
      result = candidate ? candidate : typeCandidate;
  }
  Pop();
  return result;
}

// ---------------------------------------------------------------------------
// Specifiers and names.

void pars_declSpecifiers(ParsSpecifier* spec, unsigned long limit) {
  // Once a class or enum specifier has been read, a following name is the declarator, not more
  // type: the x in `struct S {...} x;`.
  bool namesAllowed = true;
  while (before(limit)) {
    const int t = Token();
    if (isTypeKeyword(t)) {
      idAppendToken(&spec->type);
      Next();
    } else if (t == CTOK_CLASS || t == CTOK_STRUCT || t == CTOK_UNION) {
      pars_classSpecifier(spec);
      namesAllowed = false;
    } else if (t == CTOK_ENUM) {
      pars_enumSpecifier(spec);
      namesAllowed = false;
    } else if ((t == CTOK_IDENTIFIER || t == CTOK_COLONCOLON) && namesAllowed) {
      // If a name consumes nothing, the specifiers end. With no limit, one name is the whole type
      // name, so `Foo bar` stops before bar. With a limit, names are read up to that limit.
      const unsigned long start = Serial();
      pars_qualifiedName(1, limit, &spec->type);
      if (Serial() == start) return;
      if (!limit) return;
    } else if (t == CTOK_EXTERN) {
      spec->isExtern = 1;
      Next();
    } else if (t == CTOK_FRIEND) {
      spec->isFriend = 1;
      Next();
    } else if (t == CTOK_INLINE) {
      spec->isInline = 1;
      Next();
    } else if (t == CTOK_TYPENAME) {
      // After typename, the qualified name completes the specifiers.
      Next();
      pars_qualifiedName(1, limit, &spec->type);
      return;
    } else if (t == CTOK_PLACEMENT) {
      Next();
      pars_placementOperand();
    } else if (t == CTOK_TYPEOF && Token2() == CTOK_LPAREN) {
      pars_typeof(spec);
    } else {
      return;
    }
  }
}

// The position is appended to the type text and the operand is read only for its references; its
// expression is not kept. Anything left before `)` is skipped.
void pars_typeof(ParsSpecifier* spec) {
  Next();  // __typeof__
  Next();  // (
  idAppendPosition(&spec->type);
  pars_expressionList(nullptr, DREF_USE, 1);
  skipPast(CTOK_RPAREN);
}

// Consumes literals, operators and balanced parenthesized groups. It stops at any other token,
// including names, and at a `(` followed by `*`, which begins a function-pointer declarator.
void pars_placementOperand() {
  for (;;) {
    const int t = Token();
    switch (t) {
      case CTOK_CHARACTER_LITERAL:
      case CTOK_INTEGER_LITERAL:
      case CTOK_FLOATING_LITERAL:
      case CTOK_AMP:
      case CTOK_AMPAMP:
      case CTOK_BAR:
      case CTOK_BARBAR:
      case CTOK_CARET:
      case CTOK_COLON:
      case CTOK_EQ:
      case CTOK_NOT:
      case CTOK_GT:
      case CTOK_GE:
      case CTOK_SHR:
      case CTOK_LT:
      case CTOK_LE:
      case CTOK_SHL:
      case CTOK_MINUS:
      case CTOK_NE:
      case CTOK_PERCENT:
      case CTOK_PLUS:
      case CTOK_QUESTION:
      case CTOK_SIZEOF:
      case CTOK_SLASH:
      case CTOK_STAR:
      case CTOK_TILDE:
        Next();
        break;
      case CTOK_LPAREN:
        if (Token2() == CTOK_STAR) return;
        pars_skipBalanced();
        break;
      default:
        return;
    }
  }
}

// Appends to whatever *holder already holds; this is how pars_declSpecifiers builds one type text
// from several parts. Template arguments are skipped, not appended. afterScope lets a name follow
// only the start or a `::`, so `A B` reads only A. `::A<int>::~A` appends `:: A :: ~ A`. The limit
// is checked before each token.
Id* pars_qualifiedName(int templateArgs, unsigned long limit, Id** holder) {
  bool afterScope = true;  // nothing read, or `::` last
  if (before(limit) && Token() == CTOK_COLONCOLON) {
    idAppendToken(holder);
    Next();
  }
  while (before(limit) && (Token() == CTOK_IDENTIFIER || Token() == CTOK_THIS) && afterScope) {
    idAppendToken(holder);
    Next();
    afterScope = false;
    if (templateArgs && before(limit) && Token() == CTOK_LT) pars_templateArgs();
    if (before(limit) && Token() == CTOK_COLONCOLON) {
      idAppendToken(holder);
      Next();
      afterScope = true;
      if (before(limit) && Token() == CTOK_TEMPLATE) {
        idAppendToken(holder);
        Next();
        templateArgs = 1;
      }
    }
  }
  // An operator name or a `~Name` is read only at the start or right after `::`. A `~` that is not
  // followed by a name is left unread.
  if (afterScope && before(limit)) {
    if (Token() == CTOK_OPERATOR) {
      pars_operatorName(holder);
    } else if (Token() == CTOK_TILDE && Token2() == CTOK_IDENTIFIER) {
      idAppendToken(holder);
      Next();
      idAppendToken(holder);
      Next();
      if (templateArgs && Token() == CTOK_LT) pars_templateArgs();
    }
  }
  return *holder;
}

// Skips a `<...>` group by counting `<` and `>` outside parentheses. In `<A<B>, C>` the depth goes
// 1, 2, 1 and reaches 0 at the last `>`. At EOF, a brace or `;` the position is restored and 0 is
// returned, so a comparison such as `a < b;` is not swallowed. A `<` group directly after is
// skipped as well.
int pars_templateArgs() {
  if (!pars_cplusplus() || Token() != CTOK_LT) return 0;
  ParsNesting nesting;
  if (nesting.tooDeep()) return 0;
  Push();
  int depth = 0, parens = 0;
  do {
    const int t = Token();
    if (t == CTOK_EOF || t == CTOK_LBRACE || t == CTOK_RBRACE || t == CTOK_SEMICOLON) {
      Pop();
      return 0;
    }
    if (t == CTOK_LPAREN) ++parens;
    if (t == CTOK_RPAREN && parens > 0) --parens;
    if (!parens && t == CTOK_LT) ++depth;
    if (!parens && t == CTOK_GT) --depth;
    Next();
  } while (depth > 0);
  PopIgnore();
  if (Token() == CTOK_LT) pars_templateArgs();
  return 1;
}

// The operator forms are a single operator token; new or delete with an optional `[]`; `()`; `[]`.
// Anything else is a conversion function: its type is read as specifiers plus pointer operators,
// so `operator const char*` becomes `operator const char *`.
void pars_operatorName(Id** holder) {
  idAppendToken(holder);  // operator
  Next();
  const int t = Token();
  if (isOperatorToken(t)) {
    idAppendToken(holder);
    Next();
  } else if (t == CTOK_NEW || t == CTOK_DELETE) {
    idAppendToken(holder);
    Next();
    if (Token() == CTOK_LBRACKET && Token2() == CTOK_RBRACKET) {
      idAppendToken(holder);
      Next();
      idAppendToken(holder);
      Next();
    }
  } else if ((t == CTOK_LPAREN && Token2() == CTOK_RPAREN) ||
             (t == CTOK_LBRACKET && Token2() == CTOK_RBRACKET)) {
    idAppendToken(holder);
    Next();
    idAppendToken(holder);
    Next();
  } else {  // a conversion function
    ParsSpecifier* spec = pars_specifierAlloc();
    pars_declSpecifiers(spec, 0);
    *holder = idJoin(*holder, spec->type);
    // The type text now belongs to *holder, so it is detached before the specifier is freed.
    spec->type = nullptr;
    pars_specifierFree(spec);
    pars_ptrOperators(holder);
  }
}

void pars_cvQualifiers(Id** holder) {
  while (Token() == CTOK_CONST || Token() == CTOK_VOLATILE) {
    idAppendToken(holder);
    Next();
  }
}

// Reads `&`, `*` with its cv-qualifiers, and pointer-to-member prefixes such as `A::*`, appending
// each of them. They are read until some other token comes.
void pars_ptrOperators(Id** holder) {
  for (;;) {
    const int t = Token();
    if (t == CTOK_AMP) {
      idAppendToken(holder);
      Next();
    } else if (t == CTOK_STAR) {
      idAppendToken(holder);
      Next();
      pars_cvQualifiers(holder);
    } else if ((t == CTOK_IDENTIFIER && Token2() == CTOK_COLONCOLON) || t == CTOK_COLONCOLON) {
      // A pointer to member: the name ends in `::` and `*` follows.
      Push();
      Id* name = nullptr;
      pars_qualifiedName(1, 0, &name);
      const bool scope = name && name->kind == CTOK_COLONCOLON;
      if (scope && Token() == CTOK_STAR) {
        PopIgnore();
        *holder = idJoin(*holder, name);
        idAppendToken(holder);
        Next();
        pars_cvQualifiers(holder);
      } else {
        Pop();
        idFree(&name);
        return;
      }
    } else {
      return;
    }
  }
}

// Reads specifiers without a limit and returns their type text, detached from the specifier before
// it is freed. Pointer operators after the type are not read.
Id* pars_typeId() {
  ParsSpecifier* spec = pars_specifierAlloc();
  pars_declSpecifiers(spec, 0);
  Id* type = spec->type;
  spec->type = nullptr;
  pars_specifierFree(spec);
  return type;
}

// Decides, without consuming, whether a declaration begins here. Specifier keywords give 1.
// `name)` gives 0. In C, only a known type name gives 1. In C++, a known type or class name
// followed by `(` is tested further.
int pars_testSpecifier() {
  const int t = Token();
  switch (t) {
    case CTOK_AUTO:
    case CTOK_BOOL:
    case CTOK_CHAR:
    case CTOK_CLASS:
    case CTOK_CONST:
    case CTOK_DOUBLE:
    case CTOK_ENUM:
    case CTOK_EXPLICIT:
    case CTOK_EXTERN:
    case CTOK_FLOAT:
    case CTOK_FRIEND:
    case CTOK_INLINE:
    case CTOK_INT:
    case CTOK_LONG:
    case CTOK_MUTABLE:
    case CTOK_REGISTER:
    case CTOK_SHORT:
    case CTOK_SIGNED:
    case CTOK_STATIC:
    case CTOK_STRUCT:
    case CTOK_TYPENAME:
    case CTOK_UNION:
    case CTOK_UNSIGNED:
    case CTOK_VIRTUAL:
    case CTOK_VOID:
    case CTOK_VOLATILE:
    case CTOK_WCHAR_T:
    case CTOK_PLACEMENT:
    case CTOK_EXTENSION_TYPE:
    case CTOK_TYPEOF:
      return 1;
    default:
      break;
  }
  if (t == CTOK_IDENTIFIER && Token2() == CTOK_RPAREN) return 0;
  if (!pars_cplusplus()) return t == CTOK_IDENTIFIER && pars_tokenIsKnownType();
  if (t != CTOK_IDENTIFIER && t != CTOK_COLONCOLON) return 0;
  Push();
  Id* name = nullptr;
  pars_qualifiedName(1, 0, &name);
  int result = pars_isKnownType(name) || pars_isKnownClass(name);
  idFree(&name);
  // `A()` and `A(1)` are expressions. For other contents, the token after the group decides:
  // `A(b);` and `A (*fp)(int);` are declarations, while `A(b) + c` is not.
  if (result && Token() == CTOK_LPAREN) {
    const int inside = Token2();
    if (inside == CTOK_RPAREN || inside == CTOK_CHARACTER_LITERAL || inside == CTOK_INTEGER_LITERAL ||
        inside == CTOK_FLOATING_LITERAL || inside == CTOK_STRING_LITERAL || inside == CTOK_TRUE ||
        inside == CTOK_FALSE) {
      result = 0;  // a functional cast or a temporary
    } else {
      pars_skipBalanced();
      const int after = Token();
      result = after == CTOK_COMMA || after == CTOK_ASSIGN || after == CTOK_LPAREN ||
               after == CTOK_LBRACKET || after == CTOK_SEMICOLON;
    }
  }
  Pop();
  return result;
}

// ---------------------------------------------------------------------------
// Declarators.

ParsDeclarator* pars_declarator(int* endLine) {
  // A depth beyond the nesting limit yields an empty declarator, and no token is consumed.
  ParsDeclarator* d = pars_declaratorAlloc();
  ParsNesting nesting;
  if (nesting.tooDeep()) return d;
  pars_ptrOperators(&d->ptr);
  pars_directDeclarator(d, endLine);
  return d;
}

// Reads `( declarator )` as a nested level, or a name, then at most one suffix. A second suffix
// such as the `(int)` in `(*fp)(int)` belongs to the enclosing level, which holds the nested
// group.
void pars_directDeclarator(ParsDeclarator* d, int* endLine) {
  const int t = Token();
  if (t == CTOK_LPAREN) {
    Next();
    d->nested = pars_declarator(endLine);
    skipPast(CTOK_RPAREN);
  } else if (t == CTOK_IDENTIFIER || t == CTOK_COLONCOLON || t == CTOK_OPERATOR || t == CTOK_TILDE ||
             t == CTOK_THIS) {
    pars_qualifiedName(1, 0, &d->name);
  }
  *endLine = Line();
  if (Token() == CTOK_LPAREN) {
    d->params = pars_parameterList(&d->args, endLine);
  } else if (Token() == CTOK_LBRACKET) {
    d->array = pars_arraySuffix(endLine);
  }
}

// Nonzero while a parameter list is being read ahead as an expression list.
int pars_readingAhead() { return g_readingAhead; }

// Consumes `(`. An empty `()` still returns an allocated object, so a non-null params marks a
// function level. The parameters come back as a circular list through its last item.
ParsArgs* pars_parameterList(ParsExpr** args, int* endLine) {
  Next();  // (
  if (Token() == CTOK_RPAREN) {
    Next();
    *endLine = Line();
    return pars_argsAlloc();
  }
  // The same contents as an expression list, for constructor-style objects.
  // C has none, and reading a parameter list as expressions there would
  // take "(T *name)" in a function-pointer parameter for a cast to a type
  // named name.
  // The list is read twice; inside such a reading no list is read ahead
  // again, or nested lists would be read a number of times doubling with
  // each level.
  if (pars_cplusplus() && !g_readingAhead) {
    // The position is restored after the look-ahead, so the same tokens are parsed again as
    // parameters below.
    Push();
    ParsExpr* list = nullptr;
    ++g_readingAhead;
    pars_expressionList(&list, DREF_USE, 1);
    --g_readingAhead;
    Pop();
    // The expression list is kept only when it is non-empty, so that `T obj(a, b)` can be treated
    // as an object with constructor arguments.
    if (list) pars_exprAlloc(args, PARS_EXPR_PAREN, nullptr, list);
  }

  ParsArgs* params = nullptr;
  for (;;) {
    const int t = Token();
    if (t == CTOK_EOF || t == CTOK_SEMICOLON || t == CTOK_LBRACE || t == CTOK_RBRACE) break;
    if (t == CTOK_RPAREN) {
      Next();
      break;
    }
    ParsArgs* a = pars_argsAlloc();
    ringAppend(&params, a);
    // The ellipsis is stored as both the name and the raw text of its parameter. Anything up to
    // `)` after it is skipped.
    if (t == CTOK_ELLIPSIS) {
      a->decl = pars_declAlloc();
      idAppendToken(&a->decl->name);
      idAppendToken(&a->raw);
      Next();
      skipPast(CTOK_RPAREN);
      break;
    }
    a->raw = rawParameter();
    a->spec = pars_specifierAlloc();
    // The declarator start is found in parameter mode, so a known type name is not taken as the
    // parameter name.
    pars_declSpecifiers(a->spec, pars_findDeclarator(0, 1));
    a->decl = pars_initDeclarator(a->spec->type, a->spec->tag, endLine);
    // Whatever the declarator left unread in this parameter is skipped up to the next `,` or `)`.
    pars_skipTo({CTOK_COMMA, CTOK_RPAREN, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
    if (Token() == CTOK_COMMA) Next();
  }
  *endLine = Line();
  // A list cut off by EOF, `;` or a brace right after `(` still yields an allocated object.
  return params ? params : pars_argsAlloc();
}

// Each `[ size ]` is appended as `[`, the size text when it is non-empty, and `]`. The size
// expression is evaluated for its references. A bracket left unclosed ends the loop without a `]`.
Id* pars_arraySuffix(int* endLine) {
  Id* suffix = nullptr;
  while (Token() == CTOK_LBRACKET) {
    idAppendToken(&suffix);
    Next();
    ParsExpr* size = nullptr;
    pars_expressionList(&size, DREF_USE, 1);
    const char* text = pars_exprTextArray(size);
    if (*text) idAppendText(text, &suffix);
    pars_exprEval(size, nullptr, DREF_USE);
    pars_skipTo({CTOK_RBRACKET, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
    if (Token() != CTOK_RBRACKET) break;
    idAppendToken(&suffix);
    Next();
  }
  *endLine = Line();
  return suffix;
}

namespace {

// Builds the type text from the inside out. For `int (*fp)(int)`, the outer level has a parameter
// list, so the nested `*` is wrapped as `( * )`, and the outer level then adds `( )`, giving `( *
// ) ( )`. Parameter types are not included. `*a[3]` gives `*` followed by the array suffix.
Id* levelType(const ParsDeclarator* d, bool enclosingHasSuffix) {
  Id* type = d->nested ? levelType(d->nested, hasSuffix(d)) : nullptr;
  if (d->ptr) {
    Id* ptr = idCopy(d->ptr);
    if (enclosingHasSuffix) {
      idPrependKind(CTOK_LPAREN, &ptr);
      idAppendKind(CTOK_RPAREN, &ptr);
    }
    type = idJoin(type, ptr);
  }
  if (d->params) {
    idAppendKind(CTOK_LPAREN, &type);
    idAppendKind(CTOK_RPAREN, &type);
  }
  if (d->array) type = idJoin(type, idCopy(d->array));
  return type;
}

}  // namespace

Id* pars_declaratorType(const ParsDeclarator* d) { return levelType(d, false); }

// The initializer's span, from the `=` line to the end line, goes to pars_metExe. The args and
// params are detached from the declarator before it is freed, so they survive in decl.
ParsDecl* pars_initDeclarator(const Id* type, CDeclEntity* tag, int* endLine) {
  ParsDeclarator* d = pars_declarator(endLine);
  ParsDecl* decl = pars_declAlloc();
  if (Token() == CTOK_ASSIGN) {
    CDeclFile* file = File();
    const int line = Line();
    Next();
    pars_initializer(&decl->init, endLine, &decl->initText);
    pars_metExe(file, line, *endLine);
  }
  decl->args = d->args;
  d->args = nullptr;
  // The parameter list of the name's level, or of an enclosing level when
  // no pointer tokens stand between it and the name: int f(int) and
  // int *f(int) are functions, int (*fp)(int) is an object.
  std::vector<ParsDeclarator*> levels;
  for (ParsDeclarator* p = d; p; p = p->nested) levels.push_back(p);
  // When no level has a name, as in an abstract declarator, the innermost level counts as the
  // named one.
  size_t named = levels.size() - 1;
  for (size_t i = 0; i < levels.size(); ++i) {
    if (levels[i]->name) {
      named = i;
      break;
    }
  }
  // Walks from the named level outward. At one level, params is checked before ptr, because in
  // `*f(int)` the pointer belongs to the return type.
  for (size_t i = named + 1; i-- > 0;) {
    if (levels[i]->params) {
      decl->params = levels[i]->params;
      levels[i]->params = nullptr;
      break;
    }
    if (levels[i]->ptr) break;
  }
  if (levels[named]->name) decl->name = idCopy(levels[named]->name);
  // The specifier type is copied because every declarator in a list shares it.
  decl->type = idJoin(idCopy(type), pars_declaratorType(d));
  decl->tag = tag;
  pars_declaratorFree(d);
  return decl;
}

// `int a, *b = 0, c[2];` gives three declarations that share the same type and tag. They are
// returned as a circular list through the last one.
ParsDecl* pars_declaratorList(const Id* type, CDeclEntity* tag, int* endLine) {
  ParsDecl* last = nullptr;
  for (;;) {
    ParsDecl* decl = pars_initDeclarator(type, tag, endLine);
    ringAppend(&last, decl);
    if (Token() != CTOK_COMMA) break;
    Next();
  }
  return last;
}

// Nested braces are tracked by depth. Commas become COMMA entries at every depth, and `.name =`
// designators are skipped. A token that the expression parser does not consume is skipped to keep
// the loop moving. A `;` ends an unclosed list.
void pars_bracedList(ParsExpr** list) {
  int depth = 0;
  for (int t = Token(); t != CTOK_EOF; t = Token()) {
    if (t == CTOK_LBRACE) {
      ++depth;
      Next();
    } else if (t == CTOK_RBRACE) {
      Next();
      if (--depth <= 0) break;
    } else if (t == CTOK_COMMA) {
      pars_exprAlloc(list, PARS_EXPR_COMMA, nullptr, nullptr);
      Next();
    } else if (t == CTOK_DOT && Token2() == CTOK_IDENTIFIER && Token3() == CTOK_ASSIGN) {
      Next2();
      Next();
    } else if (t == CTOK_SEMICOLON) {
      break;
    } else {
      const unsigned long start = Serial();
      pars_assignment(list, 1, 0);
      if (Serial() == start) Next();
    }
  }
}

// A braced list is recorded with the text "{...}"; any other initializer with its constant text.
// An empty result becomes an EMPTY expression, so init is never null once `=` was seen.
void pars_initializer(ParsExpr** list, int* endLine, char** text) {
  if (Token() == CTOK_LBRACE) {
    pars_bracedList(list);
    *text = memString("{...}", "pars_initializer");
  } else {
    pars_assignment(list, 1, 1);
    *text = memString(pars_exprTextConstant(*list), "pars_initializer");
  }
  if (!*list) pars_exprAlloc(list, PARS_EXPR_EMPTY, nullptr, nullptr);
  *endLine = Line();
}

// Consumes `:`. Each initializer becomes a MEMINIT entry for its name, followed by a PAREN entry
// when `( args )` follows. Commas become COMMA entries. The loop stops at the first token that
// cannot start a name, such as `{`.
void pars_memInitializers(ParsExpr** list, int* endLine) {
  Next();  // :
  for (;;) {
    const int t = Token();
    if (t != CTOK_IDENTIFIER && t != CTOK_COLONCOLON) break;
    Id* name = nullptr;
    pars_qualifiedName(1, 0, &name);
    pars_exprAlloc(list, PARS_EXPR_MEMINIT, name, nullptr);
    if (Token() == CTOK_LPAREN) {
      Next();
      ParsExpr* args = nullptr;
      pars_expressionList(&args, DREF_USE, 1);
      skipPast(CTOK_RPAREN);
      pars_exprAlloc(list, PARS_EXPR_PAREN, nullptr, args);
    }
    *endLine = Line();
    if (Token() != CTOK_COMMA) break;
    pars_exprAlloc(list, PARS_EXPR_COMMA, nullptr, nullptr);
    Next();
  }
}

// Consumes throw. Only a parenthesized list is read. Each type's raw token text is collected, and
// empty texts are dropped. A `)` is consumed; `;`, EOF or a brace end the list unconsumed.
void pars_throwSpec(std::vector<Id*>* types) {
  Next();  // throw
  if (Token() != CTOK_LPAREN) return;
  Next();
  for (;;) {
    const int t = Token();
    if (t == CTOK_EOF || t == CTOK_SEMICOLON || t == CTOK_LBRACE || t == CTOK_RBRACE) return;
    if (t == CTOK_RPAREN) {
      Next();
      return;
    }
    Id* type = rawParameter();
    pars_skipTo({CTOK_COMMA, CTOK_RPAREN, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
    if (type) types->push_back(type);
    if (Token() == CTOK_COMMA) Next();
  }
}

// ---------------------------------------------------------------------------
// Classes and enums.

void pars_baseClause(int defaultKind) {
  // Consumes `:`. Access words and virtual may appear in any order before each base, and the last
  // access word wins. Without one, the default from the caller applies: private for class, public
  // otherwise.
  Next();  // :
  while (Token() != CTOK_LBRACE && Token() != CTOK_EOF && Token() != CTOK_SEMICOLON &&
         Token() != CTOK_RBRACE) {
    int kind = defaultKind;
    bool isVirtual = false;
    for (;;) {
      const int t = Token();
      if (t == CTOK_PRIVATE)
        kind = DREF_PRIVATE_BASE;
      else if (t == CTOK_PROTECTED)
        kind = DREF_PROTECTED_BASE;
      else if (t == CTOK_PUBLIC)
        kind = DREF_PUBLIC_BASE;
      else if (t == CTOK_VIRTUAL)
        isVirtual = true;
      else
        break;
      Next();
    }
    // A virtual base moves kind by the same offset that separates DREF_VIRTUAL_PRIVATE_BASE from
    // DREF_PRIVATE_BASE, so `virtual public B` gets the virtual counterpart of DREF_PUBLIC_BASE.
    if (isVirtual) kind += DREF_VIRTUAL_PRIVATE_BASE - DREF_PRIVATE_BASE;
    const unsigned long start = Serial();
    Id* name = nullptr;
    pars_qualifiedName(1, 0, &name);
    if (name) declRefId(kind, DECL_CLASS, name, nullptr, 0, 1);
    pars_skipTo({CTOK_COMMA, CTOK_LBRACE, CTOK_SEMICOLON, CTOK_RBRACE});
    // With no comma and nothing consumed since this base began, the loop ends; otherwise it could
    // repeat forever on one token.
    if (Token() == CTOK_COMMA)
      Next();
    else if (Serial() == start)
      break;
  }
}

// Reads the key and the name, then ends early for `struct S;` or an elaborated use such as `struct
// S *p`. For a definition it opens the class, reads bases and members, parses the deferred
// member-function bodies, and closes the class. The key is 1 for class, 2 for struct and 3 for
// union.
void pars_classSpecifier(ParsSpecifier* spec) {
  ParsNesting nesting;
  if (nesting.tooDeep()) return;
  const int keyToken = Token();
  const int key = keyToken == CTOK_CLASS ? 1 : keyToken == CTOK_STRUCT ? 2 : 3;
  CDeclFile* file = File();
  const int line = Line(), column = Column();
  pars_metDecl(file, line, line);
  Next();
  Id* name = nullptr;
  idAppendPosition(&name);
  if (Token() != CTOK_COLON && Token() != CTOK_LBRACE) {
    // Words between the key and the class name (macros) are dropped.
    Push();
    int words = 0;
    while (Token() == CTOK_IDENTIFIER) {
      ++words;
      Next();
    }
    const int follow = Token();
    Pop();
    // With two or more words before `:` or `{`, the last word is the name: in `class EXPORT Foo
    // {`, EXPORT is skipped and Foo is read. A single word, or a word followed by something else,
    // is read as a qualified name.
    if (words >= 2 && (follow == CTOK_COLON || follow == CTOK_LBRACE)) {
      for (int i = 0; i < words - 1; ++i) Next();
      idFree(&name);
      idAppendPosition(&name);
      idAppendToken(&name);
      Next();
    } else {
      pars_qualifiedName(1, 0, &name);
    }
  }
  const bool named = !idIsEmpty(name);
  const int t = Token();
  // `struct S;` only declares the class; it sets the tag but adds no type text.
  if (t == CTOK_SEMICOLON) {
    spec->tag = decl_classDeclare(key, name, spec->isFriend);
    return;
  }
  if (t != CTOK_COLON && t != CTOK_LBRACE) {  // an elaborated type: struct S *p
    // The name is moved into the type text here. In a definition it is copied instead, because
    // decl_classBegin also takes it.
    if (named) {
      Id* type = nullptr;
      id_Alloc(nullptr, keyToken, line, column, file, &type);
      spec->type = idJoin(spec->type, idJoin(type, name));
    } else {
      idFree(&name);
    }
    return;
  }
  if (named) {
    Id* type = nullptr;
    id_Alloc(nullptr, keyToken, line, column, file, &type);
    spec->type = idJoin(spec->type, idJoin(type, idCopy(name)));
  }
  spec->tag = decl_classBegin(key, name, spec->isFriend);
  if (Token() == CTOK_COLON) pars_baseClause(key == 1 ? DREF_PRIVATE_BASE : DREF_PUBLIC_BASE);
  pars_skipTo({CTOK_LBRACE, CTOK_SEMICOLON, CTOK_RBRACE});
  std::vector<ParsScope*> deferred;
  if (Token() == CTOK_LBRACE) {
    CDeclFile* braceFile = File();
    const int braceLine = Line();
    Next();
    // Access labels set the access used for the members after them, with the `:` consumed when
    // present. Every other member goes through pars_externalDeclaration, which may hand back a
    // member-function body for later.
    for (int m = Token(); m != CTOK_RBRACE && m != CTOK_EOF; m = Token()) {
      if ((m == CTOK_PRIVATE || m == CTOK_PROTECTED || m == CTOK_PUBLIC)) {
        decl_contextSetAccess(m == CTOK_PRIVATE ? 1 : m == CTOK_PROTECTED ? 2 : 3);
        Next();
        if (Token() == CTOK_COLON) Next();
        continue;
      }
      ParsScope* body = nullptr;
      pars_externalDeclaration(nullptr, 0, 0, &body);
      if (body) deferred.push_back(body);
    }
    // A body that ends without `}` draws a warning at the line of its opening brace.
    if (Token() == CTOK_RBRACE) Next();
    else pars_warnUnclosed(braceFile, braceLine);
  }
  // The member-function bodies, now that every member is known.
  for (ParsScope* s : deferred) {
    // The saved body tokens are put back into the stream and the function's scope is resumed. Its
    // member initializers are evaluated, then the body and any try handlers are parsed. The body
    // and memInit pointers are cleared once handed over.
    sStreamInsert(s->body);
    s->body = nullptr;
    decl_scopeResume(s->scope);
    pars_exprEval(s->memInit, nullptr, DREF_USE);
    s->memInit = nullptr;
    int endLine = Line(), endColumn = Column();
    pars_compound(0, &endLine, &endColumn);
    if (s->isTry) pars_handlers(&endLine, &endColumn);
    decl_functionEnd(endLine, endColumn);
    ClearExamined();
    pars_scopeCBlsDestroy(s);
  }
  // The class is closed only after the deferred bodies are parsed.
  decl_classEnd(Line(), Column());
}

// The enum name is read without template arguments. `enum E;` declares the enum. Any token other
// than `{` ends an elaborated use. Otherwise the enumerators get values as they are read.
void pars_enumSpecifier(ParsSpecifier* spec) {
  ParsNesting nesting;
  if (nesting.tooDeep()) return;
  CDeclFile* file = File();
  const int line = Line(), column = Column();
  Next();  // enum
  Id* name = nullptr;
  idAppendPosition(&name);
  if (Token() == CTOK_IDENTIFIER || Token() == CTOK_COLONCOLON) {
    pars_qualifiedName(0, 0, &name);
    Id* type = nullptr;
    id_Alloc(nullptr, CTOK_ENUM, line, column, file, &type);
    spec->type = idJoin(spec->type, idJoin(type, idCopy(name)));
  }
  if (Token() == CTOK_SEMICOLON) {
    spec->tag = decl_enumDeclare(name);
    return;
  }
  if (Token() != CTOK_LBRACE) {
    idFree(&name);
    return;
  }
  spec->tag = decl_enumBegin(name);
  Next();
  // running starts at -1, so the first enumerator without an initializer gets 0. `{A, B=5, C}`
  // gives 0, 5 and 6.
  long running = -1;
  bool known = true;
  // Tokens that are not names are skipped one at a time.
  for (int t = Token(); t != CTOK_RBRACE && t != CTOK_EOF; t = Token()) {
    if (t != CTOK_IDENTIFIER) {
      Next();
      continue;
    }
    Id* enumerator = nullptr;
    idAppendToken(&enumerator);
    Next();
    std::string value;
    if (Token() == CTOK_ASSIGN) {
      Next();
      ParsExpr* init = nullptr;
      pars_assignment(&init, 1, 1);
      const std::string text = pars_exprTextConstant(init);
      bool ok = false;
      value = pars_valueText(text.c_str(), &ok);
      // If pars_valueText cannot give a value, D in `{D = X, E}` is recorded with the returned
      // text, and E, which has no initializer, gets null.
      if (ok) {
        running = std::stol(value);
        known = true;
      } else {
        known = false;
      }
      decl_enumerator(enumerator, value.c_str());
      pars_exprEval(init, nullptr, DREF_USE);
    } else if (known) {
      ++running;
      value = std::to_string(running);
      decl_enumerator(enumerator, value.c_str());
    } else {
      decl_enumerator(enumerator, nullptr);
    }
    // A `;` before `}` means the body was left unclosed, so reading stops there.
    pars_skipTo({CTOK_COMMA, CTOK_RBRACE, CTOK_SEMICOLON});
    if (Token() == CTOK_COMMA)
      Next();
    else if (Token() == CTOK_SEMICOLON)
      break;
  }
  if (Token() == CTOK_RBRACE) Next();
  decl_enumEnd(Line(), Column());
  // The recorded span runs from the line of the enum keyword to the line after the body.
  pars_metDecl(file, line, Line());
}
