#include "cfront/preprocessor/eval.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "util/system/debug.h"

namespace {

// Token codes; each is also the index into the precedence table.
enum Code : int {
  OPERAND = 0,
  END = 1,
  LPAREN = 2,
  RPAREN = 3,
  QUESTION = 4,
  COLON = 5,
  OROR = 6,
  ANDAND = 7,
  BITOR = 8,
  BITXOR = 9,
  BITAND = 10,
  NE = 11,
  EQ = 12,
  GE = 13,
  GT = 14,
  LE = 15,
  LT = 16,
  SHR = 17,
  SHL = 18,
  MINUS = 19,
  PLUS = 20,
  MOD = 21,
  DIV = 22,
  MUL = 23,
  COMPL = 24,
  NOT = 25,
  POS = 26,  // never read: a PLUS where an operand is expected
  NEG = 27,  // never read: a MINUS where an operand is expected
};

constexpr int kPrecedence[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 12,
                               12, 12, 12, 13, 13, 14, 14, 15, 15, 15, 16, 16, 16, 16};

// An operator node has its table precedence (positive) and value 0. An
// operand node has precedence 0 when nothing is below it, otherwise the
// negated precedence of the operator directly below it.
struct EvalNode {
  int code;
  int precedence;
  int32_t value;
};
using EvalStack = std::vector<EvalNode>;

bool isOperator(const EvalNode& n) { return n.precedence > 0; }
bool isUnary(int code) { return code >= COMPL && code <= NEG; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isIdentChar(char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '$'; }
int hexDigit(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Wrapping 32-bit arithmetic: computed unsigned, converted back modulo 2^32.
int32_t wrap(uint32_t v) { return static_cast<int32_t>(v); }

// Numbers never fail; an 8 or 9 ends an octal number and starts the next token.
int32_t eval_number(const char** cursor) {
  const char* p = *cursor;
  uint32_t v = 0;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    for (int d; (d = hexDigit(*p)) >= 0; ++p) v = v * 16 + static_cast<uint32_t>(d);
  } else if (p[0] == '0' && (p[1] == 'b' || p[1] == 'B')) {
    p += 2;
    for (; *p == '0' || *p == '1'; ++p) v = v * 2 + static_cast<uint32_t>(*p - '0');
  } else if (p[0] == '0') {
    for (; *p >= '0' && *p <= '7'; ++p) v = v * 8 + static_cast<uint32_t>(*p - '0');
  } else {
    for (; isDigit(*p); ++p) v = v * 10 + static_cast<uint32_t>(*p - '0');
  }
  while (*p == 'l' || *p == 'L' || *p == 'u' || *p == 'U') ++p;
  *cursor = p;
  return wrap(v);
}

// The value of the first character of a literal; false when the literal is
// empty, unterminated or has an unknown escape.
bool eval_charLiteral(const char** cursor, int32_t* value) {
  const char* p = *cursor;
  if (*p == 'L') ++p;
  ++p;  // the opening quote
  if (*p == '\0' || *p == '\'') return false;
  uint32_t v = 0;
  if (*p == '\\') {
    ++p;
    switch (*p) {
      case '"': v = 34; ++p; break;
      case '\'': v = 39; ++p; break;
      case '?': v = 63; ++p; break;
      case '\\': v = 92; ++p; break;
      case 'a': v = 7; ++p; break;
      case 'b': v = 8; ++p; break;
      case 'f': v = 12; ++p; break;
      case 'n': v = 10; ++p; break;
      case 'r': v = 13; ++p; break;
      case 't': v = 9; ++p; break;
      case 'v': v = 11; ++p; break;
      case '0':
        for (; *p >= '0' && *p <= '7'; ++p) v = v * 8 + static_cast<uint32_t>(*p - '0');
        break;
      case 'x':
        ++p;
        if (hexDigit(*p) < 0) return false;
        for (int d; (d = hexDigit(*p)) >= 0; ++p) v = v * 16 + static_cast<uint32_t>(d);
        break;
      default:
        return false;
    }
  } else {
    v = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    ++p;
  }
  // Further characters count for nothing; backslash pairs are skipped whole.
  while (*p != '\0' && *p != '\'') p += (p[0] == '\\' && p[1] != '\0') ? 2 : 1;
  if (*p != '\'') return false;
  *cursor = p + 1;
  *value = wrap(v);
  return true;
}

// Reads one token: its code, and for an operand its value in *value. Before
// classifying it stores 0 in *value, so an invalid expression keeps what the
// last token stored. False when the token makes the expression invalid.
bool eval_nextToken(const char** cursor, int* value, EvalIdentifierFn identifier, int* code) {
  const char* p = *cursor;
  if (p == nullptr || *p == '\0') {
    *code = END;
    return true;
  }
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\f') ++p;
  *cursor = p;
  if (*p == '\0') {
    *code = END;
    return true;
  }
  *value = 0;
  *code = OPERAND;
  char c = *p;
  if (c == '\'' || (c == 'L' && p[1] == '\'')) {
    int32_t v = 0;
    if (!eval_charLiteral(cursor, &v)) return false;
    *value = v;
    return true;
  }
  if (isDigit(c)) {
    *value = eval_number(cursor);
    return true;
  }
  if (isLetter(c) || c == '_' || c == '$' || (c == ':' && p[1] == ':')) {
    if (identifier) {
      const char* before = *cursor;
      if (!identifier(cursor, value)) return false;
      // A callback that consumes nothing would read the same name forever.
      return *cursor != nullptr && *cursor > before;
    }
    while (isIdentChar(*p) || (p[0] == ':' && p[1] == ':')) p += (*p == ':') ? 2 : 1;
    *cursor = p;
    return true;
  }

  struct Spelling {
    const char* text;
    int code;
  };
  static const Spelling pairs[] = {{"&&", ANDAND}, {"||", OROR}, {"==", EQ}, {">=", GE},
                                   {">>", SHR},    {"<=", LE},   {"<<", SHL}, {"!=", NE}};
  for (const Spelling& s : pairs) {
    if (p[0] == s.text[0] && p[1] == s.text[1]) {
      *cursor = p + 2;
      *code = s.code;
      return true;
    }
  }
  static const Spelling singles[] = {{"&", BITAND}, {"|", BITOR}, {"^", BITXOR}, {":", COLON},
                                     {"!", NOT},    {">", GT},    {"(", LPAREN}, {"<", LT},
                                     {"-", MINUS},  {"%", MOD},   {"+", PLUS},   {"?", QUESTION},
                                     {")", RPAREN}, {"/", DIV},   {"*", MUL},    {"~", COMPL}};
  for (const Spelling& s : singles) {
    if (c == s.text[0]) {
      *cursor = p + 1;
      *code = s.code;
      return true;
    }
  }
  return false;
}

enum class Step { Ok, Invalid, Fault };

// One reduction: pops the right operand and the operator below it and
// applies the operator to the left operand, which stays on top.
Step eval_reduce(EvalStack& stack) {
  int32_t r = stack.back().value;
  stack.pop_back();
  if (stack.empty() || !isOperator(stack.back())) return Step::Invalid;
  int op = stack.back().code;
  stack.pop_back();
  // An unclosed parenthesis: the operand goes with it and the final check
  // finds the operator left below.
  if (op == LPAREN) return Step::Ok;
  if (op == QUESTION || isUnary(op) || op == RPAREN || op == END) return Step::Invalid;
  if (stack.empty() || isOperator(stack.back())) return Step::Invalid;
  EvalNode& left = stack.back();
  int32_t l = left.value;
  uint32_t ul = static_cast<uint32_t>(l);
  uint32_t ur = static_cast<uint32_t>(r);
  switch (op) {
    case COLON: {
      int32_t middle = l;
      stack.pop_back();
      if (stack.empty() || stack.back().code != QUESTION) return Step::Invalid;
      stack.pop_back();
      if (stack.empty() || isOperator(stack.back())) return Step::Invalid;
      EvalNode& condition = stack.back();
      condition.value = condition.value != 0 ? middle : r;
      return Step::Ok;
    }
    case OROR: left.value = (l != 0 || r != 0) ? 1 : 0; break;
    case ANDAND: left.value = (l != 0 && r != 0) ? 1 : 0; break;
    case BITOR: left.value = wrap(ul | ur); break;
    case BITXOR: left.value = wrap(ul ^ ur); break;
    case BITAND: left.value = wrap(ul & ur); break;
    case NE: left.value = l != r; break;
    case EQ: left.value = l == r; break;
    case GE: left.value = l >= r; break;
    case GT: left.value = l > r; break;
    case LE: left.value = l <= r; break;
    case LT: left.value = l < r; break;
    case SHR: left.value = l >> (r & 31); break;  // arithmetic shift
    case SHL: left.value = wrap(ul << (r & 31)); break;
    case MINUS: left.value = wrap(ul - ur); break;
    case PLUS: left.value = wrap(ul + ur); break;
    case MUL: left.value = wrap(ul * ur); break;
    case DIV:
    case MOD:
      if (r == 0) return Step::Invalid;
      // The one quotient that does not fit traps in hardware; report it as
      // the fault it is instead.
      if (l == INT32_MIN && r == -1) return Step::Fault;
      left.value = op == DIV ? l / r : l % r;
      break;
    default: return Step::Invalid;
  }
  return Step::Ok;
}

int32_t applyUnary(int code, int32_t v) {
  switch (code) {
    case COMPL: return wrap(~static_cast<uint32_t>(v));
    case NOT: return v == 0 ? 1 : 0;
    case NEG: return wrap(0u - static_cast<uint32_t>(v));
    default: return v;  // unary plus
  }
}

int eval_run(const char* text, int* value, EvalIdentifierFn identifier) {
  *value = 0;
  EvalStack stack;
  const char* cursor = text;
  for (;;) {
    int code = END;
    if (!eval_nextToken(&cursor, value, identifier, &code)) return 0;
    int p = kPrecedence[code];
    if (p > 0) {
      if (stack.empty() || isOperator(stack.back())) {
        // Prefix position: only unary operators and '(' may stand here.
        if (code == MINUS) {
          code = NEG;
          p = kPrecedence[NEG];
        } else if (code == PLUS) {
          code = POS;
          p = kPrecedence[POS];
        } else if (code != NOT && code != COMPL && code != LPAREN) {
          return 0;
        }
        stack.push_back({code, p, 0});
        continue;
      }
      // Binary position. An arriving '?' reduces nothing, so ?: groups to
      // the right and the condition is the operand directly before it.
      if (code != QUESTION) {
        while (!stack.empty() && !isOperator(stack.back()) && -stack.back().precedence >= p) {
          Step s = eval_reduce(stack);
          if (s == Step::Fault) {
            *value = 0;
            return 0;
          }
          if (s == Step::Invalid) return 0;
        }
      }
      if (code == END) break;
      if (code != RPAREN) {
        stack.push_back({code, p, 0});
        continue;
      }
      // A closed group becomes an operand; a ')' without its '(' is ignored.
      if (stack.empty() || isOperator(stack.back())) return 0;
      *value = stack.back().value;
      stack.pop_back();
      if (!stack.empty() && stack.back().code == LPAREN) stack.pop_back();
    }

    // An operand with the value in *value.
    int precedence = 0;
    while (!stack.empty() && isOperator(stack.back())) {
      const EvalNode& top = stack.back();
      if (!isUnary(top.code)) {
        precedence = -top.precedence;
        break;
      }
      *value = applyUnary(top.code, *value);
      stack.pop_back();
    }
    if (!stack.empty() && !isOperator(stack.back())) {
      if (stack.back().precedence < 0) return 0;  // two operands after an operator
      continue;  // a complete operand at the bottom: the new one is dropped
    }
    stack.push_back({OPERAND, precedence, *value});
  }
  if (stack.size() != 1 || isOperator(stack.back())) return 0;
  *value = stack.back().value;
  return 1;
}

int g_trace = 0;

}  // namespace

int eval_expression(const char* text, int* value, EvalIdentifierFn identifier) {
  int scratch = 0;
  if (value == nullptr) value = &scratch;
  try {
    return eval_run(text, value, identifier);
  } catch (...) {
    // Nothing inside may escape to the preprocessor: a failed allocation
    // makes the expression invalid.
    *value = 0;
    return 0;
  }
}

int evalIfExpression(const char* text, int* value, EvalIdentifierFn identifier) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    debugFlagLookup("eval", "trace", DEBUG_TYPE_BOOL, &g_trace);
  }
  int scratch = 0;
  if (value == nullptr) value = &scratch;
  int valid = eval_expression(text, value, identifier);
  if (g_trace && text != nullptr && *text != '\0') {
    if (valid) {
      std::printf("Eval: '%s' = %d\n", text, *value);
    } else {
      std::printf("Eval: '%s' [INVALID]\n", text);
    }
  }
  return valid;
}
