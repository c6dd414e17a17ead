// Operator symbols, static evaluators, result types of universal operations
// and the folds of universal expressions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_ops.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace {

using namespace ada;

// Fixture helpers that build numeric literal operands with a chosen value class and reach the name
// an operator call wraps.
class Ops : public adatest::AdaFixture {
 protected:
  // Class 3 gets the universal integer type and every other class gets universal float, so a
  // class-4 operand is typed universal float. The text comes from std::to_string, so 7 becomes
  // "7.000000".
  RslvExpr* valued(double value, std::int16_t valueClass) {
    DeclEntity* type = valueClass == 3 ? universalInteger() : universalFloat();
    return rslvCreateExprNumericLiteral(std::to_string(value).c_str(), type, valueClass, value, user);
  }
  // The cast is unchecked, so this is only valid when the expression's operand really is a name,
  // as for the expressions operatorCall builds.
  static RslvName* nameIn(RslvExpr* e) { return static_cast<RslvName*>(e->operand); }
};

TEST_F(Ops, PredefinedOperatorSymbolsAndTheOperatorOfAName) {
  struct Case {
    const char* text;
    int predefined;
    const char* operatorOf;
  };
  // Case does not matter and surrounding quotes are dropped ("MoD", "\"**\""). "and" and "\"not\""
  // count as neither predefined nor operators here. "Standard.\"+\"" is not predefined, yet its
  // operator is still "+".
  const Case cases[] = {
      {"mod", 1, "mod"},        {"MoD", 1, "MoD"},          {"\"mod\"", 1, "mod"},    {"\"**\"", 1, "**"},
      {"/=", 1, "/="},          {"&", 1, "&"},              {"ABS", 1, "ABS"},        {"and", 0, nullptr},
      {"\"not\"", 0, nullptr},  {"Mode", 0, nullptr},       {"", 0, nullptr},         {"Standard.\"+\"", 0, "+"},
      {"P.Q", 0, nullptr},      {"\"=\"", 1, "="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rslvIsPredefinedOpSymbol(c.text), c.predefined) << c.text;
    // The answer is either null or an allocated string, which the loop frees with memFree under
    // the same tag.
    char* op = rslv_OperatorOf(c.text);
    EXPECT_EQ(op ? std::string(op) : std::string("<null>"), c.operatorOf ? c.operatorOf : "<null>") << c.text;
    memFree(op, "rslv_OperatorOf");
  }
}

