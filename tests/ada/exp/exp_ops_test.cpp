// The operator actions called as the parser calls them, on the fixture's
// package P: operators resolved as calls of their visible declarations or as
// the predefined operators of universal operands, their texts and static
// values, the short-circuit forms, the pass-through rules, and long or
// deeply nested operator chains. Nodes the actions drop must be freed: the
// sanitizer build reports any that leak.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "ada/decl/asym.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_ops.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_ops.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"
#include "util/system/debug.h"

namespace {

using namespace ada;

// Each test runs between expInit over the fixture's store and exp_Finish, with both calls nested
// inside the fixture's own SetUp and TearDown, so no state set by expInit carries from one test
// into the next.
class ExpOps : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    // After a fatal failure in the fixture's own setup, gtest skips the body, and expInit is not
    // run either.
    if (HasFatalFailure()) return;
    expInit(store, nullptr, nullptr);
  }
  void TearDown() override {
    // exp_Finish runs before the fixture tears down, while the store that expInit was given still
    // exists.
    exp_Finish();
    AdaFixture::TearDown();
  }

  // A variable (or static constant) of P used as an operand.
  RslvExpr* use(const char* name, const ASYMHandle& entity, const ASYMHandle& type, std::int16_t valueClass = 4,
                double value = 0) {
    // The default class 4 is the one the tests expect for results without a static value.
    // Constants that should fold are passed with class 3 and their value, as A and B are below.
    return rslvCreateExprName(resolvedName(name, entity, type.decl, valueClass, value));
  }
  // function "op" (L, R : Operand) return Result, declared in P; its symbol
  // is entered without quotes, as the symbol tables enter operators.
  ASYMHandle binaryOperator(const char* op, const ASYMHandle& operand, const ASYMHandle& result) {
    // Both parameters take the operand type. Only the result type varies, which lets the tests
    // declare one profile with several result types.
    return function(op, result, {{"L", operand}, {"R", operand}});
  }
  static RslvExpr* expr(void* node) { return static_cast<RslvExpr*>(node); }

  // The generic binary action, called in P's scope with the evaluator looked up from the
  // operator's own text. The wrappers go through the same action but take the operator as a token.
  int binary(const char* op, RslvExpr* left, RslvExpr* right, void** out) {
    return exp_ExprExprBinaryOpExpr(user, 7, 3, op, left, right, rslvBinaryEvaluatorFor(op), out);
  }
};

// ---- universal operators ----

struct UniversalCase {
  const char* op;
  const char* left;
  const char* right;
  // Expected class: 3 for the folded arithmetic results, 2 for the equality results, and 4 where
  // the operation raises.
  std::int16_t valueClass;
  double value;
  // Expected text of the result, which for "/=" shows "=".
  const char* text;
};

TEST_F(ExpOps, UniversalOperandsTakeThePredefinedOperatorWithTheirStaticValue) {
  // Nothing named "+", "-", ... is declared where the operator stands: the
  // scope below sees no declaration of its own.
  const UniversalCase cases[] = {
      {"+", "2", "3", 3, 5, "2 + 3"},
      {"-", "7", "10", 3, -3, "7 - 10"},
      {"*", "4", "5", 3, 20, "4 * 5"},
      {"**", "2", "10", 3, 1024, "2 ** 10"},
      {"=", "2", "2", 2, 1, "2 = 2"},
      {"/=", "2", "3", 2, 1, "2 = 3"},  // looked up and shown as "="
      // A division by zero, zero to the power zero and mod 0 have no static
      // value (they raise), they are not a static 0.
      {"/", "1", "0", 4, 0, "1 / 0"},
      {"**", "0", "0", 4, 0, "0 ** 0"},
      {"mod", "7", "0", 4, 0, "7 mod 0"},
  };
  for (const UniversalCase& c : cases) {
    SCOPED_TRACE(c.text);
    void* out = nullptr;
    // A null scope: no operator is declared there, so only the predefined operators of universal
    // operands can apply.
    ASSERT_EQ(exp_ExprExprBinaryOpExpr(ASYMHandle{}, 7, 3, c.op, integerLiteral(c.left), integerLiteral(c.right),
                                       rslvBinaryEvaluatorFor(c.op), &out),
              0);
    RslvExpr* e = expr(out);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, RSLV_EXPR_RESOLVED);
    EXPECT_STREQ(e->text, c.text);
    ASSERT_NE(e->resolved, nullptr);
    EXPECT_EQ(e->resolved->valueClass, c.valueClass);
    EXPECT_DOUBLE_EQ(e->resolved->value, c.value);
    // The result names no entity, since no declared function was called.
    EXPECT_TRUE(asymHandleIsNull(e->resolved->entity));
    // Each result is freed inside the loop, so a node kept by mistake shows up as a leak in the
    // sanitizer build.
    rslvFreeExpr(e);
  }
}

