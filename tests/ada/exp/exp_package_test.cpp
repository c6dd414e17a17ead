// The package head, body and stub actions on the fixture's library: library
// specs, child units and subunits with their ties, bodies joined to their
// specs, nested packages and the regions that accept them, and the hard and
// pending codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/exp/exp.h"
#include "ada/exp/units/exp_package.h"
#include "exp_units_fixture.h"

namespace {

using namespace ada;

// Fixture with two thin wrappers over the package actions; each returns the new declaration's
// handle and passes the action's status back, so a test can check both.
class ExpPackage : public adatest::ExpUnits {
 protected:
  // Declares a library-level package spec: the region is always the compilation unit, and the two
  // zero arguments are passed as they stand. The status reaches *code only when a pointer is
  // given, so a caller that does not care can omit it.
  ASYMHandle spec(std::initializer_list<const char*> name, int* code = nullptr) {
    ASYMHandle out;
    int st = expPackageSpec(compUnit(), dotted(name), nullptr, 0, 0, &out);
    if (code) *code = st;
    return out;
  }
  // Declares a package body inside region; separate, when given, names the parent of a subunit.
  // Unlike spec, the status pointer is required and always written.
  ASYMHandle body(const ASYMHandle& region, std::initializer_list<const char*> name, int* code,
                  Ls* separate = nullptr) {
    ASYMHandle out;
    *code = expPackageBody(region, dotted(name), nullptr, separate, &out);
    return out;
  }
};

TEST_F(ExpPackage, ChildLibraryUnitsTieToTheirParentsAtTheParentsName) {
  // A, A.B and A.B.C are declared in that order, so each child finds its parent already declared.
  ASYMHandle a = spec({"A"});
  int code = -1;
  ASYMHandle b = spec({"A", "B"}, &code);
  EXPECT_EQ(code, 0);
  ASYMHandle c = spec({"A", "B", "C"}, &code);
  EXPECT_EQ(code, 0);
  ASSERT_NE(c.decl, nullptr);
  EXPECT_EQ(longName(c.decl), "A.B.C");
  // Each tie row is relation code, target name and position. B ties to A at 1:9 and C ties to B at
  // 1:11, so a child ties to its immediate parent, not to the root.
  EXPECT_EQ(tie(b.decl, 133), std::vector<std::string>{"133 A 1:9"});
  EXPECT_EQ(tie(c.decl, 133), std::vector<std::string>{"133 B 1:11"});
  EXPECT_EQ(asymHandleKind(c), ASYM_PACKAGE);
  // The spec of A is a real unit, not a placeholder made on behalf of its children.
  EXPECT_TRUE(alIsCompUnitPlaceholder(store, a.decl) == 0);
}

TEST_F(ExpPackage, LibraryBodyCompletesItsSpecAndSeesItsDeclarations) {
  ASYMHandle s = spec({"Lib"});
  int code = -1;
  ASYMHandle b = body(compUnit(), {"Lib"}, &code);
  EXPECT_EQ(code, 0);
  ASSERT_NE(b.decl, nullptr);
  EXPECT_EQ(tie(b.decl, 148), std::vector<std::string>{"148 Lib 0:0"});
  ASYMHandle joined;
  // With 0, asymParentUnit yields the spec the body completes; it must be the very declaration
  // that spec returned.
  asymParentUnit(b, 0, &joined);
  EXPECT_EQ(joined.decl, s.decl);
  EXPECT_EQ(asymHandleKind(b), ASYM_PACKAGE_BODY);
}

TEST_F(ExpPackage, NestedBodiesWithoutSpecOrTwiceAreDeclaredWithAPendingCode) {
  ASYMHandle s = spec({"Outer"});
  int code = -1;
  ASYMHandle outer = body(compUnit(), {"Outer"}, &code);
  ASSERT_EQ(code, 0);
  // Q has no spec in Outer: code 125 with Q as the error text. The body is still declared, exactly
  // once, in Outer.
  ASYMHandle lonely = body(outer, {"Q"}, &code);
  EXPECT_EQ(code, 125);
  EXPECT_STREQ(expErrTextGet(), "Q");
  ASSERT_NE(lonely.decl, nullptr);
  EXPECT_EQ(symbols(outer, "Q").size(), 1u);

  ASYMHandle inner;
  // Inner is declared in the spec s, but its body goes into the body outer, which finds the spec
  // through it.
  ASSERT_EQ(expPackageSpec(s, dotted({"Inner"}), nullptr, 0, 0, &inner), 0);
  ASYMHandle first = body(outer, {"Inner"}, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(tie(first.decl, 148), std::vector<std::string>{"148 Inner 0:0"});
  // A second body of Inner gives 126 and is still declared, but without a 148 tie, so only the
  // first body completes the spec.
  ASYMHandle second = body(outer, {"Inner"}, &code);
  EXPECT_EQ(code, 126);
  ASSERT_NE(second.decl, nullptr);
  EXPECT_TRUE(tie(second.decl, 148).empty());
}

TEST_F(ExpPackage, MissingParentsAreReportedAndTheUnitIsStillDeclared) {
  int code = -1;
  // Missing was never declared: 161 names the missing parent, yet the child is declared under its
  // full dotted name.
  ASYMHandle child = spec({"Missing", "Q"}, &code);
  EXPECT_EQ(code, 161);
  EXPECT_STREQ(expErrTextGet(), "Missing");
  ASSERT_NE(child.decl, nullptr);
  EXPECT_EQ(nameOf(child.decl), "Q");
  EXPECT_EQ(longName(child.decl), "Missing.Q");
  ASYMHandle childBody = body(compUnit(), {"Absent", "Q"}, &code);
  EXPECT_EQ(code, 161);
  EXPECT_STREQ(expErrTextGet(), "Absent");
  ASSERT_NE(childBody.decl, nullptr);
  EXPECT_EQ(longName(childBody.decl), "Absent.Q");

  // A subunit whose separate parent Gone does not exist fails the same way and names Gone.
  ASYMHandle sub = body(compUnit(), {"R"}, &code, dotted({"Gone"}));
  EXPECT_EQ(code, 161);
  EXPECT_STREQ(expErrTextGet(), "Gone");
  ASSERT_NE(sub.decl, nullptr);
  EXPECT_EQ(nameOf(sub.decl), "R");
}

TEST_F(ExpPackage, SubunitTiesToItsParentBodyAndStub) {
  spec({"Host"});
  int code = -1;
  ASYMHandle host = body(compUnit(), {"Host"}, &code);
  ASSERT_EQ(code, 0);
  // Part has no spec in Host (125); expBodyStub then marks that same declaration as a stub.
  ASYMHandle stub = body(host, {"Part"}, &code);
  EXPECT_EQ(code, 125);
  ASSERT_EQ(expBodyStub(stub), 0);
  EXPECT_TRUE(alIsStub(store, stub.decl));

  // The 3 passed to dotted reappears in the position 3:9 of the tie to Host.
  ASYMHandle sub = body(compUnit(), {"Part"}, &code, dotted({"Host"}, 3));
  ASSERT_NE(sub.decl, nullptr);
  EXPECT_EQ(tie(sub.decl, 145), std::vector<std::string>{"145 Host 3:9"});
  // Besides the 145 tie to Host, exactly one 102 row is expected.
  EXPECT_EQ(tie(sub.decl, 102).size(), 1u);
  EXPECT_EQ(code, 125);
}

TEST_F(ExpPackage, ASecondStandardBecomesStandard2) {
  int code = -1;
  // The fixture already has STANDARD, so a second one is renamed Standard2 with code 186 instead
  // of being refused.
  ASYMHandle s = spec({"STANDARD"}, &code);
  EXPECT_EQ(code, 186);
  ASSERT_NE(s.decl, nullptr);
  EXPECT_EQ(nameOf(s.decl), "Standard2");
}

TEST_F(ExpPackage, NullNameLeavesTheRegionCurrent) {
  ASYMHandle out;
  // A null name declares nothing: both actions return 0 and hand back the region they were given.
  EXPECT_EQ(expPackageSpec(user, nullptr, nullptr, 0, 0, &out), 0);
  EXPECT_EQ(out.decl, user.decl);
  EXPECT_EQ(expPackageBody(user, nullptr, nullptr, nullptr, &out), 0);
  EXPECT_EQ(out.decl, user.decl);
}

TEST_F(ExpPackage, NestedUnitsAreCheckedAgainstTheirRegion) {
  struct Case {
    bool isBody;
    const char* name;
    int code;
  } cases[] = {
      {false, "Fresh", 0},    // a package in a package spec
      {false, "Integer2", 0}, // another fresh name
      {false, "Fresh", 123},  // the name is already declared in P
      {true, "Fresh", 124},   // a package body in a package spec
  };
  // The cases share P and run in order: the third fails with 123 only because the first already
  // declared Fresh there.
  for (const Case& c : cases) {
    ASYMHandle out;
    int code = c.isBody ? expPackageBody(user, dotted({c.name}), nullptr, nullptr, &out)
                        : expPackageSpec(user, dotted({c.name}), nullptr, 0, 0, &out);
    EXPECT_EQ(code, c.code) << c.name << (c.isBody ? " body" : " spec");
    if (c.code == 0) {
      EXPECT_EQ(asymHandleKind(out), ASYM_PACKAGE) << c.name;
    }
  }
  // Neither the duplicate spec nor the refused body added a second Fresh to P.
  EXPECT_EQ(symbols(user, "Fresh").size(), 1u);
}

}  // namespace