TEST_F(Ops, EvaluatorsComputeClassValueAndErrorFlag) {
  struct Case {
    const char* op;
    double left;
    std::int16_t leftClass;
    double right;
    std::int16_t rightClass;
    std::int16_t valueClass;
    double value;
    int error;
  };
  // Fields are: left, left class, right, right class, expected class, expected value, expected
  // error. Integer "/" truncates toward zero (-7 / 2 gives -3). "mod" takes the sign of the right
  // operand (-7 mod 2 gives 1) and "rem" takes the sign of the left (-7 rem 2 gives -1). A class-1
  // operand in "mod" makes the result class 1. 2 ** 63 and 4294967296 * 4294967296, which is 2 **
  // 64, both give class 4. -2.0 ** 3.7 gives -8, the same as an exponent of 3.
  const Case cases[] = {
      {"/", 7, 3, 2, 3, 3, 3, 0},
      {"/", -7, 3, 2, 3, 3, -3, 0},
      {"/", 7.0, 1, 2.0, 1, 1, 3.5, 0},
      {"/", 7, 3, 0, 3, 3, 0, 1},
      {"/", 7.0, 1, 0.0, 1, 1, 0, 0},
      {"mod", -7, 3, 2, 3, 3, 1, 0},
      {"mod", 7, 3, -2, 3, 3, -1, 0},
      {"mod", -7, 3, -2, 3, 3, -1, 0},
      {"MOD", 7, 3, 0, 3, 3, 0, 1},
      {"rem", -7, 3, 2, 3, 3, -1, 0},
      {"rem", 7, 3, -2, 3, 3, 1, 0},
      {"mod", 7, 3, 2, 1, 1, 1, 0},
      {"**", 0, 3, 0, 3, 3, 0, 1},
      {"**", 0.0, 1, -1, 3, 1, 0, 1},
      {"**", 2, 3, 40, 3, 3, 1099511627776.0, 0},
      {"**", 2, 3, 63, 3, 4, 0, 0},
      {"**", 2, 3, -1, 3, 4, 0, 0},
      {"**", 2.0, 1, -1, 3, 1, 0.5, 0},
      {"**", -2.0, 1, 3.7, 1, 1, -8, 0},
      {"*", 4294967296.0, 3, 4294967296.0, 3, 4, 0, 0},
      {"*", 3, 3, 2.5, 1, 1, 7.5, 0},
      {"+", 1e30, 3, 1, 3, 4, 0, 0},
      {"-", 5, 3, 8, 3, 3, -3, 0},
      {"=", 2, 3, 2, 3, 2, 1, 0},
      {"/=", 2, 3, 2, 3, 2, 0, 0},
      {"<", 1, 3, 2, 3, 2, 1, 0},
      {">=", 1, 3, 2, 3, 2, 0, 0},
      {"and", 1, 2, 0, 2, 2, 0, 0},
      {"or", 1, 2, 0, 2, 2, 1, 0},
      {"Xor", 1, 2, 1, 2, 2, 0, 0},
      {"+", 1, 4, 2, 3, 4, 0, 0},
  };
  for (const Case& c : cases) {
    RslvBinaryEvaluator evaluator = rslvBinaryEvaluatorFor(c.op);
    ASSERT_NE(evaluator, nullptr) << c.op;
    RslvExpr* l = valued(c.left, c.leftClass);
    RslvExpr* r = valued(c.right, c.rightClass);
    // The -1 sentinels show whether the evaluator wrote each output at all.
    std::int16_t cls = -1;
    double value = -1;
    int error = -1;
    evaluator(l, r, &cls, &value, &error);
    EXPECT_EQ(cls, c.valueClass) << c.left << " " << c.op << " " << c.right;
    EXPECT_EQ(value, c.value) << c.left << " " << c.op << " " << c.right;
    EXPECT_EQ(error, c.error) << c.left << " " << c.op << " " << c.right;
    rslvFreeExpr(l);
    rslvFreeExpr(r);
  }
}

TEST_F(Ops, UnaryEvaluatorsAndUnresolvedOperands) {
  struct Case {
    const char* op;
    double operand;
    std::int16_t operandClass;
    std::int16_t valueClass;
    double value;
  };
  // Negating -9223372036854775808 gives 9223372036854775808, one past the largest signed 64-bit
  // value, so class 4 is expected, as for 2 ** 63.
  const Case cases[] = {
      {"-", 5, 3, 3, -5},   {"+", 5, 3, 3, 5},    {"abs", -2.5, 1, 1, 2.5}, {"NOT", 0, 2, 2, 1},
      {"not", 1, 2, 2, 0},  {"-", -9223372036854775808.0, 3, 4, 0},
  };
  for (const Case& c : cases) {
    RslvUnaryEvaluator evaluator = rslvUnaryEvaluatorFor(c.op);
    ASSERT_NE(evaluator, nullptr) << c.op;
    RslvExpr* e = valued(c.operand, c.operandClass);
    std::int16_t cls = -1;
    double value = -1;
    int error = -1;
    evaluator(e, &cls, &value, &error);
    EXPECT_EQ(cls, c.valueClass) << c.op;
    EXPECT_EQ(value, c.value) << c.op;
    EXPECT_EQ(error, 0) << c.op;
    rslvFreeExpr(e);
  }
  // "*" has a binary evaluator but no unary one.
  EXPECT_EQ(rslvUnaryEvaluatorFor("*"), nullptr);
  // An operand without a resolution: nothing is written but the flag.
  RslvExpr* unknown = unresolved("X");
  RslvExpr* two = valued(2, 3);
  std::int16_t cls = -1;
  double value = -1;
  int error = -1;
  // All three calls share the same outputs. The final checks therefore prove that none of them
  // wrote the class or the value, whichever side holds the unresolved operand.
  rslvEvalAdd(unknown, two, &cls, &value, &error);
  rslvEvalDivide(two, unknown, &cls, &value, &error);
  rslvEvalNegate(unknown, &cls, &value, &error);
  EXPECT_EQ(cls, -1);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(error, 0);
  rslvFreeExpr(unknown);
  rslvFreeExpr(two);
}