TEST_F(ExpOps, TheWrapperGivesTheOperatorFromTheTokenAndAParenthesisedLiteralIsTheLiteral) {
  void* out = nullptr;
  // The parentheses stay in the text, but the value is still folded: (2) + 3 gives 5 of universal
  // integer type.
  ASSERT_EQ(expSimExprAddOp(ASYMHandle{}, 7, 3, paren(integerLiteral("2")), "+", integerLiteral("3"), &out), 0);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(expr(out)->text, "(2) + 3");
  EXPECT_EQ(expr(out)->kind, RSLV_EXPR_RESOLVED);
  EXPECT_EQ(expr(out)->resolved->type, universalInteger());
  EXPECT_DOUBLE_EQ(expr(out)->resolved->value, 5);
  rslvFreeExpr(expr(out));
}

TEST_F(ExpOps, ANonUniversalOperandWithoutADeclaredOperatorGives105AndFreesBoth) {
  ASYMHandle flag = variable("Flag", boolean);
  // out starts out pointing at itself, so the check below proves that the action writes nullptr on
  // failure instead of leaving out untouched.
  void* out = &out;
  // No "+" is visible for Boolean, so the action returns 105. It must also free both operands, or
  // the sanitizer build reports them.
  EXPECT_EQ(binary("+", use("Flag", flag, boolean), use("Flag", flag, boolean), &out), 105);
  EXPECT_EQ(out, nullptr);
  // On this failure the error text holds the operator.
  EXPECT_STREQ(expErrTextGet(), "+");
}

