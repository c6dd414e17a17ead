// The expression class checks: acceptance of resolved expressions, choice
// among possible types, parameterless calls, parentheses, folds and codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/asym.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_checks.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"

namespace {

using namespace ada;

using Check = int (*)(RslvExpr*);

// Pairs a label with a check. The order of kMembers is the column order of every codes vector
// below: access, boolean, discrete, duration, integer, real, scalar.
struct Members {
  const char* name;
  Check check;
};
const Members kMembers[] = {
    {"access", rslvExprAccessCheck}, {"boolean", rslvExprBooleanCheck}, {"discrete", rslvExprDiscreteCheck},
    {"duration", rslvExprDurationCheck}, {"integer", rslvExprTypeCheck}, {"real", rslvExprRealCheck},
    {"scalar", rslvExprScalarCheck},
};

// Completes an overloaded name against a type as overload resolution does:
// the candidates whose result type is not the type are dropped and the name
// is resolved to the first one left.
int completeOverloaded(RslvName* name, DeclEntity* type) {
  // Any name that is not overloaded fails with its own text.
  if (name->kind != RSLV_NAME_OVERLOADED) return rslv_ErrSet(RSLV_NOT_RESOLVED, name->text);
  auto* candidates = static_cast<Ls*>(name->first);
  // The index advances only when a candidate is kept, because lsDelete shifts later cells down.
  // For result types (Integer, Boolean) against Boolean: i=1 deletes Integer, Boolean moves to 1
  // and is kept, then i=2 ends the loop.
  for (int i = 1; i <= lsSize(candidates);) {
    if (static_cast<RslvSubprogram*>(lsGet(candidates, i))->resultType == type) {
      ++i;
    } else {
      lsDelete(candidates, i);
    }
  }
  // Both zero and more than one surviving candidate fail.
  if (lsSize(candidates) != 1) return rslv_ErrSet(RSLV_NOT_RESOLVED, name->text);
  return rslv_OverloadFirstResolve(name);
}

// Installs completeOverloaded as the name completion for each test. TearDown restores empty
// services so no test's replacement outlives it.
class Checks : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    RslvServices services;
    services.nameResolvedAny = completeOverloaded;
    rslvServicesSet(services);
  }
  void TearDown() override {
    rslvServicesSet(RslvServices{});
    AdaFixture::TearDown();
  }
  // An overloaded name of the candidates, its possible types their result
  // types, as a name expression.
  RslvExpr* overloaded(const char* name, std::initializer_list<ASYMHandle> candidates) {
    // Candidates and possible types are built in step, one result type per candidate, and the name
    // is wrapped as a name expression.
    Ls* list = rslvCandidateListNew();
    Ls* types = rslvCellListNew();
    for (const ASYMHandle& c : candidates) {
      lsInsert(list, LS_LAST, rslvCreateSubprogram(c, asymHandleType(c)));
      rslvCellListAppend(types, asymHandleType(c));
    }
    return rslvCreateExprName(rslvCreateNameOverload(text(name), user, 6, 1, types, list, nullptr));
  }
  // A name expression keeps its name in operand, and an overloaded name keeps its candidates in
  // first.
  static RslvName* nameIn(RslvExpr* e) { return static_cast<RslvName*>(e->operand); }
  static int candidateCount(RslvExpr* e) { return lsSize(static_cast<Ls*>(nameIn(e)->first)); }
};

// Every type in the table goes through every check. A 0 means accepted; any other code must also
// leave "X" as the error text. The universal_integer row matches the Integer row.
TEST_F(Checks, ResolvedExpressionsAreAcceptedByTheirClass) {
  ASYMHandle pointer = accessType("Ptr", integerType);
  ASYMHandle color = enumType("Color", {"Red", "Green"});
  struct Case {
    const char* what;
    DeclEntity* type;
    std::vector<int> codes;  // access, boolean, discrete, duration, integer, real, scalar
  };
  const Case cases[] = {
      {"Integer", integerType.decl, {101, 129, 0, 132, 0, 130, 0}},
      {"Float", floatType.decl, {101, 129, 131, 132, 102, 0, 0}},
      {"Boolean", boolean.decl, {101, 0, 0, 132, 102, 130, 0}},
      {"Duration", duration.decl, {101, 129, 131, 0, 102, 0, 0}},
      {"Color", color.decl, {101, 129, 0, 132, 102, 130, 0}},
      {"Ptr", pointer.decl, {0, 129, 131, 132, 102, 130, 104}},
      {"String", string.decl, {101, 129, 131, 132, 102, 130, 104}},
      {"universal_integer", universalInteger(), {101, 129, 0, 132, 0, 130, 0}},
  };
  for (const Case& c : cases) {
    for (std::size_t m = 0; m < std::size(kMembers); ++m) {
      // A fresh expression per check keeps one check's effects from reaching the next.
      RslvExpr* e = resolvedExpr("X", c.type);
      EXPECT_EQ(kMembers[m].check(e), c.codes[m]) << c.what << " " << kMembers[m].name;
      if (c.codes[m] != 0) {
        EXPECT_STREQ(rslvErrTextGet(), "X");
      }
      rslvFreeExpr(e);
    }
  }
}

