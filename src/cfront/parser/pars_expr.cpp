// Parser: expressions. An expression is read into a flat ring of items
// (names, operators, assignment markers, member accesses, parenthesised
// sub-lists) and walked once to decide each name's reference: Use, Set,
// Modify, Call, Return, a pointer use, a member of the entity on its left, a
// constructor or destructor call, a thrown exception.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/declarations/declev.h"
#include "cfront/parser/pars.h"
#include "cfront/parser/scan.h"
#include "util/memory/mem.h"
#include "util/memory/recycler.h"

namespace {

// ---------------------------------------------------------------------------
// Item rings.

// The items of a ring, first to last. Rings are mostly short: a few items
// are held in place and only a long ring goes to the heap.
class Items {
 public:
  // Collects the ring's items in order. A ring is held by its last item, so `list->next` is the
  // first item, and the loop stops once it has pushed `list` itself. For the ring A, B, L held by
  // L, the items are A, B, L; a null list gives no items.
  explicit Items(const ParsExpr* list) {
    if (!list) return;
    ParsExpr* p = list->next;
    for (;;) {
      push(p);
      if (p == list) break;
      p = p->next;
    }
  }
  // An item before the first one.
  void pushFront(ParsExpr* e) {
    // Appends the item and then rotates the last slot to the front, so [A, B] with M becomes [M,
    // A, B]. Only this index list changes; the ring the items came from stays as it was.
    push(e);
    ParsExpr** d = data();
    std::rotate(d, d + size_ - 1, d + size_);
  }
  ParsExpr* const* begin() const { return data(); }
  ParsExpr* const* end() const { return data() + size_; }
  operator std::span<ParsExpr* const>() const { return {data(), size_}; }

