// Indexed components, slices, index constraints and the read-only tests that
// tell an indexing from a slice, on the fixture store.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_index.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"

namespace {

using namespace ada;

// Fixture that builds the array types Vector and Matrix before each test.
class RslvIndex : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    // A fatal failure in the base SetUp stops here, before any type is built on a partial fixture.
    if (HasFatalFailure()) return;
    vector = arrayType("Vector", integerType);
    // Matrix: array (Integer range <>, Integer range <>) of Integer.
    matrix = declare(user, "Matrix");
    // The list is created with rslvFreeName as its callback for the index names it will hold.
    Ls* indexes = lsCBNew([](void* n) { rslvFreeName(static_cast<RslvName*>(n)); });
    for (int i = 0; i < 2; ++i) {
      // Each of the two dimensions gets a resolution of type Integer.
      RslvResolved* r = rslvCreateResolvedRecord(integerType.decl, integerType, ASYMHandle{}, nullptr, 4, 0);
      lsInsert(indexes, LS_LAST, rslvCreateNameResolved(text("Integer range <>"), user, 2, 20, r));
    }
    // Matrix is declared with those two indexes and Integer components; the test stops if the
    // declaration is refused.
    ASSERT_EQ(decArrayTyDefUncnstrnd(matrix, indexes, 0, indication(integerType, "Integer"), 2, 1), 0);
  }

  // The name of a variable of the type, resolved.
  RslvName* objectName(const char* name, const ASYMHandle& type) {
    // Each call declares a new variable, so callers pick a distinct name per case.
    return resolvedName(name, variable(name, type), type.decl);
  }
  // Integer written as a type name.
  RslvExpr* integerMark() { return rslvCreateExprName(resolvedName("Integer", integerType, integerType.decl)); }
  // A discrete range association "low .. high".
  ExpAggregate* rangeActual(const char* low, const char* high) {
    ExpAggregate* a = nullptr;
    exp_AggrCreate(nullptr, &a);
    // A single association holding the two bounds as simple expressions.
    exp_AggrAdd(a, rslvCreateCmponAscSimExprSimExpr(integerLiteral(low), integerLiteral(high)), LS_LAST);
    return a;
  }
  // One named association "choice => expr".
  ExpAggregate* named(const char* choice, RslvExpr* expr) {
    ExpAggregate* a = nullptr;
    exp_AggrCreate(nullptr, &a);
    Ls* choices = lsCBNew(rslv_CBFreeChoice);
    // The choice is an unresolved simple name, freed through rslv_CBFreeChoice.
    lsInsert(choices, LS_LAST, rslvCreateChoiceSimExpr(unresolved(choice)));
    exp_AggrAdd(a, rslvCreateCmponAscChoiceExpr(choices, expr), LS_LAST);
    return a;
  }

  ASYMHandle vector;
  ASYMHandle matrix;
};

// Matrix needs exactly two positional indexes. One or three give 108, with the joined actuals as
// error text. Two give an Integer component.
TEST_F(RslvIndex, IndicesMustMatchTheArraysDimensions) {
  struct Case {
    const char* what;
    std::vector<const char*> indexes;
    int code;
  };
  for (const Case& c : std::vector<Case>{
           {"one index of two", {"1"}, 108},
           {"both indexes", {"1", "2"}, 0},
           {"three indexes", {"1", "2", "3"}, 108},
       }) {
    rslvErrClear();
    // The name is built from the index count, M1 to M3, so each variable is new.
    RslvName* m = objectName(("M" + std::to_string(c.indexes.size())).c_str(), matrix);
    ExpAggregate* actuals = positional({});
    for (const char* i : c.indexes) exp_AggrAdd(actuals, rslvCreateCmponAscChoiceExpr(nullptr, integerLiteral(i)), LS_LAST);
    EXPECT_EQ(rslvResolveIndices(m, actuals), c.code) << c.what;
    if (c.code == 0) {
      EXPECT_EQ(m->resolved->type, integerType.decl) << c.what;
    } else {
      char* expected = rslvTextJoinAggr(actuals);
      EXPECT_STREQ(rslvErrTextGet(), expected) << c.what;
      memFree(expected, "rslvTextJoinAggr");
    }
    rslvFreeAggr(actuals);
    rslvFreeName(m);
  }
  // The positional helper gives the same 108 for a single index, with text "(1)".
  rslvErrClear();
  RslvName* m = objectName("Once", matrix);
  ExpAggregate* actuals = positional({integerLiteral("1")});
  EXPECT_EQ(rslvResolveIndices(m, actuals), 108);
  EXPECT_STREQ(rslvErrTextGet(), "(1)");
  rslvFreeAggr(actuals);
  rslvFreeName(m);
}

