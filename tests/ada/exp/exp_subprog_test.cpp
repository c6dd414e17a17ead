// The subprogram actions on the fixture's library: heads declared as bodies,
// turned into specs by the end of a declaration or paired by the start of a
// body, shared names, library profiles compared, subunits counted once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/exp/exp.h"
#include "ada/exp/units/exp_package.h"
#include "ada/exp/units/exp_subprog.h"
#include "ada/front/adadecl.h"
#include "exp_units_fixture.h"

namespace {

using namespace ada;

// Adds helpers that declare procedure heads, in parameters and library package bodies on top of
// the unit fixture. TearDown clears the designator flag, so a test that stops between a subunit
// head and its body start does not hand the flag to the next test.
class ExpSubprog : public adatest::ExpUnits {
 protected:
  void TearDown() override {
    // The flag is cleared before the base TearDown calls exp_Finish.
    exp_DesignatorFlagSet(0);
    ExpUnits::TearDown();
  }
  ASYMHandle head(const ASYMHandle& region, std::initializer_list<const char*> name, int* code = nullptr,
                  Ls* separate = nullptr) {
    ASYMHandle out;
    int st = expProcedureId(region, dotted(name), nullptr, separate, 0, 0, &out);
    if (code) *code = st;
    return out;
  }
  // One in parameter of the type, as the parser declares it after the head.
  void param(const ASYMHandle& subprogram, const char* name, const ASYMHandle& type) {
    DeclEntity* p = nullptr;
    acParamDeclCreate(store, subprogram.decl, 0, name, &p);
    acRefOriginLink(store, p, 1, 20);
    acParamDecl(store, subprogram.decl, p, type.decl, 1, 24, 2, 0, nullptr);
    // The parameter goes into the symbol as well as the declaration, so the profiles compared in
    // the library cases include it.
    asymAddParam(subprogram, p, name, 2, type.decl, 0, 0);
  }
  // A library package body to declare subprograms in.
  ASYMHandle packageBody(const char* name) {
    ASYMHandle s;
    // The spec is opened first so that the body has a spec of the same name; only the body's
    // handle is returned, as the region the tests declare in.
    expPackageSpec(compUnit(), dotted({name}), nullptr, 0, 0, &s);
    ASYMHandle b;
    expPackageBody(compUnit(), dotted({name}), nullptr, nullptr, &b);
    return b;
  }
};

// Each head starts out as a body. expSubprogD, the end of a declaration, turns it into a spec and
// copies its abstract and null arguments into the DF_ABSTRACT and DF_NULL_PROCEDURE flags.
TEST_F(ExpSubprog, DeclarationEndsSetTheAbstractAndNullFlags) {
  struct Case {
    const char* name;
    int isAbstract;
    int isNull;
    bool abstractBit;
    bool nullBit;
  } cases[] = {
      {"Plain", 0, 0, false, false},
      {"Nothing", 0, 1, false, true},
      {"Deferred", 1, 0, true, false},
  };
  for (const Case& c : cases) {
    ASYMHandle h = head(user, {c.name});
    ASSERT_NE(h.decl, nullptr) << c.name;
    EXPECT_TRUE(alIsBody(store, h.decl)) << c.name;
    EXPECT_EQ(expSubprogD(h, c.isAbstract, c.isNull), 0) << c.name;
    EXPECT_TRUE(alIsSpec(store, h.decl)) << c.name;
    EXPECT_EQ(acFlag(h.decl, DF_ABSTRACT), c.abstractBit) << c.name;
    EXPECT_EQ(acFlag(h.decl, DF_NULL_PROCEDURE), c.nullBit) << c.name;
  }
}

// Flag 20 is absent on the first procedure while it is alone. After a second head of the same name
// in the same package body, both declarations carry it.
TEST_F(ExpSubprog, TwoProceduresOfOneNameInABodyBothShareTheName) {
  ASYMHandle region = packageBody("Holder");
  ASYMHandle first = head(region, {"Twice"});
  EXPECT_EQ(expSubprogBody(first, 0), 0);
  EXPECT_FALSE(acFlag(first.decl, 20));
  ASYMHandle second = head(region, {"Twice"});
  param(second, "X", integerType);
  ASSERT_NE(second.decl, nullptr);
  EXPECT_TRUE(acFlag(first.decl, 20));
  EXPECT_TRUE(acFlag(second.decl, 20));
}

// The library spec has X of Integer. The body's X is Integer for Same and Boolean for Differs, so
// expSubprogBody returns 0 or 172. In both cases there is one relation 148, the spec is the body's
// parent unit and a CFG is attached, so a profile mismatch still leaves the pair joined.
TEST_F(ExpSubprog, LibraryBodyIsComparedWithItsSpec) {
  struct Case {
    const char* name;
    bool sameProfile;
    int code;
  } cases[] = {{"Same", true, 0}, {"Differs", false, 172}};
  for (const Case& c : cases) {
    ASYMHandle s = head(compUnit(), {c.name});
    param(s, "X", integerType);
    ASSERT_EQ(expSubprogD(s, 0, 0), 0) << c.name;
    int code = -1;
    // A second library head of a name that already has a spec succeeds with code 0.
    ASYMHandle b = head(compUnit(), {c.name}, &code);
    ASSERT_EQ(code, 0) << c.name;
    param(b, "X", c.sameProfile ? integerType : boolean);
    EXPECT_EQ(expSubprogBody(b, 0), c.code) << c.name;
    EXPECT_EQ(tie(b.decl, 148).size(), 1u) << c.name;
    ASYMHandle joined;
    asymParentUnit(b, 0, &joined);
    EXPECT_EQ(joined.decl, s.decl) << c.name;
    EXPECT_NE(alCfgOf(b.decl), nullptr) << c.name;
  }
}

// Inside a package body the spec and body are paired when the body starts. The first body gets one
// relation 148 to Work at 0:0. A further head of the name, started as a body, is refused with 126
// and gets no relation.
TEST_F(ExpSubprog, NestedBodyIsPairedWithItsSpecWhenItStarts) {
  ASYMHandle region = packageBody("Pairs");
  ASYMHandle specInBody = head(region, {"Work"});
  ASSERT_EQ(expSubprogD(specInBody, 0, 0), 0);
  ASYMHandle b = head(region, {"Work"});
  EXPECT_EQ(expSubprogBody(b, 0), 0);
  EXPECT_EQ(tie(b.decl, 148), std::vector<std::string>{"148 Work 0:0"});
  ASYMHandle again = head(region, {"Work"});
  EXPECT_EQ(expSubprogBody(again, 0), 126);
  EXPECT_TRUE(tie(again.decl, 148).empty());
}

// Starting a body on the user region, which is not a subprogram head, returns 122. A head with no
// name returns 0 and hands back the region itself. A procedure head inside a task spec returns 124
// with no declaration.
TEST_F(ExpSubprog, HardFailuresOfTheBodyStartAndTheHead) {
  ASYMHandle out;
  EXPECT_EQ(expSubprogBody(user, 0), 122);
  EXPECT_EQ(expProcedureId(user, nullptr, nullptr, nullptr, 0, 0, &out), 0);
  EXPECT_EQ(out.decl, user.decl);
  ASYMHandle task;
  DeclEntity* taskSpec = nullptr;
  acTaskSpec(store, userDecl, "Worker", 0, nullptr, &taskSpec, nullptr);
  acRefOriginLink(store, taskSpec, 2, 1);
  asymAddScopeSymbol({user, "Worker", taskSpec, taskSpec, 1, ASYM_TASK, &task});
  int code = -1;
  ASYMHandle none = head(task, {"Inside"}, &code);
  EXPECT_EQ(code, 124);
  EXPECT_EQ(none.decl, nullptr);
}

TEST_F(ExpSubprog, LibrarySubunitIsCountedOnceAsSpecBody) {
  adadecl_Init();
  adadeclFreeUnneededSet(1);
  adadeclFile("host.adb", {"host-specbody"}, {});
  adadeclFile("host-part.adb", {"host.part-specbody"}, {});
  adadecl_BuildUnitDeps();
  // The file is asked for twice, so the unit's use count starts at 2 and a single decrement can be
  // seen.
  adadecl_FileToParse("host-part.adb");
  adadecl_FileToParse("host-part.adb");
  ASSERT_EQ(adadecl_UseCount("host.part-specbody"), 2);

  ASYMHandle host = head(compUnit(), {"Host"});
  ASSERT_EQ(expSubprogBody(host, 0), 0);
  ASYMHandle stub = head(host, {"Part"});
  // The 1 makes the nested head Part a stub inside the body of Host.
  expSubprogBody(stub, 1);
  EXPECT_TRUE(alIsStub(store, stub.decl));

  int code = -1;
  ASYMHandle sub = head(compUnit(), {"Part"}, &code, dotted({"Host"}, 4));
  EXPECT_EQ(code, 0);
  ASSERT_NE(sub.decl, nullptr);
  // The subunit head sets the designator flag; the body start clears it and lowers the use count
  // from 2 to 1.
  EXPECT_EQ(exp_DesignatorFlag(), 1);
  EXPECT_EQ(expSubprogBody(sub, 0), 0);
  EXPECT_EQ(exp_DesignatorFlag(), 0);
  EXPECT_EQ(adadecl_UseCount("host.part-specbody"), 1);
  EXPECT_EQ(tie(sub.decl, 145), std::vector<std::string>{"145 Host 4:9"});
  EXPECT_EQ(tie(sub.decl, 102).size(), 1u);
  adadecl_Finish();
}

// A function head is made by expFunctionDesignator; its symbol kind is ASYM_FUNCTION and its
// declaration kind 24.
TEST_F(ExpSubprog, FunctionHeadIsTheProcedureHeadWithFunctionKinds) {
  ASYMHandle out;
  ASSERT_EQ(expFunctionDesignator(user, dotted({"Value"}), 0, 0, nullptr, nullptr, 0, 0, &out), 0);
  EXPECT_EQ(asymHandleKind(out), ASYM_FUNCTION);
  std::int16_t kind = 0;
  alDeclKind(store, out.decl, &kind);
  EXPECT_EQ(kind, 24);
}

}  // namespace