TEST_F(Checks, UnresolvedKindsGiveTheMembersCodes) {
  struct Case {
    const char* what;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"short-circuit", {101, 103, 103, 103, 102, 130, 103}},
      {"null", {101, 129, 131, 132, 102, 130, 104}},
      {"unresolved literal", {101, 103, 103, 103, 102, 130, 104}},
  };
  for (const Case& c : cases) {
    for (std::size_t m = 0; m < std::size(kMembers); ++m) {
      RslvExpr* e = nullptr;
      // c.what is a const char*, so it is compared through std::string; comparing the pointers
      // would not compare the text.
      if (c.what == std::string("short-circuit")) {
        e = rslvCreateExprShortCircuitOp(unresolved("A"), unresolved("B"), 1, nullptr);
      } else if (c.what == std::string("null")) {
        e = rslvCreateExprNULL("null", user);
      } else {
        // The literal is created resolved; freeing its record and nulling the pointer makes it an
        // unresolved literal.
        e = integerLiteral("1");
        rslvFreeResolved(e->resolved);
        e->resolved = nullptr;
      }
      EXPECT_EQ(kMembers[m].check(e), c.codes[m]) << c.what << " " << kMembers[m].name;
      rslvFreeExpr(e);
    }
  }
}

TEST_F(Checks, BooleanCheckPicksTheBooleanReturningOverload) {
  ASYMHandle asBoolean = function("F", boolean);
  ASYMHandle asInteger = function("F", integerType);
  RslvExpr* e = overloaded("F", {asInteger, asBoolean});
  // completeOverloaded drops the Integer candidate, leaving the Boolean one to resolve.
  ASSERT_EQ(rslvExprBooleanCheck(e), 0);
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_EQ(e->resolved->type, boolean.decl);
  EXPECT_EQ(e->resolved->entity, asBoolean);
  rslvFreeExpr(e);

  // Without a Boolean candidate: the possible types are emptied, 129.
  e = overloaded("F", {asInteger});
  rslvCellListAppend(nameIn(e)->possibleTypes, floatType.decl);
  nameIn(e)->kind = RSLV_NAME_SIMPLE;  // not a call to complete
  EXPECT_EQ(rslvExprBooleanCheck(e), RSLV_NOT_BOOLEAN);
  EXPECT_EQ(lsSize(e->possibleTypes), 0);
  EXPECT_EQ(lsSize(nameIn(e)->possibleTypes), 0);
  // The kind is set back to the one the name was created with before the name is freed.
  nameIn(e)->kind = RSLV_NAME_OVERLOADED;
  rslvFreeExpr(e);
}

TEST_F(Checks, ParameterlessCallCompletesTheOnlyCandidateWithoutActuals) {
  ASYMHandle plain = function("G", boolean);
  ASYMHandle withParam = function("G", integerType, {{"X", integerType}});
  ASYMHandle withDefault = function("G", floatType, {{"Y", integerType, 2, true}});
  rslvServicesSet(RslvServices{});  // no overload resolution: the call completion alone decides
  // G with a required parameter drops out and plain is the only candidate left.
  RslvExpr* e = overloaded("G", {withParam, plain});
  ASSERT_EQ(rslvExprBooleanCheck(e), 0);
  EXPECT_EQ(candidateCount(e), 1);
  EXPECT_EQ(e->resolved->entity, plain);
  rslvFreeExpr(e);

  // Two candidates callable without actuals stay, in their order.
  e = overloaded("G", {withDefault, withParam, plain});
  // Called directly, so the two candidates without required actuals are seen before any completion
  // resolves the expression.
  rslv_ParameterlessCallComplete(e);
  ASSERT_EQ(candidateCount(e), 2);
  auto* candidates = static_cast<Ls*>(nameIn(e)->first);
  EXPECT_EQ(static_cast<RslvSubprogram*>(lsGet(candidates, 1))->handle, withDefault);
  EXPECT_EQ(static_cast<RslvSubprogram*>(lsGet(candidates, 2))->handle, plain);
  EXPECT_EQ(e->resolved, nullptr);
  rslvFreeExpr(e);
}

