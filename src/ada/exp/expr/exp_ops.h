// Semantic actions of the operator rules: every binary and unary operator is
// resolved as the call of a function whose designator is the operator symbol
// and whose actuals are the operands, so the visible declarations of the
// operator (user-defined or predefined) are its candidates; when none fits
// and the operands are universal, the predefined operator of the universal
// type is taken. Each action also builds the expression's source-like text
// and, for static operands, the static value. The short-circuit forms and the
// pass-through rules of the expression grammar are here too.
//
// Each action takes the parser's values in the parser's order (exp_actions.h)
// and returns its EXP code (exp.h), which stays the module's current error
// with its subject text. Operand nodes (RslvExpr) handed in belong to the
// action from the call on: it passes them on inside its result or frees them,
// on every path. The out value is null on failure.
//
// Operator nesting is bounded: an operand whose operator nesting reaches
// kExpOpsNestingLimit levels makes the action fail with 103 (the operands
// freed), so that resolving, folding and freeing never recurse without bound.
#pragma once

#include "ada/decl/handles.h"
#include "ada/exp/rslv/rslv_ops.h"

namespace ada {

constexpr int kExpOpsNestingLimit = 1000;

// ---- central actions ----

// The binary operator op (unquoted; "/=" is looked up and shown as "=")
// applied to left and right. The evaluator (may be null) gives the static
// value of resolved operands.
int exp_ExprExprBinaryOpExpr(ASYMHandle scope, int line, int column, const char* op, void* left, void* right,
                             RslvBinaryEvaluator evaluator, void** out);
// The unary operator op applied to the operand.
int exp_ExprUnaryOpExpr(ASYMHandle scope, int line, int column, const char* op, void* operand,
                        RslvUnaryEvaluator evaluator, void** out);

// ---- operator rules ----
// A null operand frees the other and gives 0 with a null result. Each
// operand's unresolved simple name is first bound to the unknown entity.

int expExprAndRel(ASYMHandle context, int line, int column, void* left, void* right, void** out);
int expExprOrRel(ASYMHandle context, int line, int column, void* left, void* right, void** out);
int expExprXorRel(ASYMHandle context, int line, int column, void* left, void* right, void** out);
// op: "=", "/=", "<", "<=", ">", ">=".
int expRelSimExprRelOpSimExpr(ASYMHandle context, int line, int column, void* left, const char* op, void* right,
                              void** out);
// op: "+", "-", "&".
int expSimExprAddOp(ASYMHandle context, int line, int column, void* left, const char* op, void* right, void** out);
int expFactorEXP(ASYMHandle context, int line, int column, void* left, void* right, void** out);
// op: "+" or "-".
int expSimExprUnaryOp(ASYMHandle context, int line, int column, const char* op, void* term, void** out);
int expFactorABS(ASYMHandle context, int line, int column, void* primary, void** out);
int expFactorNOT(ASYMHandle context, int line, int column, void* primary, void** out);

// ---- short-circuit forms ----
// Both operands must be boolean; 129 with the offending operand's text when
// one is not, 132 with the whole text when they share no type.

int exp_ExprExprANDTHENRel(ASYMHandle context, int line, int column, void* left, void* right, void** out);
int exp_ExprExprORELSERel(ASYMHandle context, int line, int column, void* left, void* right, void** out);

// ---- pass-through rules: the value handed on unchanged, 0 ----

int expRelSimExpr(void* expr, void** out);
int expExprRel(void* rel, void** out);
int expFactorPri(void* primary, void** out);
int expSimExprTerm(void* term, void** out);

}  // namespace ada