 private:
  // While many_ is empty the items sit in few_. The ninth push copies all eight into many_, and
  // from then on many_ holds every item.
  ParsExpr** data() { return many_.empty() ? few_.data() : many_.data(); }
  ParsExpr* const* data() const { return many_.empty() ? few_.data() : many_.data(); }
  void push(ParsExpr* e) {
    if (many_.empty() && size_ < few_.size()) {
      few_[size_++] = e;
      return;
    }
    if (many_.empty()) many_.assign(few_.begin(), few_.end());
    many_.push_back(e);
    ++size_;
  }
  std::array<ParsExpr*, 8> few_{};
  std::vector<ParsExpr*> many_;
  std::size_t size_ = 0;
};

// Lets range-for loops and the walk's spans take a ring directly, as in `for (e : items(list))`.
Items items(const ParsExpr* list) { return Items(list); }

// Makes the item the ring's new last item: it points to the old first item, and the old last item
// points to it. The first item of an empty ring points to itself. Appending B to the ring A held
// by A gives A→B→A, held by B.
void append(ParsExpr** list, ParsExpr* item) {
  if (*list) {
    item->next = (*list)->next;
    (*list)->next = item;
  } else {
    item->next = item;
  }
  *list = item;
}

// Items are recycled: every expression makes and drops a handful.
Recycler<ParsExpr>& itemStore() {
  static auto* const store = new Recycler<ParsExpr>;  // lives for the process
  return *store;
}

// Only the kind is set here; each caller fills the fields its kind uses (token, id, child, text,
// castType).
ParsExpr* newItem(int kind) {
  ParsExpr* e = itemStore().Take();
  e->kind = kind;
  return e;
}

void addToken(ParsExpr** list, int kind, int token) {
  ParsExpr* e = newItem(kind);
  e->token = token;
  append(list, e);
}


// These tokens are read as an operator between two operands. &, -, + and * are listed too, but
// pars_operand consumes them itself, so they reach this test only where an operand has returned
// early, for example after a literal.
bool isBinary(int t) {
  switch (t) {
    case CTOK_AMP:
    case CTOK_AMPAMP:
    case CTOK_ARROWSTAR:
    case CTOK_BAR:
    case CTOK_BARBAR:
    case CTOK_CARET:
    case CTOK_DOTSTAR:
    case CTOK_EQ:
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
    case CTOK_SLASH:
    case CTOK_STAR:
      return true;
    default:
      return false;
  }
}

// Each of these becomes a Modify mark in the item list; a plain `=` becomes a Set mark.
bool isCompoundAssign(int t) {
  switch (t) {
    case CTOK_AMPASSIGN:
    case CTOK_BARASSIGN:
    case CTOK_CARETASSIGN:
    case CTOK_SHRASSIGN:
    case CTOK_SHLASSIGN:
    case CTOK_MINUSASSIGN:
    case CTOK_PERCENTASSIGN:
    case CTOK_PLUSASSIGN:
    case CTOK_SLASHASSIGN:
    case CTOK_STARASSIGN:
      return true;
    default:
      return false;
  }
}

// Tokens that end an assignment expression.
bool endsAssignment(int t) {
  switch (t) {
    // Statement keywords: a statement whose `;` is missing ends before them.
    case CTOK_BREAK: case CTOK_CASE: case CTOK_CONTINUE: case CTOK_DEFAULT: case CTOK_DO: case CTOK_ELSE:
    case CTOK_FOR: case CTOK_GOTO: case CTOK_IF: case CTOK_RETURN: case CTOK_SWITCH: case CTOK_TRY:
    case CTOK_WHILE:
    case CTOK_EOF:
    case CTOK_COLON:
    case CTOK_COMMA:
    case CTOK_LBRACE:
    case CTOK_RBRACE:
    case CTOK_RPAREN:
    case CTOK_RBRACKET:
    case CTOK_SEMICOLON:
      return true;
    default:
      return false;
  }
}

// Tokens that end an operand; &, -, + and * may be unary and do not.
bool endsOperand(int t) {
  // Because these four do not end an operand, pars_operand reads them itself: `-x` and `&x` become
  // operator items, and `*` becomes a dereference or a multiplication.
  if (t == CTOK_AMP || t == CTOK_MINUS || t == CTOK_PLUS || t == CTOK_STAR) return false;
  return endsAssignment(t) || isBinary(t) || isCompoundAssign(t) || t == CTOK_ASSIGN || t == CTOK_QUESTION;
}

// These tokens can begin a name after `.` or `->`. Anything else ends the chain in nameExpression.
bool startsName(int t) {
  return t == CTOK_IDENTIFIER || t == CTOK_COLONCOLON || t == CTOK_OPERATOR || t == CTOK_THIS ||
         t == CTOK_TILDE;
}

// Skips to the closing token at depth 0 and consumes it.
void skipPast(int closing) {
  // Also stops at `;`, `{` or `}` at depth 0. In that case the closing token is not consumed, and
  // the statement's end is left for the caller.
  pars_skipTo({closing, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
  if (Token() == closing) Next();
}

// A name with its `.` and `->` chain (a name was just seen).
void nameExpression(ParsExpr** list) {
  // Each round reads one name. For `p->q.r` the items are NAME p, ARROW, NAME q, DOT, NAME r, so
  // the walk can look up each member in the entity on its left.
  for (;;) {
    Id* name = nullptr;
    const unsigned long start = Serial();
    pars_qualifiedName(0, 0, &name);
    // Template arguments count only when `::` follows them.
    while (pars_cplusplus() && Token() == CTOK_LT) {
      // The mark is kept only for `A<int>::b`. Otherwise Pop rewinds, so the `<` is read later as
      // less-than.
      Push();
      if (pars_templateArgs() && Token() == CTOK_COLONCOLON) {
        PopIgnore();
        pars_qualifiedName(0, 0, &name);
      } else {
        Pop();
        break;
      }
    }
    // If nothing was consumed, the token is skipped so the caller's loop still makes progress.
    if (Serial() == start) {  // nothing a name could be made of
      idFree(&name);
      Next();
      return;
    }
    pars_exprAlloc(list, PARS_EXPR_NAME, name, nullptr);
    const int t = Token();
    if (t != CTOK_ARROW && t != CTOK_DOT) return;
    pars_exprAlloc(list, t == CTOK_ARROW ? PARS_EXPR_ARROW : PARS_EXPR_DOT, nullptr, nullptr);
    Next();
    // Steps over `template` in `x.template f<T>()`.
    if (Token() == CTOK_TEMPLATE) Next();
    if (!startsName(Token())) return;
  }
}

// A generic selection, _Generic(x, int: a, default: b): the controlling
// expression and each association's expression; the type names are skipped.
void genericSelection(ParsExpr** list, int casts, int literals) {
  // The association list is gathered into one parenthesised item. The type names before each `:`
  // are skipped and make no reference.
  Next2();  // _Generic (
  ParsExpr* inner = nullptr;
  pars_assignment(&inner, casts, literals);
  while (Token() == CTOK_COMMA) {
    pars_exprAlloc(&inner, PARS_EXPR_COMMA, nullptr, nullptr);
    Next();
    pars_skipTo({CTOK_COLON, CTOK_COMMA, CTOK_RPAREN, CTOK_SEMICOLON, CTOK_LBRACE, CTOK_RBRACE});
    if (Token() != CTOK_COLON) break;
    Next();
    pars_assignment(&inner, casts, literals);
  }
  // The group is closed even when the list stopped early at `,` or at another token.
  skipPast(CTOK_RPAREN);
  pars_exprAlloc(list, PARS_EXPR_PAREN, nullptr, inner);
}

void newExpression(ParsExpr** list) {
  if (Token() == CTOK_COLONCOLON) Next();
  // In the walk, this operator item makes the next NAME item count as a Call of a type.
  addToken(list, PARS_EXPR_OPERATOR, CTOK_NEW);
  Next();
  // A `(` right after `new` is either placement arguments or a parenthesised type. The look-ahead
  // tests for a specifier and then rewinds to the `(`.
  if (Token() == CTOK_LPAREN) {
    Push();
    Next();
    const int declaration = pars_testSpecifier();
    Pop();
    if (!declaration) {  // placement arguments
      // Steps past the `(` that Pop restored.
      Next();
      ParsExpr* placement = nullptr;
      pars_expressionList(&placement, DREF_USE, 1);
      skipPast(CTOK_RPAREN);
      pars_exprAlloc(list, PARS_EXPR_PAREN, nullptr, placement);
    }
  }
  // `new (T)`: the type is reported as a Use, and no NAME item is made for it.
  if (Token() == CTOK_LPAREN) {  // a parenthesised type
    Next();
    pars_castType(0, nullptr);
    skipPast(CTOK_RPAREN);
  } else {
    // The specifier's type Id moves into the NAME item. Nulling spec->type keeps
    // pars_specifierFree from freeing it; the item's free releases it later.
    ParsSpecifier* spec = pars_specifierAlloc();
    pars_declSpecifiers(spec, 0);
    bool named = false;
    // Walks the type's token ring from first to last and stops after the ring's holder. `new int`
    // has no identifier and so gives no item.
    for (IdPart* p = spec->type ? spec->type->next : nullptr; p; p = p == spec->type ? nullptr : p->next)
      named = named || p->kind == CTOK_IDENTIFIER;
    if (named) {  // the constructed class; built-in types make no reference
      pars_exprAlloc(list, PARS_EXPR_NAME, spec->type, nullptr);
      spec->type = nullptr;
    }
    pars_specifierFree(spec);
    Id* ptr = nullptr;
    // Pointer operators in the type are read and dropped.
    pars_ptrOperators(&ptr);
    idFree(&ptr);
    while (Token() == CTOK_LBRACKET) {  // array sizes are uses
      Next();
      ParsExpr* size = nullptr;
      pars_expressionList(&size, DREF_USE, 1);
      skipPast(CTOK_RBRACKET);
      pars_exprAlloc(list, PARS_EXPR_PAREN, nullptr, size);
    }
  }
  // An empty initializer `()` is stepped over with no item; `(args)` becomes a parenthesised item
  // whose names are walked as Uses.
  if (Token() == CTOK_LPAREN && Token2() == CTOK_RPAREN) {
    Next2();
  } else if (Token() == CTOK_LPAREN) {
    Next();
    ParsExpr* args = nullptr;
    pars_expressionList(&args, DREF_USE, 1);
    skipPast(CTOK_RPAREN);
    pars_exprAlloc(list, PARS_EXPR_PAREN, nullptr, args);
  }
}

void deleteExpression(ParsExpr** list, int casts, int literals) {
  if (Token() == CTOK_COLONCOLON) Next();
  Id* position = nullptr;
  // Keeps the position of the `delete` token. The walk uses it for the destructor call it reports.
  idAppendPosition(&position);
  Next();
  // `delete[] p`: the `[]` pair is skipped.
  if (Token() == CTOK_LBRACKET && Token2() == CTOK_RBRACKET) Next2();
  ParsExpr* operand = nullptr;
  pars_operand(&operand, casts, literals);
  pars_exprAlloc(list, PARS_EXPR_DELETE, position, operand);
}

// ---------------------------------------------------------------------------
// Texts.

std::string textOf(const ParsExpr* list, bool array) {
  // Rebuilds the source text of an expression from its items, recursing into bracketed and
  // parenthesised children. Item kinds not listed add nothing.
  std::string s;
  for (const ParsExpr* e : items(list)) {
    switch (e->kind) {
      case PARS_EXPR_SUBSCRIPT:
        s += '[';
        s += textOf(e->child, array);
        s += ']';
        break;
      case PARS_EXPR_ARROW:
        s += "->";
        break;
      case PARS_EXPR_COMMA:
        s += ",";
        break;
      case PARS_EXPR_DEREF:
        s += "*";
        break;
      case PARS_EXPR_DOT:
        s += ".";
        break;
      case PARS_EXPR_NAME: {
        char* t = idText(e->id);
        if (t) s += t;
        memFree(t, "pars_exprText");
        break;
      }
      case PARS_EXPR_LITERAL:
      case PARS_EXPR_TYPE_TEXT:
        if (e->text) s += e->text;
        break;
      case PARS_EXPR_OPERATOR:
        s += TokenName(e->token);
        break;
      case PARS_EXPR_PAREN:
        s += '(';
        s += textOf(e->child, array);
        s += ')';
        break;
      // The child holds everything read before the `?`, so `c ? a : b` gives "c?", then a, then
      // the `:` operator item's token name, then b.
      case PARS_EXPR_CONDITIONAL:
        s += textOf(e->child, array) + "?";
        break;
      case PARS_EXPR_CAST:
        // Only the array form shows a cast, and it shows it as an empty "()" without its type.
        if (array) s += "()";
        break;
      default:
        break;
    }
  }
  return s;
}

// The type of a literal thrown.
std::string literalType(const ParsExpr* e) {
  // An 'L' prefix marks a wide character or string literal.
  const std::string t = e->text ? e->text : "";
  const bool wide = !t.empty() && t[0] == 'L';
  switch (e->token) {
    case CTOK_CHARACTER_LITERAL:
      return wide ? "wchar_t" : "char";
    case CTOK_TRUE:
    case CTOK_FALSE:
      return "bool";
    case CTOK_STRING_LITERAL:
      return wide ? "wchar_t *" : "char *";
    case CTOK_FLOATING_LITERAL: {
      const char last = t.empty() ? 0 : t.back();
      // Only the last character is checked: `1.5f` gives float, `1.0L` gives long double, and
      // `2.0` gives double.
      if (last == 'f' || last == 'F') return "float";
      if (last == 'l' || last == 'L') return "long double";
      return "double";
    }
    case CTOK_INTEGER_LITERAL: {
      bool u = false, l = false;
      // Scans the last two characters, at most, for suffix letters. `10UL` gives unsigned long
      // int, `7u` gives unsigned int and `2L` gives long int.
      for (size_t i = t.size() >= 2 ? t.size() - 2 : 0; i < t.size(); ++i) {
        u = u || t[i] == 'u' || t[i] == 'U';
        l = l || t[i] == 'l' || t[i] == 'L';
      }
      if (u && l) return "unsigned long int";
      if (u) return "unsigned int";
      if (l) return "long int";
      return "int";
    }
    default:
      return "";
  }
}

// The thrown expression as a type-like text. Only names, `*`, `&` and literal types count, so
// `throw *p` gives "*p", `throw &e` gives "&e" and `throw 1.5f` gives "float".
std::string throwText(const ParsExpr* list) {
  std::string s;
  for (const ParsExpr* e : items(list)) {
    if (e->kind == PARS_EXPR_DEREF) {
      s += "*";
    } else if (e->kind == PARS_EXPR_NAME) {
      char* t = idText(e->id);
      if (t) s += t;
      memFree(t, "pars_exprTextThrow");
    } else if (e->kind == PARS_EXPR_OPERATOR && e->token == CTOK_AMP) {
      s += "&";
    } else if (e->kind == PARS_EXPR_LITERAL) {
      s += literalType(e);
    }
  }
  return s;
}

// ---------------------------------------------------------------------------
// Trace.

std::string traceOf(const ParsExpr* list) {
  // The item list as a readable line for the pars:expr trace, with names quoted and groups
  // bracketed.
  std::string s;
  for (const ParsExpr* e : items(list)) {
    switch (e->kind) {
      case PARS_EXPR_SUBSCRIPT:
        s += "[ " + traceOf(e->child) + "] ";
        break;
      case PARS_EXPR_ARROW:
        s += "-> ";
        break;
      case PARS_EXPR_CAST:
        s += "cast ( ) ";
        break;
      case PARS_EXPR_COMMA:
        s += ", ";
        break;
      case PARS_EXPR_CONSTRUCTOR:
        s += "constructor ";
        break;
      case PARS_EXPR_DELETE:
        s += "delete ( " + traceOf(e->child) + ") ";
        break;
      case PARS_EXPR_DEREF:
        s += "deref ";
        break;
      case PARS_EXPR_DOT:
        s += ". ";
        break;
      case PARS_EXPR_NAME: {
        char* t = idText(e->id);
        s += '\'';
        s += t ? t : "";
        s += "' ";
        memFree(t, "pars_exprEval");
        break;
      }
      case PARS_EXPR_LITERAL:
      case PARS_EXPR_TYPE_TEXT:
        s += std::string(e->text ? e->text : "") + " ";
        break;
      case PARS_EXPR_MEMINIT:
        s += "mem-initializer ";
        break;
      case PARS_EXPR_MODIFY:
        s += "Modify ";
        break;
      case PARS_EXPR_OPERATOR:
        s += std::string(TokenName(e->token)) + " ";
        break;
      case PARS_EXPR_PAREN:
        s += "( " + traceOf(e->child) + ") ";
        break;
      case PARS_EXPR_CONDITIONAL:
        s += "? " + traceOf(e->child) + ": ";
        break;
      case PARS_EXPR_RETURN:
        s += "Return ";
        break;
      case PARS_EXPR_SET:
        s += "Set ";
        break;
      case PARS_EXPR_THROW:
        s += "throw " + traceOf(e->child);
        break;
      case PARS_EXPR_USE:
        s += "Use ";
        break;
      default:
        break;
    }
  }
  return s;
}

// ---------------------------------------------------------------------------
// The walk.

using Span = std::span<ParsExpr* const>;

CDeclEntity* walkList(Span list, CDeclEntity* context, int mode, bool nested);

// One reference to a name: as a member of the entity on the left after `.`
// or `->`, otherwise by name.
CDeclEntity* refer(int code, const ParsExpr* name, CDeclEntity* context, bool member, int through,
                   int entityKind = 0) {
  // The item keeps its own Id. The layer is handed a copy.
  Id* id = idCopy(name->id);
  if (member && context) return decl_refMemberId(code, id, context, through);
  return declRefId(code, entityKind, id, context, through, 1);
}

// An entity of pointer or array type: the operand that gives `p + 1` its type.
bool isPointer(CDeclEntity* e) { return e && declEvents()->decl_entityIsPointer(e) != 0; }

// Walks one assignment part left to right and reports each name with `code`. It returns the entity
// the part denotes, which the caller uses as the left side of a member access or as the part's
// value.
CDeclEntity* walkItems(Span list, CDeclEntity* context, int code, bool nested) {
  // ctx is the entity that the next member name is looked up in. It falls back to `context` after
  // operators and commas.
  CDeclEntity* ctx = context;
  CDeclEntity* castType = nullptr;
  CDeclEntity* pointerOperand = nullptr;  // the pointer of a pointer arithmetic
  // Pending states that the next NAME or PAREN item uses up: a member after `.` or `->`, a name
  // after `new`, a call's argument list, a prefix ++ or --, another operator seen, and a pending
  // dereference.
  bool member = false, isNew = false, call = false, increment = false, otherOp = false, deref = false;
  const size_t n = list.size();
  // Past the end this gives -1, so look-ahead at the last item matches no kind.
  auto kindAt = [&](size_t i) { return i < n ? list[i]->kind : -1; };
  auto incrementAt = [&](size_t i) {
    return kindAt(i) == PARS_EXPR_OPERATOR &&
           (list[i]->token == CTOK_PLUSPLUS || list[i]->token == CTOK_MINUSMINUS);
  };
  for (size_t i = 0; i < n; ++i) {
    const ParsExpr* e = list[i];
    switch (e->kind) {
      case PARS_EXPR_SUBSCRIPT: {
        // The subscript item's Id is named operator[], so a class on the left is searched for its
        // operator[] call. When one is found, its entity replaces ctx.
        if (ctx) {
          CDeclEntity* found = decl_refMemberCall(idCopy(e->id), ctx);
          if (found && found != ctx) ctx = found;
        }
        walkList(items(e->child), context, DREF_USE, false);
        break;
      }
      case PARS_EXPR_ARROW:
      case PARS_EXPR_DOT:
        member = true;
        break;
      case PARS_EXPR_CAST:
        if (!castType) castType = e->castType;
        break;
      case PARS_EXPR_COMMA:
        // A comma ends a sub-expression: every pending state is cleared and lookup starts again
        // from the outer context.
        member = isNew = call = increment = otherOp = deref = false;
        ctx = context;
        break;
      case PARS_EXPR_CONSTRUCTOR:
        ctx = declRefConstructor(idCopy(e->id), ctx);
        break;
      case PARS_EXPR_DELETE: {
        // The operand's entity receives a destructor call at the `delete` token's position.
        CDeclEntity* target = walkList(items(e->child), context, DREF_USE, false);
        if (target) decl_refDestructorCall(target, idLine(e->id), idColumn(e->id), idFile(e->id));
        ctx = context;
        break;
      }
      case PARS_EXPR_DEREF:
        deref = true;
        break;
      case PARS_EXPR_NAME: {
        // A name that does not follow `.` or `->` is looked up from the outer context, not from
        // the previous name's entity.
        if (!member) ctx = context;
        if (kindAt(i + 1) == PARS_EXPR_PAREN) call = true;
        CDeclEntity* found;
        // After `new`, the name is a Call, with the entity kind DECL_TYPEDEF passed to the lookup.
        if (isNew) {
          found = refer(DREF_CALL, e, ctx, false, 0, DECL_TYPEDEF);
          isNew = false;
        } else if (call) {
          found = member && ctx ? decl_refMemberId(DREF_CALL, idCopy(e->id), ctx, 0)
                                : declRefId(DREF_CALL, DECL_FUNCTION, idCopy(e->id), ctx, 0, 1);
        } else {
          // Looks past a chain of names and dots for a `->`. In `a.b->c`, `a` is reported as used
          // through a pointer chain (through 0, since a dot follows it), and `b` with through 1.
          size_t j = i + 1;
          while (kindAt(j) == PARS_EXPR_NAME || kindAt(j) == PARS_EXPR_DOT) ++j;
          if (kindAt(j) == PARS_EXPR_ARROW) {  // used as a pointer
            found = refer(code, e, ctx, member, kindAt(i + 1) == PARS_EXPR_ARROW);
          } else if (increment || incrementAt(i + 1)) {
            // An incremented name is always a Modify. It is also reported with the part's code
            // when that code is Set or Return, or is Use inside a nested or operator context. `x =
            // i++` reports `i` as Use and Modify, while a lone `i++;` reports only Modify.
            if (code == DREF_SET || code == DREF_RETURN ||
                (code == DREF_USE && (nested || otherOp)))
              refer(code, e, ctx, member, 0);
            found = refer(DREF_MODIFY, e, ctx, member, 0);
            // Consumes the postfix ++ or -- item so that it does not count as a prefix for the
            // next name.
            if (incrementAt(i + 1)) ++i;
            increment = false;
          } else {
            // Through is set for `*p` and `p[i]`.
            found = refer(code, e, ctx, member, deref || kindAt(i + 1) == PARS_EXPR_SUBSCRIPT);
          }
        }
        ctx = found;
        member = false;
        deref = false;
        break;
      }
      case PARS_EXPR_LITERAL:
        // A literal has no entity, so a member access after it finds nothing.
        ctx = nullptr;
        break;
      case PARS_EXPR_MEMINIT:
        decRefMemberInit(idCopy(e->id));
        break;
      case PARS_EXPR_OPERATOR:
        // Remembers the first pointer entity found in this list and followed by + or -, so that `p
        // + 1` and `p - n` can yield p's entity at the end.
        if ((e->token == CTOK_PLUS || e->token == CTOK_MINUS) && ctx != context && isPointer(ctx) &&
            !pointerOperand)
          pointerOperand = ctx;
        if (e->token == CTOK_PLUSPLUS || e->token == CTOK_MINUSMINUS)
          increment = true;
        else if (e->token == CTOK_NEW)
          isNew = true;
        else
          otherOp = true;
        ctx = context;
        member = false;
        break;
      case PARS_EXPR_PAREN: {
        Items inner = items(e->child);
        // The group after a called name holds the arguments, and they are walked as Uses. The
        // `break` leaves the switch.
        if (call) {
          walkList(inner, context, DREF_USE, false);
          call = false;
          break;
        }
        // A local marker that is only placed in the index list. It lives until the walk of this
        // group returns.
        ParsExpr marker{};
        // A leading Return marker lets walkPart report the group's first segment as the function's
        // result. For `return (x = y)`, `x` is reported as Set and also as Return.
        if (code == DREF_RETURN) {
          marker.kind = PARS_EXPR_RETURN;
          inner.pushFront(&marker);
        } else if ((code == DREF_SET || code == DREF_MODIFY) && deref) {
          marker.kind = code == DREF_SET ? PARS_EXPR_SET : PARS_EXPR_MODIFY;
          inner.pushFront(&marker);
        }
        ctx = walkList(inner, context, code == DREF_RETURN ? DREF_USE : code, nested);
        // The braces of a compound literal have the type before them; a
        // parenthesised operand after a cast keeps its own, as what follows
        // it (`(T *)(p)->m`) binds tighter than the cast.
        if (e->token == CTOK_LBRACE && i > 0 && list[i - 1]->kind == PARS_EXPR_CAST && list[i - 1]->castType)
          ctx = list[i - 1]->castType;
        break;
      }
      case PARS_EXPR_CONDITIONAL:
        // The condition child is walked on its own as Uses, with any assignment marks it holds.
        // The two branches stay in this list and are walked with the part's code.
        walkList(items(e->child), ctx, DREF_USE, false);
        break;
      case PARS_EXPR_THROW: {
        const std::string text = throwText(e->child);
        // The first name gives the throw's position. A throw with no name uses the current token's
        // position.
        const ParsExpr* first = nullptr;
        for (const ParsExpr* c : items(e->child))
          if (!first && c->kind == PARS_EXPR_NAME) first = c;
        CDeclEntity* thrown = walkList(items(e->child), context, DREF_USE, false);
        declRefExceptionThrow(text.c_str(), thrown, first ? idLine(first->id) : Line(),
                              first ? idColumn(first->id) : Column(), first ? idFile(first->id) : File());
        break;
      }
      default:
        break;
    }
  }
  // A cast anywhere in the part decides its type, so `(T *)p` yields T's entity.
  if (castType) return castType;
  // For `p + n`, ctx at the end is n's entity or nothing, neither a pointer, so p is returned. For
  // `q = p + 1` with a pointer ctx, that ctx is kept.
  if (pointerOperand && (ctx == context || !isPointer(ctx))) return pointerOperand;
  return ctx;
}

// One assignment part: the names left of an `=` (code Set) or of a compound
// assignment (Modify), or the last part (mode); a leading return marker
// makes the part's value the function's result.
CDeclEntity* walkPart(Span part, CDeclEntity* context, int code, bool assigned, bool nested) {
  // Without a leading Return marker the part is walked with its own code.
  if (part.empty() || part[0]->kind != PARS_EXPR_RETURN) return walkItems(part, context, code, nested);
  part = part.subspan(1);
  // A returned part with no assignment is walked with code Return throughout.
  if (!assigned) return walkItems(part, context, DREF_RETURN, nested);
  // For an assigned part, its names keep the Set or Modify code, and only its first name is also
  // reported as the result.
  CDeclEntity* r = walkItems(part, context, code, nested);
  for (const ParsExpr* e : part) {
    if (e->kind == PARS_EXPR_NAME) {
      declRefId(DREF_RETURN, 0, idCopy(e->id), context, 0, 1);
      break;
    }
  }
  return r;
}

// A segment between commas. In a chain a = b = c every part right of an
// assignment is walked before the part on its left (c, then b as Set, then
// a as Set), in one pass from the right over index ranges of the segment.
CDeclEntity* walkSegment(Span seg, CDeclEntity* context, int mode, bool nested) {
  // An empty segment, as between two commas, is not walked and yields the context.
  if (seg.empty()) return context;
  std::vector<size_t> marks;
  for (size_t k = 0; k < seg.size(); ++k)
    if (seg[k]->kind == PARS_EXPR_SET || seg[k]->kind == PARS_EXPR_MODIFY) marks.push_back(k);
  // With no assignment mark the whole segment is one part, walked with the caller's mode.
  if (marks.empty()) return walkPart(seg, context, mode, false, nested);
  // The part right of the last mark is the assigned value and is always walked first, as nested
  // Uses.
  walkPart(seg.subspan(marks.back() + 1), context, DREF_USE, false, true);
  CDeclEntity* result = context;
  // Walks the parts from right to left. For `a = b += c` the marks are at 1 and 3: c is a Use,
  // then b a Modify, then a a Set.
  for (size_t m = marks.size(); m-- > 0;) {
    const size_t begin = m == 0 ? 0 : marks[m - 1] + 1;
    const int code = seg[marks[m]]->kind == PARS_EXPR_SET ? DREF_SET : DREF_MODIFY;
    // An inner part that is empty (two assignment marks in a row) is no
    // walk; only the first part can return the context unwalked.
    if (m > 0 && begin == marks[m]) continue;
    // Only the leftmost part keeps the caller's nesting. The inner parts are nested, because their
    // value is also used by the assignment on their left.
    result = walkPart(seg.subspan(begin, marks[m] - begin), context, code, true, m == 0 ? nested : true);
  }
  return result;
}

// Splits the list at its top-level commas. Each segment is walked on its own, and the last one
// walked gives the result.
CDeclEntity* walkList(Span list, CDeclEntity* context, int mode, bool nested) {
  CDeclEntity* result = context;
  size_t begin = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]->kind == PARS_EXPR_COMMA) {
      result = walkSegment(list.subspan(begin, i - begin), context, mode, nested);
      begin = i + 1;
    }
  }
  // A trailing comma leaves no last segment, so the result stays that of the segment before it.
  if (begin < list.size()) result = walkSegment(list.subspan(begin), context, mode, nested);
  return result;
}

