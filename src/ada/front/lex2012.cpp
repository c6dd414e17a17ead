#include "ada/front/lex2012.h"

#include <deque>
#include <initializer_list>
#include <utility>

namespace ada {
namespace {

struct Layer {
  std::deque<LexToken> held;  // scanned ahead or put in, handed out next
  int depth = 0;              // parentheses open among the tokens handed out
  int last[3] = {0, 0, 0};    // codes handed out, the most recent first
  bool functionHead = false;  // a function specification is being handed out
  bool raiseStmt = false;     // a raise statement is being handed out
  bool returnObject = false;  // an extended return's object declaration is
  int returnBodies = 0;       // extended returns whose "do" part is open
  bool forHead = false;       // a for loop's (or entry family's) "for I in"
  int membership = -1;        // the depth of the membership test being
                              // handed out ("X in A"), -1 when none
};

// The tokens that end the choices of a membership test.
bool endsChoices(int code) {
  switch (code) {
    case 0:
    case SEMICOLON:
    case THEN_:
    case ELSE_:
    case LOOP_:
    case ARROW_:
    case TOK_COMMA:
    case AND_:
    case OR_:
    case XOR_:
    case IS_:
    case TOK_RPAREN:
    case RBRACKET_: return true;
    default: return false;
  }
}
Layer g_layer;

LexToken take() {
  if (g_layer.held.empty()) return lexScanToken();
  LexToken t = std::move(g_layer.held.front());
  g_layer.held.pop_front();
  return t;
}
void putBack(LexToken t) { g_layer.held.push_front(std::move(t)); }

int handOut(const LexToken& t) {
  Layer& l = g_layer;
  switch (t.code) {
    case TOK_LPAREN: ++l.depth; break;
    case TOK_RPAREN:
      if (l.depth > 0) --l.depth;
      break;
    // Ada 2005 has none of these inside parentheses: a parenthesis left
    // open by a syntax error does not outlive its construct.
    case IS_:
    case BEGIN_:
    case END_: l.depth = 0; break;
    default: break;
  }
  if (l.depth == 0) {
    if (t.code == FUNCTION_) l.functionHead = true;
    else if (t.code == SEMICOLON || t.code == IS_ || t.code == RENAMES_ || t.code == DO_) l.functionHead = false;
  }
  if (t.code == RAISE_) l.raiseStmt = true;
  else if (t.code == SEMICOLON) l.raiseStmt = false;
  if (t.code == FOR_) l.forHead = true;
  else if (t.code == SEMICOLON || t.code == USE_) l.forHead = false;
  else if (t.code == IN_ && l.forHead) l.forHead = false;
  else if (t.code == IN_ && l.last[0] != TOK_COLON) l.membership = l.depth;
  else if (l.depth < l.membership || (l.depth == l.membership && endsChoices(t.code))) l.membership = -1;
  l.last[2] = l.last[1];
  l.last[1] = l.last[0];
  l.last[0] = t.code;
  return lexHandOut(t);
}

bool isContextStart(int code) { return code == 0 || code == SEMICOLON; }

// "with" at depth 0 after what may end a declaration's text: a name, a
// closing parenthesis, a literal, "private" of a type (not of a context
// clause's "private with"), "record", "null", "abstract", "<>" ... Ada 2005
// follows such a "with" only by a reserved word (record, private, null,
// limited, abort), so an identifier after it starts an aspect.
bool aspectMayFollow() {
  const int* last = g_layer.last;
  switch (last[0]) {
    case IDENTIFIER:
    case TOK_RPAREN:
    case STRING_LITERAL:
    case NUMERIC_LITERAL:
    case CHARACTER_LITERAL:
    case RECORD_:
    case NULL_:
    case ABSTRACT_:
    case BOX_:
    case ALL_:
    case INTERFACE_:
    case EXCEPTION_:
    case ACCESS_:  // the attributes 'Access, 'Range, 'Digits and 'Delta
    case RANGE_:
    case DIGITS_:
    case DELTA_: return true;
    case PRIVATE_:
      return !(isContextStart(last[1]) || (last[1] == LIMITED_ && isContextStart(last[2])));
    default: return false;
  }
}

// Passes over tokens up to the parenthesis that closes one already open;
// returns that parenthesis, or the end of input.
LexToken skipToClose() {
  int depth = 1;
  for (;;) {
    LexToken t = take();
    if (t.code == 0) return t;
    if (t.code == TOK_LPAREN || t.code == LBRACKET_) ++depth;
    else if ((t.code == TOK_RPAREN || t.code == RBRACKET_) && --depth == 0) return t;
  }
}

// Passes over aspect specifications (or a raise statement's message);
// returns the "is", "do" (of an extended return) or ";" at depth 0 that ends
// them, or the end of input.
LexToken skipAspects() {
  int depth = 0;
  for (;;) {
    LexToken t = take();
    if (t.code == 0) return t;
    if (t.code == TOK_LPAREN || t.code == LBRACKET_) ++depth;
    else if ((t.code == TOK_RPAREN || t.code == RBRACKET_) && depth > 0) --depth;
    else if (depth == 0 && (t.code == IS_ || t.code == DO_ || t.code == SEMICOLON)) return t;
  }
}

// Passes over a raise expression up to the ";", "," or ")" at its depth
// that ends it; leaves that token to be read next.
void skipRaiseExpression() {
  int depth = 0;
  for (;;) {
    LexToken t = take();
    if (t.code == 0 || (depth == 0 && (t.code == SEMICOLON || t.code == TOK_COMMA || t.code == TOK_RPAREN ||
                                       t.code == RBRACKET_))) {
      putBack(std::move(t));
      return;
    }
    if (t.code == TOK_LPAREN || t.code == LBRACKET_) ++depth;
    else if ((t.code == TOK_RPAREN || t.code == RBRACKET_) && depth > 0) --depth;
  }
}

// After "(" (handed out): the reserved word that opens an Ada 2012 expression. "for"
// also opens an entry family's index in an entry body, "entry E (for I in
// ...)", which stays.
bool opensExpression(int code) {
  if (code == IF_ || code == CASE_) return true;
  const int* last = g_layer.last;
  return code == FOR_ && !(last[1] == IDENTIFIER && last[2] == ENTRY_);
}

// Hands out the first of the tokens and holds the others back.
int handOutAll(std::initializer_list<LexToken> tokens) {
  auto it = tokens.end();
  while (it != tokens.begin() + 1) putBack(*--it);
  return handOut(*tokens.begin());
}

// After "for" at depth 0: "for X of [reverse] C loop" becomes a loop over
// elements of no known type, "for X in <unknown> .. <unknown> loop"; the
// tokens after "for" are held back for the parsers.
void forLoop() {
  if (g_layer.depth != 0) return;
  LexToken name = take();
  if (name.code != IDENTIFIER) {
    putBack(std::move(name));
    return;
  }
  LexToken of = take();
  if (of.code != OF_) {
    putBack(std::move(of));
    putBack(std::move(name));
    return;
  }
  LexToken after = take();
  bool reverse = after.code == REVERSE_;
  LexToken loop = after;
  int depth = 0;
  while (loop.code != 0 && !(depth == 0 && loop.code == LOOP_)) {
    if (loop.code == TOK_LPAREN || loop.code == LBRACKET_) ++depth;
    else if ((loop.code == TOK_RPAREN || loop.code == RBRACKET_) && depth > 0) --depth;
    loop = take();
  }
  putBack(std::move(loop));
  putBack(lexMadeToken(UNKNOWN_EXPR_, "of", of));
  putBack(lexMadeToken(DBLDOT, "..", of));
  putBack(lexMadeToken(UNKNOWN_EXPR_, "of", of));
  if (reverse) putBack(std::move(after));
  putBack(lexMadeToken(IN_, "in", of));
  putBack(std::move(name));
}

}  // namespace

int lex2012Next() {
  Layer& l = g_layer;
  LexToken t = take();
  for (;;) {
    switch (t.code) {
      case WITH_:
        // "raise E with Message;": the message is passed over.
        if (l.depth == 0 && l.raiseStmt) {
          t = skipAspects();
          continue;
        }
        if (l.depth == 0 && aspectMayFollow()) {
          LexToken next = take();
          if (next.code == IDENTIFIER) {
            t = skipAspects();
            continue;
          }
          putBack(std::move(next));
        }
        break;
      case IS_:
        // An expression function: its expression is passed over and the
        // function is declared (aspects after it go as above).
        if (l.depth == 0 && l.functionHead) {
          LexToken next = take();
          if (next.code == TOK_LPAREN) {
            LexToken close = skipToClose();
            t = close.code == 0 ? std::move(close) : take();
            continue;
          }
          putBack(std::move(next));
        }
        break;
      case IF_:
      case CASE_:
      case FOR_:
        // "(if ...)", "(case ...)", "(for all ...)": the parenthesis is out,
        // the expression up to its closing one becomes an unknown expression.
        if (l.last[0] == TOK_LPAREN && opensExpression(t.code)) {
          LexToken close = skipToClose();
          LexToken unknown = lexMadeToken(UNKNOWN_EXPR_, t.text + " ...", t);
          if (close.code == 0) {
            putBack(std::move(close));
            return handOut(unknown);
          }
          return handOutAll({unknown, close});
        }
        if (t.code == FOR_) forLoop();
        break;
      case LBRACKET_: {
        // An aggregate in square brackets: in parentheses, "[]" is empty.
        LexToken next = take();
        if (next.code == RBRACKET_) return handOut(lexMadeToken(UNKNOWN_EXPR_, "[]", t));
        putBack(std::move(next));
        t.code = TOK_LPAREN;
        continue;
      }
      case RBRACKET_: t.code = TOK_RPAREN; break;
      case BOX_: {
        // "others => <>" in an aggregate: a component of its default value;
        // "(T, <>, <>)", a formal package's actuals left open. "(<>)" alone
        // stays.
        if (l.depth == 0) break;
        bool open = l.last[0] == ARROW_ || l.last[0] == TOK_COMMA;
        if (!open && l.last[0] == TOK_LPAREN) {
          LexToken next = take();
          open = next.code == TOK_COMMA;
          putBack(std::move(next));
        }
        if (open) return handOut(lexMadeToken(UNKNOWN_EXPR_, "<>", t));
        break;
      }
      case MOD_:
        // The attribute 'Mod.
        if (l.last[0] == TICK_IDENT) t.code = IDENTIFIER;
        break;
      case RAISE_:
        // A raise expression ("X : T := raise E with ...") stands for a value.
        if (l.last[0] == ASSIGN_ || l.last[0] == TOK_LPAREN || l.last[0] == TOK_COMMA || l.last[0] == RETURN_) {
          skipRaiseExpression();
          return handOut(lexMadeToken(UNKNOWN_EXPR_, "raise", t));
        }
        break;
      case PRIVATE_: {
        // "private with" of a context clause: a with clause.
        if (!isContextStart(l.last[0])) break;
        LexToken next = take();
        bool with = next.code == WITH_;
        putBack(std::move(next));
        if (with) {
          t = take();
          continue;
        }
        break;
      }
      case TOK_BAR:
        // "X in A | B": the membership test keeps its first choice.
        if (l.membership >= 0 && l.depth == l.membership) {
          int depth = 0;
          LexToken next = take();
          while (next.code != 0 && !(depth == 0 && endsChoices(next.code))) {
            if (next.code == TOK_LPAREN || next.code == LBRACKET_) ++depth;
            else if ((next.code == TOK_RPAREN || next.code == RBRACKET_) && depth > 0) --depth;
            next = take();
          }
          t = std::move(next);
          continue;
        }
        break;
      case ALIASED_:
        // An aliased parameter: Ada 2005 has no "aliased" inside parentheses.
        if (l.depth > 0 && l.last[0] == TOK_COLON) {
          t = take();
          continue;
        }
        break;
      case RETURN_: {
        // "return R :" begins an extended return: it becomes "declare R :".
        if (l.depth != 0 || l.returnObject) break;
        LexToken name = take();
        if (name.code != IDENTIFIER) {
          putBack(std::move(name));
          break;
        }
        LexToken colon = take();
        bool extended = colon.code == TOK_COLON;
        putBack(std::move(colon));
        putBack(std::move(name));
        if (extended) {
          l.returnObject = true;
          t = lexMadeToken(DECLARE_, "declare", t);
        }
        break;
      }
      case SEMICOLON:
        // "return R : T;" without statements: "declare R : T; begin null; end;".
        if (l.returnObject && l.depth == 0) {
          l.returnObject = false;
          return handOutAll({t, lexMadeToken(BEGIN_, "begin", t), lexMadeToken(NULL_, "null", t),
                             lexMadeToken(SEMICOLON, ";", t), lexMadeToken(END_, "end", t),
                             lexMadeToken(SEMICOLON, ";", t)});
        }
        break;
      case DO_:
        // "return R : T do": "declare R : T; begin", up to "end return".
        if (l.returnObject && l.depth == 0) {
          l.returnObject = false;
          ++l.returnBodies;
          return handOutAll({lexMadeToken(SEMICOLON, ";", t), lexMadeToken(BEGIN_, "begin", t)});
        }
        break;
      case END_:
        if (l.returnBodies > 0) {
          LexToken next = take();
          if (next.code == RETURN_) --l.returnBodies;
          else putBack(std::move(next));
        }
        break;
      default: break;
    }
    return handOut(t);
  }
}

void lex2012Reset() { g_layer = Layer{}; }

}  // namespace ada
