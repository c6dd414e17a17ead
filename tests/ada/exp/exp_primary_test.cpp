// Membership tests, qualified expressions, the primaries, the address clause
// and the exception reference switches, called as the parser calls them on
// the fixture's package P. Nodes the actions drop must be freed: the
// sanitizer build reports any that leak.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/attr/adaatt.h"
#include "ada/decl/dec.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/expr/exp_primary.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"

namespace {

using namespace ada;

// Deleter that frees each expression through rslvFreeExpr when its ExprRef goes out of scope, so
// nothing a test keeps can leak.
struct PrimaryExprFree {
  void operator()(RslvExpr* e) const { rslvFreeExpr(e); }
};
using ExprRef = std::unique_ptr<RslvExpr, PrimaryExprFree>;

// Fixture for the primary actions. Unknown entities are switched on, so a name that resolves to
// nothing is bound to the unknown entity instead of staying simple.
class ExpPrimary : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    if (HasFatalFailure()) return;
    // expInit needs the store from the base SetUp, so it runs after it. TearDown undoes this in
    // reverse order: exp_Finish first, then the base TearDown.
    expInit(store, nullptr, nullptr);
    rslvUnknownEntityOn();
  }
  void TearDown() override {
    exp_Finish();
    AdaFixture::TearDown();
  }

  // Runs an action whose result is an expression; the code into *code.
  template <class Action>
  static ExprRef run(Action action, int* code) {
    // A non-null start value: a result compares equal to nullptr only if the action itself wrote
    // null.
    void* out = reinterpret_cast<void*>(1);
    *code = action(&out);
    // The node is taken over whatever the status, so a failing action must leave null behind.
    return ExprRef(static_cast<RslvExpr*>(out));
  }
  // A range by name of the type mark.
  RslvRng* markRange(const char* txt, const ASYMHandle& type) {
    // Wraps the type mark in a range by name, the form of in Small.
    return rslvCreateRngName(resolvedName(txt, type, type.decl));
  }
  // prefix'designator as the attribute name action leaves it before
  // evaluation (kind 5).
  static RslvName* attributeName(RslvName* prefix, const char* designator) {
    return rslvCreateNameAttr(rslvCreateAttr(prefix, rslvCreateAttrDsgSimN(designator, 7, 12)));
  }
};

// ---- membership ----

TEST_F(ExpPrimary, MembershipTextsAndResult) {
  struct Case {
    bool negated;
    const char* text;
  };
  // The text is built from operand, keyword and range, with not in for the negated case.
  for (const Case& c : {Case{true, "X not in range 1 .. 10"}, Case{false, "X in range 1 .. 10"}}) {
    int code = -1;
    ExprRef e = run(
        [&](void** out) {
          return expRelSimExprINRng(resolvedExpr("X", integerType.decl), c.negated ? 1 : 0,
                                    rslvCreateRngSimExprSimExpr(integerLiteral("1"), integerLiteral("10")), out);
        },
        &code);
    ASSERT_EQ(code, 0) << c.text;
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->text, c.text);
    EXPECT_EQ(e->kind, RSLV_EXPR_RESOLVED);
    ASSERT_NE(e->resolved, nullptr);
    // A membership test is Boolean, with value class 4.
    EXPECT_EQ(e->resolved->type, boolean.decl);
    EXPECT_EQ(e->resolved->valueClass, 4);
  }
}

TEST_F(ExpPrimary, MembershipAgainstATypeMark) {
  ASYMHandle small = integerTypeNamed("Small");
  int code = -1;
  ExprRef e = run(
      [&](void** out) { return expRelSimExprINRng(integerLiteral("5"), 0, markRange("Small", small), out); }, &code);
  ASSERT_EQ(code, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->text, "5 in range Small");

  // A mark that names nothing resolved: 156 with the range's text; an
  // operand of another type: 132 with the operand's text.
  struct Bad {
    RslvExpr* operand;
    RslvRng* range;
    int code;
    const char* text;
  };
  ASYMHandle color = enumType("Color", {"Red", "Green"});
  // Each Bad holds fresh nodes; the failing action must free both operand and range, or the
  // sanitizer reports them.
  for (const Bad& b : {Bad{resolvedExpr("X", integerType.decl), rslvCreateRngName(simpleName("Missing", user)), 156,
                           "Missing"},
                       Bad{resolvedExpr("X", integerType.decl), markRange("Color", color), 132, "X"}}) {
    ExprRef bad = run([&](void** out) { return expRelSimExprINRng(b.operand, 1, b.range, out); }, &code);
    EXPECT_EQ(code, b.code) << b.text;
    EXPECT_EQ(bad, nullptr);
    EXPECT_STREQ(expErrTextGet(), b.text);
  }
}