// Buffers behind the text functions. Each returned pointer stays valid only until the next call of
// the same function.
std::string g_textConstant, g_textArray, g_textThrow;

}  // namespace

// ---------------------------------------------------------------------------

void pars_exprAlloc(ParsExpr** list, int kind, Id* id, ParsExpr* child) {
  // The item takes the Id and the child ring, and pars_exprFree later frees both with it.
  ParsExpr* e = newItem(kind);
  e->id = id;
  e->child = child;
  append(list, e);
}

// Splices ring b after ring a and returns b's last item as the new holder. For a = [1, 2] and b =
// [3], the result is the ring 1, 2, 3 held by 3. A null ring gives back the other one.
ParsExpr* pars_exprJoin(ParsExpr* a, ParsExpr* b) {
  if (!a) return b;
  if (!b) return a;
  // The two holders swap their successors: a's last item now leads to b's first item, and b's last
  // item leads back to a's first.
  ParsExpr* firstA = a->next;
  a->next = b->next;
  b->next = firstA;
  return b;
}

void pars_exprFree(ParsExpr* list) {
  // Items records every pointer before the loop, so giving items back to the store cannot break
  // the ring walk. Children are freed recursively.
  for (ParsExpr* e : items(list)) {
    id_Free(e->id);
    pars_exprFree(e->child);
    memFree(e->text, "pars_exprFree");
    itemStore().Give(e);
  }
}

