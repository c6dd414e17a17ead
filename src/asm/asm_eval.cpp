/*
 * Evaluates a condition text to a 32-bit integer with a scanner and a shift-reduce stack, both
 * kept in one function-local static state. Eval sets the text, then pulls one token code at a time
 * from eval_token; a code whose precedence is 0 is an operand, and eval_token has left its value
 * in the state. Each operand node records the negated precedence of the operator to its left. An
 * operator arriving after an operand therefore reduces while that recorded operator binds at least
 * as tightly. The End token has the lowest precedence, so it reduces the whole stack and leaves
 * the result as the top operand.
 */
#include "asm/asm_eval.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "util/system/debug.h"

namespace Asm {

namespace {

struct EvalState {
  bool ready = false;
  int trace = 0;
  // Indexed by token code; codes 1 to 27 fit, and every code without a row in eval_init stays 0.
  std::array<int, 29> precedence{};
  std::string text;
  // False after eval_textFree, so atEnd reports the end even while an old text would still be in
  // range.
  bool hasText = false;
  size_t cursor = 0;
  int value = 0;
  std::vector<EvalNode> stack;
};

// Built on first use and shared by every call, which is why evaluations cannot overlap.
EvalState& state() {
  static EvalState s;
  return s;
}

// Arithmetic in 32 bits with wrap-around, without signed overflow.
int32_t wrap(uint32_t v) { return static_cast<int32_t>(v); }
int32_t add(int32_t a, int32_t b) { return wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t sub(int32_t a, int32_t b) { return wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t mul(int32_t a, int32_t b) { return wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
int32_t neg(int32_t a) { return wrap(0u - static_cast<uint32_t>(a)); }

int32_t divide(int32_t a, int32_t b) {
  // A zero divisor gives back the left operand; otherwise C++ truncates toward zero, so -7 / 2
  // gives -3.
  if (b == 0) return a;
  if (b == -1) return neg(a);  // the most negative value by -1 wraps to itself
  return a / b;
}

int32_t remainder(int32_t a, int32_t b) {
  if (b == 0) return a;
  // Every value divides by -1 exactly, so the answer is 0 without performing the overflowing
  // division.
  if (b == -1) return 0;
  return a % b;
}

int32_t shiftLeft(int32_t a, int32_t count) {
  // The count is masked, so 1 << 33 gives 2 and a count of -1 shifts by 31.
  return wrap(static_cast<uint32_t>(a) << (static_cast<uint32_t>(count) & 31u));
}

int32_t shiftRight(int32_t a, int32_t count) {
  // For a negative value the bits are complemented, shifted logically and complemented back: -8 by
  // 1 gives ~(7 >> 1) = ~3 = -4.
  const unsigned n = static_cast<uint32_t>(count) & 31u;
  // Arithmetic: the sign fills in from the left.
  return a >= 0 ? a >> n : wrap(~(~static_cast<uint32_t>(a) >> n));
}

// The four codes Eval pushes where an operand is expected; eval_operand applies them when the
// operand arrives.
bool isPrefix(int token) {
  return token == EvalToken::Negate || token == EvalToken::Plus || token == EvalToken::Not ||
         token == EvalToken::Complement;
}

int32_t applyPrefix(int token, int32_t v) {
  switch (token) {
    case EvalToken::Negate: return neg(v);
    case EvalToken::Not: return v == 0 ? 1 : 0;
    case EvalToken::Complement: return ~v;
    default: return v;
  }
}

// Comparisons and logical operators yield 0 or 1; both sides are already values, so && and ||
// evaluate both.
int32_t applyInfix(int token, int32_t l, int32_t r) {
  switch (token) {
    case EvalToken::Multiply: return mul(l, r);
    case EvalToken::Divide: return divide(l, r);
    case EvalToken::Remainder: return remainder(l, r);
    case EvalToken::Add: return add(l, r);
    case EvalToken::Minus: return sub(l, r);
    case EvalToken::ShiftLeft: return shiftLeft(l, r);
    case EvalToken::ShiftRight: return shiftRight(l, r);
    case EvalToken::Less: return l < r;
    case EvalToken::LessEqual: return l <= r;
    case EvalToken::Greater: return l > r;
    case EvalToken::GreaterEqual: return l >= r;
    case EvalToken::Equal: return l == r;
    case EvalToken::NotEqual: return l != r;
    case EvalToken::BitAnd: return l & r;
    case EvalToken::BitXor: return l ^ r;
    case EvalToken::BitOr: return l | r;
    case EvalToken::LogicalAnd: return l != 0 && r != 0;
    case EvalToken::LogicalOr: return l != 0 || r != 0;
    default: return l;
  }
}

// ---- scanner

int peek(size_t ahead = 0) {
  const EvalState& s = state();
  const size_t at = s.cursor + ahead;
  // Past the end this gives 0. The unsigned char cast keeps bytes above 127 non-negative for the
  // <cctype> calls.
  return at < s.text.size() ? static_cast<unsigned char>(s.text[at]) : 0;
}

bool atEnd() {
  const EvalState& s = state();
  // An embedded NUL ends the text, as it would a C string.
  return !s.hasText || s.cursor >= s.text.size() || s.text[s.cursor] == '\0';
}

int hexDigit(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The digits of base 2, 8 or 16 from the cursor, shifting bits per digit;
// wraps in 32 bits however many digits follow.
uint32_t eval_convert(int bits) {
  EvalState& s = state();
  const int base = 1 << bits;
  uint32_t v = 0;
  // Digits stop at the first one not below the base: octal "17" gives (1 << 3) | 7 = 15, and an
  // '8' is left for the next token.
  for (int d; (d = hexDigit(peek())) >= 0 && d < base; ++s.cursor) v = (v << bits) | static_cast<uint32_t>(d);
  return v;
}

uint32_t eval_convertBinary() { return eval_convert(1); }
uint32_t eval_convertOctal() { return eval_convert(3); }
uint32_t eval_convertHex() { return eval_convert(4); }

void eval_number() {
  EvalState& s = state();
  uint32_t v = 0;
  // The hex and binary prefixes are tested before the bare leading 0. A lone "0" reads no octal
  // digits and gives 0.
  if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
    s.cursor += 2;
    v = eval_convertHex();
  } else if (peek() == '0' && (peek(1) == 'b' || peek(1) == 'B')) {
    s.cursor += 2;
    v = eval_convertBinary();
  } else if (peek() == '0') {
    ++s.cursor;
    v = eval_convertOctal();
  } else {
    while (std::isdigit(peek())) v = v * 10u + static_cast<uint32_t>(peek() - '0'), ++s.cursor;
    // Decimal digits accumulate with 32-bit wrap, so "4294967296" gives 0.
    bool real = false;
    // Fraction and exponent digits are passed over and only the integer part counts: "2.75e3"
    // gives 2.
    if (peek() == '.') {
      real = true;
      ++s.cursor;
      while (std::isdigit(peek())) ++s.cursor;
    }
    // An 'e' is an exponent only when a digit, or a sign and a digit, follows; otherwise it is
    // left for the next token.
    if ((peek() == 'e' || peek() == 'E') &&
        (std::isdigit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && std::isdigit(peek(2))))) {
      real = true;
      s.cursor += 2;
      while (std::isdigit(peek())) ++s.cursor;
    }
    // A float suffix is taken only after a fraction or exponent; then any run of u/l suffixes,
    // such as "10ul", is passed over whatever the base.
    if (real && (peek() == 'f' || peek() == 'F' || peek() == 'l' || peek() == 'L')) ++s.cursor;
  }
  while (peek() == 'l' || peek() == 'L' || peek() == 'u' || peek() == 'U') ++s.cursor;
  // The unsigned total is reinterpreted, so "4294967295" gives -1.
  s.value = wrap(v);
}

void eval_character() {
  EvalState& s = state();
  if (peek() == 'L') ++s.cursor;
  ++s.cursor;  // the opening quote
  int v = 0;
  const int c = peek();
  // An empty '' gives 0, and so does a text ending right after the quote.
  if (c == 0 || c == '\'') {
    v = 0;
  } else if (c != '\\') {
    // The cast through signed char makes bytes above 127 negative.
    v = static_cast<signed char>(c);
    ++s.cursor;
  } else {
    ++s.cursor;
    const int e = peek();
    // The cursor is not moved past the end of the text when it ends right after the backslash.
    if (e) ++s.cursor;
    switch (e) {
      case '"': v = 34; break;
      case '\'': v = 39; break;
      case '?': v = 63; break;
      case '\\': v = 92; break;
      case 'a': v = 7; break;
      case 'b': v = 8; break;
      case 'f': v = 12; break;
      case 'n': v = 10; break;
      case 'r': v = 13; break;
      case 't': v = 9; break;
      case 'v': v = 11; break;
      // After '\0', up to two more octal digits follow: '\012' gives 1, then 1 * 8 + 2 = 10.
      // Escapes starting with 1 to 7 reach the default case and give 0.
      case '0':
        for (int i = 0; i < 2 && peek() >= '0' && peek() <= '7'; ++i, ++s.cursor) v = v * 8 + (peek() - '0');
        break;
      case 'x':
        for (int i = 0, d; i < 2 && (d = hexDigit(peek())) >= 0; ++i, ++s.cursor) v = v * 16 + d;
        break;
      default: v = 0; break;
    }
  }
  // Only the first character counts: the rest up to the closing quote is
  // passed over.
  while (peek() && peek() != '\'') s.cursor += peek() == '\\' && peek(1) ? 2 : 1;
  // Without a closing quote, the loop above has stopped at the end of the text.
  if (peek() == '\'') ++s.cursor;
  s.value = v;
}

void eval_identifier() {
  EvalState& s = state();
  while (std::isalnum(peek()) || peek() == '_' || peek() == '$') ++s.cursor;
  // Every name evaluates to 0.
  s.value = 0;
}

// An operator at the cursor, or 0 (the character is passed over).
int eval_operator() {
  EvalState& s = state();
  struct Two {
    char a, b;
    int token;
  };
  // Two-character operators are tried first, so "<<" is not read as two '<'.
  static constexpr Two kTwo[] = {
      {'&', '&', EvalToken::LogicalAnd}, {'|', '|', EvalToken::LogicalOr}, {'=', '=', EvalToken::Equal},
      {'>', '=', EvalToken::GreaterEqual}, {'>', '>', EvalToken::ShiftRight}, {'<', '=', EvalToken::LessEqual},
      {'<', '<', EvalToken::ShiftLeft}, {'!', '=', EvalToken::NotEqual},
  };
  for (const Two& t : kTwo)
    if (peek() == t.a && peek(1) == t.b) {
      s.cursor += 2;
      return t.token;
    }
  const int c = peek();
  // The cursor moves on even for an unknown character, so eval_token's loop makes progress over
  // whitespace, a lone '=' and the like.
  ++s.cursor;
  switch (c) {
    case '&': return EvalToken::BitAnd;
    case '|': return EvalToken::BitOr;
    case '^': return EvalToken::BitXor;
    case '!': return EvalToken::Not;
    case '>': return EvalToken::Greater;
    case '(': return EvalToken::Open;
    case '<': return EvalToken::Less;
    case '-': return EvalToken::Minus;
    case '%': return EvalToken::Remainder;
    case '+': return EvalToken::Add;
    case ')': return EvalToken::Close;
    case '/': return EvalToken::Divide;
    case '*': return EvalToken::Multiply;
    case '~': return EvalToken::Complement;
    default: return 0;
  }
}

}  // namespace

// ---- module state

void eval_init() {
  EvalState& s = state();
  // The table is built only on the first call; later calls return at once.
  if (s.ready) return;
  s.ready = true;
  debugFlagLookup("kenasm", "eval", DEBUG_TYPE_BOOL, &s.trace);
  struct Row {
    int token, precedence;
  };
  // End (1) sits below everything, so it reduces all. Open (2) and Close (3) sit below every
  // binary operator (4 to 13), so ')' reduces inside its group but stops at the operand just after
  // '(', whose field is -2. Operand has no row and so gets precedence 0.
  static constexpr Row kRows[] = {
      {EvalToken::End, 1},         {EvalToken::Negate, 14},      {EvalToken::Plus, 14},
      {EvalToken::Not, 14},        {EvalToken::Complement, 14},  {EvalToken::Multiply, 13},
      {EvalToken::Divide, 13},     {EvalToken::Remainder, 13},   {EvalToken::Add, 12},
      {EvalToken::Minus, 12},      {EvalToken::ShiftLeft, 11},   {EvalToken::ShiftRight, 11},
      {EvalToken::Less, 10},       {EvalToken::LessEqual, 10},   {EvalToken::Greater, 10},
      {EvalToken::GreaterEqual, 10}, {EvalToken::Equal, 9},      {EvalToken::NotEqual, 9},
      {EvalToken::BitAnd, 8},      {EvalToken::BitXor, 7},       {EvalToken::BitOr, 6},
      {EvalToken::LogicalAnd, 5},  {EvalToken::LogicalOr, 4},    {EvalToken::Close, 3},
      {EvalToken::Open, 2},
  };
  for (const Row& r : kRows) s.precedence[static_cast<size_t>(r.token)] = r.precedence;
}

int eval_precedence(int token) {
  const EvalState& s = state();
  return token >= 0 && token < static_cast<int>(s.precedence.size()) ? s.precedence[static_cast<size_t>(token)] : 0;
}

void eval_textSet(std::string text) {
  EvalState& s = state();
  s.text = std::move(text);
  s.hasText = true;
  s.cursor = 0;
}

void eval_textFree() {
  EvalState& s = state();
  s.text.clear();
  // Releases the text's storage as well as emptying it.
  s.text.shrink_to_fit();
  s.hasText = false;
  s.cursor = 0;
}

int eval_value() { return state().value; }

int eval_token() {
  for (;;) {
    if (atEnd()) {
      // Once the text is freed, further calls keep returning End until a new text is set.
      eval_textFree();
      return EvalToken::End;
    }
    const int c = peek();
    if (c == '\'' || (c == 'L' && peek(1) == '\'')) {
      eval_character();
      return EvalToken::Operand;
    }
    if (std::isdigit(c)) {
      eval_number();
      return EvalToken::Operand;
    }
    if (std::isalpha(c) || c == '_' || c == '$') {
      eval_identifier();
      return EvalToken::Operand;
    }
    if (const int op = eval_operator()) return op;
  }
}

void eval_stackPush(int token, int precedence, int value) { state().stack.push_back({token, precedence, value}); }

EvalNode* eval_stackPop() {
  std::vector<EvalNode>& stack = state().stack;
  if (!stack.empty()) stack.pop_back();
  return eval_stackTop();
}

EvalNode* eval_stackTop() {
  std::vector<EvalNode>& stack = state().stack;
  return stack.empty() ? nullptr : &stack.back();
}

void eval_stackClear() { state().stack.clear(); }

namespace {

bool isOperand(const EvalNode* node) { return node && node->token == EvalToken::Operand; }

// An operand value (read, or the value of a closed group) enters the stack:
// prefix operators on top apply to it; an operand on top (two operands in a
// row) is dropped; the operand then remembers the operator to its left.
void eval_operand(int32_t v) {
  int field = 0;
  // Prefix nodes are applied nearest first: for "-!0", Not gives 1, then Negate gives -1.
  for (EvalNode* top = eval_stackTop(); top && top->precedence != 0; top = eval_stackTop()) {
    if (isPrefix(top->token)) {
      v = applyPrefix(top->token, v);
      eval_stackPop();
    } else if (isOperand(top)) {
      eval_stackPop();
    } else {
      field = -top->precedence;
      break;
    }
  }
  const EvalNode* top = eval_stackTop();
  // With nothing to the left of the first operand, a second one is discarded: "1 2" gives 1.
  if (isOperand(top) && top->precedence == 0) return;  // the operand that began the expression stays
  eval_stackPush(EvalToken::Operand, field, v);
}

// An operator after an operand: reduces the operators to its left of equal
// or higher precedence, then closes a group or waits for its right operand.
void eval_operatorAfterOperand(int t, int p) {
  // Using >= makes equal precedences group to the left: at the second '-' of "8-3-2", 8-3 is
  // reduced first, giving 3.
  for (EvalNode* top = eval_stackTop(); isOperand(top) && -top->precedence >= p; top = eval_stackTop()) {
    const int32_t right = top->value;
    eval_stackPop();
    const EvalNode* op = eval_stackTop();
    const int opToken = op ? op->token : 0;
    // The left operand keeps its field, since the same operator still stands to its left. When the
    // operator is Open (only at End), the Open is popped and nothing is combined, so an unclosed
    // group leaves no operand.
    EvalNode* left = eval_stackPop();
    if (left && opToken != EvalToken::Open) left->value = applyInfix(opToken, left->value, right);
  }
  if (t == EvalToken::Close) {
    EvalNode* top = eval_stackTop();
    const int32_t v = top ? top->value : 0;
    top = eval_stackPop();
    // A stray ')' has no Open to pop. The group's value re-enters through eval_operand, so prefix
    // operators before '(' apply: "-(1+2)" gives -3.
    if (top && top->token == EvalToken::Open) eval_stackPop();
    eval_operand(v);
  } else if (t != EvalToken::End) {
    eval_stackPush(t, p, 0);
  }
}

}  // namespace

int Eval(std::string text) {
  eval_init();
  EvalState& s = state();
  std::string copy;
  // The text is moved away below, so the trace copy is taken first; like the scanner, it stops at
  // the first NUL.
  if (s.trace) copy = text.c_str();
  eval_textSet(std::move(text));
  eval_stackClear();
  for (;;) {
    int t = eval_token();
    int p = eval_precedence(t);
    const EvalNode* top = eval_stackTop();
    // An operator where an operand is expected: '-' and '+' become prefix operators. Prefix
    // operators and '(' are pushed; any other operator here, ')' and End included, is dropped, so
    // "*3" gives 3.
    if (p > 0 && (!top || !isOperand(top))) {
      if (t == EvalToken::Minus) t = EvalToken::Negate, p = eval_precedence(t);
      else if (t == EvalToken::Add) t = EvalToken::Plus, p = eval_precedence(t);
      if (t == EvalToken::Negate || t == EvalToken::Plus || t == EvalToken::Not || t == EvalToken::Complement ||
          t == EvalToken::Open)
        eval_stackPush(t, p, 0);
    } else if (p > 0) {
      eval_operatorAfterOperand(t, p);
    } else {
      eval_operand(s.value);
    }
    // End is handled above before leaving the loop, so it reduces the stack.
    if (t == EvalToken::End) break;
  }
  const EvalNode* top = eval_stackTop();
  // When an operator is on top, as after "1+", or the stack is empty, the result is 0.
  const int result = isOperand(top) ? top->value : 0;
  eval_stackClear();
  eval_textFree();
  if (s.trace) std::printf("Eval: '%s' -> %d\n", copy.c_str(), result);
  return result;
}

}  // namespace Asm