TEST_F(ExpPrimary, MembershipBoundsWithoutACommonType) {
  ASYMHandle color = enumType("Color", {"Red", "Green"});
  int code = -1;
  ExprRef e = run(
      [&](void** out) {
        // Red, 3 and X share no type, so the error is 132 and its text joins all three with " - ".
        return expRelSimExprINRng(resolvedExpr("X", integerType.decl), 0,
                                  rslvCreateRngSimExprSimExpr(resolvedExpr("Red", color.decl), integerLiteral("3")),
                                  out);
      },
      &code);
  EXPECT_EQ(code, 132);
  EXPECT_EQ(e, nullptr);
  EXPECT_STREQ(expErrTextGet(), "X - Red - 3");

  // Null on either side: the other is freed, no result, no error.
  e = run([&](void** out) { return expRelSimExprINRng(nullptr, 0, rslvCreateRngSimExprSimExpr(literal("1"), literal("2")), out); },
          &code);
  // With a null operand the range is freed, and there is no result and no error.
  EXPECT_EQ(code, 0);
  EXPECT_EQ(e, nullptr);
  e = run([&](void** out) { return expRelSimExprINRng(literal("1"), 0, nullptr, out); }, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(e, nullptr);
}

// ---- qualified expressions ----

TEST_F(ExpPrimary, QualifiedExpressionResolvesToTheTypeMark) {
  ASYMHandle small = integerTypeNamed("Small");
  int code = -1;
  ExprRef e = run(
      [&](void** out) {
        // 5 fits Small, so Small'(5) resolves directly to the type mark.
        return expQualifiedExprPrefixAggr(resolvedName("Small", small, small.decl), positional({integerLiteral("5")}),
                                          out);
      },
      &code);
  ASSERT_EQ(code, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->text, "Small'(5)");
  EXPECT_EQ(e->kind, RSLV_EXPR_RESOLVED);
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_EQ(e->resolved->type, small.decl);
}

TEST_F(ExpPrimary, QualifiedExpressionFallsBackToTheAggregateForm) {
  // R'(5, 6): the aggregate form against the array type; R'(True): the
  // single component fits neither way.
  ASYMHandle row = arrayType("Row", integerType);
  int code = -1;
  ExprRef e = run(
      [&](void** out) {
        // Two components can only form an aggregate, which is resolved against the array type Row.
        return expQualifiedExprPrefixAggr(resolvedName("Row", row, row.decl),
                                          positional({integerLiteral("5"), integerLiteral("6")}), out);
      },
      &code);
  ASSERT_EQ(code, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->text, "Row'(5, 6)");
  EXPECT_EQ(e->kind, RSLV_EXPR_RESOLVED);
  EXPECT_EQ(e->resolved->type, row.decl);

  ASYMHandle small = integerTypeNamed("Small");
  e = run(
      [&](void** out) {
        // True is neither a value of Small nor an aggregate for it: EXP_NOT_REQUIRED_TYPE with the
        // component's text. The resolver's own error is left at 0.
        return expQualifiedExprPrefixAggr(resolvedName("Small", small, small.decl),
                                          positional({resolvedExpr("True", boolean.decl)}), out);
      },
      &code);
  EXPECT_EQ(code, EXP_NOT_REQUIRED_TYPE);
  EXPECT_STREQ(expErrTextGet(), "True");
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(rslvErrGet(), 0);
}

TEST_F(ExpPrimary, QualifiedExpressionNeedsATypeMark) {
  ASYMHandle v = variable("V", integerType);
  int code = -1;
  ExprRef e = run(
      [&](void** out) {
        // V is an object, not a type mark: 117 with V as the error text.
        return expQualifiedExprPrefixAggr(resolvedName("V", v, integerType.decl), positional({integerLiteral("5")}),
                                          out);
      },
      &code);
  EXPECT_EQ(code, 117);
  EXPECT_EQ(e, nullptr);
  EXPECT_STREQ(expErrTextGet(), "V");
  // A null prefix frees the aggregate and gives neither a result nor an error.
  e = run([&](void** out) { return expQualifiedExprPrefixAggr(nullptr, positional({literal("1")}), out); }, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(e, nullptr);
}

// ---- primaries ----

TEST_F(ExpPrimary, Literals) {
  int code = -1;
  // 42 becomes a universal integer of value class 3 with value 42; 2.5 below gets value class 1.
  ExprRef n = run([&](void** out) { return expPriNumericLit(user, "42", out); }, &code);
  ASSERT_EQ(code, 0);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->kind, RSLV_EXPR_NUMERIC);
  EXPECT_STREQ(n->text, "42");
  EXPECT_EQ(n->resolved->type, universalInteger());
  EXPECT_EQ(n->resolved->valueClass, 3);
  EXPECT_EQ(n->resolved->value, 42);

  ExprRef r = run([&](void** out) { return expPriNumericLit(user, "2.5", out); }, &code);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resolved->valueClass, 1);
  EXPECT_EQ(r->resolved->value, 2.5);

  // The null literal becomes an expression of kind RSLV_EXPR_NULL that keeps its text.
  ExprRef z = run([&](void** out) { return expPriNULL(user, "null", out); }, &code);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->kind, RSLV_EXPR_NULL);
  EXPECT_STREQ(z->text, "null");
}