TEST_F(Ops, EvaluatorGroupsOfTheGrammar) {
  EXPECT_EQ(rslvAddingEvaluatorFor("+"), &rslvEvalAdd);
  EXPECT_EQ(rslvAddingEvaluatorFor("-"), &rslvEvalSubtract);
  EXPECT_EQ(rslvAddingEvaluatorFor("&"), nullptr);
  EXPECT_EQ(rslvMultiplyingEvaluatorFor("*"), &rslvEvalMultiply);
  EXPECT_EQ(rslvMultiplyingEvaluatorFor("/"), &rslvEvalDivide);
  EXPECT_EQ(rslvMultiplyingEvaluatorFor("Mod"), &rslvEvalMod);
  EXPECT_EQ(rslvMultiplyingEvaluatorFor("rem"), &rslvEvalRem);
  EXPECT_EQ(rslvMultiplyingEvaluatorFor("??"), &rslvEvalRem);
  EXPECT_EQ(rslvRelationalEvaluatorFor(">="), &rslvEvalGreaterEqual);
  EXPECT_EQ(rslvRelationalEvaluatorFor("+"), nullptr);
  EXPECT_EQ(rslvUnaryAddingEvaluatorFor("-"), &rslvEvalNegate);
  EXPECT_EQ(rslvUnaryAddingEvaluatorFor("+"), &rslvEvalIdentity);
  EXPECT_EQ(rslvBinaryEvaluatorFor("&"), nullptr);
  EXPECT_EQ(rslvBinaryEvaluatorFor("AND"), &rslvEvalAnd);
}

TEST_F(Ops, ResultTypesOfUniversalOperations) {
  DeclEntity* ui = universalInteger();
  DeclEntity* uf = universalFloat();
  DeclEntity* ux = universalFixed();
  DeclEntity* i = integerType.decl;
  DeclEntity* b = boolean.decl;
  struct Case {
    const char* op;
    DeclEntity* left;
    DeclEntity* right;
    DeclEntity* expected;
  };
  // Relational operators answer Boolean for two universal operands of the same kind, or for a
  // universal float with a universal fixed, but null for universal integer with universal float or
  // for Integer. "-" with a null right operand answers universal integer. "*" of universal integer
  // by universal float gives universal float, while "/" and "**" accept a universal float only on
  // the left. "mod" rejects floats, "abs" rejects a right operand, and a null left operand gives
  // null.
  const Case cases[] = {
      {"=", ui, ui, b},      {"/=", ui, ui, b},     {"<", uf, ux, b},      {">=", ux, uf, b},
      {"=", ui, uf, nullptr}, {"=", i, i, nullptr}, {"=", ui, nullptr, nullptr},
      {"+", ui, ui, ui},     {"-", uf, uf, uf},     {"+", ui, uf, nullptr}, {"-", ui, nullptr, ui},
      {"+", i, nullptr, nullptr},
      {"*", ui, ui, ui},     {"*", ui, uf, uf},     {"*", ui, i, nullptr},
      {"/", uf, ui, uf},     {"/", ui, uf, nullptr}, {"/", ui, ui, ui},
      {"mod", ui, ui, ui},   {"REM", ui, ui, ui},   {"mod", uf, uf, nullptr},
      {"abs", uf, nullptr, uf}, {"abs", uf, uf, nullptr},
      {"**", uf, ui, uf},    {"**", ui, uf, nullptr},
      {"&", ui, ui, nullptr}, {"+", nullptr, ui, nullptr},
  };
  for (const Case& c : cases) {
    // nameOf only labels the failure message.
    EXPECT_EQ(rslvUniversalResultType(c.op, c.left, c.right), c.expected)
        << nameOf(c.left) << " " << c.op << " " << nameOf(c.right);
  }
}