// A named index on Vector gives 108. Indexing the Integer variable N gives 106, naming N, and
// rslvIndicesApplicable reports 0 for Integer.
TEST_F(RslvIndex, NamedIndexOrNoArrayIsRejected) {
  RslvName* v = objectName("V", vector);
  ExpAggregate* actuals = named("I", integerLiteral("1"));
  EXPECT_EQ(rslvResolveIndices(v, actuals), 108);
  rslvFreeAggr(actuals);
  rslvFreeName(v);

  RslvName* n = objectName("N", integerType);
  actuals = positional({integerLiteral("1")});
  EXPECT_EQ(rslvResolveIndices(n, actuals), 106);
  EXPECT_STREQ(rslvErrTextGet(), "N");
  EXPECT_EQ(rslvIndicesApplicable(integerType.decl, actuals), 0);
  rslvFreeAggr(actuals);
  rslvFreeName(n);
}

// Through Ref the index goes to the designated Vector: applicability is 1, and the result and the
// only possible type are Integer.
TEST_F(RslvIndex, IndexingThroughAnAccessValueTakesTheDesignatedArray) {
  ASYMHandle ref = accessType("Ref", vector);
  ExpAggregate* actuals = positional({integerLiteral("3")});
  EXPECT_EQ(rslvIndicesApplicable(ref.decl, actuals), 1);
  RslvName* r = objectName("R", ref);
  ASSERT_EQ(rslvResolveIndices(r, actuals), 0);
  EXPECT_EQ(r->resolved->type, integerType.decl);
  EXPECT_EQ(typesOf(r->possibleTypes), std::vector<DeclEntity*>{integerType.decl});
  rslvFreeAggr(actuals);
  rslvFreeName(r);

  // A slice through the access value is a slice of the designated array.
  r = objectName("R2", ref);
  actuals = rangeActual("1", "2");
  RslvResolved* slice = nullptr;
  ASSERT_EQ(rslvResolveSlice(r, actuals, &slice), 0);
  ASSERT_NE(slice, nullptr);
  EXPECT_EQ(slice->type, vector.decl);
  rslvFreeResolved(slice);
  rslvFreeAggr(actuals);
  rslvFreeName(r);
}

// Slicing Vector accepts a subtype name or a range; the slice has type Vector and the prefix's
// entity. One or two plain values give 114, no slice, and the joined actuals as error text.
TEST_F(RslvIndex, SliceNeedsADiscreteRangeOfTheIndex) {
  struct Case {
    const char* what;
    ExpAggregate* actuals;
    int code;
  };
  for (const Case& c : std::vector<Case>{
           {"subtype name", positional({integerMark()}), 0},
           {"two bounds", rangeActual("1", "4"), 0},
           {"a value", positional({integerLiteral("1")}), 114},
           {"two values", positional({integerLiteral("1"), integerLiteral("2")}), 114},
       }) {
    rslvErrClear();
    RslvName* v = objectName(c.what, vector);
    RslvResolved* slice = nullptr;
    EXPECT_EQ(rslvResolveSlice(v, c.actuals, &slice), c.code) << c.what;
    if (c.code == 0) {
      ASSERT_NE(slice, nullptr) << c.what;
      EXPECT_EQ(slice->type, vector.decl) << c.what;
      EXPECT_EQ(slice->entity, v->resolved->entity) << c.what;
    } else {
      EXPECT_EQ(slice, nullptr) << c.what;
      char* expected = rslvTextJoinAggr(c.actuals);
      EXPECT_STREQ(rslvErrTextGet(), expected) << c.what;
      memFree(expected, "rslvTextJoinAggr");
    }
    // The slice is freed in both outcomes.
    rslvFreeResolved(slice);
    rslvFreeAggr(c.actuals);
    rslvFreeName(v);
  }
}

