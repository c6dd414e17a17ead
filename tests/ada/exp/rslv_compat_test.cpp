// Type compatibility, list matches, expected-type matches and common types
// over the predefined environment of the fixture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/ac_construct.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"

namespace {

using namespace ada;

// Fixture for the compatibility tests, holding the two call shapes they repeat: a match of one
// element against a target, using either the plain or the base list routine, and a match of one
// expression, freed right after the match.
class Compat : public adatest::AdaFixture {
 protected:
  // The list match of [element] against the target from the scope; the
  // chosen type through *chosen.
  int listMatch(DeclEntity* element, DeclEntity* target, const ASYMHandle& scope, bool base = false,
                DeclEntity** chosen = nullptr) {
    // Both list routines take a list of candidate types, so the single element is wrapped in one
    // and destroyed again once the routine has written c.
    Ls* list = typeList({element});
    // c starts null, so a failed match reports null through chosen, as the private-type test
    // expects from std_.
    DeclEntity* c = nullptr;
    int r = base ? rslv_TypesMatchListBase(scope, list, target, &c) : rslv_TypesMatchList(scope, list, target, &c);
    lsDestroy(list);
    // Passing chosen is optional; callers that leave it null only get the status.
    if (chosen) *chosen = c;
    return r;
  }
  // exprMatch takes over e and frees it after matching, so callers pass freshly created
  // expressions inline and never touch them afterward.
  int exprMatch(RslvExpr* e, DeclEntity* type) {
    int r = rslv_ExprMatchesType(e, type);
    rslvFreeExpr(e);
    return r;
  }
};

// Each pair is tried in the listed order, and most pairs also appear reversed, so
// rslvTypesCompatible is shown to give the same answer both ways. universal_integer fits modular
// and signed types but not Float. universal_float fits Float and also the fixed type Money. Two
// distinct named integer types fail, a type fits itself, and a null side gives 0.
TEST_F(Compat, UniversalTypesFitTheTypesOfTheirNumericClassInEitherOrder) {
  DeclEntity* modular = modularType("Byte").decl;
  DeclEntity* small = integerTypeNamed("Small").decl;
  DeclEntity* money = fixedType("Money").decl;
  struct Case {
    const char* what;
    DeclEntity* a;
    DeclEntity* b;
    int expected;
  };
  const Case cases[] = {
      {"uint/modular", universalInteger(), modular, 1},
      {"modular/uint", modular, universalInteger(), 1},
      {"uint/signed", universalInteger(), small, 1},
      {"signed/uint", small, universalInteger(), 1},
      {"uint/float", universalInteger(), floatType.decl, 0},
      {"float/uint", floatType.decl, universalInteger(), 0},
      {"ufloat/float", universalFloat(), floatType.decl, 1},
      {"ufixed/fixed", universalFixed(), money, 1},
      {"fixed/ufloat", money, universalFloat(), 1},
      {"uint/uint", universalInteger(), universalInteger(), 1},
      {"uint/ufloat", universalInteger(), universalFloat(), 0},
      {"integer/float", integerType.decl, floatType.decl, 0},
      {"integer/small", integerType.decl, small, 0},
      {"same", small, small, 1},
      {"null", nullptr, small, 0},
  };
  // The label is streamed so a failing row names itself.
  for (const Case& c : cases) EXPECT_EQ(rslvTypesCompatible(c.a, c.b), c.expected) << c.what;
}

// The private type Count is completed as an integer type. The same universal element against the
// full view succeeds or fails depending only on the scope handle passed.
TEST_F(Compat, UniversalValueTakesAPrivateTypesFullViewOnlyInsideItsPackage) {
  auto [partial, full] = privateIntegerType("Count");
  DeclEntity* chosen = nullptr;
  // From user the match succeeds and the chosen type is the full view itself.
  EXPECT_EQ(listMatch(universalInteger(), full.decl, user, false, &chosen), 1);
  EXPECT_EQ(chosen, full.decl);
  // From std_ the match fails and chosen is overwritten with null rather than keeping the earlier
  // value.
  EXPECT_EQ(listMatch(universalInteger(), full.decl, std_, false, &chosen), 0);
  EXPECT_EQ(chosen, nullptr);
  // An empty scope handle is accepted and gives a match.
  EXPECT_EQ(listMatch(universalInteger(), full.decl, ASYMHandle{}), 1);
  // For Integer, which is not private, rslv_FullViewVisible gives 1 even from std_.
  EXPECT_EQ(rslv_FullViewVisible(std_, integerType.decl), 1);
}

// Each row has the expected result of the plain and the base variant. They differ only for Float
// against universal_fixed, which only the base variant accepts. Integer never fits
// universal_float, and universal_integer never fits Float, in either variant.
TEST_F(Compat, ListMatchAgainstUniversalTargetsAndTheBaseVariant) {
  DeclEntity* money = fixedType("Money").decl;
  struct Case {
    DeclEntity* element;
    DeclEntity* target;
    int plain;
    int base;
  };
  const Case cases[] = {
      {floatType.decl, universalFixed(), 0, 1},
      {money, universalFixed(), 1, 1},
      {floatType.decl, universalFloat(), 1, 1},
      {integerType.decl, universalInteger(), 1, 1},
      {integerType.decl, universalFloat(), 0, 0},
      {universalInteger(), floatType.decl, 0, 0},
      {universalFloat(), money, 1, 1},
  };
  for (const Case& c : cases) {
    // The element and target names are streamed so a failing row can be told apart.
    EXPECT_EQ(listMatch(c.element, c.target, user), c.plain) << nameOf(c.element) << " " << nameOf(c.target);
    EXPECT_EQ(listMatch(c.element, c.target, user, true), c.base) << nameOf(c.element) << " " << nameOf(c.target);
  }
  // The first match ends the walk and gives the chosen type.
  Ls* list = typeList({floatType.decl, universalInteger(), integerType.decl});
  DeclEntity* chosen = nullptr;
  // Float does not fit Integer, so the walk passes over it; the chosen type comes back as Integer.
  EXPECT_EQ(rslv_TypesMatchList(user, list, integerType.decl, &chosen), 1);
  EXPECT_EQ(chosen, integerType.decl);
  lsDestroy(list);
}

// Named access types A and B both designate Integer yet do not match each other, while A matches
// itself. Access types marked with acImplicitSet match a named one in either direction when both
// designate Integer. They do not match when the designated types differ, Float against Integer.
TEST_F(Compat, AnonymousAccessTypesMatchByDesignatedTypeNamedOnesOnlyWhenTheSame) {
  ASYMHandle a = accessType("A", integerType);
  ASYMHandle b = accessType("B", integerType);
  ASYMHandle anonymous = accessType("Anon", integerType);
  // Only the types passed to acImplicitSet take the designated-type rule; A and B stay under the
  // same-type rule.
  acImplicitSet(store, anonymous.decl);
  ASYMHandle toFloat = accessType("Anon_Float", floatType);
  acImplicitSet(store, toFloat.decl);
  EXPECT_EQ(listMatch(a.decl, b.decl, user), 0);
  EXPECT_EQ(listMatch(a.decl, a.decl, user), 1);
  EXPECT_EQ(listMatch(anonymous.decl, a.decl, user), 1);
  EXPECT_EQ(listMatch(a.decl, anonymous.decl, user), 1);
  EXPECT_EQ(listMatch(toFloat.decl, a.decl, user), 0);
}

// Each row gives the expected result for null and for a string literal against one type. null fits
// the object access type and the access-to-subprogram type only. The string fits String but not an
// array of Integer.
TEST_F(Compat, NullMatchesAccessTypesOnlyAndStringsArraysOfCharacters) {
  ASYMHandle pointer = accessType("Ptr", integerType);
  ASYMHandle action = accessToSubprogram("Action");
  ASYMHandle record = recordType("Rec");
  ASYMHandle numbers = arrayType("Numbers", integerType);
  struct Case {
    const char* what;
    DeclEntity* type;
    int null;
    int string;
  };
  const Case cases[] = {
      {"access", pointer.decl, 1, 0},       {"access procedure", action.decl, 1, 0},
      {"record", record.decl, 0, 0},        {"Integer", integerType.decl, 0, 0},
      {"String", string.decl, 0, 1},        {"array of Integer", numbers.decl, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh null expression is made for each row because exprMatch frees it.
    EXPECT_EQ(exprMatch(rslvCreateExprNULL("null", user), c.type), c.null) << c.what;
    EXPECT_EQ(exprMatch(stringLiteral("\"ab\""), c.type), c.string) << c.what;
  }
  // An aggregate fits a record type whatever its components.
  EXPECT_EQ(exprMatch(rslvCreateExprAggr(positional({stringLiteral("\"x\""), real("1.5")}), user), record.decl), 1);
  // An aggregate does not fit a scalar type, even with a single integer component.
  EXPECT_EQ(exprMatch(rslvCreateExprAggr(positional({integerLiteral("1")}), user), integerType.decl), 0);
}

// Literals match through their universal type: 3 fits Small but not Float, and 3.0 fits Float. An
// expression already resolved to Integer does not fit the distinct integer type Small, while one
// resolved to Small does.
TEST_F(Compat, ExpressionsMatchThroughTheirPossibleTypes) {
  ASYMHandle small = integerTypeNamed("Small");
  EXPECT_EQ(exprMatch(integerLiteral("3"), small.decl), 1);
  EXPECT_EQ(exprMatch(integerLiteral("3"), floatType.decl), 0);
  EXPECT_EQ(exprMatch(real("3.0"), floatType.decl), 1);
  EXPECT_EQ(exprMatch(resolvedExpr("X", integerType.decl), small.decl), 0);
  EXPECT_EQ(exprMatch(resolvedExpr("X", small.decl), small.decl), 1);
}

// rslvCommonTypes2 keeps the specific types that both lists accept. A universal entry on one side
// admits the other side's specific types of its class, in the order of the specific list. With
// specific types on both sides, the order of the first list is kept, as in I2 then Float. Two
// universal lists or two unrelated types give an empty result.
TEST_F(Compat, CommonTypesFollowTheOrderOfTheSpecificList) {
  DeclEntity* i1 = integerTypeNamed("I1").decl;
  DeclEntity* i2 = integerTypeNamed("I2").decl;
  struct Case {
    std::vector<DeclEntity*> first;
    std::vector<DeclEntity*> second;
    std::vector<DeclEntity*> expected;
  };
  const Case cases[] = {
      {{universalInteger()}, {i1, i2}, {i1, i2}},
      {{i1, i2}, {universalInteger()}, {i1, i2}},
      {{universalInteger()}, {universalInteger()}, {}},
      {{i2, floatType.decl}, {universalFloat(), i2}, {i2, floatType.decl}},
      {{i1}, {i2}, {}},
  };
  for (const Case& c : cases) {
    Ls* a = rslvCellListNew();
    Ls* b = rslvCellListNew();
    for (DeclEntity* t : c.first) rslvCellListAppend(a, t);
    for (DeclEntity* t : c.second) rslvCellListAppend(b, t);
    Ls* out = nullptr;
    // out starts null and is filled by the call, then destroyed with the inputs after each row.
    rslvCommonTypes2(user, a, b, &out);
    EXPECT_EQ(typesOf(out), c.expected);
    lsDestroy(out);
    lsDestroy(a);
    lsDestroy(b);
  }
  // A null list leaves the out list as it is.
  Ls* out = nullptr;
  // Even with both inputs null, out comes back as an empty list rather than staying null.
  rslvCommonTypes2(user, nullptr, nullptr, &out);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(lsSize(out), 0);
  lsDestroy(out);
}

// Two lists holding only universal_integer and one holding I1 give I1 alone, so the universal
// entries do not add a type of their own.
TEST_F(Compat, CommonTypesOfThreeListsPreferTheFirstSpecificType) {
  DeclEntity* i1 = integerTypeNamed("I1").decl;
  Ls* a = typeList({universalInteger()});
  Ls* b = typeList({universalInteger()});
  Ls* c = typeList({i1});
  Ls* out = nullptr;
  rslvCommonTypes3(user, a, b, c, &out);
  EXPECT_EQ(typesOf(out), std::vector<DeclEntity*>{i1});
  for (Ls* l : {a, b, c, out}) lsDestroy(l);
}

}  // namespace

namespace {

using namespace ada;

// Fixture for matching access attributes against access types. accessOf builds Prefix'Access with
// the prefix already resolved, and matches frees the expression after the match.
class AccessMatch : public adatest::AdaFixture {
 protected:
  // Prefix'Access as a name expression, the prefix resolved to the entity.
  RslvExpr* accessOf(const char* prefix, const ASYMHandle& entity, DeclEntity* type) {
    // The resolved prefix is wrapped as an attribute, then a name, then an expression, which is
    // the form rslv_ExprMatchesType is given.
    RslvAttr* attribute = rslvCreateAttr(resolvedName(prefix, entity, type), rslvCreateAttrDsgACCESS("Access", 5, 9));
    return rslvCreateExprName(rslvCreateNameAttr(attribute));
  }
  int matches(RslvExpr* e, DeclEntity* type) {
    int r = rslv_ExprMatchesType(e, type);
    rslvFreeExpr(e);
    return r;
  }
};

// V'Access fits only the access type designating Integer, and Q'Access only the
// access-to-subprogram type. Neither fits Integer itself. An allocator of Integer follows the same
// designated-type rule.
TEST_F(AccessMatch, AccessAttributesAndAllocatorsFitByDesignatedType) {
  ASYMHandle v = variable("V", integerType);
  ASYMHandle q = procedure("Q", {{"X", integerType}});
  ASYMHandle toInteger = accessType("Int_Ptr", integerType);
  ASYMHandle toFloat = accessType("Float_Ptr", floatType);
  ASYMHandle action = accessToSubprogram("Action");
  struct Case {
    const char* what;
    bool procedurePrefix;
    DeclEntity* type;
    int expected;
  };
  const Case cases[] = {
      {"V'Access to Int_Ptr", false, toInteger.decl, 1},
      {"V'Access to Float_Ptr", false, toFloat.decl, 0},
      {"V'Access to Action", false, action.decl, 0},
      {"Q'Access to Action", true, action.decl, 1},
      {"Q'Access to Int_Ptr", true, toInteger.decl, 0},
      {"V'Access to Integer", false, integerType.decl, 0},
  };
  for (const Case& c : cases) {
    // The procedure prefix gets no type; the variable prefix gets its type Integer.
    RslvExpr* e = c.procedurePrefix ? accessOf("Q", q, nullptr) : accessOf("V", v, integerType.decl);
    EXPECT_EQ(matches(e, c.type), c.expected) << c.what;
  }
  // new Integer
  auto allocator = [&](DeclEntity* type) {
    // Only the allocated type is set in this resolution; both handles are empty.
    RslvResolved* r = rslvCreateResolvedRecord(type, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0);
    return rslvCreateExprAllocator(text("new T"), r, user);
  };
  // Each allocator call builds a fresh expression, since matches frees it.
  EXPECT_EQ(matches(allocator(integerType.decl), toInteger.decl), 1);
  EXPECT_EQ(matches(allocator(integerType.decl), toFloat.decl), 0);
  EXPECT_EQ(matches(allocator(integerType.decl), integerType.decl), 0);
  RslvExpr* null = rslvCreateExprNULL("null", user);
  // null is accepted against Action by the subprogram-designation test.
  EXPECT_EQ(rslv_DesignatesSubprogram(null, action.decl), 1);
  rslvFreeExpr(null);
}

}  // namespace
