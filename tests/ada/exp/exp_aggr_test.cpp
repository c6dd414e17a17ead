// Aggregates and parenthesised expressions, component associations, choices,
// exception choices and allocators, called as the parser calls them on the
// fixture's package P. Nodes the actions drop must be freed: the sanitizer
// build reports any that leak.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_aggr.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace {

using namespace ada;

// The fixture initialises the expression actions on package P and declares Vector, an array of
// Integer, used by the allocator constraint cases; each test frees whatever node an action hands
// back, so anything left over shows up as a leak.
class ExpAggr : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    // Return before expInit if the base fixture failed fatally, so the actions are never set up on
    // a store that was not built.
    if (HasFatalFailure()) return;
    expInit(store, nullptr, nullptr);
    vector = arrayType("Vector", integerType);
  }
  void TearDown() override {
    // The actions are finished before the base teardown, while the store passed to expInit still
    // exists.
    exp_Finish();
    AdaFixture::TearDown();
  }

  // The parser's list of associations: a plain list whose items the
  // aggregate action takes out.
  static Ls* parserList(std::initializer_list<RslvCmponAsc*> items) {
    Ls* list = lsNew();
    // Appends at the end, so associations keep the order given; a nullptr item is stored as is,
    // which is how a test models an association the parser failed to build.
    for (RslvCmponAsc* a : items) lsInsert(list, LS_LAST, a);
    return list;
  }
  // With a null choice list the association carries only its expression, like each item of (1, 2).
  static RslvCmponAsc* positionalAsc(RslvExpr* e) { return rslvCreateCmponAscChoiceExpr(nullptr, e); }
  // Positions count from 1: the first association is at index 1, not 0.
  static RslvCmponAsc* ascAt(const ExpAggregate* a, int i) {
    return static_cast<RslvCmponAsc*>(lsGet(a->associations, i));
  }
  // A type name, resolved.
  RslvName* mark(const char* name, const ASYMHandle& type) { return resolvedName(name, type, type.decl); }
  RslvExpr* trueValue() { return resolvedExpr("True", boolean.decl, 2, 1); }
  RslvRng* rangeOf(RslvExpr* low, RslvExpr* high) { return range(low, high); }
  // The aggregate the parser builds from positional expressions.
  ExpAggregate* aggregateOf(std::initializer_list<RslvExpr*> items) {
    Ls* list = lsNew();
    for (RslvExpr* e : items) lsInsert(list, LS_LAST, positionalAsc(e));
    void* out = nullptr;
    // No ancestor part; the action moves each association out of the list into the aggregate, so
    // only the emptied list is destroyed afterwards.
    EXPECT_EQ(expAggrCreate(nullptr, list, &out), 0);
    lsDestroy(list);
    return static_cast<ExpAggregate*>(out);
  }
  // record (N : Integer [:= 1]) with one component.
  ASYMHandle discriminatedRecord(const char* name, bool withDefault) {
    ASYMHandle r = declare(user, name);
    // Makes the declared name a record type before its discriminant is attached.
    EXPECT_EQ(decRecTyDef(r, 2, 1, 0, 0, 0, nullptr), 0);
    DeclEntity* d = nullptr;
    // Adds discriminant N to the record; the next two calls give it its position, its Integer type
    // and its declaration text, which differs only by the default, and that default is what lets
    // an allocator of Opt leave the discriminant out.
    acDiscrimDecl(store, r.decl, "N", nullptr, &d);
    acRefOriginLink(store, d, 2, 1);
    acDiscrimDeclInfo(store, d, integerType.decl, 2, 1, withDefault ? "Integer := 1" : "Integer");
    return r;
  }
  std::vector<std::string> references() { return referenceRows(userDecl); }

  ASYMHandle vector;
};

// ---- aggregates and parentheses ----