void pars_expressionList(ParsExpr** list, int mode, int casts) {
  ParsNesting nesting;
  if (nesting.tooDeep()) return;
  // A block where an expression stands is read as a compound statement with its own scope. Its end
  // position is not used.
  if (Token() == CTOK_LBRACE) {  // a block where an expression stands
    // Read ahead, it is only stepped over: what it declares is declared
    // when it is read for good.
    if (pars_readingAhead()) {
      pars_skipBalanced();
      return;
    }
    int line = 0, column = 0;
    pars_compound(1, &line, &column);
    return;
  }
  // Without a caller's list the items go to a local ring, which is evaluated with `mode` and freed
  // here.
  ParsExpr* local = nullptr;
  ParsExpr** out = list ? list : &local;
  for (;;) {
    pars_assignment(out, casts, 1);
    if (Token() != CTOK_COMMA) break;
    pars_exprAlloc(out, PARS_EXPR_COMMA, nullptr, nullptr);
    Next();
  }
  if (!list) pars_exprEval(local, nullptr, mode);
}

void pars_assignment(ParsExpr** list, int casts, int literals) {
  ParsNesting nesting;
  if (nesting.tooDeep()) return;
  // The operand of `throw` is a full assignment, and it goes into the THROW item's child.
  if (Token() == CTOK_THROW) {
    Next();
    ParsExpr* operand = nullptr;
    pars_assignment(&operand, casts, literals);
    pars_exprAlloc(list, PARS_EXPR_THROW, nullptr, operand);
    return;
  }
  for (;;) {
    // Reads operands and the operators between them into one flat list, until a token that ends
    // the assignment.
    int t = Token();
    if (endsAssignment(t)) return;
    const unsigned long before = Serial();
    pars_operand(list, casts, literals);
    t = Token();
    if (isBinary(t)) {
      addToken(list, PARS_EXPR_OPERATOR, t);
      Next();
    } else if (isCompoundAssign(t)) {
      pars_exprAlloc(list, PARS_EXPR_MODIFY, nullptr, nullptr);
      Next();
    } else if (t == CTOK_ASSIGN) {
      pars_exprAlloc(list, PARS_EXPR_SET, nullptr, nullptr);
      Next();
    } else if (t == CTOK_QUESTION) {
      // Everything read so far in this list becomes the condition child. The middle operand and a
      // `:` operator item follow, and the loop goes on to read the third operand into the same
      // list.
      ParsExpr* condition = *list;
      *list = nullptr;
      pars_exprAlloc(list, PARS_EXPR_CONDITIONAL, nullptr, condition);
      Next();
      ParsExpr* middle = nullptr;
      pars_expressionList(&middle, DREF_USE, casts);
      *list = pars_exprJoin(*list, middle);
      addToken(list, PARS_EXPR_OPERATOR, CTOK_COLON);
      // If anything is left of the middle operand it is skipped, up to the `:`.
      pars_skipTo({CTOK_COLON, CTOK_SEMICOLON, CTOK_RBRACE, CTOK_LBRACE});
      if (Token() == CTOK_COLON) Next();
    } else if (Serial() == before && !endsAssignment(t)) {
      Next();  // nothing read: make progress
    }
  }
}

