// Parameter associations of calls: the profile check and the resolution of a
// call's actuals against the chosen candidate, the references they record
// and the call's resolved record.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ada/decl/asym.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_calls.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"

namespace {

using namespace ada;

// The fixture turns on subprogram matching and unknown-entity handling before each test, and it
// owns the call record the last resolution produced.
class RslvParams : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    rslvSubprogramMatchOn();
    rslvUnknownEntityOn();
  }
  RslvExpr* objectExpr(const char* name, const ASYMHandle& object, const ASYMHandle& component = {}) {
    // The resolved record pairs an object, and optionally its component, with Integer. This lets a
    // test pose a constant, a variable or a component of a variable as an actual.
    RslvResolved* r = rslvCreateResolvedRecord(integerType.decl, object, component, nullptr, 4, 0);
    return rslvCreateExprName(rslvCreateNameResolved(text(name), user, 5, 3, r));
  }
  // Resolves the actuals as the parameters of a call of the subprogram;
  // the call's record is kept in `call` (null on failure).
  int resolveCall(const char* name, const ASYMHandle& callee, DeclEntity* result, ExpAggregate* list) {
    // The previous record is freed and cleared first, so call is non-null only when this
    // resolution succeeds. The status must agree with rslvErrGet. The name is freed here, but the
    // list stays with the caller.
    RslvName* n = resolvedName(name, callee, result);
    rslvFreeResolved(call);
    call = nullptr;
    int status = rslvResolveParams(n, list, 0, &call);
    EXPECT_EQ(rslvErrGet(), status);
    rslvFreeName(n);
    return status;
  }
  void TearDown() override {
    rslvFreeResolved(call);
    AdaFixture::TearDown();
  }
  // The rows are taken from the references userDecl has accumulated across the test, not just
  // those from the last call.
  std::vector<std::string> associations() { return referenceRows(userDecl, 139); }

  RslvResolved* call = nullptr;
};

TEST_F(RslvParams, BindingByPositionAndByName) {
  ASYMHandle p = procedure("Proc", {{"X", integerType}, {"Y", integerType}});
  ASYMHandle q = procedure("Opt", {{"A", integerType}, {"B", integerType, 2, true}});
  struct Case {
    const char* label;
    ASYMHandle callee;
    std::vector<std::pair<const char*, const char*>> items;  // formal (or null), literal
    int check;
    int status;
    const char* errText;  // a part of the error's text
  };
  // check is the expected result of rslvCheckParams and status that of rslvResolveParams. Formal
  // names match regardless of case ("y", "x"). q's B is declared with a default, which is why only
  // A is reported missing when B is named.
  const std::vector<Case> cases = {
      {"positional", p, {{nullptr, "1"}, {nullptr, "2"}}, 1, 0, nullptr},
      {"named in any order", p, {{"y", "1"}, {"X", "2"}}, 1, 0, nullptr},
      {"positional then named", p, {{nullptr, "1"}, {"Y", "2"}}, 1, 0, nullptr},
      {"named before positional", p, {{"Y", "1"}, {nullptr, "2"}}, 0, 110, "(Y =>"},
      {"same formal twice", p, {{"X", "1"}, {"x", "2"}}, 0, 110, "x =>"},
      {"too many", p, {{nullptr, "1"}, {nullptr, "2"}, {nullptr, "3"}}, 0, 109, "3"},
      {"no such formal", p, {{nullptr, "1"}, {"Z", "2"}}, 0, 111, "Z"},
      {"missing with default", q, {{nullptr, "1"}}, 1, 0, nullptr},
      {"missing without default", p, {{nullptr, "1"}}, 0, 113, "Y"},
      {"missing without default, named", q, {{"B", "1"}}, 0, 113, "A"},
  };
  for (const Case& c : cases) {
    // Two separate lists are built so that the check and the resolution each get unshared actuals,
    // and each list is freed after its own use.
    auto build = [&] {
      std::vector<std::pair<const char*, RslvExpr*>> items;
      for (auto& [formal, value] : c.items) items.emplace_back(formal, literal(value));
      return actuals(items);
    };
    ExpAggregate* forCheck = build();
    EXPECT_EQ(rslvCheckParams(c.callee, forCheck), c.check) << c.label;
    rslvFreeAggr(forCheck);
    ExpAggregate* forCall = build();
    EXPECT_EQ(resolveCall("Proc", c.callee, nullptr, forCall), c.status) << c.label;
    if (c.errText) {
      EXPECT_NE(std::string(rslvErrTextGet()).find(c.errText), std::string::npos)
          << c.label << ": " << rslvErrTextGet();
    }
    EXPECT_EQ(call != nullptr, c.status == 0) << c.label;
    rslvFreeAggr(forCall);
  }
  // The error text left over from the final case, where A was missing, persists after the loop.
  EXPECT_STREQ(rslvErrTextGet(), "A");
}