TEST_F(ExpAggr, AggregateTakesTheAssociationsOverInOrder) {
  // Two positional associations, 1 then 2, in the list the parser would pass.
  Ls* list = parserList({positionalAsc(integerLiteral("1")), positionalAsc(integerLiteral("2"))});
  void* out = nullptr;
  // Base is the ancestor part, which the joined text puts before "with".
  EXPECT_EQ(expAggrCreate(resolvedExpr("Base", integerType.decl), list, &out), 0);
  // The action takes the associations out of the list instead of copying them, so the aggregate is
  // their only owner and the test frees just the emptied list.
  EXPECT_EQ(lsSize(list), 0) << "the parser's list ends empty";
  lsDestroy(list);
  auto* a = static_cast<ExpAggregate*>(out);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(lsSize(a->associations), 2);
  EXPECT_STREQ(ascAt(a, 1)->text, "1");
  EXPECT_STREQ(ascAt(a, 2)->text, "2");
  ASSERT_NE(a->ancestor, nullptr);
  // rslvTextJoinAggr returns a new string that the caller frees with memFree.
  char* text = rslvTextJoinAggr(a);
  EXPECT_STREQ(text, "(Base with 1, 2)");
  memFree(text, "test");
  // Frees the aggregate together with its ancestor and associations.
  rslvFreeAggr(a);
}

TEST_F(ExpAggr, DoubleParenthesesFoldIntoOneAggregate) {
  // ((X)): the inner (X) reached the outer aggregate as an aggregate
  // expression of one positional association.
  Ls* list = parserList({positionalAsc(paren(resolvedExpr("X", integerType.decl)))});
  void* out = nullptr;
  EXPECT_EQ(expAggrCreate(nullptr, list, &out), 0);
  lsDestroy(list);
  auto* a = static_cast<ExpAggregate*>(out);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(lsSize(a->associations), 1);
  // The association's expression is held in second.
  auto* component = static_cast<RslvExpr*>(ascAt(a, 1)->second);
  EXPECT_EQ(component->kind, RSLV_EXPR_RESOLVED);
  EXPECT_STREQ(component->text, "(X)");
  rslvFreeAggr(a);
}

// A nullptr in the list stands for a failed association: the action still returns 0 but gives no
// aggregate, frees the ancestor 9 and both good associations, and still empties the list.
TEST_F(ExpAggr, MissingAssociationReleasesEverything) {
  Ls* list = parserList({positionalAsc(integerLiteral("1")), nullptr, positionalAsc(integerLiteral("3"))});
  // out starts non-null so the test shows that the action writes nullptr on this path.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(expAggrCreate(integerLiteral("9"), list, &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(lsSize(list), 0);
  lsDestroy(list);
}

