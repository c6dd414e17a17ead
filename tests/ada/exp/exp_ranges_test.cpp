// The range, constraint, attribute designator and attribute name actions,
// the while scheme and the list starters, called as the parser calls them on
// the fixture's package P. Nodes the actions drop must be freed: the
// sanitizer build reports any that leak.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ada/decl/asym.h"
#include "ada/decl/attr/adaatt.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_primary.h"
#include "ada/exp/expr/exp_ranges.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"

namespace {

using namespace ada;

// Fixture for the range, constraint, attribute, while and list actions. Unknown entities are
// switched on, so unresolved names are bound rather than left simple.
class ExpRanges : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    if (HasFatalFailure()) return;
    expInit(store, nullptr, nullptr);
    rslvUnknownEntityOn();
  }
  void TearDown() override {
    exp_Finish();
    AdaFixture::TearDown();
  }

  // The simple name looked up in P as the parser's name action does.
  RslvName* lookup(const char* name) {
    RslvName* out = nullptr;
    EXPECT_EQ(rslvNameSimN(user, 6, 3, name, &out), 0) << name;
    return out;
  }
  RslvRng* markRange(const char* txt, const ASYMHandle& type) {
    return rslvCreateRngName(resolvedName(txt, type, type.decl));
  }
  static RslvAttrDsg* designator(const char* txt) { return rslvCreateAttrDsgSimN(txt, 7, 12); }
  // Runs an action with one out node; the code into *code.
  template <class Action>
  static void* run(Action action, int* code) {
    // A non-null start value, so a nullptr result means the action wrote null itself.
    void* out = reinterpret_cast<void*>(1);
    *code = action(&out);
    return out;
  }
};

// ---- range constraints and ranges ----

TEST_F(ExpRanges, RangeConstraintOfAName) {
  ASYMHandle small = integerTypeNamed("Small");
  ASYMHandle color = enumType("Color", {"Red", "Green"});
  ASYMHandle real = floatTypeNamed("Real");
  ASYMHandle v = variable("V", integerType);
  struct Case {
    RslvRng* range;
    int code;
    const char* text;  // the range's text, or the error's
  };
  // Discrete marks such as Small and Color, and explicit bounds, give range ... texts. A floating
  // point type, an object and an unresolved name each give 156 with the range's text.
  for (const Case& c : {Case{markRange("Small", small), 0, "range Small"},
                        Case{markRange("Color", color), 0, "range Color"},
                        Case{rslvCreateRngSimExprSimExpr(literal("1"), literal("10")), 0, "range 1 .. 10"},
                        Case{markRange("Real", real), 156, "Real"},
                        Case{rslvCreateRngName(resolvedName("V", v, integerType.decl)), 156, "V"},
                        Case{rslvCreateRngName(simpleName("Nothing", user)), 156, "Nothing"}}) {
    int code = -1;
    auto* out = static_cast<RslvRng*>(run([&](void** o) { return expRngCRANGERng(c.range, o); }, &code));
    EXPECT_EQ(code, c.code) << c.text;
    if (c.code == 0) {
      ASSERT_NE(out, nullptr) << c.text;
      EXPECT_STREQ(out->text, c.text);
    } else {
      EXPECT_EQ(out, nullptr) << c.text;
      EXPECT_STREQ(expErrTextGet(), c.text);
    }
    // Also runs in the failing cases, where out is null.
    rslvFreeRng(out);
  }
}

