// Discriminant constraints, discriminant values, record aggregates and array
// aggregates dimension by dimension, on the fixture store.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ada/decl/ac_construct.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_index.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"

namespace {

using namespace ada;

// Every test starts with Pair, a record of user with A of Integer and B of Boolean. The helpers
// build components, discriminants, aggregates from Assoc lists and the discriminant records that
// the constraint resolution takes.
class RslvAggr : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    if (HasFatalFailure()) return;
    // Pair: record A : Integer; B : Boolean; end record.
    pair = declare(user, "Pair");
    // The ASSERT stops SetUp, so no test runs on a record that has no definition for its
    // components to join.
    ASSERT_EQ(decRecTyDef(pair, 2, 1, 0, 0, 0, nullptr), 0);
    component(pair, "A", integerType);
    component(pair, "B", boolean);
  }

  // The component's declaration is returned so that a test can use it directly, as the named value
  // test does.
  DeclEntity* component(const ASYMHandle& record, const char* name, const ASYMHandle& type) {
    DeclEntity* c = make([&](DeclEntity** o) { acCmponDecl(store, record.decl, 0, name, o); });
    acTypedRelAdd(store, c, type.decl, 2, 1);
    return c;
  }
  // The discriminant is declared, linked to its origin at 2:1 and then given its type. The
  // returned declaration is the one the discriminant records and the value resolution refer to.
  DeclEntity* discriminant(const ASYMHandle& record, const char* name, const ASYMHandle& type) {
    DeclEntity* d = nullptr;
    acDiscrimDecl(store, record.decl, name, nullptr, &d);
    acRefOriginLink(store, d, 2, 1);
    acDiscrimDeclInfo(store, d, type.decl, 2, 1, name);
    return d;
  }

  // True is already resolved to Boolean at 2:1. It is the value that fits Boolean and fails
  // Integer throughout the cases.
  RslvExpr* trueValue() { return resolvedExpr("True", boolean.decl, 2, 1); }

  // One association: positional without choices, else named by the choices
  // ("others" for others).
  struct Assoc {
    std::vector<const char*> choices;
    RslvExpr* expr;
  };
  // An item with no choices gets a null choice list, which makes it positional. Otherwise each
  // choice is others or an unresolved simple expression of the name. The associations keep the
  // order of the items, which the positional-after-named cases depend on.
  ExpAggregate* aggregate(std::vector<Assoc> items) {
    ExpAggregate* a = nullptr;
    exp_AggrCreate(nullptr, &a);
    for (Assoc& item : items) {
      Ls* choices = nullptr;
      if (!item.choices.empty()) {
        choices = lsCBNew(rslv_CBFreeChoice);
        for (const char* c : item.choices) {
          lsInsert(choices, LS_LAST,
                   std::string(c) == "others" ? rslvCreateChoiceOthers() : rslvCreateChoiceSimExpr(unresolved(c)));
        }
      }
      exp_AggrAdd(a, rslvCreateCmponAscChoiceExpr(choices, item.expr), LS_LAST);
    }
    return a;
  }
  // Wraps the aggregate as an expression in the region user, the form the record, array and
  // general aggregate resolutions take.
  RslvExpr* aggregateExpr(std::vector<Assoc> items) { return rslvCreateExprAggr(aggregate(std::move(items)), user); }
  // Reads the expression of the association at a position counted from 1, as lsGet is used
  // throughout the file. The cast requires the expression's operand to be an aggregate.
  static RslvExpr* valueOf(RslvExpr* aggregateExpr, int position) {
    auto* a = static_cast<ExpAggregate*>(aggregateExpr->operand);
    return static_cast<RslvExpr*>(static_cast<RslvCmponAsc*>(lsGet(a->associations, position))->second);
  }

  // Discriminant records as the constraint actions collect them.
  struct Discr {
    const char* name;
    ASYMHandle type;
    bool hasDefault;
  };
  // Each call declares a fresh record Owner1, Owner2 and so on, so repeated cases never share
  // discriminant declarations. Each record carries the name, the declaration twice, the type's
  // declaration as an integer and whether a default exists. Destroying the list frees the records
  // through rslvFreeDiscrim.
  Ls* discriminantRecords(std::initializer_list<Discr> items) {
    Ls* list = lsCBNew([](void* d) { rslvFreeDiscrim(static_cast<RslvDiscrim*>(d)); });
    ASYMHandle owner = declare(user, ("Owner" + std::to_string(++owners)).c_str());
    decRecTyDef(owner, 2, 1, 0, 0, 0, nullptr);
    for (const Discr& d : items) {
      DeclEntity* decl = discriminant(owner, d.name, d.type);
      lsInsert(list, LS_LAST,
               rslvCreateDiscrim(text(d.name), decl, decl, reinterpret_cast<std::intptr_t>(d.type.decl),
                                 d.hasDefault ? 1 : 0));
    }
    return list;
  }

  // The references of the relation recorded in P since the mark.
  std::vector<std::string> referencesSince(std::size_t mark, int relation) {
    std::vector<std::string> rows = referenceRows(userDecl, relation);
    return std::vector<std::string>(rows.begin() + static_cast<std::ptrdiff_t>(std::min(mark, rows.size())),
                                    rows.end());
  }

  ASYMHandle pair;
  // Numbers the Owner records; it starts at zero in each test, so the first record is Owner1.
  int owners = 0;
};

