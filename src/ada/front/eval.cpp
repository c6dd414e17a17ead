/*
 * Evaluates preprocessor conditions to a 32-bit integer, in Ada syntax (Eval) or C syntax (EvalC).
 * Each syntax has a tokenizer class yielding one Token per call and END at the text's end; one
 * operator-precedence engine, evaluate, reduces them with that syntax's priority table and wraps
 * arithmetic modulo 2^32. In Ada syntax a word that is not a keyword becomes a number kept in
 * g_eval for the run, equal without case, so names can be compared; in C syntax every name is 0.
 */
#include "ada/front/eval.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "ada/front/chars.h"
#include "util/system/debug.h"

namespace ada {
namespace {

// Token and stack entry codes.
enum Op : int {
  OPERAND,
  END,
  LPAREN,
  RPAREN,
  // binary
  MUL,
  DIV,
  MOD,
  ADD,
  SUB,
  EQ,
  NE,
  LT,
  LE,
  GT,
  GE,
  LAND,
  LOR,
  LXOR,
  BITAND,
  BITXOR,
  BITOR,
  SHL,
  SHR,
  // prefix
  NEG,
  POS,
  NOT,
  COMPL,
};

// Relies on the enum order: every code from NEG on is a prefix operator, and MUL up to SHR are the
// binary ones.
bool isPrefix(int op) { return op >= NEG; }

enum class Syntax { Ada, C };

// Higher numbers bind tighter. The shared codes below give RPAREN 3, LPAREN 2 and END 1, under
// every real operator, so they reduce whatever is pending; operands get 0.
int priority(Syntax s, int op) {
  if (s == Syntax::Ada) {
    switch (op) {
      case NOT: return 9;
      case MUL: case DIV: case MOD: return 8;
      case NEG: case POS: return 7;
      case ADD: case SUB: return 6;
      case EQ: case NE: case LT: case LE: case GT: case GE: return 5;
      case LAND: case LOR: case LXOR: return 4;
      default: break;
    }
  } else {
    switch (op) {
      case NEG: case POS: case NOT: case COMPL: return 14;
      case MUL: case DIV: case MOD: return 13;
      case ADD: case SUB: return 12;
      case SHL: case SHR: return 11;
      case LT: case LE: case GT: case GE: return 10;
      case EQ: case NE: return 9;
      case BITAND: return 8;
      case BITXOR: return 7;
      case BITOR: return 6;
      case LAND: return 5;
      case LOR: return 4;
      default: break;
    }
  }
  switch (op) {
    case RPAREN: return 3;
    case LPAREN: return 2;
    case END: return 1;
    default: return 0;
  }
}

int32_t wrap(uint32_t v) { return static_cast<int32_t>(v); }

// Multiplication, addition, subtraction and negation go through unsigned arithmetic so overflow
// wraps instead of being undefined; comparisons and logical operators give 0 or 1.
int32_t applyBinary(int op, int32_t l, int32_t r) {
  uint32_t ul = static_cast<uint32_t>(l), ur = static_cast<uint32_t>(r);
  switch (op) {
    case MUL: return wrap(ul * ur);
    case DIV:
      // Division or remainder by 0 yields the left operand; a divisor of -1 is handled apart so
      // the most negative value does not overflow (its negation wraps to itself).
      if (r == 0) return l;
      if (r == -1) return wrap(0u - ul);
      return l / r;
    case MOD:
      if (r == 0) return l;
      if (r == -1) return 0;
      return l % r;
    case ADD: return wrap(ul + ur);
    case SUB: return wrap(ul - ur);
    case EQ: return l == r;
    case NE: return l != r;
    case LT: return l < r;
    case LE: return l <= r;
    case GT: return l > r;
    case GE: return l >= r;
    case LAND: return l != 0 && r != 0;
    case LOR: return l != 0 || r != 0;
    case LXOR: return (l != 0) != (r != 0);
    case BITAND: return l & r;
    case BITXOR: return l ^ r;
    case BITOR: return l | r;
    // Only the low five bits of the count are used: 1 << 33 gives 2.
    case SHL: return wrap(ul << (ur & 31u));
    case SHR: return l >> (ur & 31u);
    default: return l;
  }
}

int32_t applyPrefix(int op, int32_t v) {
  switch (op) {
    case NEG: return wrap(0u - static_cast<uint32_t>(v));
    case NOT: return v == 0;
    case COMPL: return ~v;
    default: return v;
  }
}

struct Token {
  int op = END;
  int32_t value = 0;
};

struct Entry {
  int op;
  int prio;  // operators 1 and up; operands minus the priority of the operator below, or 0
  int32_t value;
};

// The engine: an operator-precedence evaluator over one stack. next() gives
// the tokens, ending with END.
template <class Next>
int32_t evaluate(Syntax syntax, Next next) {
  std::vector<Entry> stack;
  int32_t current = 0;
  Token t = next();
  for (;;) {
    int p = t.op == OPERAND ? 0 : priority(syntax, t.op);
    // An operand is expected (empty stack or operator on top): '-' and '+' become prefix, '(' and
    // prefix operators are pushed, END stops, and any other operator or ')' is skipped, so "* 3"
    // reads as "3".
    if (p >= 1 && (stack.empty() || stack.back().prio >= 1)) {
      // An operand is expected: only prefix operators and '(' count here.
      if (t.op == SUB) stack.push_back({NEG, priority(syntax, NEG), 0});
      else if (t.op == ADD) stack.push_back({POS, priority(syntax, POS), 0});
      else if (t.op == LPAREN || isPrefix(t.op)) stack.push_back({t.op, p, 0});
      else if (t.op == END) break;
      t = next();
      continue;
    }
    if (p >= 1) {
      bool ended = false, closed = false;
      for (;;) {
        // Shift when the incoming operator binds tighter than the one under the top operand; ties
        // reduce first, making operators left-associative: in "8 - 2 - 1" the second '-' does not
        // beat the first, so 8-2 = 6 is formed before 6-1 = 5.
        if (stack.empty() || -stack.back().prio < p) {
          // A ')' gets here once every operator above its '(' is reduced: the group's value
          // becomes current and the '(' is removed; an unmatched ')' just lifts the top operand
          // off.
          if (t.op == RPAREN) {
            if (!stack.empty()) {
              current = stack.back().value;
              stack.pop_back();
              if (!stack.empty() && stack.back().op == LPAREN) stack.pop_back();
            }
            closed = true;
          } else if (t.op == END) {
            ended = true;
          } else {
            stack.push_back({t.op, p, 0});
          }
          break;
        }
        // Reduce: the top operand is the right value of the operator below it.
        int32_t right = stack.back().value;
        stack.pop_back();
        if (stack.empty()) break;
        int op = stack.back().op;
        stack.pop_back();
        bool binary = op >= MUL && op < NEG;
        // The result replaces the left operand in place, which keeps its own priority against the
        // operator under it; a popped '(' (END inside an unclosed group) applies nothing.
        if (binary && !stack.empty() && stack.back().prio <= 0)
          stack.back().value = applyBinary(op, stack.back().value, right);
      }
      if (ended) break;
      if (!closed) {
        t = next();
        continue;
      }
      // The group's value re-enters as an ordinary operand, so prefix operators before '(' apply
      // to it: "-(1+2)" gives -3.
      t = Token{OPERAND, current};
    }
    // An operand: prefix operators below it apply, an operand it follows is
    // replaced, and it takes its priority from the operator below it.
    int32_t v = t.value;
    int prio = 0;
    // Prefix operators on top apply at once, innermost first: Ada "- NOT 0" gives -1. An operand
    // with negative priority on top is discarded for the new one; one with priority 0 at the
    // bottom stays, and the new operand is dropped, so "1 2" gives 1.
    while (!stack.empty() && stack.back().prio != 0) {
      Entry& top = stack.back();
      if (isPrefix(top.op) && top.prio >= 1) {
        v = applyPrefix(top.op, v);
        stack.pop_back();
      } else if (top.prio < 0) {
        stack.pop_back();
      } else {
        prio = -top.prio;
        break;
      }
    }
    if (stack.empty() || stack.back().prio != 0) stack.push_back({OPERAND, prio, v});
    t = next();
  }
  // Yields the bottom operand, or 0 when the text is empty or ends on an operator: "1 +" gives 0.
  return !stack.empty() && stack.back().prio <= 0 ? stack.back().value : 0;
}

bool isWordStart(char c) { return charIsLetter(c) || c == '_' || c == '$'; }
bool isWordPart(char c) { return isWordStart(c) || charIsDigit(c); }

// Letters count as 10 to 35 in either case; anything else is 99, above every base, so digit loops
// stop at it.
int digitValue(char c) {
  if (charIsDigit(c)) return c - '0';
  c = charUpper(c);
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// The numbering of names met by Eval during one analysis run.
struct EvalState {
  // Ordered with NoCaseLess, so Foo and FOO share one number; numbers start at 1 and are kept
  // until evalInit or evalFinish clears the map.
  std::map<std::string, int, NoCaseLess> names;
  int count = 0;
  int trace = 0;
  int traceC = 0;
  bool bound = false;
  bool boundC = false;
};
EvalState g_eval;

void bindTrace() {
  if (g_eval.bound) return;
  g_eval.bound = true;
  debugFlagLookup("eval", "trace", DEBUG_TYPE_BOOL, &g_eval.trace);
}

void bindTraceC() {
  if (g_eval.boundC) return;
  g_eval.boundC = true;
  debugFlagLookup("evalC", "trace", DEBUG_TYPE_BOOL, &g_eval.traceC);
}

// First-seen numbering: in "X = Y or X = x" X gets 1, Y gets 2 and x finds X's 1, so the condition
// is 1.
int32_t nameNumber(const std::string& name) {
  auto it = g_eval.names.find(name);
  if (it != g_eval.names.end()) return it->second;
  int number = ++g_eval.count;
  g_eval.names.emplace(name, number);
  return number;
}

// Matches the whole word, without case, against an upper-case keyword: "and" matches AND, "ANDY"
// does not.
bool isKeyword(const std::string& word, const char* keyword) {
  size_t i = 0;
  for (; keyword[i]; ++i)
    if (i >= word.size() || charUpper(word[i]) != keyword[i]) return false;
  return i == word.size();
}

// Tokens of Ada syntax.
class AdaTokens {
 public:
  explicit AdaTokens(const std::string& text) : text_(text) {}

  Token operator()() {
    size_t n = text_.size();
    while (i_ < n) {
      char c = text_[i_];
      if (isWordStart(c)) return word();
      if (charIsDigit(c)) return number();
      // A three-character literal such as 'A' gives the byte's code; an apostrophe anywhere else
      // is skipped.
      if (c == '\'' && i_ + 2 < n && text_[i_ + 2] == '\'') {
        Token t{OPERAND, static_cast<unsigned char>(text_[i_ + 1])};
        i_ += 3;
        traceOperand("Character", nullptr, t.value);
        return t;
      }
      char d = i_ + 1 < n ? text_[i_ + 1] : '\0';
      switch (c) {
        // '/=' is Ada's inequality and '!=' is accepted too; a lone '&' or '|' is skipped like any
        // unknown character.
        case '!': return d == '=' ? op(NE, 2) : op(NOT, 1);
        case '*': return op(MUL, 1);
        case '/': return d == '=' ? op(NE, 2) : op(DIV, 1);
        case '%': return op(MOD, 1);
        case '+': return op(ADD, 1);
        case '-': return op(SUB, 1);
        // A single '=' is equality, as in Ada.
        case '=': return d == '=' ? op(EQ, 2) : op(EQ, 1);
        case '<': return d == '=' ? op(LE, 2) : op(LT, 1);
        case '>': return d == '=' ? op(GE, 2) : op(GT, 1);
        case '&':
          if (d == '&') return op(LAND, 2);
          break;
        case '|':
          if (d == '|') return op(LOR, 2);
          break;
        case '(': return op(LPAREN, 1);
        case ')': return op(RPAREN, 1);
        default: break;
      }
      ++i_;  // blanks, tabs and every other character
    }
    return Token{END, 0};
  }

 private:
  Token op(int code, size_t length) {
    if (g_eval.trace) std::printf("Eval: Operator %s\n", text_.substr(i_, length).c_str());
    i_ += length;
    return Token{code, 0};
  }

  void traceOperand(const char* what, const std::string* text, int32_t value) const {
    if (!g_eval.trace) return;
    if (text) std::printf("Eval: %s %s\n", what, text->c_str());
    else std::printf("Eval: %s\n", what);
    std::printf("Eval: value %d\n", value);
  }

  Token word() {
    size_t start = i_;
    while (i_ < text_.size() && isWordPart(text_[i_])) ++i_;
    std::string w = text_.substr(start, i_ - start);
    static const struct {
      const char* word;
      int op;
    } kWords[] = {{"NOT", NOT}, {"MOD", MOD}, {"AND", LAND}, {"OR", LOR}, {"XOR", LXOR}};
    for (const auto& k : kWords)
      if (isKeyword(w, k.word)) {
        if (g_eval.trace) std::printf("Eval: Operator %s\n", w.c_str());
        return Token{k.op, 0};
      }
    // THEN is passed over, so "A and then B" reads as "A and B".
    if (isKeyword(w, "THEN")) return (*this)();
    // TRUE and FALSE give 1 and 0; any other word gets its run-wide number.
    int32_t value = isKeyword(w, "TRUE") ? 1 : isKeyword(w, "FALSE") ? 0 : nameNumber(w);
    traceOperand("Enumeration", &w, value);
    return Token{OPERAND, value};
  }

  void skipWhile(bool (*pred)(char)) {
    while (i_ < text_.size() && pred(text_[i_])) ++i_;
  }
  static bool isDigitOrUnderscore(char c) { return charIsDigit(c) || c == '_'; }
  static bool isWordChar(char c) { return charIsLetter(c) || charIsDigit(c) || c == '_'; }

  void skipExponent() {
    size_t n = text_.size();
    if (i_ < n && (text_[i_] == 'E' || text_[i_] == 'e')) {
      size_t k = i_ + 1;
      if (k < n && (text_[k] == '+' || text_[k] == '-')) ++k;
      if (k < n && charIsDigit(text_[k])) {
        i_ = k;
        skipWhile(isDigitOrUnderscore);
      }
    }
  }

  Token number() {
    size_t n = text_.size();
    size_t start = i_;
    uint32_t value = 0;
    std::string digits;
    for (; i_ < n && isDigitOrUnderscore(text_[i_]); ++i_) {
      if (text_[i_] == '_') continue;
      digits += text_[i_];
      value = value * 10u + static_cast<uint32_t>(text_[i_] - '0');
    }
    // Based literals are read only for bases 2, 8 and 16: "16#FF#" gives 255. Digits stop at the
    // first one not below the base, and the rest up to the closing '#', with any exponent, is
    // skipped without changing the value.
    if (i_ < n && text_[i_] == '#' && (digits == "2" || digits == "8" || digits == "16")) {
      uint32_t base = static_cast<uint32_t>(std::stoi(digits));
      value = 0;
      ++i_;
      for (; i_ < n && (text_[i_] == '_' || static_cast<uint32_t>(digitValue(text_[i_])) < base); ++i_)
        if (text_[i_] != '_') value = value * base + static_cast<uint32_t>(digitValue(text_[i_]));
      skipWhile(isWordChar);
      if (i_ < n && text_[i_] == '.') {
        ++i_;
        skipWhile(isWordChar);
      }
      if (i_ < n && text_[i_] == '#') ++i_;
      skipExponent();
    } else {
      // A fraction and an exponent are passed over, so "3.5" gives 3 and "1E3" gives 1.
      if (i_ + 1 < n && text_[i_] == '.' && charIsDigit(text_[i_ + 1])) {
        ++i_;
        skipWhile(isDigitOrUnderscore);
      }
      skipExponent();
      // A letter or digit run-on after the number, as in "2nd", makes the whole text up to a
      // separator a name, numbered like other names.
      if (i_ < n && isWordChar(text_[i_])) {
        // Not a number after all (2nd): a name up to the next separator.
        static const std::string kEnds = " \t\n'&()*+,-/:;<=>|";
        i_ = start;
        while (i_ < n && kEnds.find(text_[i_]) == std::string::npos) ++i_;
        std::string name = text_.substr(start, i_ - start);
        int32_t number = nameNumber(name);
        traceOperand("Enumeration", &name, number);
        return Token{OPERAND, number};
      }
    }
    std::string text = text_.substr(start, i_ - start);
    traceOperand("Number", &text, wrap(value));
    return Token{OPERAND, wrap(value)};
  }

  const std::string& text_;
  size_t i_ = 0;
};

// Tokens of C syntax.
class CTokens {
 public:
  explicit CTokens(const std::string& text) : text_(text) {}

  Token operator()() {
    size_t n = text_.size();
    while (i_ < n) {
      char c = text_[i_];
      char d = i_ + 1 < n ? text_[i_ + 1] : '\0';
      if (c == 'L' && d == '\'') {
        ++i_;
        return character();
      }
      if (isWordStart(c)) {
        while (i_ < n && isWordPart(text_[i_])) ++i_;
        // Every C identifier evaluates to 0, as an undefined macro would; the word is not looked
        // up.
        return Token{OPERAND, 0};
      }
      if (charIsDigit(c)) return number();
      switch (c) {
        case '\'': return character();
        case '-': return op(SUB, 1);
        case '+': return op(ADD, 1);
        case '!': return d == '=' ? op(NE, 2) : op(NOT, 1);
        case '~': return op(COMPL, 1);
        case '*': return op(MUL, 1);
        case '/': return op(DIV, 1);
        case '%': return op(MOD, 1);
        case '<': return d == '<' ? op(SHL, 2) : d == '=' ? op(LE, 2) : op(LT, 1);
        case '>': return d == '>' ? op(SHR, 2) : d == '=' ? op(GE, 2) : op(GT, 1);
        // A single '=' is skipped, unlike in Ada syntax where it means equality.
        case '=':
          if (d == '=') return op(EQ, 2);
          break;
        case '&': return d == '&' ? op(LAND, 2) : op(BITAND, 1);
        case '^': return op(BITXOR, 1);
        case '|': return d == '|' ? op(LOR, 2) : op(BITOR, 1);
        case '(': return op(LPAREN, 1);
        case ')': return op(RPAREN, 1);
        default: break;
      }
      ++i_;
    }
    return Token{END, 0};
  }

 private:
  Token op(int code, size_t length) {
    i_ += length;
    return Token{code, 0};
  }

  bool at(const char* set) const { return i_ < text_.size() && text_[i_] != '\0' && std::string(set).find(text_[i_]) != std::string::npos; }

  // Reads at most maxDigits digits of the base and stops at the first character that is not one.
  uint32_t digits(uint32_t base, int maxDigits) {
    uint32_t value = 0;
    for (int k = 0; k < maxDigits && i_ < text_.size(); ++k, ++i_) {
      int d = digitValue(text_[i_]);
      if (d < 0 || static_cast<uint32_t>(d) >= base) break;
      value = value * base + static_cast<uint32_t>(d);
    }
    return value;
  }

  Token number() {
    size_t n = text_.size();
    uint32_t value = 0;
    char d = i_ + 1 < n ? text_[i_ + 1] : '\0';
    // 0x and 0b select hex and binary, a leading 0 octal ("010" gives 8); decimal numbers may
    // carry a skipped fraction, exponent and u, l or f suffixes, the others only u and l.
    if (text_[i_] == '0' && (d == 'x' || d == 'X')) {
      i_ += 2;
      value = digits(16, 1 << 30);
    } else if (text_[i_] == '0' && (d == 'b' || d == 'B')) {
      i_ += 2;
      value = digits(2, 1 << 30);
    } else if (text_[i_] == '0') {
      value = digits(8, 1 << 30);
    } else {
      value = digits(10, 1 << 30);
      if (i_ < n && text_[i_] == '.') {
        ++i_;
        while (i_ < n && charIsDigit(text_[i_])) ++i_;
      }
      if (at("eE")) {
        size_t k = i_ + 1;
        if (k < n && (text_[k] == '+' || text_[k] == '-')) ++k;
        if (k < n && charIsDigit(text_[k])) {
          i_ = k;
          while (i_ < n && charIsDigit(text_[i_])) ++i_;
        }
      }
      while (at("uUlLfF")) ++i_;
      return Token{OPERAND, wrap(value)};
    }
    while (at("uUlL")) ++i_;
    return Token{OPERAND, wrap(value)};
  }

  // At the opening apostrophe.
  Token character() {
    size_t n = text_.size();
    ++i_;
    int32_t value = 0;
    // The usual escape letters and quote characters map to their codes; '\0' takes up to two more
    // octal digits ('\012' gives 10) and '\x' up to two hex digits ('\x41' gives 65); any other
    // escape gives 0.
    if (i_ < n && text_[i_] == '\\') {
      ++i_;
      char e = i_ < n ? text_[i_] : '\0';
      if (i_ < n) ++i_;
      switch (e) {
        case '"': value = 34; break;
        case '\'': value = 39; break;
        case '?': value = 63; break;
        case '\\': value = 92; break;
        case 'a': value = 7; break;
        case 'b': value = 8; break;
        case 'f': value = 12; break;
        case 'n': value = 10; break;
        case 'r': value = 13; break;
        case 't': value = 9; break;
        case 'v': value = 11; break;
        case '0': value = wrap(digits(8, 2)); break;
        case 'x': value = wrap(digits(16, 2)); break;
        default: value = 0; break;
      }
    } else if (i_ < n && text_[i_] != '\'') {
      value = static_cast<unsigned char>(text_[i_]);
      ++i_;
    }
    while (i_ < n && text_[i_] != '\'') ++i_;
    if (i_ < n) ++i_;
    return Token{OPERAND, value};
  }

  const std::string& text_;
  size_t i_ = 0;
};

}  // namespace

int Eval(const std::string& condition) {
  bindTrace();
  AdaTokens tokens(condition);
  int32_t result = evaluate(Syntax::Ada, [&] { return tokens(); });
  if (g_eval.trace) std::printf("Eval: '%s' -> %d\n", condition.c_str(), result);
  return result;
}

int EvalC(const std::string& condition) {
  bindTraceC();
  CTokens tokens(condition);
  int32_t result = evaluate(Syntax::C, [&] { return tokens(); });
  if (g_eval.traceC) std::printf("EvalC: '%s' -> %d\n", condition.c_str(), result);
  return result;
}

// Starts the run's name numbering afresh, so numbers from an earlier run are not kept.
void evalInit() {
  bindTrace();
  g_eval.names.clear();
  g_eval.count = 0;
}

void evalFinish() {
  g_eval.names.clear();
  g_eval.count = 0;
}

void evalCInit() { bindTraceC(); }
void evalCFinish() {}

}  // namespace ada