void pars_operand(ParsExpr** list, int casts, int literals) {
  ParsNesting nesting;
  if (nesting.tooDeep()) return;
  // nameSeen is set once a name has been read; operatorLast means a prefix operator came last;
  // nameLast means the previous step read a name. After a name, `(` is a call rather than a cast,
  // and after a name that is not followed by an operator, `*` is a multiplication.
  bool nameSeen = false, operatorLast = false, nameLast = false;
  // The label's address becomes an integer literal item with no text, so it names no entity.
  if (Token() == CTOK_AMPAMP && Token2() == CTOK_IDENTIFIER) {  // &&label, a label's address: no entity
    Next2();
    addToken(list, PARS_EXPR_LITERAL, CTOK_INTEGER_LITERAL);
    return;
  }
  for (;;) {
    const int t = Token();
    if (endsOperand(t)) return;
    const bool afterName = nameLast;
    nameLast = false;
    switch (t) {
      case CTOK_AMP:
      case CTOK_NOT:
      case CTOK_MINUS:
      case CTOK_PLUS:
      case CTOK_TILDE:
        addToken(list, PARS_EXPR_OPERATOR, t);
        Next();
        operatorLast = true;
        break;
      case CTOK_ARROW:
      case CTOK_DOT:
        pars_exprAlloc(list, t == CTOK_ARROW ? PARS_EXPR_ARROW : PARS_EXPR_DOT, nullptr, nullptr);
        Next();
        break;
      case CTOK_PLUSPLUS:
      case CTOK_MINUSMINUS:
        addToken(list, PARS_EXPR_OPERATOR, t);
        Next();
        break;
      case CTOK_CHARACTER_LITERAL:
      case CTOK_FALSE:
      case CTOK_FLOATING_LITERAL:
      case CTOK_INTEGER_LITERAL:
      case CTOK_STRING_LITERAL:
      case CTOK_TRUE:
        // When literals are off, the literal only ends the operand and leaves no item.
        if (literals) {
          ParsExpr* e = newItem(PARS_EXPR_LITERAL);
          e->token = t;
          e->text = memString(TokenText(t), "pars_operand");
          append(list, e);
        }
        Next();
        return;
      case CTOK_NEW:
        newExpression(list);
        return;
      case CTOK_DELETE:
        deleteExpression(list, casts, literals);
        return;
      case CTOK_COLONCOLON:
        if (Token2() == CTOK_NEW) {
          newExpression(list);
          return;
        }
        if (Token2() == CTOK_DELETE) {
          deleteExpression(list, casts, literals);
          return;
        }
        [[fallthrough]];
      case CTOK_IDENTIFIER:
      case CTOK_OPERATOR:
      case CTOK_THIS:
        // `_Generic (` is read as a selection, and any other identifier as a name chain.
        if (t == CTOK_IDENTIFIER && Token2() == CTOK_LPAREN && Literal() &&
            std::strcmp(Literal(), "_Generic") == 0) {
          genericSelection(list, casts, literals);
          nameSeen = nameLast = true;
          operatorLast = false;
          break;
        }
        nameExpression(list);
        nameSeen = nameLast = true;
        operatorLast = false;
        break;
      case CTOK_CONST_CAST:
      case CTOK_DYNAMIC_CAST:
      case CTOK_REINTERPRET_CAST:
      case CTOK_STATIC_CAST: {
        Next();
        CDeclEntity* type = nullptr;
        if (Token() == CTOK_LT) {
          Next();
          type = pars_castType(1, nullptr);
          skipPast(CTOK_GT);
        }
        // The list read so far, the cast item and the parenthesised operand are gathered into one
        // parenthesised item. When the list was empty before the cast, the group's walk returns
        // the cast type, so `static_cast<T *>(p)->m` looks up m in T.
        ParsExpr* group = *list;
        *list = nullptr;
        ParsExpr* cast = newItem(PARS_EXPR_CAST);
        cast->castType = type;
        append(&group, cast);
        if (Token() == CTOK_LPAREN) {
          Next();
          ParsExpr* operand = nullptr;
          pars_expressionList(&operand, DREF_USE, casts);
          skipPast(CTOK_RPAREN);
          pars_exprAlloc(&group, PARS_EXPR_PAREN, nullptr, operand);
        }
        pars_exprAlloc(list, PARS_EXPR_PAREN, nullptr, group);
        break;
      }
      case CTOK_LPAREN: {
        Next();
        // A cast is tested only where casts are allowed and no name came just before, so `f(x)`
        // stays a call.
        if (casts && !afterName && pars_testCast()) {
          CDeclEntity* type = pars_castType(1, nullptr);
          skipPast(CTOK_RPAREN);
          ParsExpr* cast = newItem(PARS_EXPR_CAST);
          cast->castType = type;
          append(list, cast);
          // A cast's operand is read at once as one operand, and then the operand ends.
          if (Token() != CTOK_LBRACE) {
            pars_operand(list, casts, literals);
            return;
          }
          // A compound literal, (struct P){1, 2}: an operand that a member
          // access or a subscript may follow.
          ParsExpr* elements = nullptr;
          pars_bracedList(&elements);
          pars_exprAlloc(list, PARS_EXPR_PAREN, nullptr, elements);
          (*list)->token = CTOK_LBRACE;  // marks the braces
          nameSeen = nameLast = true;
          operatorLast = false;
          break;
        }
        // Not a cast: a parenthesised sub-expression becomes one PAREN item, walked as a group.
        ParsExpr* inner = nullptr;
        pars_expressionList(&inner, DREF_USE, casts);
        skipPast(CTOK_RPAREN);
        pars_exprAlloc(list, PARS_EXPR_PAREN, nullptr, inner);
        break;
      }
      case CTOK_LBRACKET: {
        // The Id carries the bracket's position and the name operator[], so the walk can report a
        // member operator[] call.
        Id* position = nullptr;
        id_Alloc("operator[]", CTOK_IDENTIFIER, Line(), Column(), File(), &position);
        Next();
        ParsExpr* index = nullptr;
        pars_expressionList(&index, DREF_USE, casts);
        skipPast(CTOK_RBRACKET);
        pars_exprAlloc(list, PARS_EXPR_SUBSCRIPT, position, index);
        break;
      }
      case CTOK_SIZEOF:
        addToken(list, PARS_EXPR_OPERATOR, t);
        Next();
        if (Token() == CTOK_LPAREN) {
          Next();
          // `sizeof(T)` adds the type's text as an item, reports the type as a Use and ends the
          // operand. `sizeof x` without parentheses keeps reading the operand.
          if (pars_testCast()) {
            pars_castType(0, list);
          } else {
            ParsExpr* inner = nullptr;
            pars_expressionList(&inner, DREF_USE, casts);
            pars_exprAlloc(list, PARS_EXPR_PAREN, nullptr, inner);
          }
          skipPast(CTOK_RPAREN);
          return;
        }
        break;
      case CTOK_STAR:
        // A dereference when no name came before or an operator came last, as in `*p` or `-*p`; a
        // multiplication in `a * b`.
        if (!nameSeen || operatorLast)
          pars_exprAlloc(list, PARS_EXPR_DEREF, nullptr, nullptr);
        else
          addToken(list, PARS_EXPR_OPERATOR, t);
        Next();
        operatorLast = true;
        break;
      case CTOK_TYPEID:
        addToken(list, PARS_EXPR_OPERATOR, t);
        Next();
        // The operand of typeid is skipped and makes no reference.
        if (Token() == CTOK_LPAREN) pars_skipBalanced();
        break;
      default:
        Next();
        break;
    }
  }
}