TEST_F(ExpPrimary, AllocatorPrimary) {
  int code = -1;
  // A resolution record of type Integer with value class 4, which the allocator expression takes
  // over.
  RslvResolved* r = rslvCreateResolvedRecord(integerType.decl, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0);
  ExprRef a = run(
      [&](void** out) { return expPriAllocator(rslvCreateExprAllocator(text("new Integer"), r, user), out); }, &code);
  EXPECT_EQ(code, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->text, "new Integer");

  // Without a resolution record the allocator cannot be typed: EXP_SERVICE_FAILED and no result.
  ExprRef bad = run(
      [&](void** out) { return expPriAllocator(rslvCreateExprAllocator(text("new T"), nullptr, user), out); }, &code);
  EXPECT_EQ(code, EXP_SERVICE_FAILED);
  EXPECT_EQ(bad, nullptr);
  bad = run([&](void** out) { return expPriAllocator(nullptr, out); }, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(bad, nullptr);
}

TEST_F(ExpPrimary, NamePrimaryEvaluatesAnAttribute) {
  // Small is 3 .. 9 in P, so Small'Last can be evaluated. The designator appears lowercased in the
  // text.
  ASYMHandle small = integerTypeIn(user, "Small", "3", "9");
  int code = -1;
  ExprRef e = run(
      [&](void** out) { return expPriName(attributeName(resolvedName("Small", small, small.decl), "Last"), out); },
      &code);
  ASSERT_EQ(code, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, RSLV_EXPR_ATTRIBUTE);
  EXPECT_STREQ(e->text, "Small'last");
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_EQ(e->resolved->valueClass, 3);
  // The Use of the attribute is stored as a Ref (171): it denotes no object.
  EXPECT_EQ(referenceRows(userDecl), (std::vector<std::string>{"P 171 last"}));

  // An attribute the evaluator does not know: 144 with its text.
  ExprRef bad = run(
      [&](void** out) { return expPriName(attributeName(resolvedName("Small", small, small.decl), "Nonsense"), out); },
      &code);
  // An unknown attribute gives 144 with the lowercased prefix'designator text, and the attribute
  // evaluator's error is cleared.
  EXPECT_EQ(code, 144);
  EXPECT_EQ(bad, nullptr);
  EXPECT_STREQ(expErrTextGet(), "Small'nonsense");
  EXPECT_EQ(adaattErrGet(), 0);

  // A plain name becomes a name expression as it is.
  ExprRef plain = run([&](void** out) { return expPriName(resolvedName("Small", small, small.decl), out); }, &code);
  // A name without an attribute is wrapped unchanged, keeping its text.
  ASSERT_EQ(code, 0);
  ASSERT_NE(plain, nullptr);
  EXPECT_STREQ(plain->text, "Small");
}

TEST_F(ExpPrimary, NamePrimaryCallsAPrefixedOperationWithoutList) {
  // Match mode is set before the selected name is built, so Obj.Area can be taken as a prefixed
  // call.
  exp_MatchModeSet();
  ASYMHandle shape = recordType("Shape", 1);
  ASYMHandle area = function("Area", integerType, {{"S", shape}});
  variable("Obj", shape);
  RslvName* prefix = nullptr;
  // Obj at 7:3 and the selector Area at 7:7, as the parser meets Obj.Area.
  ASSERT_EQ(rslvNameSimN(user, 7, 3, "Obj", &prefix), 0);
  void* selector = nullptr;
  expSelectorSimN(ExpToken{"Area", 7, 7}, &selector);
  void* selected = nullptr;
  ASSERT_EQ(expNameSelectedCmpon(prefix, selector, &selected), 0);
  // The selected name must carry a second part for the call below to resolve.
  ASSERT_NE(static_cast<RslvName*>(selected)->second, nullptr);

  int code = -1;
  // With no parameter list, expPriName itself resolves Obj.Area to Area, typed Integer, and the
  // text contains (Obj).
  ExprRef e = run([&](void** out) { return expPriName(selected, out); }, &code);
  ASSERT_EQ(code, 0);
  ASSERT_NE(e, nullptr);
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_EQ(e->resolved->entity, area);
  EXPECT_EQ(e->resolved->type, integerType.decl);
  EXPECT_NE(std::string(e->text).find("(Obj)"), std::string::npos) << e->text;
}

TEST_F(ExpPrimary, AttributeErrorTranslation) {
  struct Case {
    int adaatt;
    int exp;
    const char* text;
  };
  // Each adaatt code maps to an exp code. Only 101, 102 and 103 keep A'B as the error text; the
  // others leave it empty. 107 and 114 both give 149, and 115 and 116 both give 177.
  for (const Case& c : {Case{101, 147, "A'B"}, Case{102, 145, "A'B"}, Case{103, 144, "A'B"}, Case{106, 115, ""},
                        Case{107, 149, ""}, Case{114, 149, ""}, Case{108, 141, ""}, Case{109, 150, ""},
                        Case{115, 177, ""}, Case{116, 177, ""}, Case{117, 178, ""}, Case{118, 179, ""},
                        Case{110, 187, ""}}) {
    // The adaatt error is set first, so the check below proves that translating it also clears it.
    adaatt_ErrSet(c.adaatt);
    EXPECT_EQ(exp_AttrErrFromAdaatt(c.adaatt, "A'B"), c.exp) << c.adaatt;
    EXPECT_STREQ(expErrTextGet(), c.text) << c.adaatt;
    EXPECT_EQ(adaattErrGet(), 0) << c.adaatt;
  }
}

// ---- address clause and exception references ----

TEST_F(ExpPrimary, AddressClause) {
  // A subprogram takes no address clause: nothing is checked, status 0.
  ASYMHandle p = procedure("Proc");
  // A subprogram takes no address clause, so nothing is checked and the status is 0.
  EXPECT_EQ(expAddressClause(resolvedName("Proc", p, nullptr), literal("16")), 0);

  struct Case {
    RslvName* name;
    int code;
    const char* text;
  };
  // An unresolved name gives 103; a resolved name with an empty entity gives 174. Each names
  // itself in the error text.
  for (const Case& c : {Case{simpleName("Nobody", user), 103, "Nobody"},
                        Case{resolvedName("Null", ASYMHandle{}, integerType.decl), 174, "Null"}}) {
    EXPECT_EQ(expAddressClause(c.name, literal("16")), c.code) << c.text;
    EXPECT_STREQ(expErrTextGet(), c.text);
  }
  // A null name or a null expression gives 0.
  EXPECT_EQ(expAddressClause(nullptr, literal("16")), 0);
  EXPECT_EQ(expAddressClause(resolvedName("Proc", p, nullptr), nullptr), 0);
}

TEST_F(ExpPrimary, ExceptionReferenceRelation) {
  // Each switch sets the relation that later exception references are stored with: 142, 122, then
  // 161. The last call wins.
  EXPECT_EQ(exp_ExcptRefRaise(), 0);
  EXPECT_EQ(rslvExcptRefGet(), 142);
  EXPECT_EQ(exp_ExcptRefHandle(), 0);
  EXPECT_EQ(rslvExcptRefGet(), 122);
  EXPECT_EQ(exp_ExcptRefUse(), 0);
  EXPECT_EQ(rslvExcptRefGet(), 161);
}

}  // namespace