TEST_F(Ops, NamedNumberFoldsToAUniversalStaticValue) {
  // 2 * (3 + 4)
  RslvExpr* e = operatorCall("*", {integerLiteral("2"), paren(operatorCall("+", {integerLiteral("3"),
                                                                                integerLiteral("4")}))});
  // 2 * (3 + 4) folds to 14 of class 3. The fold also narrows possibleTypes to universal integer
  // alone.
  ASSERT_EQ(rslvUniversalFold(e), 0);
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_EQ(e->resolved->valueClass, 3);
  EXPECT_EQ(e->resolved->value, 14.0);
  EXPECT_EQ(e->resolved->type, universalInteger());
  EXPECT_EQ(typesOf(e->possibleTypes), std::vector<DeclEntity*>{universalInteger()});
  EXPECT_EQ(rslvExprIsUniversal(e), 1);
  rslvFreeExpr(e);

  // 2.0 ** 3 / 2: a universal real with the real quotient.
  e = operatorCall("/", {operatorCall("**", {real("2.0"), integerLiteral("3")}), integerLiteral("2")});
  ASSERT_EQ(rslvUniversalFold(e), 0);
  EXPECT_EQ(e->resolved->type, universalFloat());
  EXPECT_EQ(e->resolved->valueClass, 1);
  EXPECT_EQ(e->resolved->value, 4.0);
  rslvFreeExpr(e);
}

TEST_F(Ops, FoldFailsWith138OnWhatIsNotUniversal) {
  RslvExpr* e = operatorCall("&", {stringLiteral("\"ab\""), stringLiteral("\"cd\"")});
  EXPECT_EQ(rslvUniversalFold(e), RSLV_NOT_UNIVERSAL);
  // The error text shows the expression in operator-call form, with the quoted symbol applied to
  // its operands.
  EXPECT_STREQ(rslvErrTextGet(), "\"&\"(\"ab\", \"cd\")");
  EXPECT_EQ(rslvExprIsUniversal(e), 0);
  rslvFreeExpr(e);

  // The right operand is already resolved to Integer, which is not a universal type, so the fold
  // fails even though the left operand is a literal.
  e = operatorCall("+", {integerLiteral("1"), resolvedExpr("N", integerType.decl, 3, 2)});
  EXPECT_EQ(rslvUniversalFold(e), RSLV_NOT_UNIVERSAL);
  rslvFreeExpr(e);

  // A named association in parentheses does not fold.
  ExpAggregate* a = nullptr;
  // This builds the aggregate (X => 1): a single named association whose choice is an unresolved
  // simple expression. The choice list frees its choices through rslv_CBFreeChoice.
  exp_AggrCreate(nullptr, &a);
  Ls* choices = lsCBNew(rslv_CBFreeChoice);
  lsInsert(choices, LS_LAST, rslvCreateChoiceSimExpr(unresolved("X")));
  exp_AggrAdd(a, rslvCreateCmponAscChoiceExpr(choices, integerLiteral("1")), LS_LAST);
  e = rslvCreateExprAggr(a, user);
  EXPECT_EQ(rslvUniversalFold(e), RSLV_NOT_UNIVERSAL);
  EXPECT_EQ(e->resolved, nullptr);
  rslvFreeExpr(e);

  // The static concatenation of two string values.
  RslvExpr* l = stringLiteral("\"ab\"");
  RslvExpr* r = stringLiteral("\"cd\"");
  // The quotes of both literals are dropped before joining, so "ab" and "cd" give abcd. The caller
  // frees the result with memFree.
  char* joined = rslvStaticTextConcat(l, r);
  EXPECT_STREQ(joined, "abcd");
  memFree(joined, "rslvStaticTextConcat");
  RslvExpr* one = integerLiteral("1");
  // A non-string operand gives null, not a partial join.
  EXPECT_EQ(rslvStaticTextConcat(l, one), nullptr);
  rslvFreeExpr(one);
  rslvFreeExpr(l);
  rslvFreeExpr(r);
}

// Unlike rslvUniversalFold, rslv_UniversalFold keeps the possible types already present (Integer
// here) instead of replacing them with universal integer, while still installing the value 3. When
// it fails, neither the expression nor its name receives a resolution.
TEST_F(Ops, DefaultResolutionFoldLeavesPossibleTypesAndInstallsNothingWithoutAType) {
  RslvExpr* e = operatorCall("+", {integerLiteral("1"), integerLiteral("2")});
  rslvCellListAppend(e->possibleTypes, integerType.decl);
  ASSERT_EQ(rslv_UniversalFold(e), 0);
  EXPECT_EQ(e->resolved->value, 3.0);
  EXPECT_EQ(typesOf(e->possibleTypes), std::vector<DeclEntity*>{integerType.decl});
  rslvFreeExpr(e);

  e = operatorCall("&", {stringLiteral("\"a\""), stringLiteral("\"b\"")});
  EXPECT_EQ(rslv_UniversalFold(e), RSLV_NOT_UNIVERSAL);
  EXPECT_EQ(e->resolved, nullptr);
  EXPECT_EQ(nameIn(e)->resolved, nullptr);
  rslvFreeExpr(e);
}