TEST_F(ExpRanges, RangesByBoundsAndByOneExpression) {
  int code = -1;
  auto* bounds = static_cast<RslvRng*>(
      run([&](void** o) { return expRngSimExprSimExpr(integerLiteral("1"), integerLiteral("3"), o); }, &code));
  ASSERT_EQ(code, 0);
  ASSERT_NE(bounds, nullptr);
  // A range by bounds has kind 2; a range by name, below, has kind 1.
  EXPECT_EQ(bounds->kind, 2);
  EXPECT_STREQ(bounds->text, "1 .. 3");
  rslvFreeRng(bounds);

  // An unknown bound is bound to the unknown entity and the range still made.
  bounds = static_cast<RslvRng*>(
      run([&](void** o) { return expRngSimExprSimExpr(unresolved("Lo"), integerLiteral("3"), o); }, &code));
  // The unresolved bound Lo is bound to the unknown entity, so the range is still made with status
  // 0.
  EXPECT_EQ(code, 0);
  ASSERT_NE(bounds, nullptr);
  EXPECT_STREQ(bounds->text, "Lo .. 3");
  rslvFreeRng(bounds);
  // With a null low bound the high bound is freed, and there is no range and no error.
  EXPECT_EQ(run([&](void** o) { return expRngSimExprSimExpr(nullptr, literal("3"), o); }, &code), nullptr);
  EXPECT_EQ(code, 0);

  // One expression: its resolution moves into a range by name.
  auto* one = static_cast<RslvRng*>(
      run([&](void** o) { return expRngSimExpr(resolvedExpr("A'Range", integerType.decl), o); }, &code));
  ASSERT_EQ(code, 0);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->kind, 1);
  EXPECT_STREQ(one->text, "A'Range");
  auto* name = static_cast<RslvName*>(one->first);
  ASSERT_NE(name->resolved, nullptr);
  // The expression's type moves into the name of the range by name.
  EXPECT_EQ(name->resolved->type, integerType.decl);
  rslvFreeRng(one);
}

// ---- constraints ----

TEST_F(ExpRanges, ConstraintForms) {
  int code = -1;
  struct Case {
    // Every constraint action takes its part untyped, so one table can drive all four of them.
    int (*action)(void*, void**);
    void* part;
    int kind;
  };
  // The kinds follow the part: range 1, floating point 2, fixed point 3, aggregate 4.
  for (const Case& c : {Case{expConstrtRngC, range("1", "2"), 1},
                        Case{expConstrtFltgPointC, rslvCreateFltgPointC(literal("6"), nullptr), 2},
                        Case{expConstrtFixedPointC, rslvCreateFixedPointC(real("0.1"), nullptr, nullptr), 3},
                        Case{expConstrtAggr, positional({literal("1")}), 4}}) {
    auto* out = static_cast<RslvConstrt*>(run([&](void** o) { return c.action(c.part, o); }, &code));
    EXPECT_EQ(code, 0);
    ASSERT_NE(out, nullptr) << c.kind;
    EXPECT_EQ(out->kind, c.kind);
    rslvFreeConstrt(out);
    // A null part gives no constraint and status 0.
    EXPECT_EQ(run([&](void** o) { return c.action(nullptr, o); }, &code), nullptr) << c.kind;
  }
}

TEST_F(ExpRanges, FloatingAndFixedPointConstraints) {
  int code = -1;
  auto* fl = static_cast<RslvFltgPointC*>(run(
      [&](void** o) { return expFltgPointC(integerLiteral("6"), rslvCreateRngSimExprSimExpr(real("0.0"), real("1.0")), o); },
      &code));
  ASSERT_EQ(code, 0);
  ASSERT_NE(fl, nullptr);
  rslvFreeFltgPointC(fl);
  auto* fx = static_cast<RslvFixedPointC*>(
      run([&](void** o) { return expFixedPointC(real("0.01"), integerLiteral("4"), nullptr, o); }, &code));
  ASSERT_EQ(code, 0);
  ASSERT_NE(fx, nullptr);
  rslvFreeFixedPointC(fx);

  struct Bad {
    RslvExpr* delta;  // null: a floating point constraint
    RslvExpr* digits;
    int code;
    const char* text;
  };
  // The literal 0 as digits gives 134; a resolved name N or D gives 133, whether it stands as
  // digits or as delta. Each names itself in the error.
  for (const Bad& b : {Bad{nullptr, literal("0"), 134, "0"},
                       Bad{nullptr, resolvedExpr("N", integerType.decl), 133, "N"},
                       Bad{resolvedExpr("D", floatType.decl), nullptr, 133, "D"},
                       Bad{real("0.1"), literal("0"), 134, "0"},
                       Bad{real("0.1"), resolvedExpr("N", integerType.decl), 133, "N"}}) {
    // A fresh range for each case, which the failing action must free.
    RslvRng* r = range("1", "2");
    void* out = b.delta ? run([&](void** o) { return expFixedPointC(b.delta, b.digits, r, o); }, &code)
                        : run([&](void** o) { return expFltgPointC(b.digits, r, o); }, &code);
    EXPECT_EQ(code, b.code) << b.text;
    EXPECT_EQ(out, nullptr) << b.text;
    EXPECT_STREQ(expErrTextGet(), b.text);
  }
  // Without a delta the other parts are dropped.
  EXPECT_EQ(run([&](void** o) { return expFixedPointC(nullptr, literal("2"), range("1", "2"), o); }, &code), nullptr);
  EXPECT_EQ(code, 0);
}