// Every case resolves against D of Integer without a default and Flag of Boolean with a default.
// Only the cases where each value fits return 0. On 118, 119 or 128 the error text equals the
// whole constraint's joined text.
TEST_F(RslvAggr, DiscriminantConstraints) {
  struct Case {
    const char* what;
    std::vector<Assoc> associations;
    int code;
  };
  std::vector<Case> cases;
  // D and Flag differ in type, so one value cannot serve both choices.
  cases.push_back({"two discriminants of different types in one association", {{{"D", "Flag"}, integerLiteral("1")}},
                   128});
  // Only D is given; Flag has a default, so leaving it out still completes the constraint.
  cases.push_back({"the defaulted discriminant left out", {{{}, integerLiteral("1")}}, 0});
  cases.push_back({"both named", {{{"Flag"}, trueValue()}, {{"D"}, integerLiteral("2")}}, 0});
  cases.push_back({"not a discriminant", {{{"X"}, integerLiteral("1")}}, 118});
  cases.push_back({"positional after named", {{{"D"}, integerLiteral("1")}, {{}, trueValue()}}, 119});
  cases.push_back({"a value of the wrong type", {{{}, trueValue()}}, 119});
  cases.push_back({"a name twice", {{{"D"}, integerLiteral("1")}, {{"D"}, integerLiteral("2")}}, 119});
  cases.push_back(
      {"more values than discriminants", {{{}, integerLiteral("1")}, {{}, trueValue()}, {{}, trueValue()}}, 119});
  cases.push_back({"others", {{{}, integerLiteral("1")}, {{"others"}, trueValue()}}, 119});
  // The records are rebuilt for each case because each case destroys its own list at the end.
  for (Case& c : cases) {
    Ls* records = discriminantRecords({{"D", integerType, false}, {"Flag", boolean, true}});
    ExpAggregate* constraint = aggregate(std::move(c.associations));
    // Cleared first so that the error text compared below is the one this call set.
    rslvErrClear();
    EXPECT_EQ(rslvResolveDiscrimConstraintToType(constraint, records), c.code) << c.what;
    if (c.code != 0) {
      char* expected = rslvTextJoinAggr(constraint);
      EXPECT_STREQ(rslvErrTextGet(), expected) << c.what;
      memFree(expected, "rslvTextJoinAggr");
    }
    rslvFreeAggr(constraint);
    lsDestroy(records);
  }

  // A discriminant without a default cannot be left out.
  Ls* records = discriminantRecords({{"Low", integerType, false}, {"High", integerType, false}});
  ExpAggregate* constraint = aggregate({{{}, integerLiteral("1")}});
  EXPECT_EQ(rslvResolveDiscrimConstraintToType(constraint, records), 119);
  rslvFreeAggr(constraint);
  // A named discriminant records an Association reference to it.
  constraint = aggregate({{{"High"}, integerLiteral("1")}, {{"Low"}, integerLiteral("2")}});
  // References are recorded in P, the user declaration. The rows follow the order of the
  // associations, High before Low, not the order of the declarations.
  std::size_t mark = referenceRows(userDecl, 139).size();
  EXPECT_EQ(rslvResolveDiscrimConstraintToType(constraint, records), 0);
  EXPECT_EQ(referencesSince(mark, 139), (std::vector<std::string>{"P 139 High", "P 139 Low"}));
  rslvFreeAggr(constraint);
  lsDestroy(records);
}