// One value indexes Vector, while a subtype name or a range slices it. Two values index Matrix but
// neither index nor slice Vector. A single range fits neither for Matrix.
TEST_F(RslvIndex, ReadOnlyTestsTellIndexingFromSlicing) {
  struct Case {
    const char* what;
    DeclEntity* type;
    ExpAggregate* actuals;
    int indexing;
    int slicing;
  };
  for (const Case& c : std::vector<Case>{
           {"a value", vector.decl, positional({integerLiteral("1")}), 1, 0},
           {"a type name", vector.decl, positional({integerMark()}), 0, 1},
           {"a range", vector.decl, rangeActual("1", "2"), 0, 1},
           {"two values of a vector", vector.decl, positional({integerLiteral("1"), integerLiteral("2")}), 0, 0},
           {"two values of a matrix", matrix.decl, positional({integerLiteral("1"), integerLiteral("2")}), 1, 0},
           {"a range of a matrix", matrix.decl, rangeActual("1", "2"), 0, 0},
       }) {
    EXPECT_EQ(rslvIndicesApplicable(c.type, c.actuals), c.indexing) << c.what;
    EXPECT_EQ(rslvSliceApplicable(c.type, c.actuals), c.slicing) << c.what;
    // The tests resolve nothing: a literal keeps its universal type.
    auto* first = static_cast<RslvCmponAsc*>(lsGet(c.actuals->associations, 1));
    // Only the single-value row checks that its literal kept universal_integer after both tests.
    if (first->kind == 1 && std::string(c.what) == "a value") {
      EXPECT_EQ(static_cast<RslvExpr*>(first->second)->resolved->type, universalInteger()) << c.what;
    }
    rslvFreeAggr(c.actuals);
  }
}

// An index constraint on Vector accepts one subtype name or one range. A bare value, or two
// subtype names for one dimension, give 119 with the joined text.
TEST_F(RslvIndex, IndexConstraintNeedsDiscreteRanges) {
  struct Case {
    const char* what;
    ExpAggregate* constraint;
    int code;
  };
  for (const Case& c : std::vector<Case>{
           {"bare value", positional({integerLiteral("10")}), 119},
           {"subtype name", positional({integerMark()}), 0},
           {"range", rangeActual("1", "10"), 0},
           {"one range for two dimensions", positional({integerMark(), integerMark()}), 119},
       }) {
    rslvErrClear();
    EXPECT_EQ(rslvResolveIndexConstraintToType(c.constraint, vector.decl), c.code) << c.what;
    if (c.code != 0) {
      char* expected = rslvTextJoinAggr(c.constraint);
      EXPECT_STREQ(rslvErrTextGet(), expected) << c.what;
      memFree(expected, "rslvTextJoinAggr");
    }
    rslvFreeAggr(c.constraint);
  }
}

// rslvRangeToType resolves both bounds to Integer. A string bound gives 101, and a null range
// gives 101 with empty error text.
TEST_F(RslvIndex, RangeToTypeResolvesBoundsOrAName) {
  RslvRng* bounds = range(integerLiteral("1"), integerLiteral("5"));
  EXPECT_EQ(rslvRangeToType(bounds, integerType.decl), 0);
  EXPECT_EQ(static_cast<RslvExpr*>(bounds->first)->resolved->type, integerType.decl);
  rslvFreeRng(bounds);
  RslvRng* wrong = range(stringLiteral("\"ab\""), integerLiteral("5"));
  EXPECT_EQ(rslvRangeToType(wrong, integerType.decl), 101);
  rslvFreeRng(wrong);
  EXPECT_EQ(rslvRangeToType(nullptr, integerType.decl), 101);
  EXPECT_STREQ(rslvErrTextGet(), "");
}

}  // namespace