// Decides at the token after `(` whether a cast follows. Keywords that can only begin a type say
// yes.
int pars_testCast() {
  const int t = Token();
  switch (t) {
    case CTOK_AUTO:
    case CTOK_CLASS:
    case CTOK_CONST:
    case CTOK_ENUM:
    case CTOK_EXPLICIT:
    case CTOK_EXTERN:
    case CTOK_MUTABLE:
    case CTOK_REGISTER:
    case CTOK_STATIC:
    case CTOK_STRUCT:
    case CTOK_TYPENAME:
    case CTOK_UNION:
    case CTOK_VIRTUAL:
    case CTOK_VOLATILE:
    case CTOK_PLACEMENT:
    case CTOK_EXTENSION_TYPE:
    case CTOK_TYPEOF:
      return 1;
    case CTOK_BOOL:
    case CTOK_CHAR:
    case CTOK_DOUBLE:
    case CTOK_FLOAT:
    case CTOK_INT:
    case CTOK_LONG:
    case CTOK_SHORT:
    case CTOK_SIGNED:
    case CTOK_UNSIGNED:
    case CTOK_VOID:
    case CTOK_WCHAR_T:
      // A built-in type keyword followed by `(`, as in `int(x)`, is not taken as a cast.
      return Token2() != CTOK_LPAREN;
    default:
      break;
  }
  // C asks only whether the identifier is a known type.
  if (!pars_cplusplus()) return t == CTOK_IDENTIFIER && pars_tokenIsKnownType();
  if (t != CTOK_IDENTIFIER && t != CTOK_COLONCOLON) return 0;
  // C++ reads a qualified name, with template arguments, at a mark and then rewinds. The name is a
  // type when the layer knows it and neither `.` nor `(` follows it. So `(T)x` is a cast, and
  // `(T(1))` is not.
  Push();
  Id* name = nullptr;
  pars_qualifiedName(1, 0, &name);
  const int after = Token();
  const int known =
      after != CTOK_DOT && after != CTOK_LPAREN && (pars_isKnownType(name) || pars_isKnownClass(name));
  idFree(&name);
  Pop();
  return known;
}