// rslv_ResolveDiscrims returns the values in declaration order as doubles, with True counted as 1.
// For example, Open => True, Size => 7 gives {7, 1}. On 133 the error text is the text argument
// passed in; a value of the wrong type gives 101.
TEST_F(RslvAggr, DiscriminantValuesOfAnAggregate) {
  ASYMHandle shape = declare(user, "Shape");
  ASSERT_EQ(decRecTyDef(shape, 2, 1, 0, 0, 0, nullptr), 0);
  DeclEntity* size = discriminant(shape, "Size", integerType);
  DeclEntity* open = discriminant(shape, "Open", boolean);
  Ls* discriminants = lsNew();
  lsInsert(discriminants, LS_LAST, size);
  lsInsert(discriminants, LS_LAST, open);
  struct Case {
    const char* what;
    std::vector<Assoc> associations;
    int code;
    std::vector<double> values;
  };
  std::vector<Case> cases;
  cases.push_back({"positional", {{{}, integerLiteral("4")}, {{}, trueValue()}}, 0, {4, 1}});
  cases.push_back({"named in another order", {{{"Open"}, trueValue()}, {{"Size"}, integerLiteral("7")}}, 0, {7, 1}});
  cases.push_back({"others", {{{"Size"}, integerLiteral("2")}, {{"others"}, trueValue()}}, 0, {2, 1}});
  cases.push_back({"one missing", {{{}, integerLiteral("4")}}, 133, {}});
  cases.push_back({"positional after named", {{{"Size"}, integerLiteral("4")}, {{}, trueValue()}}, 133, {}});
  cases.push_back({"a value of the wrong type", {{{}, trueValue()}, {{}, trueValue()}}, 101, {}});
  for (Case& c : cases) {
    ExpAggregate* a = aggregate(std::move(c.associations));
    Ls* values = nullptr;
    EXPECT_EQ(rslv_ResolveDiscrims(a, discriminants, "(text)", &values), c.code) << c.what;
    if (c.code == 133) {
      EXPECT_STREQ(rslvErrTextGet(), "(text)") << c.what;
    }
    std::vector<double> got;
    // values may stay null on failure. The loop then collects nothing, which matches the empty
    // expected list.
    for (int i = 1; values && i <= lsSize(values); ++i) got.push_back(*static_cast<double*>(lsGet(values, i)));
    EXPECT_EQ(got, c.values) << c.what;
    lsDestroy(values);
    rslvFreeAggr(a);
  }
  lsDestroy(discriminants);
}