TEST_F(RslvParams, NamedActualRecordsAssociationAtItsName) {
  ASYMHandle p = procedure("Proc", {{"X", integerType}, {"Y", integerType}});
  ExpAggregate* list = actuals({{nullptr, literal("1")}, {"Y", literal("2")}});
  ASSERT_EQ(resolveCall("Proc", p, nullptr, list), 0);
  EXPECT_EQ(associations(), (std::vector<std::string>{"P 139 Y"}));
  // The association reference is found by walking userDecl's temporary references for the same
  // relation number that associations filters on.
  const DeclRef* ref = userDecl->temp ? userDecl->temp->refs->first : nullptr;
  while (ref && ref->relation != 139) ref = ref->next;
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->line, 4);
  EXPECT_EQ(ref->column, 9);
  rslvFreeAggr(list);

  // An unknown name records nothing and leaves its actual alone; the actual
  // resolved before it keeps its resolution.
  RslvExpr* before = integerLiteral("7");
  RslvExpr* actual = unresolved("Zed");
  list = actuals({{nullptr, before}, {"Z", actual}});
  EXPECT_EQ(resolveCall("Proc", p, nullptr, list), 111);
  EXPECT_STREQ(rslvErrTextGet(), "Z");
  // The single row is the Y association from the first call. The failed call on Z therefore added
  // none.
  EXPECT_EQ(associations().size(), 1u);
  EXPECT_EQ(actual->resolved, nullptr);
  ASSERT_NE(before->resolved, nullptr);
  // Resolution stops at Z but does not undo the positional actual before it, which keeps its
  // Integer type.
  EXPECT_EQ(before->resolved->type, integerType.decl);
  rslvFreeAggr(list);
}

TEST_F(RslvParams, MalformedAssociationsAreRejected) {
  ASYMHandle p = procedure("Proc", {{"X", integerType}, {"Y", integerType}});
  struct Case {
    const char* label;
    std::vector<RslvChoice*> choices;  // empty: a range association "1 .. 2"
  };
  for (const Case& c : {Case{"others", {rslvCreateChoiceOthers()}},
                        Case{"two formals in one choice list",
                             {rslvCreateChoiceSimExpr(unresolved("X")), rslvCreateChoiceSimExpr(unresolved("Y"))}},
                        Case{"a value as the choice", {rslvCreateChoiceSimExpr(literal("1"))}},
                        Case{"a range as the choice", {rslvCreateChoiceSimExprSimExpr(literal("1"), literal("2"))}},
                        Case{"a range association", {}}}) {
    ExpAggregate* list = actuals({{nullptr, literal("1")}});
    if (c.choices.empty()) {
      // An empty choices vector stands for a range association added directly to the list; the
      // other cases wrap their choices in one named association.
      exp_AggrAdd(list, rslvCreateCmponAscSimExprSimExpr(literal("1"), literal("2")), LS_LAST);
    } else {
      Ls* choices = lsCBNew(rslv_CBFreeChoice);
      for (RslvChoice* choice : c.choices) lsInsert(choices, LS_LAST, choice);
      exp_AggrAdd(list, rslvCreateCmponAscChoiceExpr(choices, literal("2")), LS_LAST);
    }
    EXPECT_EQ(rslvCheckParams(p, list), 0) << c.label;
    // The check rejects every malformed shape with 0, and the resolution with 110. The error text
    // is the whole list joined, not just the offending association.
    EXPECT_EQ(resolveCall("Proc", p, nullptr, list), 110) << c.label;
    char* expected = rslvTextJoinAggr(list);
    EXPECT_STREQ(rslvErrTextGet(), expected) << c.label;
    memFree(expected, "rslvTextJoinAggr");
    EXPECT_EQ(associations().size(), 0u) << c.label;
    rslvFreeAggr(list);
  }
}