// Of Integer, String and Float results, two are scalar, so the check reports the name as
// ambiguous. Both possible-type lists narrow to Integer and Float in candidate order, while all
// three candidates remain.
TEST_F(Checks, ScalarCheckOnTwoScalarCandidatesIsAmbiguous) {
  ASYMHandle a = function("H", integerType);
  ASYMHandle b = function("H", floatType);
  ASYMHandle c = function("H", string);
  RslvExpr* e = overloaded("H", {a, c, b});
  EXPECT_EQ(rslvExprScalarCheck(e), RSLV_NOT_RESOLVED);
  EXPECT_STREQ(rslvErrTextGet(), "H");
  std::vector<DeclEntity*> kept{integerType.decl, floatType.decl};
  EXPECT_EQ(typesOf(nameIn(e)->possibleTypes), kept);
  EXPECT_EQ(typesOf(e->possibleTypes), kept);
  EXPECT_EQ(candidateCount(e), 3);
  rslvFreeExpr(e);
}

// A completion that gives the name a record of the type.
int completeToType(RslvName* name, DeclEntity* type) {
  // Gives the name a record of the requested type with empty handles, then reports success with no
  // text.
  rslvMakeNameResolved(name, rslvCreateResolvedRecord(type, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0));
  return rslv_ErrSet(RSLV_OK, nullptr);
}

// Selector may be universal_float or Integer. The discrete check narrows the list to Integer and
// completes the name to that type through completeToType.
TEST_F(Checks, DiscreteCheckKeepsTheDiscreteTypeOfTheName) {
  RslvServices services;
  services.nameResolvedAny = completeToType;
  rslvServicesSet(services);
  RslvExpr* e = unresolved("Selector");
  rslvCellListAppend(nameIn(e)->possibleTypes, universalFloat());
  rslvCellListAppend(nameIn(e)->possibleTypes, integerType.decl);
  ASSERT_EQ(rslvExprDiscreteCheck(e), 0);
  EXPECT_EQ(typesOf(nameIn(e)->possibleTypes), std::vector<DeclEntity*>{integerType.decl});
  EXPECT_EQ(e->resolved->type, integerType.decl);
  rslvFreeExpr(e);

  // A lone parameterless function is called: the expression is resolved
  // before its types are looked at.
  ASYMHandle k = function("K", integerType);
  e = overloaded("K", {k});
  rslvCellListAppend(nameIn(e)->possibleTypes, universalFloat());
  ASSERT_EQ(rslvExprDiscreteCheck(e), 0);
  EXPECT_EQ(e->resolved->entity, k);
  // The expression's possible types become the function's result type, Integer, not the
  // universal_float appended to the name.
  EXPECT_EQ(typesOf(e->possibleTypes), std::vector<DeclEntity*>{integerType.decl});
  rslvFreeExpr(e);
}

TEST_F(Checks, ParenthesesAreCheckedInsideAndAggregatesPass) {
  // The Boolean check looks through the parentheses, and the inner record reaches the
  // parenthesized expression.
  RslvExpr* e = paren(resolvedExpr("B", boolean.decl));
  ASSERT_EQ(rslvExprBooleanCheck(e), 0);
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_EQ(e->resolved->type, boolean.decl);
  rslvFreeExpr(e);

  e = paren(resolvedExpr("I", integerType.decl));
  // An Integer inside fails the Boolean check, and the parentheses get no record.
  EXPECT_EQ(rslvExprBooleanCheck(e), RSLV_NOT_BOOLEAN);
  EXPECT_EQ(e->resolved, nullptr);
  rslvFreeExpr(e);

  for (const Members& m : kMembers) {
    // A two-element positional aggregate passes all seven checks with 0.
    RslvExpr* pair = rslvCreateExprAggr(positional({integerLiteral("1"), integerLiteral("2")}), user);
    EXPECT_EQ(m.check(pair), 0) << m.name;
    rslvFreeExpr(pair);
  }
}