// rslv_RecordAggrMatches gives a 1 or 0 check without resolving. rslv_MakeRecordAggrResolvedToType
// resolves regardless and types the aggregate as Pair even when it returns 101 or 133.
TEST_F(RslvAggr, RecordAggregates) {
  struct Case {
    const char* what;
    std::vector<Assoc> associations;
    int matches;
    int code;
    const char* errText = nullptr;  // of a 133: the aggregate's text unless given
  };
  std::vector<Case> cases;
  cases.push_back({"positional", {{{}, integerLiteral("1")}, {{}, trueValue()}}, 1, 0});
  cases.push_back({"named", {{{"B"}, trueValue()}, {{"A"}, integerLiteral("1")}}, 1, 0});
  cases.push_back({"others last", {{{"A"}, integerLiteral("1")}, {{"others"}, trueValue()}}, 1, 0});
  cases.push_back({"others in the middle", {{{"others"}, integerLiteral("1")}, {{"B"}, trueValue()}}, 0, 133});
  cases.push_back({"named of the wrong type", {{{"A"}, trueValue()}, {{"B"}, trueValue()}}, 0, 101});
  // The first positional failure stays, though B resolves after it.
  cases.push_back({"positional of the wrong type", {{{}, trueValue()}, {{}, trueValue()}}, 0, 101});
  cases.push_back({"positional after named", {{{"A"}, integerLiteral("1")}, {{}, trueValue()}}, 0, 133});
  // A and B already name every component, so the others choice has nothing left to cover.
  cases.push_back(
      {"others with nothing left", {{{"A"}, integerLiteral("1")}, {{"B"}, trueValue()}, {{"others"}, trueValue()}}, 0,
       133});
  cases.push_back({"others twice", {{{"others"}, integerLiteral("1")}, {{"others"}, trueValue()}}, 0, 133});
  // A and a name the same component. The check still gives 1, but the resolution fails with 133,
  // and the error text is the second name rather than the aggregate's text.
  cases.push_back({"a component named twice", {{{"A"}, integerLiteral("1")}, {{"a"}, integerLiteral("2")}}, 1, 133, "a"});
  for (Case& c : cases) {
    RslvExpr* e = aggregateExpr(std::move(c.associations));
    EXPECT_EQ(rslv_RecordAggrMatches(pair.decl, static_cast<ExpAggregate*>(e->operand)), c.matches) << c.what;
    rslvErrClear();
    EXPECT_EQ(rslv_MakeRecordAggrResolvedToType(e, pair.decl), c.code) << c.what;
    ASSERT_NE(e->resolved, nullptr) << c.what;
    EXPECT_EQ(e->resolved->type, pair.decl) << c.what;
    if (c.code == 133) {
      EXPECT_STREQ(rslvErrTextGet(), c.errText ? c.errText : e->text) << c.what;
    }
    rslvFreeExpr(e);
  }

  // A positional component that does not fit is forced to its type.
  RslvExpr* e = aggregateExpr({{{}, trueValue()}, {{}, trueValue()}});
  EXPECT_EQ(rslv_MakeRecordAggrResolvedToType(e, pair.decl), 101);
  // The error text is the failing value itself, not the whole aggregate.
  EXPECT_STREQ(rslvErrTextGet(), "True");
  EXPECT_EQ(valueOf(e, 1)->resolved->type, integerType.decl);
  rslvFreeExpr(e);
  // A named component records an Association reference.
  e = aggregateExpr({{{"B"}, trueValue()}, {{"A"}, integerLiteral("1")}});
  std::size_t mark = referenceRows(userDecl, 139).size();
  // The general entry gives the same record resolution for Pair as the record call.
  EXPECT_EQ(rslv_AggregateToType(e, pair.decl), 0);
  EXPECT_EQ(e->resolved->type, pair.decl);
  EXPECT_EQ(referencesSince(mark, 139), (std::vector<std::string>{"P 139 B", "P 139 A"}));
  rslvFreeExpr(e);

  // "others" when every component is already named.
  ASYMHandle two = declare(user, "Two");
  ASSERT_EQ(decRecTyDef(two, 2, 1, 0, 0, 0, nullptr), 0);
  component(two, "X", integerType);
  component(two, "Y", integerType);
  // One association names both X and Y, so others covers nothing. The check gives 0 and the
  // resolution 134, where the case with a separate association per name gave 133.
  e = aggregateExpr({{{"X", "Y"}, integerLiteral("1")}, {{"others"}, integerLiteral("2")}});
  EXPECT_EQ(rslv_RecordAggrMatches(two.decl, static_cast<ExpAggregate*>(e->operand)), 0);
  EXPECT_EQ(rslv_MakeRecordAggrResolvedToType(e, two.decl), 134);
  EXPECT_STREQ(rslvErrTextGet(), e->text);
  rslvFreeExpr(e);
}