TEST_F(ExpOps, ANullOperandFreesTheOtherAndGivesNothing) {
  void* out = &out;
  // With either operand null, each action returns 0, writes nullptr and frees the operand it did
  // get.
  EXPECT_EQ(expSimExprAddOp(user, 7, 3, nullptr, "+", integerLiteral("1"), &out), 0);
  EXPECT_EQ(out, nullptr);
  out = &out;
  EXPECT_EQ(expExprAndRel(user, 7, 3, integerLiteral("1"), nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
  out = &out;
  EXPECT_EQ(expFactorNOT(user, 7, 3, nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
}

TEST_F(ExpOps, AnUndeclaredNameIsBoundToTheUnknownEntityBeforeTheOperatorIsResolved) {
  // Zork is undeclared before the call.
  ASSERT_TRUE(symbols(user, "Zork").empty());
  void* out = &out;
  // Nothing takes the unknown entity's type: the operator is not visible for
  // it, but the name is bound (and referenced) first.
  EXPECT_EQ(expSimExprAddOp(user, 7, 3, unresolved("Zork"), "+", integerLiteral("1"), &out), 105);
  EXPECT_EQ(out, nullptr);
  // The call failed with 105, yet exactly one Zork symbol now exists in P's scope: the name was
  // bound before the operator lookup failed.
  EXPECT_EQ(symbols(user, "Zork").size(), 1u);
}

// ---- declared operators ----

TEST_F(ExpOps, ADeclaredOperatorIsCalledWithTheStaticValueOfItsOperands) {
  // T's predefined "+" (declared with the type) is the one candidate.
  ASYMHandle t = integerTypeNamed("T");
  ASYMHandle a = constant("A", t, 2);
  ASYMHandle b = constant("B", t, 3);
  void* out = nullptr;
  // Both operands carry class 3 and their values, so the call is folded: 2 + 3 = 5.
  ASSERT_EQ(expSimExprAddOp(user, 7, 3, use("A", a, t, 3, 2), "+", use("B", b, t, 3, 3), &out), 0);
  RslvExpr* e = expr(out);
  ASSERT_NE(e, nullptr);
  // A declared operator gives a name (a call of its declaration) with a non-null entity, not the
  // RESOLVED kind that universal operands give.
  EXPECT_EQ(e->kind, RSLV_EXPR_NAME);
  EXPECT_STREQ(e->text, "A + B");
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_FALSE(asymHandleIsNull(e->resolved->entity));
  EXPECT_EQ(e->resolved->type, t.decl);
  EXPECT_EQ(e->resolved->valueClass, 3);
  EXPECT_DOUBLE_EQ(e->resolved->value, 5);
  rslvFreeExpr(e);
}

TEST_F(ExpOps, ADeclaredOperatorThatRaisesHasNoStaticValue) {
  ASYMHandle t = integerTypeNamed("T");
  ASYMHandle a = constant("A", t, 1);
  ASYMHandle b = constant("B", t, 0);
  void* out = nullptr;
  // rslvEvalDivide is passed directly. 1 / 0 raises, so the result keeps type T but gets class 4,
  // meaning no static value.
  ASSERT_EQ(exp_ExprExprBinaryOpExpr(user, 7, 3, "/", use("A", a, t, 3, 1), use("B", b, t, 3, 0), rslvEvalDivide,
                                     &out),
            0);
  ASSERT_NE(out, nullptr);
  ASSERT_NE(expr(out)->resolved, nullptr);
  EXPECT_EQ(expr(out)->resolved->type, t.decl);
  EXPECT_EQ(expr(out)->resolved->valueClass, 4);
  rslvFreeExpr(expr(out));
}

TEST_F(ExpOps, InequalityIsLookedUpAsEquality) {
  ASYMHandle t = recordType("T");
  ASYMHandle a = variable("A", t);
  ASYMHandle b = variable("B", t);
  void* out = nullptr;
  // For record T, "/=" is looked up as "=" and shown as "A = B". The result is Boolean, with class
  // 4 because A and B are variables.
  ASSERT_EQ(expRelSimExprRelOpSimExpr(user, 7, 3, use("A", a, t), "/=", use("B", b, t), &out), 0);
  RslvExpr* e = expr(out);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->text, "A = B");
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_EQ(e->resolved->type, boolean.decl);
  EXPECT_EQ(e->resolved->valueClass, 4);
  rslvFreeExpr(e);
}

// Record types have no predefined "+": the declared ones are the candidates.
TEST_F(ExpOps, OfTwoOperatorsWithOneProfileTheEarlierWins) {
  ASYMHandle t = recordType("T");
  ASYMHandle first = binaryOperator("+", t, t);
  binaryOperator("+", t, t);
  ASYMHandle a = variable("A", t);
  void* out = nullptr;
  ASSERT_EQ(binary("+", use("A", a, t), use("A", a, t), &out), 0);
  ASSERT_NE(out, nullptr);
  ASSERT_NE(expr(out)->resolved, nullptr);
  // Both declarations have the same profile. The earlier one is the entity the call binds to.
  EXPECT_EQ(expr(out)->resolved->entity.decl, first.decl);
  rslvFreeExpr(expr(out));
}

TEST_F(ExpOps, AnOperatorWithSeveralResultTypesStaysPending) {
  ASYMHandle t = recordType("T");
  ASYMHandle u = recordType("U");
  binaryOperator("+", t, t);
  binaryOperator("+", t, u);
  ASYMHandle a = variable("A", t);
  void* out = nullptr;
  ASSERT_EQ(binary("+", use("A", a, t), use("A", a, t), &out), 0);
  RslvExpr* e = expr(out);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, RSLV_EXPR_NAME);
  EXPECT_EQ(e->resolved, nullptr);
  // The two "+" results, T and U, cannot be told apart here. The expression stays unresolved, with
  // T then U as possible types in the order they were declared.
  EXPECT_EQ(typesOf(e->possibleTypes), (std::vector<DeclEntity*>{t.decl, u.decl}));
  // The pending operand is a call whose callee is still an overloaded name.
  auto* call = static_cast<RslvName*>(e->operand);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->kind, RSLV_NAME_CALL);
  EXPECT_EQ(static_cast<RslvName*>(call->first)->kind, RSLV_NAME_OVERLOADED);
  rslvFreeExpr(e);
}

TEST_F(ExpOps, TheBinaryOperatorTracePrintsTheCandidates) {
  ASYMHandle t = integerTypeNamed("T");
  binaryOperator("+", t, t);
  ASYMHandle a = variable("A", t);
  // The flag is set, then cleared. The second pass checks that clearing it stops the output.
  for (const char* setting : {"1", "0"}) {
    debugFlagSet("expbinop", "trace", setting);
    void* out = nullptr;
    testing::internal::CaptureStdout();
    ASSERT_EQ(binary("+", use("A", a, t), use("A", a, t), &out), 0);
    std::string printed = testing::internal::GetCapturedStdout();
    // The "Decl handle:" lines appear exactly when the trace flag is "1".
    EXPECT_EQ(printed.find("Decl handle:") != std::string::npos, std::string(setting) == "1") << printed;
    rslvFreeExpr(expr(out));
  }
}

// ---- texts ----

TEST_F(ExpOps, UnaryTexts) {
  ASYMHandle x = variable("X", boolean);
  struct Case {
    const char* op;
    RslvExpr* operand;
    const char* text;
    std::int16_t valueClass;
    double value;
  } cases[] = {
      {"-", integerLiteral("5"), "-5", 3, -5},
      {"+", integerLiteral("5"), "5", 3, 5},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.text);
    void* out = nullptr;
    // A null scope, so only the predefined universal operators apply. Unary "-" on 5 is shown "-5"
    // with no blank, and unary "+" leaves the bare operand text.
    ASSERT_EQ(expSimExprUnaryOp(ASYMHandle{}, 7, 3, c.op, c.operand, &out), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(expr(out)->text, c.text);
    ASSERT_NE(expr(out)->resolved, nullptr);
    EXPECT_EQ(expr(out)->resolved->valueClass, c.valueClass);
    EXPECT_DOUBLE_EQ(expr(out)->resolved->value, c.value);
    rslvFreeExpr(expr(out));
  }
  // not X: Boolean's "not" takes it; the text is the operator, a blank and
  // the operand.
  void* out = nullptr;
  // X is Boolean, so the result type is Boolean.
  ASSERT_EQ(expFactorNOT(user, 7, 3, use("X", x, boolean), &out), 0);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(expr(out)->text, "not X");
  ASSERT_NE(expr(out)->resolved, nullptr);
  EXPECT_EQ(expr(out)->resolved->type, boolean.decl);
  rslvFreeExpr(expr(out));
}

TEST_F(ExpOps, AnOperandTextLongerThan500CharactersStandsAlone) {
  // 501 characters is the first length over the limit, and 500 is the last length that still
  // joins.
  const std::string longText(501, 'A');
  const std::string shortText(500, 'B');
  struct Case {
    std::string left, right, text;
  } cases[] = {
      {longText, "C", longText},
      {"C", longText, longText},
      {shortText, "C", shortText + " + C"},
  };
  for (const Case& c : cases) {
    void* out = nullptr;
    // Both operands are universal integers of class 3 with value 1, so the operator folds, and
    // only the texts differ between cases.
    ASSERT_EQ(binary("+", resolvedExpr(c.left.c_str(), universalInteger(), 3, 1),
                     resolvedExpr(c.right.c_str(), universalInteger(), 3, 1), &out),
              0);
    ASSERT_NE(out, nullptr);
    // A 501-character operand on either side becomes the whole text, while 500 B's still join as
    // "B...B + C".
    EXPECT_EQ(std::string(expr(out)->text), c.text);
    rslvFreeExpr(expr(out));
  }
}

// ---- short-circuit forms and pass-through ----

TEST_F(ExpOps, ShortCircuitForms) {
  ASYMHandle a = variable("A", boolean);
  ASYMHandle b = variable("B", boolean);
  ASYMHandle n = variable("N", integerType);
  void* out = nullptr;
  // "and then" on two Booleans gives a SHORT_CIRCUIT node of Boolean type with the form spelled
  // out in its text.
  ASSERT_EQ(exp_ExprExprANDTHENRel(user, 7, 3, use("A", a, boolean), use("B", b, boolean), &out), 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(expr(out)->kind, RSLV_EXPR_SHORT_CIRCUIT);
  EXPECT_STREQ(expr(out)->text, "A and then B");
  ASSERT_NE(expr(out)->resolved, nullptr);
  EXPECT_EQ(expr(out)->resolved->type, boolean.decl);
  rslvFreeExpr(expr(out));

  out = &out;
  // An Integer operand to "or else" gives 129 and no result, and the error text names that
  // operand.
  EXPECT_EQ(exp_ExprExprORELSERel(user, 7, 3, use("A", a, boolean), use("N", n, integerType), &out), 129);
  EXPECT_EQ(out, nullptr);
  EXPECT_STREQ(expErrTextGet(), "N");
}

TEST_F(ExpOps, PassThroughRulesHandTheValueOn) {
  RslvExpr* e = integerLiteral("1");
  void* out = nullptr;
  // Each rule returns 0 and hands on the very same pointer, so e is freed just once, after the
  // loop.
  for (int (*rule)(void*, void**) : {expRelSimExpr, expExprRel, expFactorPri, expSimExprTerm}) {
    out = nullptr;
    EXPECT_EQ(rule(e, &out), 0);
    EXPECT_EQ(out, e);
  }
  rslvFreeExpr(e);
}

// ---- long and deep input ----

TEST_F(ExpOps, AChainOf100000UniversalOperandsFoldsInBoundedTime) {
  auto start = std::chrono::steady_clock::now();
  // The sum starts at 1 and each of the 99999 steps adds 1, giving 100000.
  void* sum = integerLiteral("1");
  for (int i = 1; i < 100000; ++i) {
    void* out = nullptr;
    ASSERT_EQ(expSimExprAddOp(ASYMHandle{}, 7, 3, sum, "+", integerLiteral("1"), &out), 0);
    // Only the final sum is freed, so each step must take ownership of the earlier sum and the new
    // literal.
    sum = out;
  }
  ASSERT_NE(sum, nullptr);
  EXPECT_DOUBLE_EQ(expr(sum)->resolved->value, 100000);
  // Once the left text passes 500 characters it stands alone, so the text stays bounded however
  // long the chain grows.
  EXPECT_LE(std::strlen(expr(sum)->text), 1100u);
  rslvFreeExpr(expr(sum));
  // The whole chain must fold within 60 seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST_F(ExpOps, OperatorNestingStopsAtTheLimit) {
  ASYMHandle t = integerTypeNamed("T");
  binaryOperator("+", t, t);
  ASYMHandle a = variable("A", t);
  void* sum = use("A", a, t);
  int failures = 0;
  for (int i = 1; i < 100000; ++i) {
    void* out = nullptr;
    // At the limit one call fails and writes nullptr. Every later call sees a null left operand,
    // returns 0 and frees the right one, so failures stays at 1.
    if (expSimExprAddOp(user, 7, 3, sum, "+", use("A", a, t), &out) != 0) ++failures;
    sum = out;
  }
  // The chain grew to the limit, failed once there (103), and the rest saw
  // no left operand.
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(sum, nullptr);

  void* negated = use("A", a, t);
  ASYMHandle x = variable("X", boolean);
  // "not" needs a Boolean operand here, so the Integer operand A is freed and replaced by X.
  rslvFreeExpr(expr(negated));
  negated = use("X", x, boolean);
  int status = 0;
  // The loop stops as soon as the chain becomes null, and twice the limit is enough to reach it.
  // status keeps the result of the last call, which is the failing one.
  for (int i = 0; i < 2 * kExpOpsNestingLimit && negated; ++i) {
    void* out = nullptr;
    status = expFactorNOT(user, 7, 3, negated, &out);
    negated = out;
  }
  EXPECT_EQ(status, 103);
  EXPECT_EQ(negated, nullptr);

  void* condition = use("X", x, boolean);
  status = 0;
  for (int i = 0; i < 2 * kExpOpsNestingLimit && condition; ++i) {
    void* out = nullptr;
    // Each "and then" nests the earlier condition as its left operand, so the depth grows by one
    // per step until the same limit stops it.
    status = exp_ExprExprANDTHENRel(user, 7, 3, condition, use("X", x, boolean), &out);
    condition = out;
  }
  EXPECT_EQ(status, 103);
  EXPECT_EQ(condition, nullptr);
}

}  // namespace
