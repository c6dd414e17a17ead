// Predefined operators and static evaluation: the operator symbols, the
// static evaluators of the operator actions, the types that predefined
// operations on universal operands yield, and the folds that turn
// expressions built only from universal operands into resolved values
// (named numbers, static bounds, the default resolution of operands that have
// no other type).
//
// Static values are doubles with a value class (1 real, 2 enumeration, 3
// integer, 4 none). Integer arithmetic runs on 64-bit integers reached
// through a checked conversion (truncation toward zero): a value outside the
// 64-bit range, or a result that overflows it, is not static (class 4,
// value 0).
#pragma once

#include <cstdint>

#include "ada/decl/handles.h"

namespace ada {

struct RslvExpr;
struct RslvName;

// An evaluator reads its operands' resolved records. It writes the value
// class and value only when every operand is resolved; the error flag is
// always written (1 for a zero integer divisor or a zero base with an
// exponent not above 0, the value then 0). An operand without a static value
// makes the result class 4.
using RslvBinaryEvaluator = void (*)(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value,
                                     int* error);
using RslvUnaryEvaluator = void (*)(RslvExpr* operand, std::int16_t* valueClass, double* value, int* error);

void rslvEvalAdd(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalSubtract(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalMultiply(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalDivide(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
// "mod" takes the sign of the right operand, "rem" that of the left.
void rslvEvalMod(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalRem(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalPower(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalEqual(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalNotEqual(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalLess(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalLessEqual(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalGreater(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalGreaterEqual(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalAnd(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalOr(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalXor(RslvExpr* left, RslvExpr* right, std::int16_t* valueClass, double* value, int* error);
void rslvEvalIdentity(RslvExpr* operand, std::int16_t* valueClass, double* value, int* error);
void rslvEvalNegate(RslvExpr* operand, std::int16_t* valueClass, double* value, int* error);
void rslvEvalAbs(RslvExpr* operand, std::int16_t* valueClass, double* value, int* error);
void rslvEvalNot(RslvExpr* operand, std::int16_t* valueClass, double* value, int* error);

// 1 for "=", "/=", "<", "<=", ">", ">=", "+", "-", "&", "*", "/", "**" and,
// in any case, "rem", "mod", "abs", alone or in double quotes.
int rslvIsPredefinedOpSymbol(const char* text);
// A new copy (without quotes) of the operator symbol after the name's last
// '.', or null when that is no predefined operator symbol.
char* rslv_OperatorOf(const char* name);

RslvBinaryEvaluator rslvBinaryEvaluatorFor(const char* op);
RslvUnaryEvaluator rslvUnaryEvaluatorFor(const char* op);
// "+" add, "-" subtract, anything else null.
RslvBinaryEvaluator rslvAddingEvaluatorFor(const char* op);
// "*", "/", "mod" (any case), anything else rem.
RslvBinaryEvaluator rslvMultiplyingEvaluatorFor(const char* op);
// The six relations; null for anything else.
RslvBinaryEvaluator rslvRelationalEvaluatorFor(const char* op);
// "-" negate, anything else identity.
RslvUnaryEvaluator rslvUnaryAddingEvaluatorFor(const char* op);

// The type a predefined operation on universal operands yields (right null:
// the unary operation), or null.
DeclEntity* rslvUniversalResultType(const char* op, DeclEntity* left, DeclEntity* right);
// A new text of both operands' string values, or null unless both carry one.
char* rslvStaticTextConcat(const RslvExpr* left, const RslvExpr* right);

// Folds an expression of universal operands: RSLV 0 when it ends resolved to
// a universal type (its possible types then that type), else 138 with its
// text.
int rslvUniversalFold(RslvExpr* expr);
// The fold of default resolution: folds resolved operands again, installs no
// record without a result type, and leaves the possible types alone.
int rslv_UniversalFold(RslvExpr* expr);
// Re-resolves a name whose operands became known: *out receives the new name
// (the name itself for a predefined operator on universal operands), or null
// when nothing changed. A name rebuilt by an action is freed. RSLV 0, or 103
// with the name's text when the action fails.
int rslvMakeExpResolvedWithUniversals(RslvName* name, RslvName** out);
// 1 when the expression is resolved to a universal type.
int rslvExprIsUniversal(const RslvExpr* expr);

}  // namespace ada