// Vector has one Integer index. Grid has two unconstrained Integer indexes and Character
// components, and each of its rows must be a string or an aggregate whose elements fit Character.
// Unlike records, others out of place or given twice fails with 101 here.
TEST_F(RslvAggr, ArrayAggregatesDimensionByDimension) {
  ASYMHandle vector = arrayType("Vector", integerType);
  // Grid: array (Integer range <>, Integer range <>) of Character.
  ASYMHandle grid = declare(user, "Grid");
  Ls* indexes = lsCBNew([](void* n) { rslvFreeName(static_cast<RslvName*>(n)); });
  for (int i = 0; i < 2; ++i) {
    // Each index is a name resolved in advance to Integer. Two are inserted, so Grid gets two
    // dimensions.
    RslvResolved* r = rslvCreateResolvedRecord(integerType.decl, integerType, ASYMHandle{}, nullptr, 4, 0);
    lsInsert(indexes, LS_LAST, rslvCreateNameResolved(text("Integer range <>"), user, 2, 20, r));
  }
  ASSERT_EQ(decArrayTyDefUncnstrnd(grid, indexes, 0, indication(character, "Character"), 2, 1), 0);

  struct Case {
    const char* what;
    DeclEntity* type;
    RslvExpr* aggregate;
    int matches;
    int code;
  };
  std::vector<Case> cases;
  cases.push_back({"values", vector.decl,
                   aggregateExpr({{{}, integerLiteral("1")}, {{}, integerLiteral("2")}, {{}, integerLiteral("3")}}), 1,
                   0});
  cases.push_back({"a value of the wrong type", vector.decl,
                   aggregateExpr({{{}, integerLiteral("1")}, {{}, trueValue()}}), 0, 101});
  cases.push_back({"others last", vector.decl,
                   aggregateExpr({{{}, integerLiteral("1")}, {{"others"}, integerLiteral("0")}}), 1, 0});
  cases.push_back({"others in the middle", vector.decl,
                   aggregateExpr({{{"others"}, integerLiteral("0")}, {{}, integerLiteral("1")}}), 0, 101});
  cases.push_back({"others twice", vector.decl,
                   aggregateExpr({{{"others"}, integerLiteral("0")}, {{"others"}, integerLiteral("1")}}), 0, 101});
  cases.push_back({"string rows", grid.decl,
                   aggregateExpr({{{}, stringLiteral("\"AB\"")}, {{}, stringLiteral("\"CA\"")}}), 1, 0});
  // Each inner aggregate is one row, holding one resolved character.
  cases.push_back({"rows of aggregates", grid.decl,
                   aggregateExpr({{{}, aggregateExpr({{{}, resolvedExpr("'A'", character.decl, 2, 0)}})},
                                  {{}, aggregateExpr({{{}, resolvedExpr("'B'", character.decl, 2, 1)}})}}),
                   1, 0});
  cases.push_back({"a row that is a number", grid.decl,
                   aggregateExpr({{{}, stringLiteral("\"AB\"")}, {{}, integerLiteral("1")}}), 0, 101});
  for (Case& c : cases) {
    EXPECT_EQ(rslv_ArrayAggrMatches(c.type, static_cast<ExpAggregate*>(c.aggregate->operand)), c.matches)
        << c.what;
    rslvErrClear();
    EXPECT_EQ(rslv_AggregateToType(c.aggregate, c.type), c.code) << c.what;
    // Only successful cases check the resolved type.
    if (c.code == 0) {
      ASSERT_NE(c.aggregate->resolved, nullptr) << c.what;
      EXPECT_EQ(c.aggregate->resolved->type, c.type) << c.what;
    }
    rslvFreeExpr(c.aggregate);
  }
}