CDeclEntity* pars_castType(int isCast, ParsExpr** textList) {
  // The type ends at `;`, a brace or the end of input, and at `)` or `>` only at depth 0, so
  // `(*)(int)` inside the type is passed over.
  auto ends = [](int t, int depth) {
    return t == CTOK_EOF || t == CTOK_SEMICOLON || t == CTOK_LBRACE || t == CTOK_RBRACE ||
           (depth == 0 && (t == CTOK_RPAREN || t == CTOK_GT));
  };
  // With a text list, the type's tokens are first gathered at a mark into one text item, and the
  // stream is rewound before the type is read.
  if (textList) {
    Push();
    Id* tokens = nullptr;
    for (int depth = 0, t = Token(); !ends(t, depth); t = Token()) {
      if (t == CTOK_LPAREN) ++depth;
      if (t == CTOK_RPAREN) --depth;
      idAppendToken(&tokens);
      Next();
    }
    Pop();
    ParsExpr* e = newItem(PARS_EXPR_TYPE_TEXT);
    char* text = idText(tokens);
    e->text = memString(text ? text : "", "pars_castType");
    memFree(text, "pars_castType");
    idFree(&tokens);
    append(textList, e);
  }
  const int code = isCast ? DREF_CAST : DREF_USE;
  ParsSpecifier* spec = pars_specifierAlloc();
  pars_declSpecifiers(spec, 0);
  // The specifiers are reported as a Cast or a Use. Whatever the layer finds is the result so far.
  CDeclEntity* last = spec->type ? decl_refType(code, nullptr, spec->type) : nullptr;
  pars_specifierFree(spec);
  Id* collected = nullptr;
  // Tokens other than `*` and `&` are gathered into runs. A run is reported as a type when a `*`
  // or `&` is met, when one follows, or when the type ends, and each entity found replaces the
  // result.
  for (int depth = 0, t = Token(); !ends(t, depth); t = Token()) {
    if (t == CTOK_LPAREN) ++depth;
    if (t == CTOK_RPAREN) --depth;
    if (t != CTOK_STAR && t != CTOK_AMP) idAppendToken(&collected);
    Next();
    const int following = Token();
    if (collected && (t == CTOK_STAR || t == CTOK_AMP || following == CTOK_STAR || following == CTOK_AMP ||
                      ends(following, depth))) {
      if (CDeclEntity* e = decl_refType(code, nullptr, collected)) last = e;
      idFree(&collected);
    }
  }
  // Frees a run left open when the loop stopped without reporting it.
  idFree(&collected);
  return last;
}

// Consumes the list in every case and returns the entity the last comma segment denotes, or the
// context for an empty list.
CDeclEntity* pars_exprEval(ParsExpr* list, CDeclEntity* context, int mode) {
  if (!list) return context;
  // A ring of one empty item is freed without a walk.
  if (list->next == list && list->kind == PARS_EXPR_EMPTY) {
    pars_exprFree(list);
    return context;
  }
  if (pars_debugExpr()) std::printf("Pars Expr: %s\n", traceOf(list).c_str());
  CDeclEntity* result = walkList(items(list), context, mode, false);
  pars_exprFree(list);
  return result;
}

// The text has no cast types, for constant values such as enumerators.
const char* pars_exprTextConstant(const ParsExpr* list) {
  g_textConstant = textOf(list, false);
  return g_textConstant.c_str();
}

// Like the constant text, but each cast shows as "()".
const char* pars_exprTextArray(const ParsExpr* list) {
  g_textArray = textOf(list, true);
  return g_textArray.c_str();
}

const char* pars_exprTextThrow(const ParsExpr* list) {
  g_textThrow = throwText(list);
  return g_textThrow.c_str();
}