// ---- attribute designators and names ----

TEST_F(ExpRanges, AttributeDesignators) {
  struct Case {
    int (*action)(ExpToken, void**);
    const char* text;
    int kind;
  };
  // First is kind 5. Unchecked_Access in any letter case is kind 1, like Access. Digits, Delta and
  // Range have their own kinds, 2 to 4.
  for (const Case& c : {Case{expAttrDsgSimN, "First", 5}, Case{expAttrDsgSimN, "Unchecked_Access", 1},
                        Case{expAttrDsgSimN, "UNCHECKED_ACCESS", 1}, Case{expAttrDsgACCESS, "Access", 1},
                        Case{expAttrDsgDIGITS, "Digits", 2}, Case{expAttrDsgDELTA, "Delta", 3},
                        Case{expAttrDsgRANGE, "Range", 4}}) {
    int code = -1;
    auto* d = static_cast<RslvAttrDsg*>(run([&](void** o) { return c.action(ExpToken{c.text, 3, 7}, o); }, &code));
    EXPECT_EQ(code, 0);
    ASSERT_NE(d, nullptr) << c.text;
    EXPECT_EQ(d->kind, c.kind) << c.text;
    EXPECT_EQ(d->line, 3);
    EXPECT_EQ(d->column, 7);
    rslvFreeAttrDsg(d);
  }
}

TEST_F(ExpRanges, AccessOfAnObjectBecomesAUseAccessReference) {
  variable("X", integerType);
  int code = -1;
  void* dsg = nullptr;
  // X'Unchecked_Access on a variable stores a 162 reference to X from P, and the text keeps the
  // designator lowercased.
  ASSERT_EQ(expAttrDsgSimN(ExpToken{"Unchecked_Access", 6, 5}, &dsg), 0);
  auto* attr = static_cast<RslvAttr*>(run([&](void** o) { return expAttrPrefixAttrDsg(lookup("X"), dsg, o); }, &code));
  ASSERT_EQ(code, 0);
  ASSERT_NE(attr, nullptr);
  EXPECT_EQ(attr->designator->kind, 1);
  EXPECT_STREQ(attr->text, "X'unchecked_access");
  EXPECT_EQ(referenceRows(userDecl), (std::vector<std::string>{"P 162 X"}));
  rslvFreeAttr(attr);
}