// Child derives from the tagged Parent and adds B. With an ancestor part of type Parent, only B is
// left to give, whether named, positional or by others.
TEST_F(RslvAggr, ExtensionAggregatesNameTheComponentsBelowTheAncestor) {
  // Parent: tagged record A : Integer; Child: new Parent with B : Boolean.
  ASYMHandle parent = declare(user, "Parent");
  ASSERT_EQ(decRecTyDef(parent, 2, 1, 0, 1, 0, nullptr), 0);
  component(parent, "A", integerType);
  ASYMHandle child = declare(user, "Child");
  ASSERT_EQ(decDerivedTyDef(child, 0, indication(parent, "Parent"), nullptr, 3, 1, nullptr), 0);
  component(child, "B", boolean);

  struct Case {
    const char* what;
    RslvExpr* ancestor;  // null: an ordinary aggregate
    std::vector<Assoc> associations;
    int matches;
    int code;
  };
  std::vector<Case> cases;
  cases.push_back({"the extension named", resolvedExpr("X", parent.decl), {{{"B"}, trueValue()}}, 1, 0});
  cases.push_back({"the extension positional", resolvedExpr("X", parent.decl), {{{}, trueValue()}}, 1, 0});
  cases.push_back({"others for the extension", resolvedExpr("X", parent.decl), {{{"others"}, trueValue()}}, 1, 0});
  cases.push_back(
      {"a positional of the wrong type", resolvedExpr("X", parent.decl), {{{}, integerLiteral("1")}}, 0, 101});
  // The ancestor's own component is not among those left to give.
  cases.push_back({"a component of the ancestor", resolvedExpr("X", parent.decl),
                   {{{"B"}, trueValue()}, {{"A"}, integerLiteral("1")}}, 0, 133});
  // Without an ancestor part the parent's components are given too.
  cases.push_back({"no ancestor part", nullptr, {{{"B"}, trueValue()}, {{"A"}, integerLiteral("1")}}, 1, 0});
  for (Case& c : cases) {
    ExpAggregate* a = aggregate(std::move(c.associations));
    // The ancestor is set before the aggregate becomes an expression, so both the check and the
    // resolution see it.
    a->ancestor = c.ancestor;
    RslvExpr* e = rslvCreateExprAggr(a, user);
    EXPECT_EQ(rslv_RecordAggrMatches(child.decl, a), c.matches) << c.what;
    rslvErrClear();
    EXPECT_EQ(rslv_MakeRecordAggrResolvedToType(e, child.decl), c.code) << c.what;
    ASSERT_NE(e->resolved, nullptr) << c.what;
    EXPECT_EQ(e->resolved->type, child.decl) << c.what;
    rslvFreeExpr(e);
  }

  // Through the aggregate's resolution against the type.
  ExpAggregate* a = aggregate({{{"B"}, trueValue()}});
  a->ancestor = resolvedExpr("X", parent.decl);
  RslvExpr* e = rslvCreateExprAggr(a, user);
  EXPECT_EQ(rslv_AggregateToType(e, child.decl), 0) << rslvErrTextGet();
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_EQ(e->resolved->type, child.decl);
  rslvFreeExpr(e);

  // An ancestor part not resolved: the check lets it pass, the resolution
  // leaves the aggregate as it is without an error.
  a = aggregate({{{"B"}, trueValue()}});
  a->ancestor = unresolved("Unknown");
  e = rslvCreateExprAggr(a, user);
  EXPECT_EQ(rslv_RecordAggrMatches(child.decl, a), 1);
  // An error set beforehand shows that the resolution clears it, not merely that it adds none.
  rslv_ErrSet(101, "earlier");
  EXPECT_EQ(rslv_MakeRecordAggrResolvedToType(e, child.decl), 0);
  EXPECT_EQ(rslvErrGet(), 0);
  EXPECT_EQ(e->resolved, nullptr);
  rslvFreeExpr(e);
}

// rslv_NamedValueNew keeps the declaration and the name it is given, with valueClass 4 and value
// 0. Destroying the list through rslv_CBFreeHandleString releases both records.
TEST_F(RslvAggr, NamedValueRecordsOwnTheirNames) {
  Ls* list = lsCBNew(rslv_CBFreeHandleString);
  DeclEntity* a = component(pair, "Extra", integerType);
  for (const char* name : {"Extra", "Other"}) lsInsert(list, LS_LAST, rslv_NamedValueNew(a, name));
  auto* first = static_cast<RslvNamedValue*>(lsGet(list, 1));
  EXPECT_EQ(first->decl, a);
  EXPECT_STREQ(first->name, "Extra");
  EXPECT_EQ(first->valueClass, 4);
  EXPECT_EQ(first->value, 0.0);
  lsDestroy(list);  // the sanitizer build checks that names and records are released once
  // The callback is also given null directly; the test requires it to return.
  rslv_CBFreeHandleString(nullptr);
}

// A parenthesised string literal takes String from its inner expression. A parenthesised True
// against Integer fails with 101, and so does a null expression.
TEST_F(RslvAggr, ParenthesisedExpressionTakesTheInnerResolution) {
  RslvExpr* e = paren(stringLiteral("\"text\""));
  EXPECT_EQ(rslv_AggregateToType(e, string.decl), 0);
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_EQ(e->resolved->type, string.decl);
  rslvFreeExpr(e);
  e = paren(trueValue());
  EXPECT_EQ(rslv_AggregateToType(e, integerType.decl), 101);
  rslvFreeExpr(e);
  EXPECT_EQ(rslv_AggregateToType(nullptr, integerType.decl), 101);
}

}  // namespace