TEST_F(ExpAggr, PrimaryAggregateForms) {
  void* out = reinterpret_cast<void*>(1);
  // A null aggregate gives no primary and no error code.
  EXPECT_EQ(expPriAggr(user, nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);

  // (): nothing, and no error.
  ExpAggregate* empty = nullptr;
  // exp_AggrCreate with no association makes the empty aggregate that () produces.
  exp_AggrCreate(nullptr, &empty);
  out = reinterpret_cast<void*>(1);
  EXPECT_EQ(expPriAggr(user, empty, &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(expErrGet(), 0);

  // (X): the expression itself, with its parentheses.
  RslvExpr* x = resolvedExpr("X", integerType.decl);
  // A single positional item is not wrapped: the same node comes back, with parentheses added to
  // its text and its resolution unchanged.
  EXPECT_EQ(expPriAggr(user, aggregateOf({x}), &out), 0);
  ASSERT_EQ(out, x);
  EXPECT_STREQ(x->text, "(X)");
  EXPECT_EQ(x->resolved->type, integerType.decl);
  rslvFreeExpr(x);

  // (1, 2): an aggregate expression.
  EXPECT_EQ(expPriAggr(user, aggregateOf({integerLiteral("1"), integerLiteral("2")}), &out), 0);
  auto* e = static_cast<RslvExpr*>(out);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, RSLV_EXPR_AGGREGATE);
  EXPECT_STREQ(e->text, "(1, 2)");
  rslvFreeExpr(e);
}

TEST_F(ExpAggr, DeepParenthesesStayOneNode) {
  // Every level of parentheses folds into the expression: the tree does not
  // deepen however many there are.
  constexpr int kLevels = 2000;
  // The literal is both the first input and, after every level, the result, so it is the one node
  // to free at the end.
  void* current = integerLiteral("7");
  for (int i = 0; i < kLevels; ++i) {
    void* next = nullptr;
    // Each pass wraps the current node in a one-item aggregate and expPriAggr unwraps it again, so
    // next is the same node with one more pair of parentheses.
    ASSERT_EQ(expPriAggr(user, aggregateOf({static_cast<RslvExpr*>(current)}), &next), 0);
    current = next;
  }
  auto* e = static_cast<RslvExpr*>(current);
  EXPECT_EQ(e->kind, RSLV_EXPR_NUMERIC);
  // For example, two levels would give the text ((7)); here there are 2000 opening and 2000
  // closing parentheses around 7.
  EXPECT_EQ(std::string(e->text), std::string(kLevels, '(') + "7" + std::string(kLevels, ')'));
  rslvFreeExpr(e);
}

// ---- component associations ----

TEST_F(ExpAggr, ChoiceAssociations) {
  void* out = nullptr;
  // No choice list: a positional association of kind 1 with no first part, whose text is just the
  // expression's.
  EXPECT_EQ(expCmponAscExpr(nullptr, integerLiteral("5"), &out), 0);
  auto* positional = static_cast<RslvCmponAsc*>(out);
  ASSERT_NE(positional, nullptr);
  EXPECT_EQ(positional->kind, 1);
  EXPECT_EQ(positional->first, nullptr);
  EXPECT_STREQ(positional->text, "5");
  exp_CmponAscListFree(positional);

  // A name nothing declares is bound to the unknown entity.
  void* choices = nullptr;
  // The choice list is filled by hand with one others choice, the way the parser fills it.
  ASSERT_EQ(exp_ChoiceListCreate(&choices), 0);
  void* choice = nullptr;
  ASSERT_EQ(expChoiceOthers(&choice), 0);
  lsInsert(static_cast<Ls*>(choices), LS_LAST, choice);
  RslvExpr* value = unresolved("Missing");
  EXPECT_EQ(expCmponAscExpr(choices, value, &out), 0);
  auto* named = static_cast<RslvCmponAsc*>(out);
  ASSERT_NE(named, nullptr);
  // The joined choices end in a blank before the expression's.
  EXPECT_STREQ(named->text, "others =>  Missing");
  // value now belongs to the association, so it is read here, before exp_CmponAscListFree frees
  // it.
  EXPECT_NE(static_cast<RslvName*>(value->operand)->resolved, nullptr);
  exp_CmponAscListFree(named);

  // No expression: the choices are released.
  ASSERT_EQ(exp_ChoiceListCreate(&choices), 0);
  // Built directly with rslvCreateChoiceOthers; it belongs to the list from here on.
  lsInsert(static_cast<Ls*>(choices), LS_LAST, rslvCreateChoiceOthers());
  out = reinterpret_cast<void*>(1);
  // With no expression the action frees the choice list and its others choice and writes nullptr;
  // the test frees neither.
  EXPECT_EQ(expCmponAscExpr(choices, nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
}

// The range forms of associations and choices share their bound checks.
TEST_F(ExpAggr, RangeBoundsOfAssociationsAndChoices) {
  struct Case {
    const char* what;
    RslvExpr* low;
    RslvExpr* high;
    int code;
    const char* text;  // error text, or the node's text on success
  };
  // Both entry points run the same table: the association form gives kind 2 and the choice form
  // kind 3 when a call succeeds.
  for (bool choice : {false, true}) {
    // The vector is rebuilt on each pass, so every case gets fresh bounds; the test never frees a
    // bound itself, so each call must take its bounds on success and on failure alike.
    for (const Case& c : std::vector<Case>{
             {"two universal integers", integerLiteral("1"), integerLiteral("10"), 0, "1 .. 10"},
             {"Integer and universal", literal("1"), integerLiteral("10"), 0, "1 .. 10"},
             {"Integer and Boolean", literal("1"), trueValue(), 132, "1 .. True"},
             {"real and integer", real("1.0"), integerLiteral("10"), 132, "1.0 .. 10"},
         }) {
      // Cleared before each call so that the text read on failure belongs to this case.
      expErrClear();
      void* out = nullptr;
      int status = choice ? expChoiceSimExprSimExpr(c.low, c.high, &out)
                          : expCmponAscSimExprSimExpr(c.low, c.high, &out);
      EXPECT_EQ(status, c.code) << c.what << " choice " << choice;
      if (c.code != 0) {
        EXPECT_EQ(out, nullptr) << c.what;
        // On failure the error text is the range as written, for example "1 .. True".
        EXPECT_STREQ(expErrTextGet(), c.text) << c.what;
        continue;
      }
      ASSERT_NE(out, nullptr) << c.what;
      if (choice) {
        auto* node = static_cast<RslvChoice*>(out);
        EXPECT_EQ(node->kind, 3);
        EXPECT_STREQ(node->text, c.text) << c.what;
        rslvFreeChoice(node);
      } else {
        auto* node = static_cast<RslvCmponAsc*>(out);
        EXPECT_EQ(node->kind, 2);
        EXPECT_STREQ(node->text, c.text) << c.what;
        rslvFreeCmponAsc(node);
      }
    }
    // One bound missing: the other is released.
    void* out = reinterpret_cast<void*>(1);
    // The choice form gets no high bound and the association form no low one; either way the
    // result is 0 and no node, and the bound that was given is released.
    EXPECT_EQ(choice ? expChoiceSimExprSimExpr(integerLiteral("1"), nullptr, &out)
                     : expCmponAscSimExprSimExpr(nullptr, integerLiteral("1"), &out),
              0);
    EXPECT_EQ(out, nullptr);
  }
}

TEST_F(ExpAggr, ChoiceBoundsAreFoldedFirst) {
  // 1 + 1 .. 10: the sum of universal operands, still a call of "+" whose
  // possible type is universal_integer, becomes a resolved value.
  void* out = nullptr;
  // operatorCall builds 1 + 1; adding universal_integer to its possible types makes it a sum of
  // universal operands.
  RslvExpr* low = operatorCall("+", {integerLiteral("1"), integerLiteral("1")});
  ASSERT_NE(low->possibleTypes, nullptr);
  rslvCellListAppend(low->possibleTypes, universalInteger());
  // The high bound is literal("10"), an Integer, unlike the universal integerLiteral.
  ASSERT_EQ(expChoiceSimExprSimExpr(low, literal("10"), &out), 0);
  auto* c = static_cast<RslvChoice*>(out);
  ASSERT_NE(c, nullptr);
  auto* folded = static_cast<RslvExpr*>(c->first);
  ASSERT_NE(folded->resolved, nullptr);
  // The call is folded before the bounds are checked: 1 + 1 gives 2.0.
  EXPECT_EQ(folded->resolved->value, 2.0);
  EXPECT_EQ(folded->resolved->type, integerType.decl) << "resolved to the one common type";
  rslvFreeChoice(c);
}

TEST_F(ExpAggr, SubtypeMarkWithRangeConstraint) {
  struct Case {
    const char* what;
    RslvName* name;
    RslvRng* range;
    int code;
    const char* text;
  };
  for (bool choice : {false, true}) {
    // Each pass declares its own variable, V1 then V2, so the second pass does not declare the
    // first pass's name again.
    ASYMHandle v = variable(choice ? "V2" : "V1", integerType);
    for (const Case& c : std::vector<Case>{
             {"Integer range 1 .. 10", mark("Integer", integerType), range("1", "10"), 0,
              "Integer range 1 .. 10"},
             {"unresolved name", simpleName("Nowhere", user), range("1", "10"), 105, "Nowhere"},
             {"an object", resolvedName("V", v, integerType.decl), range("1", "10"), 117, "V"},
             {"range of Boolean", mark("Integer", integerType), rangeOf(trueValue(), trueValue()), 131,
              "range True .. True"},
         }) {
      expErrClear();
      void* out = nullptr;
      // Here the kinds are the other way round from the range forms: the choice form gives kind 2
      // and the association form kind 3.
      int status = choice ? expChoiceNameRngC(c.name, c.range, &out) : expCmponAscNameRngC(c.name, c.range, &out);
      EXPECT_EQ(status, c.code) << c.what;
      if (c.code != 0) {
        EXPECT_EQ(out, nullptr) << c.what;
        // The error text is the part that failed: the name for a bad mark, and the range text for
        // a range of Boolean.
        EXPECT_STREQ(expErrTextGet(), c.text) << c.what;
        continue;
      }
      ASSERT_NE(out, nullptr) << c.what;
      if (choice) {
        EXPECT_EQ(static_cast<RslvChoice*>(out)->kind, 2);
        EXPECT_STREQ(static_cast<RslvChoice*>(out)->text, c.text);
        rslvFreeChoice(static_cast<RslvChoice*>(out));
      } else {
        EXPECT_EQ(static_cast<RslvCmponAsc*>(out)->kind, 3);
        EXPECT_STREQ(static_cast<RslvCmponAsc*>(out)->text, c.text);
        rslvFreeCmponAsc(static_cast<RslvCmponAsc*>(out));
      }
    }
    void* out = reinterpret_cast<void*>(1);
    // One part missing: the choice form lacks the range and the association form the name; either
    // way 0 and no node.
    EXPECT_EQ(choice ? expChoiceNameRngC(mark("Integer", integerType), nullptr, &out)
                     : expCmponAscNameRngC(nullptr, range("1", "2"), &out),
              0);
    EXPECT_EQ(out, nullptr);
  }
}

// ---- choices ----

TEST_F(ExpAggr, SimpleChoicesAndOthers) {
  void* out = nullptr;
  // A single expression gives a choice of kind 1 whose text is the expression's.
  EXPECT_EQ(expChoiceSimExpr(integerLiteral("3"), &out), 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(static_cast<RslvChoice*>(out)->kind, 1);
  EXPECT_STREQ(static_cast<RslvChoice*>(out)->text, "3");
  rslvFreeChoice(static_cast<RslvChoice*>(out));
  // A null expression gives no choice and still returns 0.
  EXPECT_EQ(expChoiceSimExpr(nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(expChoiceOthers(&out), 0);
  EXPECT_EQ(static_cast<RslvChoice*>(out)->kind, 4);
  EXPECT_STREQ(static_cast<RslvChoice*>(out)->text, "others");
  rslvFreeChoice(static_cast<RslvChoice*>(out));
}

TEST_F(ExpAggr, ExceptionChoices) {
  // Oops is first declared as an object, then given the exception kind, and entered in P's symbols
  // as ASYM_EXCEPTION.
  DeclEntity* e = make([&](DeclEntity** o) { acObjectDecl(store, userDecl, "Oops", nullptr, o); });
  acExceptionKindSet(store, e);
  ASYMHandle oops;
  ASSERT_EQ(asymAddSymbol(user, "Oops", e, e, ASYM_EXCEPTION, &oops), 0);
  ASYMHandle v = variable("V", integerType);
  struct Case {
    const char* what;
    RslvName* name;
    int code;
    const char* text;
  };
  // Only the exception is accepted; the object and the undeclared name are refused with their own
  // codes, and the error text is the name.
  for (const Case& c : std::vector<Case>{
           {"an exception", resolvedName("Oops", oops, nullptr), 0, "Oops"},
           {"an object", resolvedName("V", v, integerType.decl), 176, "V"},
           {"unresolved", simpleName("Nowhere", user), 105, "Nowhere"},
       }) {
    expErrClear();
    void* out = nullptr;
    EXPECT_EQ(expExcptChoiceName(c.name, &out), c.code) << c.what;
    if (c.code != 0) {
      EXPECT_EQ(out, nullptr) << c.what;
      EXPECT_STREQ(expErrTextGet(), c.text) << c.what;
      continue;
    }
    ASSERT_NE(out, nullptr);
    auto* choice = static_cast<RslvChoice*>(out);
    EXPECT_EQ(choice->kind, 2);
    // An exception choice has no second part.
    EXPECT_EQ(choice->second, nullptr);
    EXPECT_STREQ(choice->text, c.text);
    rslvFreeChoice(choice);
  }
}

// ---- allocators ----

TEST_F(ExpAggr, AllocatorWithoutConstraint) {
  void* out = nullptr;
  // With no constraint aggregate the allocator text is "new" and the mark, followed by a blank.
  ASSERT_EQ(expAllocNEWSubtype(user, mark("Integer", integerType), nullptr, &out), 0);
  auto* a = static_cast<RslvExpr*>(out);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->kind, RSLV_EXPR_ALLOCATOR);
  EXPECT_STREQ(a->text, "new Integer ");
  ASSERT_NE(a->resolved, nullptr);
  EXPECT_EQ(a->resolved->type, integerType.decl);
  // The allocator gets Integer as its type, valueClass 4 and no entity.
  EXPECT_EQ(a->resolved->valueClass, 4);
  EXPECT_TRUE(asymHandleIsNull(a->resolved->entity));
  rslvFreeExpr(a);
  // The use of a type is stored as a Ref.
  EXPECT_EQ(references(), (std::vector<std::string>{"P 171 Integer"}));
}

TEST_F(ExpAggr, AllocatorConstraints) {
  // An access type designating Vector; a range constraint on it is accepted just as on Vector
  // itself.
  ASYMHandle vectorAccess = accessType("Vector_Access", vector);
  ASYMHandle withDiscriminant = discriminatedRecord("Rec", false);
  ASYMHandle withDefault = discriminatedRecord("Opt", true);
  ASYMHandle v = variable("V", integerType);
  // An aggregate whose only association is the range low .. high, used as an index constraint.
  auto rangeAggr = [&](const char* low, const char* high) {
    ExpAggregate* a = nullptr;
    exp_AggrCreate(nullptr, &a);
    exp_AggrAdd(a, rslvCreateCmponAscSimExprSimExpr(integerLiteral(low), integerLiteral(high)), LS_LAST);
    return a;
  };
  struct Case {
    const char* what;
    RslvName* name;
    ExpAggregate* constraint;
    int code;
    const char* text;  // the allocator's text, or the error text
  };
  // A range fits an array's index and a value fits a discriminant; a bare value for an array, a
  // missing discriminant without a default, and an object as the mark are refused.
  for (const Case& c : std::vector<Case>{
           {"array", mark("Vector", vector), rangeAggr("1", "3"), 0, "new Vector (1 .. 3)"},
           {"access to array", mark("Vector_Access", vectorAccess), rangeAggr("1", "3"), 0,
            "new Vector_Access (1 .. 3)"},
           {"array with a bare value", mark("Vector", vector), positional({integerLiteral("10")}), 119, "(10)"},
           {"discriminant", mark("Rec", withDiscriminant), positional({integerLiteral("5")}), 0, "new Rec (5)"},
           {"discriminant left out", mark("Rec", withDiscriminant), positional({}), 119, "(null record)"},
           {"default discriminant left out", mark("Opt", withDefault), positional({}), 0,
            "new Opt (null record)"},
           {"not a type mark", resolvedName("V", v, integerType.decl), rangeAggr("1", "3"), 117, "V"},
       }) {
    expErrClear();
    void* out = nullptr;
    int status = expAllocNEWSubtype(user, c.name, c.constraint, &out);
    // The error text is printed so that a wrong code shows what the action reported.
    EXPECT_EQ(status, c.code) << c.what << ": " << expErrTextGet();
    if (c.code != 0) {
      EXPECT_EQ(out, nullptr) << c.what;
      EXPECT_STREQ(expErrTextGet(), c.text) << c.what;
      continue;
    }
    auto* a = static_cast<RslvExpr*>(out);
    ASSERT_NE(a, nullptr) << c.what;
    EXPECT_EQ(a->kind, RSLV_EXPR_ALLOCATOR) << c.what;
    EXPECT_STREQ(a->text, c.text) << c.what;
    rslvFreeExpr(a);
  }
  void* out = reinterpret_cast<void*>(1);
  // No subtype mark: 0 and no node, and the constraint aggregate is released.
  EXPECT_EQ(expAllocNEWSubtype(user, nullptr, rangeAggr("1", "2"), &out), 0);
  EXPECT_EQ(out, nullptr);
}

TEST_F(ExpAggr, AllocatorOfQualifiedExpression) {
  void* out = nullptr;
  // Qualified form: the text is "new", the mark, a tick and the aggregate.
  ASSERT_EQ(expAllocNewQualifiedExpr(mark("Integer", integerType), positional({integerLiteral("5")}), &out), 0);
  auto* a = static_cast<RslvExpr*>(out);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->kind, RSLV_EXPR_ALLOCATOR);
  EXPECT_STREQ(a->text, "new Integer'(5)");
  ASSERT_NE(a->resolved, nullptr);
  EXPECT_EQ(a->resolved->type, integerType.decl);
  EXPECT_EQ(a->resolved->valueClass, 4);
  rslvFreeExpr(a);

  ASYMHandle v = variable("V", integerType);
  out = reinterpret_cast<void*>(1);
  // An object as the qualifying mark is refused with 117, with the name as the error text.
  EXPECT_EQ(expAllocNewQualifiedExpr(resolvedName("V", v, integerType.decl), positional({integerLiteral("5")}), &out),
            117);
  EXPECT_EQ(out, nullptr);
  EXPECT_STREQ(expErrTextGet(), "V");

  // An aggregate that does not fit the type: the resolver's code.
  out = reinterpret_cast<void*>(1);
  // Any nonzero code is accepted, because the code comes from the resolver rather than the action.
  EXPECT_NE(expAllocNewQualifiedExpr(mark("Integer", integerType), positional({trueValue()}), &out), 0);
  EXPECT_EQ(out, nullptr);

  // A missing aggregate or a missing mark both give 0 and no node.
  EXPECT_EQ(expAllocNewQualifiedExpr(mark("Integer", integerType), nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(expAllocNewQualifiedExpr(nullptr, positional({integerLiteral("1")}), &out), 0);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