TEST_F(ExpRanges, AttributeNamePrefixes) {
  ASYMHandle small = integerTypeNamed("Small");
  int code = -1;
  // T'Base'First: the inner attribute is evaluated.
  RslvName* base = rslvCreateNameAttr(rslvCreateAttr(resolvedName("Small", small, small.decl), designator("Base")));
  auto* attr = static_cast<RslvAttr*>(
      run([&](void** o) { return expAttrPrefixAttrDsg(base, designator("First"), o); }, &code));
  ASSERT_EQ(code, 0);
  ASSERT_NE(attr, nullptr);
  EXPECT_EQ(attr->prefix->kind, RSLV_NAME_RESOLVED_ATTRIBUTE);
  EXPECT_STREQ(attr->text, "Small'base'first");
  rslvFreeAttr(attr);

  struct Bad {
    RslvName* prefix;
    int code;
    const char* text;
  };
  // Q resolves to nothing, so Q'Base cannot be evaluated: 187 with an empty error text.
  RslvName* noPrefix = rslvCreateNameAttr(rslvCreateAttr(simpleName("Q", user), designator("Base")));
  RslvName* call = rslvCreateNameCall(text("F(1)"), user, 5, 1, nullptr, simpleName("F", user), nullptr);
  // An unresolved prefix gives 105 and a call as prefix gives 100; each puts its own text in the
  // error.
  for (const Bad& b : {Bad{simpleName("Nobody", user), 105, "Nobody"}, Bad{noPrefix, 187, ""},
                       Bad{call, 100, "F(1)"}}) {
    EXPECT_EQ(run([&](void** o) { return expAttrPrefixAttrDsg(b.prefix, designator("First"), o); }, &code), nullptr);
    EXPECT_EQ(code, b.code) << b.text;
    EXPECT_STREQ(expErrTextGet(), b.text);
  }
  // A null prefix or a null designator gives no attribute and status 0.
  EXPECT_EQ(run([&](void** o) { return expAttrPrefixAttrDsg(nullptr, designator("First"), o); }, &code), nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(run([&](void** o) { return expAttrPrefixAttrDsg(simpleName("N", user), nullptr, o); }, &code), nullptr);
  EXPECT_EQ(code, 0);
}

// ---- while scheme ----

TEST_F(ExpRanges, WhileSchemeKeepsOrDropsItsCondition) {
  int code = -1;
  auto* kept = static_cast<RslvIterScheme*>(
      run([&](void** o) { return expIterSchemeWHILE(9, 3, resolvedExpr("Done", boolean.decl), o); }, &code));
  ASSERT_EQ(code, 0);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->kind, 1);
  EXPECT_EQ(kept->line, 9);
  ASSERT_NE(kept->condition, nullptr);
  EXPECT_STREQ(kept->condition->text, "Done");
  rslvFreeIterScheme(kept);

  // With unknown entities off, the unresolved condition is dropped, yet the scheme is still made
  // and the resolver error stays 0.
  rslvUnknownEntityOff();
  auto* dropped = static_cast<RslvIterScheme*>(
      run([&](void** o) { return expIterSchemeWHILE(9, 3, unresolved("Nowhere"), o); }, &code));
  EXPECT_EQ(code, 0);
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->condition, nullptr);
  EXPECT_EQ(rslvErrGet(), 0);
  rslvFreeIterScheme(dropped);
}

// ---- lists ----

TEST_F(ExpRanges, ListsFreeWhatTheyHold) {
  void* items = nullptr;
  ASSERT_EQ(exp_ContextItemListCreate(&items), 0);
  Ls* withNames = lsCBNew(exp_CBNameFree);
  lsInsert(withNames, LS_LAST, simpleName("Text_IO", user));
  lsInsert(static_cast<Ls*>(items), LS_LAST, rslvCreateContextItemWith(withNames));
  // Destroying the item list frees the with item and the names it holds.
  lsDestroy(static_cast<Ls*>(items));

  void* lists = nullptr;
  ASSERT_EQ(exp_ListOfListsCreate(&lists), 0);
  Ls* first = lsCBNew(exp_CBNameFree);
  Ls* second = lsCBNew(exp_CBNameFree);
  lsInsert(second, LS_LAST, simpleName("B", user));
  EXPECT_EQ(exp_ListInsert(lists, LS_LAST, second), 0);
  // Inserting at LS_FIRST after LS_LAST puts first at position 1.
  EXPECT_EQ(exp_ListInsert(lists, LS_FIRST, first), 0);
  EXPECT_EQ(lsGet(static_cast<Ls*>(lists), 1), first);
  EXPECT_EQ(lsSize(static_cast<Ls*>(lists)), 2);
  lsDestroy(static_cast<Ls*>(lists));

  void* interfaces = nullptr;
  ASSERT_EQ(exp_SubtyIndListCreate(&interfaces), 0);
  EXPECT_EQ(exp_SubtyIndListAdd(interfaces, LS_LAST, indication(integerType, "Integer")), 0);
  EXPECT_EQ(lsSize(static_cast<Ls*>(interfaces)), 1);
  // Adding to a null list frees the indication instead of losing it.
  lsDestroy(static_cast<Ls*>(interfaces));
  // Without a list the indication is freed, not lost.
  EXPECT_EQ(exp_SubtyIndListAdd(nullptr, LS_LAST, indication(integerType, "Integer")), 0);
}

}  // namespace
