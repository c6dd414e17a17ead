// The shared fixture of the Ada semantic tests: the predefined environment
// is found the way the resolver finds it, and the declaration helpers build
// what the dump shows.
#include "ada/support/ada_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"

namespace {

using namespace ada;
using adatest::AdaFixture;

// Each case pairs a Standard lookup with the fixture declaration it must find and the kind
// alTypeKind reports. Boolean and Character share 2, Integer and root_integer share 3, Float and
// root_real share 4.
TEST_F(AdaFixture, PredefinedEnvironmentIsFoundThroughTheSymbolTables) {
  struct Case {
    const char* name;
    int (*find)(ASYMHandle*);
    DeclEntity* expected;
    std::int16_t typeKind;
  };
  const Case cases[] = {
      {"Boolean", asymStdBoolean, boolean.decl, 2},   {"Integer", asymStdInteger, integerType.decl, 3},
      {"Float", asymStdFloat, floatType.decl, 4},     {"Character", asymStdCharacter, character.decl, 2},
      {"String", asymStdString, string.decl, 6},      {"Duration", asymStdDuration, duration.decl, 5},
      {"root_integer", asymStdRootInteger, standardDecl("root_integer"), 3},
      {"root_real", asymStdRootReal, standardDecl("root_real"), 4},
  };
  for (const Case& c : cases) {
    ASYMHandle h;
    ASSERT_EQ(c.find(&h), 0) << c.name;
    EXPECT_EQ(h.decl, c.expected) << c.name;
    DeclEntity* type = nullptr;
    // The kind is asked of the declaration's type, which alTypeOf finds first.
    alTypeOf(store, h.decl, &type);
    std::int16_t kind = 0;
    alTypeKind(store, type, &kind);
    EXPECT_EQ(kind, c.typeKind) << c.name;
  }
  ASYMHandle undefined;
  asymStdUndefinedType(&undefined);
  EXPECT_NE(undefined.decl, nullptr);
  // The universal types report kinds 1, 2 and 3 in the order integer, fixed, float.
  EXPECT_EQ(alUniversalKind(store, universalInteger()), 1);
  EXPECT_EQ(alUniversalKind(store, universalFixed()), 2);
  EXPECT_EQ(alUniversalKind(store, universalFloat()), 3);
  EXPECT_EQ(alIsCharacterType(store, character.decl), 1);
  // The resolver works on the fixture's own store, so what it declares is seen by these checks.
  EXPECT_EQ(rslvStore(), store);
}

TEST_F(AdaFixture, DeclarationsOfTheTestAreDumpedAsRows) {
  constant("C", integerType, 5);
  variable("V", integerType);
  procedure("Q", {{"X", integerType}});
  function("F", boolean);
  // One row per declaration of P, in order of creation and starting with P itself, giving name and
  // kind code. Q's parameter X follows Q.
  EXPECT_EQ(declRows(userDecl), (std::vector<std::string>{"P 30", "C 90", "V 93", "Q 38", "X 35", "F 19"}));

  std::vector<ASYMHandle> c = symbols(user, "C");
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(asymHandleKind(c[0]), ASYM_OBJECT);
  // The constant's only relation is 150 to Integer, and its static value 5 is kept.
  EXPECT_EQ(relationRows(c[0].decl), (std::vector<std::string>{"C 150 Integer"}));
  double value = 0;
  alStaticValue(store, c[0].decl, &value);
  EXPECT_EQ(value, 5.0);

  std::vector<ASYMHandle> q = symbols(user, "Q");
  ASSERT_EQ(q.size(), 1u);
  // The symbol table keeps Q's parameter list, whose single entry is typed Integer.
  ASSERT_NE(asymParamList(q[0]), nullptr);
  ASSERT_EQ(asymParamList(q[0])->size(), 1u);
  EXPECT_EQ(asymParamList(q[0])->front().type, integerType.decl);
  std::vector<ASYMHandle> f = symbols(user, "F");
  ASSERT_EQ(f.size(), 1u);
  // A function's handle type is its result type.
  EXPECT_EQ(asymHandleType(f[0]), boolean.decl);
}

}  // namespace
