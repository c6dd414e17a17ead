// The task, protected and entry actions on the fixture's library: specs that
// complete an incomplete type or repeat a name, the regions that accept a
// nested body, bodies joined to their specs (a subunit that replaces an
// earlier body too), entries and their homographs, entry bodies and
// barriers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/exp/exp.h"
#include "ada/exp/exp_units_fixture.h"
#include "ada/exp/tasks/exp_tasks.h"
#include "ada/exp/units/exp_package.h"

namespace {

using namespace ada;

class ExpTasks : public adatest::ExpUnits {
 protected:
  static ExpToken tok(const char* name, int line = 5, int column = 9) { return ExpToken{name, line, column}; }

  ASYMHandle taskSpec(const ASYMHandle& region, const char* name, int isType, int* code = nullptr) {
    ASYMHandle out = region;
    int st = expTaskSpec(region, tok(name), isType, &out);
    if (code) *code = st;
    return out;
  }
  ASYMHandle taskBody(const ASYMHandle& region, const char* name, int* code, Ls* separate = nullptr) {
    ASYMHandle out = region;
    *code = expTaskBody(region, tok(name, 7), nullptr, separate, &out);
    return out;
  }
  ASYMHandle protectedBody(const ASYMHandle& region, const char* name, int* code) {
    ASYMHandle out = region;
    *code = expProtectedBody(region, tok(name, 8), nullptr, nullptr, &out);
    return out;
  }
  // A library package spec and its body.
  std::pair<ASYMHandle, ASYMHandle> package(const char* name) {
    ASYMHandle spec;
    EXPECT_EQ(expPackageSpec(compUnit(), dotted({name}), nullptr, 0, 0, &spec), 0);
    ASYMHandle body;
    EXPECT_EQ(expPackageBody(compUnit(), dotted({name}), nullptr, nullptr, &body), 0);
    return {spec, body};
  }
  static ASYMHandle specOf(const ASYMHandle& body) {
    ASYMHandle spec;
    asymParentUnit(body, 0, &spec);
    return spec;
  }
  static int kindOf(const DeclEntity* d) {
    std::int16_t k = 0;
    alDeclKind(nullptr, d, &k);
    return k;
  }
};

TEST_F(ExpTasks, TaskTypeCompletesAnEarlierIncompleteTypeOfItsName) {
  ASYMHandle incomplete = declare(user, "T");
  int code = -1;
  ASYMHandle t = taskSpec(user, "T", 1, &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(asymHandleKind(t), ASYM_TASK_TYPE);
  EXPECT_EQ(targets(t.decl, 108), std::vector<DeclEntity*>{incomplete.decl});
  EXPECT_TRUE(alIsTaskType(store, t.decl));

  // Without an earlier type a new task type; a variable of that name is in
  // the way.
  ASYMHandle fresh = taskSpec(user, "Worker", 1, &code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(targets(fresh.decl, 108).empty());
  variable("V", integerType);
  taskSpec(user, "V", 1, &code);
  EXPECT_EQ(code, 123);
  EXPECT_STREQ(expErrTextGet(), "V");
}

TEST_F(ExpTasks, SingleUnitWhoseNameIsUsedIsNotDeclared) {
  int code = -1;
  ASYMHandle first = taskSpec(user, "Server", 0, &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(asymHandleKind(first), ASYM_TASK);
  ASYMHandle again = taskSpec(user, "Server", 0, &code);
  EXPECT_EQ(code, 123);
  EXPECT_EQ(again.decl, user.decl);  // the region stays current
  EXPECT_EQ(symbols(user, "Server").size(), 1u);

  ASYMHandle guard;
  EXPECT_EQ(expProtectedSpec(user, tok("Guard"), 1, &guard), 0);
  EXPECT_EQ(asymHandleKind(guard), ASYM_PROTECTED_TYPE);
  EXPECT_EQ(expProtectedSpec(user, tok("Guard"), 0, &guard), 123);
}

TEST_F(ExpTasks, NestedBodiesAreAcceptedOnlyWhereTheLanguageAllowsThem) {
  auto [spec, body] = package("Host");
  int code = -1;
  ASYMHandle outer = taskBody(body, "Outer", &code);  // no spec: declared, 125
  ASSERT_EQ(code, 125);
  ASSERT_NE(outer.decl, body.decl);
  ASYMHandle inner = taskBody(outer, "Inner", &code);
  EXPECT_EQ(code, 125);
  EXPECT_NE(inner.decl, outer.decl);

  ASYMHandle inTask = protectedBody(outer, "Lock", &code);
  EXPECT_EQ(code, 124);
  EXPECT_EQ(inTask.decl, outer.decl);
  ASYMHandle lock = protectedBody(body, "Lock", &code);
  EXPECT_EQ(code, 125);
  protectedBody(lock, "Inner_Lock", &code);
  EXPECT_EQ(code, 125);

  // A task body at library level must be a subunit; an entry must stand in
  // a task or protected spec.
  ASYMHandle library = compUnit();
  EXPECT_EQ(taskBody(library, "Alone", &code).decl, library.decl);
  EXPECT_EQ(code, 124);
  // The compilation unit still holds a unit of its own (its placeholder
  // belongs to the store only once it is one).
  ASYMHandle next;
  EXPECT_EQ(expPackageSpec(library, dotted({"Alone_Pkg"}), nullptr, 0, 0, &next), 0);
  ASYMHandle entry = user;
  EXPECT_EQ(expEntryD(user, tok("E"), &entry), 124);
  EXPECT_EQ(entry.decl, user.decl);
}

// A task or protected body at library level that is not a subunit is
// refused; its compilation unit's placeholder, taken over by no unit, still
// goes with the store.
TEST_F(ExpTasks, RefusedLibraryBodyLeavesItsPlaceholderToTheStore) {
  for (auto body : {expTaskBody, expProtectedBody}) {
    ASYMHandle library = compUnit();
    ASYMHandle out = library;
    EXPECT_EQ(body(library, tok("Alone"), nullptr, nullptr, &out), 124);
    EXPECT_EQ(out.decl, library.decl);
  }
}

TEST_F(ExpTasks, NestedBodyJoinsItsSpecOnceThenRepeatsGive126) {
  auto [spec, body] = package("Host");
  ASYMHandle t = taskSpec(spec, "T", 0);
  ASYMHandle tt = taskSpec(spec, "TT", 1);
  int code = -1;
  ASYMHandle b = taskBody(body, "T", &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(kindOf(b.decl), 26);
  EXPECT_EQ(targets(b.decl, 148), std::vector<DeclEntity*>{t.decl});
  EXPECT_EQ(specOf(b).decl, t.decl);
  ASYMHandle typeBody = taskBody(body, "TT", &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(targets(typeBody.decl, 148), std::vector<DeclEntity*>{tt.decl});

  ASYMHandle second = taskBody(body, "T", &code);
  EXPECT_EQ(code, 126);
  EXPECT_STREQ(expErrTextGet(), "T");
  EXPECT_TRUE(targets(second.decl, 148).empty());
}

TEST_F(ExpTasks, SubunitWithMissingParentIsDeclaredWith161) {
  int code = -1;
  ASYMHandle t = taskBody(compUnit(), "T", &code, dotted({"Gone"}));
  EXPECT_EQ(code, 161);
  EXPECT_STREQ(expErrTextGet(), "Gone");
  ASSERT_NE(t.decl, nullptr);
  EXPECT_EQ(asymHandleKind(t), ASYM_TASK_BODY);
}

// A task body subunit is joined to its spec, whether it is the first body
// of the unit or replaces one an earlier analysis left: its scope sees the
// spec's entries either way.
TEST_F(ExpTasks, SubunitBodyIsJoinedToItsSpecAlsoWhenItReplacesAnEarlierBody) {
  auto [spec, body] = package("Host");
  ASYMHandle t = taskSpec(spec, "T", 0);
  ASYMHandle e;
  ASSERT_EQ(expEntryD(t, tok("Start"), &e), 0);
  ASSERT_EQ(expEntryDEnd(e), 0);
  int code = -1;
  ASYMHandle stub = taskBody(body, "T", &code);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(expBodyStub(stub), 0);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first body" : "replacing body");
    ASYMHandle sub = taskBody(compUnit(), "T", &code, dotted({"Host"}));
    EXPECT_EQ(code, 0) << expErrTextGet();
    ASSERT_NE(sub.decl, nullptr);
    EXPECT_EQ(specOf(sub).decl, t.decl);
    EXPECT_FALSE(symbols(sub, "Start").empty());
    EXPECT_EQ(targets(sub.decl, 148), std::vector<DeclEntity*>{t.decl});
  }
}

TEST_F(ExpTasks, EntriesRepeatingAProfileAreReportedAtTheirEnd) {
  ASYMHandle t = taskSpec(user, "T", 0);
  ASYMHandle e1 = t;
  ASSERT_EQ(expEntryD(t, tok("Go"), &e1), 0);
  EXPECT_EQ(asymHandleKind(e1), ASYM_ENTRY);
  EXPECT_EQ(kindOf(e1.decl), 8);
  EXPECT_EQ(expEntryDEnd(e1), 0);
  ASYMHandle e2 = t;
  ASSERT_EQ(expEntryD(t, tok("Go", 6), &e2), 0);
  EXPECT_EQ(expEntryDEnd(e2), 123);
  EXPECT_STREQ(expErrTextGet(), "Go");
  EXPECT_EQ(expEntryDEnd(t), 122);
}

TEST_F(ExpTasks, EntryBodiesCompleteTheirEntryAndKeepTheBarriersValue) {
  auto [spec, body] = package("Host");
  ASYMHandle p = spec;
  ASSERT_EQ(expProtectedSpec(spec, tok("Buffer"), 0, &p), 0);
  ASYMHandle put = p;
  ASSERT_EQ(expEntryD(p, tok("Put"), &put), 0);
  int code = -1;
  ASYMHandle pb = protectedBody(body, "Buffer", &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(specOf(pb).decl, p.decl);

  ASYMHandle putBody = pb;
  ASSERT_EQ(expEntryBody(pb, tok("Put"), &putBody), 0);
  EXPECT_EQ(kindOf(putBody.decl), 9);
  EXPECT_EQ(targets(putBody.decl, 148), std::vector<DeclEntity*>{put.decl});
  EXPECT_NE(alCfgOf(putBody.decl), nullptr);

  EXPECT_EQ(expEntryBarrier(putBody, resolvedExpr("True", boolean.decl, 2, 1.0)), 0);
  EXPECT_EQ(putBody.decl->value, 1.0);
  EXPECT_FALSE(alHasStaticValue(store, putBody.decl));
  EXPECT_EQ(expEntryBarrier(putBody, unresolved("Nowhere")), 100);
  EXPECT_STREQ(expErrTextGet(), "Nowhere");
  EXPECT_EQ(putBody.decl->value, 1.0);

  ASYMHandle getBody = pb;
  EXPECT_EQ(expEntryBody(pb, tok("Get"), &getBody), 125);
  EXPECT_NE(getBody.decl, pb.decl);
  ASYMHandle twice = pb;
  EXPECT_EQ(expEntryBody(pb, tok("Put"), &twice), 126);
  EXPECT_EQ(expEntryBody(spec, tok("Put"), &twice), 124);
}

}  // namespace