TEST_F(Checks, IntegerCheckFoldsSeveralIntegerCandidates) {
  ASYMHandle small = integerTypeNamed("Small");
  // 1 + 2 with Integer and Small as possible types resolves to universal_integer with the folded
  // value 3.
  RslvExpr* e = operatorCall("+", {integerLiteral("1"), integerLiteral("2")});
  rslvCellListAppend(nameIn(e)->possibleTypes, integerType.decl);
  rslvCellListAppend(nameIn(e)->possibleTypes, small.decl);
  ASSERT_EQ(rslvExprTypeCheck(e), 0);
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_EQ(e->resolved->type, universalInteger());
  EXPECT_EQ(e->resolved->value, 3.0);
  rslvFreeExpr(e);

  // Two real candidates whose operands do not fold: 103.
  e = operatorCall("+", {resolvedExpr("A", floatType.decl), resolvedExpr("B", floatType.decl)});
  rslvCellListAppend(nameIn(e)->possibleTypes, floatType.decl);
  rslvCellListAppend(nameIn(e)->possibleTypes, duration.decl);
  EXPECT_EQ(rslvExprRealCheck(e), RSLV_NOT_RESOLVED);
  rslvFreeExpr(e);
}

// A completion that fails but leaves the name resolved all the same.
int completeButFail(RslvName* name, DeclEntity* type) {
  // Resolves the name, yet still returns a failure status with the name's text.
  rslvMakeNameResolved(name, rslvCreateResolvedRecord(type, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0));
  return rslv_ErrSet(RSLV_NOT_VISIBLE, name->text);
}

// Only one of the checks below ignores completeButFail's status: the duration check returns 0
// because the name ends up resolved with Duration.
TEST_F(Checks, DurationCheckIgnoresTheCompletionStatusWhenTheNameIsResolved) {
  RslvServices services;
  services.nameResolvedAny = completeButFail;
  rslvServicesSet(services);
  RslvExpr* e = unresolved("Delay_Time");
  rslvCellListAppend(nameIn(e)->possibleTypes, duration.decl);
  rslvCellListAppend(nameIn(e)->possibleTypes, integerType.decl);
  EXPECT_EQ(rslvExprDurationCheck(e), 0);
  EXPECT_EQ(e->resolved->type, duration.decl);
  rslvFreeExpr(e);

  // The integer check reports the failed completion with the name's text.
  e = unresolved("Count");
  rslvCellListAppend(nameIn(e)->possibleTypes, integerType.decl);
  EXPECT_EQ(rslvExprTypeCheck(e), RSLV_NOT_INTEGER);
  EXPECT_STREQ(rslvErrTextGet(), "Count");
  rslvFreeExpr(e);
}

// The expected-type resolution as the address clause uses it.
int notOfType(RslvExpr* e, DeclEntity*) { return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, e->text); }

// Without a System package, the check fails with RSLV_NO_ADDRESS and sets no asym error. Once
// System.Address exists as a private type, the result follows the exprToType service: a failure
// gives RSLV_NOT_ADDRESS with the literal's text "16", and success gives 0.
TEST_F(Checks, AddressCheckNeedsSystemAddress) {
  RslvExpr* e = integerLiteral("16");
  EXPECT_EQ(rslvExprAddressCheck(e), RSLV_NO_ADDRESS);
  EXPECT_STREQ(rslvErrTextGet(), "");
  EXPECT_EQ(asymErrGet(), 0);

  DeclEntity* system = package("System");
  ASYMHandle root{asymLibraryContext()->scope, nullptr, library};
  ASYMHandle systemUnit;
  ASSERT_EQ(asymAddUnitSpec(root, nullptr, "System", system, system, ASYM_PACKAGE, ASYMHandle{}, &systemUnit), 0);
  ASYMHandle address = declare(systemUnit, "Address");
  acPrivateType(store, address.decl, 0, 0, 0, 0, 0, nullptr);
  RslvServices services;
  services.exprToType = notOfType;
  rslvServicesSet(services);
  EXPECT_EQ(rslvExprAddressCheck(e), RSLV_NOT_ADDRESS);
  EXPECT_STREQ(rslvErrTextGet(), "16");
  // A lambda without captures converts to the plain function pointer the service field holds.
  services.exprToType = [](RslvExpr*, DeclEntity*) { return 0; };
  rslvServicesSet(services);
  EXPECT_EQ(rslvExprAddressCheck(e), 0);
  rslvFreeExpr(e);
}

TEST_F(Checks, BooleanTypeTest) {
  // The check gives 1 for Boolean, and 0 for Integer and for a null type.
  EXPECT_EQ(rslvIsBooleanType(boolean.decl), 1);
  EXPECT_EQ(rslvIsBooleanType(integerType.decl), 0);
  EXPECT_EQ(rslvIsBooleanType(nullptr), 0);
}

}  // namespace
