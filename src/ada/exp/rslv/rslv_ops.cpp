// Operator symbols, static evaluators, result types of universal operations
// and the folds of universal expressions.
#include "ada/exp/rslv/rslv_ops.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <cctype>
#include <string>
#include <string_view>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"
#include "util/text/str.h"

namespace ada {
namespace {

constexpr std::int16_t kReal = 1;
constexpr std::int16_t kEnumeration = 2;
constexpr std::int16_t kInteger = 3;
constexpr std::int16_t kNotStatic = 4;

// ---- static values ----

// Truncates toward zero into a 64-bit integer; false when the value is not a
// number or lies outside the 64-bit range.
bool toInt64(double v, std::int64_t* out) {
  // The negated range test also rejects NaN, since every comparison with NaN is false. The upper
  // bound is exclusive because 2^63 does not fit in int64 while -2^63 does: 9.3e18 fails, and
  // -9223372036854775808.0 converts.
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) return false;
  *out = static_cast<std::int64_t>(v);
  return true;
}

// The outcome of one evaluation.
struct Outcome {
  // A false isStatic makes write report class 4 with value 0. A nonzero error marks a failed
  // evaluation such as a zero integer divisor.
  bool isStatic = true;
  double value = 0.0;
  int error = 0;
};
Outcome notStatic() { return Outcome{false, 0.0, 0}; }
// A failed outcome stays static, so write still reports the result class, with value 0 and the
// error flag set to 1.
Outcome failed() { return Outcome{true, 0.0, 1}; }
Outcome of(double v) { return Outcome{true, v, 0}; }

// Integer power by squaring, checked; a negative exponent is not static.
Outcome integerPower(std::int64_t base, std::int64_t exponent) {
  if (exponent < 0) return notStatic();
  std::int64_t result = 1;
  while (exponent > 0) {
    // Squaring walks the exponent's bits from the lowest. For 3**5 (binary 101): the first bit
    // gives result 3, and base becomes 9; the second bit is 0, and base becomes 81; the third bit
    // gives result 243.
    if ((exponent & 1) && __builtin_mul_overflow(result, base, &result)) return notStatic();
    exponent >>= 1;
    // The squaring is skipped once the exponent reaches 0. A final square that would overflow, but
    // would never be used, therefore does not make the result non-static.
    if (exponent > 0 && __builtin_mul_overflow(base, base, &base)) return notStatic();
  }
  return of(static_cast<double>(result));
}

enum class Binary { Add, Subtract, Multiply, Divide, Mod, Rem, Power, Eq, Ne, Lt, Le, Gt, Ge, And, Or, Xor };

// Only Add, Subtract, Multiply and Divide are computed here. Any other operator is not static.
// Each step is overflow-checked, and an overflow gives a non-static result.
Outcome integerArithmetic(Binary op, std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  bool overflow = false;
  switch (op) {
    case Binary::Add: overflow = __builtin_add_overflow(a, b, &r); break;
    case Binary::Subtract: overflow = __builtin_sub_overflow(a, b, &r); break;
    case Binary::Multiply: overflow = __builtin_mul_overflow(a, b, &r); break;
    case Binary::Divide:
      if (b == 0) return failed();
      // Division by -1 is done as a checked 0 - a, because INT64_MIN / -1 overflows in C++. That
      // case becomes non-static instead of undefined behavior.
      if (b == -1) {
        overflow = __builtin_sub_overflow(std::int64_t{0}, a, &r);
      } else {
        // C++ integer division truncates toward zero, so -7 / 2 gives -3.
        r = a / b;
      }
      break;
    default: return notStatic();
  }
  return overflow ? notStatic() : of(static_cast<double>(r));
}

// "mod" and "rem" of truncated operands: rem keeps the sign of the left
// operand, mod takes that of the right.
Outcome remainder(Binary op, double left, double right) {
  std::int64_t a = 0;
  std::int64_t b = 0;
  if (!toInt64(left, &a) || !toInt64(right, &b)) return notStatic();
  if (b == 0) return failed();
  // Any remainder by -1 is 0. Taking it directly also avoids INT64_MIN % -1, which overflows.
  std::int64_t r = b == -1 ? 0 : a % b;
  // C++ % keeps the sign of the left operand, which is rem. For mod, a nonzero r whose sign
  // differs from b's is shifted by b. For -7 mod 2, r is -1 and becomes 1. For 7 mod -2, r is 1
  // and becomes -1.
  if (op == Binary::Mod && r != 0 && (r < 0) != (b < 0)) r += b;
  return of(static_cast<double>(r));
}

Outcome power(double base, double exponent, std::int16_t baseClass) {
  // A zero base with an exponent not above zero fails (error 1) whatever the base's class.
  if (base == 0 && exponent <= 0) return failed();
  std::int64_t e = 0;
  // The left operand's class alone chooses integer power. A real exponent under an integer base is
  // truncated first, so 2**3.9 is computed as 2**3.
  if (baseClass == kInteger) {
    std::int64_t b = 0;
    if (!toInt64(base, &b) || !toInt64(exponent, &e)) return notStatic();
    return integerPower(b, e);
  }
  // For a base not above zero, the exponent is truncated to an integer before std::pow. For
  // example, (-2.0)**2.7 is evaluated as (-2.0)**2, giving 4.0.
  if (base <= 0) {
    if (!toInt64(exponent, &e)) return notStatic();
    exponent = static_cast<double>(e);
  }
  return of(std::pow(base, exponent));
}

Outcome logical(Binary op, double left, double right) {
  std::int64_t a = 0;
  std::int64_t b = 0;
  // Both operands are truncated, and any nonzero value counts as true. For Xor, 2 and 0 give 1.0,
  // while 2 and 3 give 0.0.
  if (!toInt64(left, &a) || !toInt64(right, &b)) return notStatic();
  bool x = a != 0;
  bool y = b != 0;
  bool r = op == Binary::And ? x && y : op == Binary::Or ? x || y : x != y;
  return of(r ? 1.0 : 0.0);
}

Outcome evaluate(Binary op, double a, double b, std::int16_t leftClass, std::int16_t rightClass) {
  // Integer arithmetic needs both classes to be integer. A mixed integer and real pair goes
  // through double arithmetic.
  bool integers = leftClass == kInteger && rightClass == kInteger;
  switch (op) {
    case Binary::Add:
    case Binary::Subtract:
    case Binary::Multiply:
    case Binary::Divide: {
      std::int64_t x = 0;
      std::int64_t y = 0;
      if (integers) {
        if (!toInt64(a, &x) || !toInt64(b, &y)) return notStatic();
        return integerArithmetic(op, x, y);
      }
      if (op == Binary::Add) return of(a + b);
      if (op == Binary::Subtract) return of(a - b);
      if (op == Binary::Multiply) return of(a * b);
      return b == 0 ? of(0.0) : of(a / b);
    }
    case Binary::Mod:
    case Binary::Rem: return remainder(op, a, b);
    case Binary::Power: return power(a, b, leftClass);
    // Relations compare the doubles and yield 1 or 0. resultClass then labels the result class 2.
    case Binary::Eq: return of(a == b ? 1 : 0);
    case Binary::Ne: return of(a != b ? 1 : 0);
    case Binary::Lt: return of(a < b ? 1 : 0);
    case Binary::Le: return of(a <= b ? 1 : 0);
    case Binary::Gt: return of(a > b ? 1 : 0);
    case Binary::Ge: return of(a >= b ? 1 : 0);
    // The default case covers only And, Or and Xor, the operators left after the cases above.
    default: return logical(op, a, b);
  }
}

// Multiply, mod and rem take the right operand's class. Relations are class 2. Everything else,
// power included, takes the left class. For example, a real divided by an integer is class 1,
// while a real times an integer is class 3.
std::int16_t resultClass(Binary op, std::int16_t leftClass, std::int16_t rightClass) {
  switch (op) {
    case Binary::Multiply:
    case Binary::Mod:
    case Binary::Rem: return rightClass;
    case Binary::Eq:
    case Binary::Ne:
    case Binary::Lt:
    case Binary::Le:
    case Binary::Gt:
    case Binary::Ge: return kEnumeration;
    default: return leftClass;
  }
}

// Writes the class and value of an outcome; an integer result outside the
// 64-bit range is not static.
void write(const Outcome& outcome, std::int16_t cls, std::int16_t* valueClass, double* value, int* error) {
  if (error) *error = outcome.error;
  std::int64_t check = 0;
  // An integer-class value must still pass the 64-bit check. The error flag is copied before this
  // test, so a failed outcome reports error 1 together with its class.
  bool isStatic = outcome.isStatic && (cls != kInteger || toInt64(outcome.value, &check));
  if (valueClass) *valueClass = isStatic ? cls : kNotStatic;
  if (value) *value = isStatic ? outcome.value : 0.0;
}

void evalBinary(Binary op, RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error) {
  if (error) *error = 0;
  // With a missing operand or resolution, only the error flag is reset, and valueClass and value
  // keep what the caller held.
  if (!left || !right || !left->resolved || !right->resolved) return;
  const RslvResolved& l = *left->resolved;
  const RslvResolved& r = *right->resolved;
  std::int16_t cls = resultClass(op, l.valueClass, r.valueClass);
  // If either operand is not static, the result is class 4 with value 0, whatever class
  // resultClass chose.
  if (l.valueClass == kNotStatic || r.valueClass == kNotStatic) {
    write(notStatic(), cls, valueClass, value, error);
    return;
  }
  write(evaluate(op, l.value, r.value, l.valueClass, r.valueClass), cls, valueClass, value, error);
}

enum class Unary { Identity, Negate, Abs, Not };

void evalUnary(Unary op, RslvExpr* operand, std::int16_t* valueClass, double* value, int* error) {
  if (error) *error = 0;
  if (!operand || !operand->resolved) return;
  const RslvResolved& o = *operand->resolved;
  if (o.valueClass == kNotStatic) {
    write(notStatic(), kNotStatic, valueClass, value, error);
    return;
  }
  double v = o.value;
  // Identity keeps the value unchanged. Only Negate, Abs and Not replace it below.
  Outcome outcome = of(v);
  if (op == Unary::Negate) outcome = of(-v);
  if (op == Unary::Abs) outcome = of(std::fabs(v));
  if (op == Unary::Not) {
    std::int64_t x = 0;
    // Not truncates its operand and maps 0 to 1 and anything else to 0. For example, not 3 gives
    // 0.
    outcome = toInt64(v, &x) ? of(x == 0 ? 1.0 : 0.0) : notStatic();
  }
  // The result keeps the operand's class. Negating an integer -2^63 gives 2^63, which fails
  // write's 64-bit check and so becomes non-static.
  write(outcome, o.valueClass, valueClass, value, error);
}

// ---- operator symbols ----

// The symbol without its enclosing double quotes (a view into the text).
std::string_view unquoted(const char* text) {
  // A null text reads as empty. One enclosing pair of quotes is stripped only when there are at
  // least two characters, so a lone quote mark stays. The view points into text, which must
  // outlive it.
  std::string_view s = text ? text : "";
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

bool sameWord(std::string_view s, const char* word) {
  std::size_t n = std::strlen(word);
  if (s.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    // Only s is lowered, so word must be written in lower case; "MOD" then matches "mod".
    if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
  }
  return true;
}

// Entries in exact must match character for character. Entries in words match in any letter case.
bool oneOf(std::string_view s, std::initializer_list<const char*> exact, std::initializer_list<const char*> words) {
  for (const char* e : exact) {
    if (s == e) return true;
  }
  for (const char* w : words) {
    if (sameWord(s, w)) return true;
  }
  return false;
}

struct BinaryEntry {
  const char* symbol;
  // Set for the reserved-word operators, which match in any case. Symbol operators must match
  // exactly.
  bool anyCase;
  RslvBinaryEvaluator evaluator;
};

// The lookup takes the first entry that matches. Each symbol appears once, so the order does not
// change the result.
constexpr BinaryEntry kBinary[] = {
    {"+", false, rslvEvalAdd},        {"-", false, rslvEvalSubtract},    {"*", false, rslvEvalMultiply},
    {"/", false, rslvEvalDivide},     {"=", false, rslvEvalEqual},       {"/=", false, rslvEvalNotEqual},
    {"<", false, rslvEvalLess},       {"<=", false, rslvEvalLessEqual},  {">", false, rslvEvalGreater},
    {">=", false, rslvEvalGreaterEqual}, {"**", false, rslvEvalPower},   {"mod", true, rslvEvalMod},
    {"rem", true, rslvEvalRem},       {"and", true, rslvEvalAnd},        {"or", true, rslvEvalOr},
    {"xor", true, rslvEvalXor},
};

RslvBinaryEvaluator binaryLookup(const char* op, std::initializer_list<const char*> allowed) {
  std::string_view s = op ? op : "";
  for (const BinaryEntry& e : kBinary) {
    if (!(e.anyCase ? sameWord(s, e.symbol) : s == e.symbol)) continue;
    // The allowed filter is compared with the table's lower-case symbol. An operator written "MOD"
    // is therefore admitted by an allowed "mod".
    for (const char* a : allowed) {
      if (std::strcmp(a, e.symbol) == 0) return e.evaluator;
    }
    // An empty allowed list admits every entry. A matched symbol outside a non-empty list gives
    // null, and no later entry is tried.
    return allowed.size() == 0 ? e.evaluator : nullptr;
  }
  return nullptr;
}

// ---- folds ----

ALStore* store() { return rslvStore(); }

// The expressions of an actual list whose associations are all positional
// expressions (kind 1), at most two.
int operandsOf(const RslvName* call, RslvExpr* operands[2]) {
  // The call's second part is read as the actual-parameter aggregate. lsGet is used 1-based here.
  auto* actuals = static_cast<ExpAggregate*>(call->second);
  int n = actuals && actuals->associations ? lsSize(actuals->associations) : 0;
  // An empty list, or one with more than two actuals, is never an operator call, so 0 is returned.
  if (n < 1 || n > 2) return 0;
  for (int i = 1; i <= n; ++i) {
    auto* association = static_cast<RslvCmponAsc*>(lsGet(actuals->associations, i));
    // A missing association or expression, or any association other than kind 1, makes the whole
    // list count as 0. The first slot may already have been written by then.
    if (!association || association->kind != 1 || !association->second) return 0;
    operands[i - 1] = static_cast<RslvExpr*>(association->second);
  }
  return n;
}

DeclEntity* typeOf(const RslvExpr* e) { return e && e->resolved ? e->resolved->type : nullptr; }

// Resolves the call of a predefined operator on its operands: the result
// type (when both operands are universal) and the static value. Without a
// result type nothing is installed when installNull is clear. Returns the
// result type.
DeclEntity* operatorCallResolve(RslvName* call, const char* op, RslvExpr* const* operands, int count,
                                bool installNull) {
  RslvExpr* left = operands[0];
  RslvExpr* right = count == 2 ? operands[1] : nullptr;
  DeclEntity* type = nullptr;
  // Both operands must have a universal type. A unary call checks only its left operand.
  bool universal = rslv_UniversalKind(typeOf(left)) != 0 && (!right || rslv_UniversalKind(typeOf(right)) != 0);
  if (universal) type = rslvUniversalResultType(op, typeOf(left), typeOf(right));
  // Without a result type, and with installNull clear, the call is left as it was.
  if (!type && !installNull) return nullptr;
  std::int16_t cls = kNotStatic;
  double value = 0.0;
  int error = 0;
  // Without an evaluator for the symbol, or without operand resolutions, cls stays 4 and value
  // stays 0. An example is "&", which has no evaluator.
  if (right) {
    RslvBinaryEvaluator evaluator = rslvBinaryEvaluatorFor(op);
    if (evaluator && left->resolved && right->resolved) evaluator(left, right, &cls, &value, &error);
  } else {
    RslvUnaryEvaluator evaluator = rslvUnaryEvaluatorFor(op);
    if (evaluator && left->resolved) evaluator(left, &cls, &value, &error);
  }
  // The record carries the result type, which may be null here when installNull is set, plus the
  // evaluated static value. Its entity and component handles are empty.
  rslvMakeNameResolved(call, rslvCreateResolvedRecord(type, ASYMHandle{}, ASYMHandle{}, nullptr, cls, value));
  return type;
}

struct FoldMode {
  // refoldResolved folds operands that are already resolved again. installNull installs records
  // even without a result type. setTypes replaces the expression's possible types with its
  // resolved type.
  bool refoldResolved;
  bool installNull;
  bool setTypes;
};

int fold(RslvExpr* expr, const FoldMode& mode) {
  if (!expr) return rslv_ErrSet(RSLV_NOT_UNIVERSAL, "");
  if (expr->kind == RSLV_EXPR_AGGREGATE) {
    int count = 0;
    RslvExpr* inner = rslv_AggrSinglePositional(expr, &count);
    // An aggregate that reports one association but yields no expression cannot be a universal
    // operand.
    if (count == 1 && !inner) return rslv_ErrSet(RSLV_NOT_UNIVERSAL, expr->text);
    if (inner) {
      // The inner expression is folded first, so the aggregate can take on its resolution.
      if (int st = fold(inner, mode)) return st;
      rslv_ExprResolvedFromInner(expr);
    }
  }
  auto* name = static_cast<RslvName*>(expr->kind == RSLV_EXPR_NAME ? expr->operand : nullptr);
  auto* prefix = static_cast<RslvName*>(name && name->kind == RSLV_NAME_CALL ? name->first : nullptr);
  // Only a name expression whose name is a call with a predefined-operator prefix is folded. op is
  // allocated, and it is freed on both exit paths below.
  char* op = prefix ? rslv_OperatorOf(prefix->text) : nullptr;
  RslvExpr* operands[2] = {};
  if (int count = op ? operandsOf(name, operands) : 0) {
    for (int i = 0; i < count; ++i) {
      // Operands are folded depth-first. Their status is ignored, and an operand that fails keeps
      // whatever resolution it already had.
      if (mode.refoldResolved || operands[i]->kind != RSLV_EXPR_RESOLVED) fold(operands[i], mode);
    }
    DeclEntity* type = operatorCallResolve(name, op, operands, count, mode.installNull);
    if (type || mode.installNull) {
      // The expression takes its resolution from the call name that operatorCallResolve just
      // resolved.
      if (int st = rslv_ExprResolvedFromName(expr)) {
        rslv_TextFree(op, "rslv_OperatorOf");
        return st;
      }
    }
  }
  rslv_TextFree(op, "rslv_OperatorOf");
  // An expression left without a resolution is not universal.
  if (!expr->resolved) return rslv_ErrSet(RSLV_NOT_UNIVERSAL, expr->text);
  if (mode.setTypes) {
    // The list is replaced by one holding only the resolved type, or an empty list when that type
    // is null. This runs before the universality check, so a failing expression also has its types
    // replaced.
    if (expr->possibleTypes) lsDestroy(expr->possibleTypes);
    expr->possibleTypes = rslvCellListNew();
    if (expr->resolved->type) rslvCellListAppend(expr->possibleTypes, expr->resolved->type);
  }
  // An expression that resolved to a non-universal type still fails, with its own text.
  if (rslv_UniversalKind(expr->resolved->type) == 0) return rslv_ErrSet(RSLV_NOT_UNIVERSAL, expr->text);
  return rslv_ErrSet(RSLV_OK, nullptr);
}

// Detaches the two parts of a name and hands them to an action; the name is
// freed when the action succeeds.
int rebuild(RslvName* name, RslvName* prefix, void* second, int (*action)(void*, void*, void**), RslvName** out) {
  // Without an action, the name is left whole and the call reports that the name is not resolved.
  if (!action) return rslv_ErrSet(RSLV_NOT_RESOLVED, name->text);
  // Both parts are detached before the action runs, so the name no longer refers to them on either
  // outcome.
  name->first = nullptr;
  name->second = nullptr;
  void* made = nullptr;
  if (action(prefix, second, &made) != 0) return rslv_ErrSet(RSLV_NOT_RESOLVED, name->text);
  *out = static_cast<RslvName*>(made);
  // The old name is freed only on success, after *out has received the action's result.
  rslvFreeName(name);
  return rslv_ErrSet(RSLV_OK, nullptr);
}

}  // namespace

// ---- evaluators ----

#define RSLV_BINARY(Name, Op)                                                                               \
  void Name(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error) {         \
    evalBinary(Binary::Op, left, right, valueClass, value, error);                                          \
  }
// Each public binary evaluator forwards to evalBinary with its own operator tag.
RSLV_BINARY(rslvEvalAdd, Add)
RSLV_BINARY(rslvEvalSubtract, Subtract)
RSLV_BINARY(rslvEvalMultiply, Multiply)
RSLV_BINARY(rslvEvalDivide, Divide)
RSLV_BINARY(rslvEvalMod, Mod)
RSLV_BINARY(rslvEvalRem, Rem)
RSLV_BINARY(rslvEvalPower, Power)
RSLV_BINARY(rslvEvalEqual, Eq)
RSLV_BINARY(rslvEvalNotEqual, Ne)
RSLV_BINARY(rslvEvalLess, Lt)
RSLV_BINARY(rslvEvalLessEqual, Le)
RSLV_BINARY(rslvEvalGreater, Gt)
RSLV_BINARY(rslvEvalGreaterEqual, Ge)
RSLV_BINARY(rslvEvalAnd, And)
RSLV_BINARY(rslvEvalOr, Or)
RSLV_BINARY(rslvEvalXor, Xor)
#undef RSLV_BINARY

void rslvEvalIdentity(RslvExpr* operand, std::int16_t* valueClass, double* value, int* error) {
  // Each public unary evaluator forwards to evalUnary with its own operator tag.
  evalUnary(Unary::Identity, operand, valueClass, value, error);
}
void rslvEvalNegate(RslvExpr* operand, std::int16_t* valueClass, double* value, int* error) {
  evalUnary(Unary::Negate, operand, valueClass, value, error);
}
void rslvEvalAbs(RslvExpr* operand, std::int16_t* valueClass, double* value, int* error) {
  evalUnary(Unary::Abs, operand, valueClass, value, error);
}
void rslvEvalNot(RslvExpr* operand, std::int16_t* valueClass, double* value, int* error) {
  evalUnary(Unary::Not, operand, valueClass, value, error);
}

// ---- symbols and lookups ----

int rslvIsPredefinedOpSymbol(const char* text) {
  // "and", "or", "xor" and "not" are absent from this set, so rslv_OperatorOf never returns them,
  // even though evaluators exist for them. "&" is accepted here but has no evaluator.
  return oneOf(unquoted(text), {"=", "/=", "<", "<=", ">", ">=", "+", "-", "&", "*", "/", "**"}, {"rem", "mod", "abs"})
             ? 1
             : 0;
}

char* rslv_OperatorOf(const char* name) {
  if (!name) return nullptr;
  // Only the text after the last dot is tested, so P."mod" yields mod.
  const char* dot = std::strrchr(name, '.');
  const char* symbol = dot ? dot + 1 : name;
  if (!rslvIsPredefinedOpSymbol(symbol)) return nullptr;
  std::string_view s = unquoted(symbol);
  // The view is copied into a std::string because it is not null-terminated. The result must be
  // freed with rslv_TextFree under the tag "rslv_OperatorOf".
  return rslv_TextJoin("rslv_OperatorOf", {std::string(s).c_str()});
}

// The empty allowed list admits every symbol in the table.
RslvBinaryEvaluator rslvBinaryEvaluatorFor(const char* op) { return binaryLookup(op, {}); }

RslvUnaryEvaluator rslvUnaryEvaluatorFor(const char* op) {
  std::string_view s = op ? op : "";
  // "+" and "-" must match exactly. "abs" and "not" match in any case.
  if (s == "+") return rslvEvalIdentity;
  if (s == "-") return rslvEvalNegate;
  if (sameWord(s, "abs")) return rslvEvalAbs;
  if (sameWord(s, "not")) return rslvEvalNot;
  return nullptr;
}

RslvBinaryEvaluator rslvAddingEvaluatorFor(const char* op) { return binaryLookup(op, {"+", "-"}); }

RslvBinaryEvaluator rslvMultiplyingEvaluatorFor(const char* op) {
  RslvBinaryEvaluator e = binaryLookup(op, {"*", "/", "mod"});
  // Any other symbol, a null op included, falls back to rem. For example, "+" yields rslvEvalRem.
  return e ? e : rslvEvalRem;
}

RslvBinaryEvaluator rslvRelationalEvaluatorFor(const char* op) {
  return binaryLookup(op, {"=", "/=", "<", "<=", ">", ">="});
}

RslvUnaryEvaluator rslvUnaryAddingEvaluatorFor(const char* op) {
  // A null op yields identity.
  return op && std::strcmp(op, "-") == 0 ? rslvEvalNegate : rslvEvalIdentity;
}

// ---- universal operations ----

DeclEntity* rslvUniversalResultType(const char* op, DeclEntity* left, DeclEntity* right) {
  if (!left || !op) return nullptr;
  std::string_view s = op;
  int ul = rslv_UniversalKind(left);
  int ur = right ? rslv_UniversalKind(right) : 0;
  bool same = ul != 0 && ul == ur;
  // Relations need two operands of the same universal kind, or kinds 2 and 3 in either order. The
  // result is the standard Boolean type. A failed Boolean lookup clears the ASYM error and returns
  // null.
  if (oneOf(s, {"=", "/=", "<", "<=", ">", ">="}, {})) {
    bool realPair = (ul == 2 && ur == 3) || (ul == 3 && ur == 2);
    if (!right || ul == 0 || !(same || realPair)) return nullptr;
    ASYMHandle boolean;
    if (asymStdBoolean(&boolean) != 0) {
      asymErrClear();
      return nullptr;
    }
    DeclEntity* type = nullptr;
    // type stays null unless alTypeOf writes it.
    alTypeOf(store(), boolean.decl, &type);
    return type;
  }
  // Binary "+" and "-" need equal kinds. Unary "+" and "-" need any universal kind. Both return
  // the left type.
  if (s == "+" || s == "-") return (right ? same : ul != 0) ? left : nullptr;
  if (sameWord(s, "abs")) return !right && ul != 0 ? left : nullptr;
  // All operators below are binary, so a unary call of them yields null.
  if (!right) return nullptr;
  DeclEntity* universalReal = store() ? store()->universalFloat : nullptr;
  // Equal kinds keep the left type. Any two different universal kinds, such as 1 and 3, give the
  // store's universal float.
  if (s == "*") return same ? left : (ul != 0 && ur != 0) ? universalReal : nullptr;
  // Kind 3 divided by kind 1 gives universal float. Kind 1 divided by kind 3 gives null.
  if (s == "/") return same ? left : (ul == 3 && ur == 1) ? universalReal : nullptr;
  if (sameWord(s, "rem") || sameWord(s, "mod")) return ul == 1 && ur == 1 && store() ? store()->universalInteger : nullptr;
  // The left type is returned whenever the right operand has kind 1, whatever the left kind.
  if (s == "**") return ur == 1 ? left : nullptr;
  return nullptr;
}

char* rslvStaticTextConcat(const RslvExpr* left, const RslvExpr* right) {
  // Only operands that are both resolved and both carry a string value are joined.
  if (!left || !right || !left->resolved || !right->resolved) return nullptr;
  const char* a = left->resolved->stringValue;
  const char* b = right->resolved->stringValue;
  if (!a || !b) return nullptr;
  return rslv_TextJoin("rslvStaticTextConcat", {a, b});
}

// The public fold: operands already resolved are not folded again, records are installed even
// without a result type, and possible types are set.
int rslvUniversalFold(RslvExpr* expr) { return fold(expr, FoldMode{false, true, true}); }
int rslv_UniversalFold(RslvExpr* expr) { return fold(expr, FoldMode{true, false, false}); }

int rslvMakeExpResolvedWithUniversals(RslvName* name, RslvName** out) {
  *out = nullptr;
  // A null name succeeds, with *out left null.
  if (!name) return rslv_ErrSet(RSLV_OK, nullptr);
  const RslvServices& services = rslvServices();
  // For a selected name, the prefix is rebuilt first. An unchanged prefix leaves the whole name
  // unchanged.
  if (name->kind == RSLV_NAME_SELECTED) {
    auto* prefix = static_cast<RslvName*>(name->first);
    RslvName* rebuilt = nullptr;
    if (int st = rslvMakeExpResolvedWithUniversals(prefix, &rebuilt)) return st;
    if (!rebuilt) return rslv_ErrSet(RSLV_OK, nullptr);
    return rebuild(name, rebuilt, name->second, services.nameSelectedCmpon, out);
  }
  if (name->kind != RSLV_NAME_CALL) return rslv_ErrSet(RSLV_OK, nullptr);
  auto* prefix = static_cast<RslvName*>(name->first);
  auto* actuals = static_cast<ExpAggregate*>(name->second);
  // Each positional actual is passed to the resolved-check service when one is installed. Its
  // result is ignored.
  for (int i = 1, n = actuals && actuals->associations ? lsSize(actuals->associations) : 0; i <= n; ++i) {
    auto* association = static_cast<RslvCmponAsc*>(lsGet(actuals->associations, i));
    if (association && association->kind == 1 && services.exprResolvedCheck) {
      services.exprResolvedCheck(static_cast<RslvExpr*>(association->second));
    }
  }
  // Errors raised by those checks are cleared, so they do not leak into the status below.
  rslvErrClear();
  // An overloaded operator prefix with one or two positional actuals, all of universal type, is
  // resolved in place. Any other overloaded prefix is rebuilt by the indexed-component action.
  if (prefix && prefix->kind == RSLV_NAME_OVERLOADED) {
    char* op = rslv_OperatorOf(prefix->text);
    RslvExpr* operands[2] = {};
    int count = op ? operandsOf(name, operands) : 0;
    bool universal = count > 0;
    for (int i = 0; i < count; ++i) universal = universal && rslvExprIsUniversal(operands[i]);
    if (universal) {
      DeclEntity* type = operatorCallResolve(name, op, operands, count, true);
      rslv_TextFree(op, "rslv_OperatorOf");
      // The name's possible types become the single result type, or an empty list when no type
      // resulted.
      lsDestroy(name->possibleTypes);
      name->possibleTypes = rslvCellListNew();
      if (type) rslvCellListAppend(name->possibleTypes, type);
      *out = name;
      return rslv_ErrSet(RSLV_OK, nullptr);
    }
    rslv_TextFree(op, "rslv_OperatorOf");
    return rebuild(name, prefix, actuals, services.nameIdxedCmpon, out);
  }
  // For a call whose prefix is itself a call, as in f(x)(y), the inner call is rebuilt first.
  if (prefix && prefix->kind == RSLV_NAME_CALL) {
    RslvName* rebuilt = nullptr;
    if (int st = rslvMakeExpResolvedWithUniversals(prefix, &rebuilt)) return st;
    if (!rebuilt) return rslv_ErrSet(RSLV_OK, nullptr);
    return rebuild(name, rebuilt, actuals, services.nameIdxedCmpon, out);
  }
  return rslv_ErrSet(RSLV_OK, nullptr);
}

int rslvExprIsUniversal(const RslvExpr* expr) {
  return expr && expr->resolved && rslv_UniversalKind(expr->resolved->type) != 0 ? 1 : 0;
}

}  // namespace ada