// The actions that rebuild names, as the action stages install them: they
// take over their inputs and answer a resolved name.
int rebuiltIndexed(void* prefix, void* actuals, void** out) {
  // The action owns its inputs, so it frees the prefix and the actuals before answering a freshly
  // resolved name named "rebuilt".
  rslvFreeName(static_cast<RslvName*>(prefix));
  rslvFreeAggr(static_cast<ExpAggregate*>(actuals));
  *out = rslvCreateNameResolved(memString("rebuilt", "test"), ASYMHandle{}, 1, 1, nullptr);
  return 0;
}
// This action also frees both inputs but writes nothing to out and returns 105.
int failingIndexed(void* prefix, void* actuals, void**) {
  rslvFreeName(static_cast<RslvName*>(prefix));
  rslvFreeAggr(static_cast<ExpAggregate*>(actuals));
  return 105;
}

TEST_F(Ops, NamesAreReResolvedOnceTheirOperandsAreUniversal) {
  // An operator on universal operands resolves in place.
  RslvExpr* e = operatorCall("-", {integerLiteral("9"), integerLiteral("4")});
  RslvName* name = nameIn(e);
  RslvName* out = nullptr;
  // Universal operands resolve the operator name in place: out is the same name, carrying the
  // value 9 - 4 = 5 and universal integer as its only possible type.
  ASSERT_EQ(rslvMakeExpResolvedWithUniversals(name, &out), 0);
  EXPECT_EQ(out, name);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->value, 5.0);
  EXPECT_EQ(typesOf(name->possibleTypes), std::vector<DeclEntity*>{universalInteger()});
  rslvFreeExpr(e);

  // Other operands go to the indexed-component action, which builds a new
  // name; without the action the name stays and the status is 103.
  for (auto action : {rebuiltIndexed, failingIndexed}) {
    RslvServices services;
    services.nameIdxedCmpon = action;
    // Services are global, so each iteration installs its own indexed-component action before the
    // call is re-resolved.
    rslvServicesSet(services);
    RslvExpr* operand = resolvedExpr("N", integerType.decl);
    RslvName* prefix = rslvCreateNameOverload(text("F"), user, 1, 1, nullptr, nullptr, nullptr);
    RslvName* call = rslvCreateNameCall(text("F(N)"), user, 1, 1, nullptr, prefix, positional({operand}));
    out = nullptr;
    int status = rslvMakeExpResolvedWithUniversals(call, &out);
    if (action == rebuiltIndexed) {
      EXPECT_EQ(status, 0);
      ASSERT_NE(out, nullptr);
      EXPECT_STREQ(out->text, "rebuilt");
      rslvFreeName(out);
    } else {
      // The action's 105 is not passed through; the caller sees RSLV_NOT_RESOLVED, and the error
      // text is the call's text.
      EXPECT_EQ(status, RSLV_NOT_RESOLVED);
      EXPECT_STREQ(rslvErrTextGet(), "F(N)");
      EXPECT_EQ(out, nullptr);
      rslvFreeName(call);
    }
  }
  // With the services emptied there is no action to call, so the call is left intact with its
  // original prefix still first.
  rslvServicesSet(RslvServices{});
  RslvName* prefix = rslvCreateNameOverload(text("F"), user, 1, 1, nullptr, nullptr, nullptr);
  RslvName* call = rslvCreateNameCall(text("F(N)"), user, 1, 1, nullptr, prefix,
                                      positional({resolvedExpr("N", integerType.decl)}));
  EXPECT_EQ(rslvMakeExpResolvedWithUniversals(call, &out), RSLV_NOT_RESOLVED);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(call->first, prefix);
  rslvFreeName(call);

  // A simple name has nothing to re-resolve.
  RslvName* simple = simpleName("X", user);
  // For a simple name the status is 0 and out is left untouched.
  EXPECT_EQ(rslvMakeExpResolvedWithUniversals(simple, &out), 0);
  EXPECT_EQ(out, nullptr);
  rslvFreeName(simple);
}

}  // namespace