TEST_F(RslvParams, OutActualsMustBeVariables) {
  ASYMHandle inOut = procedure("Swap", {{"V", integerType, 3}});
  ASYMHandle out = procedure("Get", {{"V", integerType, 4}});
  ASYMHandle c = constant("C", integerType, 3);
  ASYMHandle v = variable("W", integerType);
  struct Case {
    const char* label;
    ASYMHandle callee;
    bool constant;
    bool component;
    int status;
  };
  for (const Case& k :
       {Case{"constant in out", inOut, true, false, 112}, Case{"constant out", out, true, false, 112},
        Case{"variable in out", inOut, false, false, 0}, Case{"component of a variable", out, false, true, 0}}) {
    // A component is posed as "W.F", with the variable W given both as the object and as the
    // component.
    RslvExpr* actual =
        k.constant ? objectExpr("C", c) : objectExpr(k.component ? "W.F" : "W", v, k.component ? v : ASYMHandle{});
    ExpAggregate* list = actuals({{nullptr, actual}});
    EXPECT_EQ(resolveCall("Swap", k.callee, nullptr, list), k.status) << k.label;
    if (k.status) {
      EXPECT_STREQ(rslvErrTextGet(), "C") << k.label;
    }
    // Even when the mode check fails, the actual keeps the resolution it was built with.
    EXPECT_NE(actual->resolved, nullptr) << k.label;
    rslvFreeAggr(list);
  }
  // A literal is no variable either, and the check does not look at modes.
  ExpAggregate* list = actuals({{nullptr, literal("4")}});
  EXPECT_EQ(rslvCheckParams(inOut, list), 1);
  // The resolution rejects the literal with 112 and reports its text "4".
  EXPECT_EQ(resolveCall("Swap", inOut, nullptr, list), 112);
  EXPECT_STREQ(rslvErrTextGet(), "4");
  rslvFreeAggr(list);
}

TEST_F(RslvParams, CheckMatchesActualTypes) {
  ASYMHandle p = procedure("Proc", {{"X", integerType}});
  ASYMHandle s = procedure("Put", {{"S", string}});
  struct Case {
    const char* label;
    ASYMHandle callee;
    RslvExpr* actual;
    int check;
  };
  // Only an integer literal to Integer and a string literal to String pass. A real, a Boolean or a
  // string given for Integer makes the check answer 0.
  for (const Case& c :
       {Case{"integer literal to Integer", p, integerLiteral("3"), 1}, Case{"real to Integer", p, real("2.5"), 0},
        Case{"Boolean to Integer", p, resolvedExpr("True", boolean.decl), 0},
        Case{"string to String", s, stringLiteral("\"ab\""), 1},
        Case{"string to Integer", p, stringLiteral("\"ab\""), 0}}) {
    ExpAggregate* list = actuals({{nullptr, c.actual}});
    EXPECT_EQ(rslvCheckParams(c.callee, list), c.check) << c.label;
    rslvFreeAggr(list);
  }
  // Without actuals: a profile whose formals all have defaults, or none.
  EXPECT_EQ(rslvCheckParams(procedure("Opt", {{"A", integerType, 2, true}}), nullptr), 1);
  EXPECT_EQ(rslvCheckParams(p, nullptr), 0);
}

TEST_F(RslvParams, CallRecordOfOperatorCarriesStaticValue) {
  ASYMHandle plus = function("\"+\"", integerType, {{"Left", integerType}, {"Right", integerType}});
  ExpAggregate* list = actuals({{nullptr, integerLiteral("2")}, {nullptr, integerLiteral("3")}});
  ASSERT_EQ(resolveCall("\"+\"", plus, integerType.decl, list), 0);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->type, integerType.decl);
  EXPECT_EQ(call->entity, plus);
  // For an operator function with static operands, the call record carries the folded value 2 + 3
  // = 5 in class 3, along with the operator as the entity.
  EXPECT_EQ(call->valueClass, 3);
  EXPECT_EQ(call->value, 5.0);
  rslvFreeAggr(list);

  // An ordinary function has no static value.
  ASYMHandle f = function("Next", integerType, {{"X", integerType}});
  list = actuals({{nullptr, integerLiteral("2")}});
  ASSERT_EQ(resolveCall("Next", f, integerType.decl, list), 0);
  // A call of an ordinary function is resolved too, but its record has class 4 instead of a folded
  // value.
  EXPECT_EQ(call->valueClass, 4);
  rslvFreeAggr(list);
}

}  // namespace
