// The name actions called in the parser's order on the fixture's package P:
// simple and association names, dotted type marks, and selected components
// through packages, protected and task objects, records, access values,
// tagged objects, overloaded functions and package Standard, with the
// references each occurrence records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/attr/adaatt.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"

namespace {

using namespace ada;

constexpr int kUse = 161;
constexpr int kDot = 111;
constexpr int kUsePartial = 163;
constexpr int kRaise = 142;

class ExpNames : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    exp_MatchModeSet();
    rslvEndRefOff();
    rslvUnknownEntityOn();
    rslvExcptRefUse();
    rslvOptionSet(0);
  }
  void TearDown() override {
    rslvExcptRefUse();
    AdaFixture::TearDown();
  }

  // A simple name resolved in P as the parser reduces Name -> SimpleName.
  RslvName* simple(const char* text, int line = 7, int column = 3) {
    void* out = nullptr;
    status = exp_NameSimNResolve(user, ASYMHandle{}, line, column, text, &out);
    return static_cast<RslvName*>(out);
  }
  // prefix.selector through the dispatch action.
  RslvName* select(RslvName* prefix, const char* selector, int line = 7, int column = 9) {
    void* sel = nullptr;
    expSelectorSimN(ExpToken{selector, line, column}, &sel);
    void* out = nullptr;
    status = expNameSelectedCmpon(prefix, sel, &out);
    return static_cast<RslvName*>(out);
  }
  RslvName* selectAll(RslvName* prefix) {
    void* sel = nullptr;
    expSelectorALL(ExpToken{"all", 7, 11}, &sel);
    void* out = nullptr;
    status = expNameSelectedCmpon(prefix, sel, &out);
    return static_cast<RslvName*>(out);
  }
  // A dotted name resolved component by component.
  RslvName* path(std::initializer_list<const char*> parts) {
    RslvName* name = nullptr;
    int column = 1;
    for (const char* part : parts) {
      name = name ? select(name, part, 7, column) : simple(part, 7, column);
      column += 4;
    }
    return name;
  }

  // A package declared in the scope, with its own symbol table.
  ASYMHandle nestedPackage(const ASYMHandle& scope, const char* name) {
    DeclEntity* d = nullptr;
    acPackageSpec(store, scope.decl, name, 0, 0, &d);
    acRefOriginLink(store, d, 2, 1);
    return region(scope, name, d, ASYM_PACKAGE);
  }
  // The symbol of a declaration that has its own table (a region).
  ASYMHandle region(const ASYMHandle& scope, const char* name, DeclEntity* d, int kind) {
    ASYMHandle h;
    AsymScopeRequest request;
    request.scope = scope;
    request.name = name;
    request.decl = d;
    request.handleDecl = d;
    request.kind = kind;
    request.out = &h;
    EXPECT_EQ(asymAddScopeSymbol(request), 0) << name;
    return h;
  }
  // function Name (N : Integer) return Result, with its own table.
  ASYMHandle functionRegion(const char* name, DeclEntity* result) {
    DeclEntity* f = nullptr;
    acFunction(store, userDecl, name, nullptr, 0, 0, 0, 0, &f);
    acRefOriginLink(store, f, 4, 1);
    ASYMHandle h = region(user, name, f, ASYM_FUNCTION);
    DeclEntity* param = nullptr;
    acParamDeclCreate(store, f, 0, "N", &param);
    acRefOriginLink(store, param, 4, 10);
    acParamDecl(store, f, param, integerType.decl, 4, 10, 2, 0, nullptr);
    asymAddParam(h, param, "N", 2, integerType.decl, 0, 0);
    acFunctionReturnType(store, f, result, 4, 30, nullptr);
    EXPECT_EQ(asymObjectTypeSet(h, result), 0) << name;
    return h;
  }
  ASYMHandle objectIn(const ASYMHandle& scope, const char* name, DeclEntity* type) {
    DeclEntity* o = nullptr;
    acObjectDecl(store, scope.decl, name, nullptr, &o);
    acRefOriginLink(store, o, 3, 1);
    acTypedRelAdd(store, o, type, 3, 5);
    ASYMHandle h;
    EXPECT_EQ(asymAddObject(scope, name, o, type, &h), 0) << name;
    return h;
  }
  ASYMHandle procedureIn(const ASYMHandle& scope, const char* name) {
    DeclEntity* d = nullptr;
    acProcedure(store, scope.decl, name, nullptr, 0, 0, &d);
    acRefOriginLink(store, d, 4, 1);
    ASYMHandle h;
    asymAddSymbol(scope, name, d, d, ASYM_PROCEDURE, &h);
    return h;
  }
  // A record type of P with the components, each of its type.
  ASYMHandle record(const char* name, std::initializer_list<std::pair<const char*, DeclEntity*>> components,
                    int tagged = 0) {
    ASYMHandle r = declare(user, name);
    EXPECT_EQ(decRecTyDef(r, 2, 1, 0, tagged, 0, nullptr), 0) << name;
    for (const auto& component : components) {
      DeclEntity* c = make([&](DeclEntity** o) { acCmponDecl(store, r.decl, 0, component.first, o); });
      acRefOriginLink(store, c, 2, 5);
      acTypedRelAdd(store, c, component.second, 2, 9);
    }
    return r;
  }
  DeclEntity* componentOf(const ASYMHandle& type, const char* name) {
    DeclEntity* c = nullptr;
    alChildByName(store, type.decl, name, &c);
    return c;
  }

  // An operator symbol used as a name that nothing resolved.
  RslvName* stringName() {
    RslvName* n = rslvCreateNameSimN(text("\"abc\""), user, 2, 1);
    n->kind = RSLV_NAME_STRING;
    return n;
  }
  std::vector<std::string> refs(int relation) { return referenceRows(userDecl, relation); }
  static std::vector<std::string> none() { return {}; }

  int status = -1;
};

// ---- simple and association names ----

TEST_F(ExpNames, AssociationNamesAreNotLookedUpOtherNamesAre) {
  ASYMHandle x = variable("X", integerType);
  struct Case {
    const char* text;
    bool arrow;  // the parser saw "=>" or "|" inside an association list
    std::int16_t kind;
  };
  // F (X => 1), (A | B => 0): X, A and B; X => 1 outside parentheses.
  const Case cases[] = {{"X", true, RSLV_NAME_SIMPLE}, {"A", true, RSLV_NAME_SIMPLE}, {"B", true, RSLV_NAME_SIMPLE},
                        {"X", false, RSLV_NAME_RESOLVED}};
  for (const Case& c : cases) {
    void* out = nullptr;
    int st = c.arrow ? expNameSimNArrow(user, 4, 12, c.text, &out) : exp_NameSimNResolve(user, ASYMHandle{}, 4, 12,
                                                                                         c.text, &out);
    auto* name = static_cast<RslvName*>(out);
    EXPECT_EQ(st, 0) << c.text;
    ASSERT_NE(name, nullptr) << c.text;
    EXPECT_EQ(name->kind, c.kind) << c.text;
    EXPECT_STREQ(name->text, c.text);
    EXPECT_EQ(name->scope, user);
    EXPECT_EQ(name->line, 4);
    EXPECT_EQ(name->column, 12);
    if (!c.arrow) {
      ASSERT_NE(name->resolved, nullptr);
      EXPECT_EQ(name->resolved->entity, x);
    }
    rslvFreeName(name);
  }
  // Only the looked-up X left a reference; A and B made no unknown entity.
  EXPECT_EQ(refs(0), (std::vector<std::string>{"P 161 X"}));
  for (const std::string& row : declRows(userDecl)) EXPECT_NE(row.rfind("A ", 0), 0u) << row;
}

TEST_F(ExpNames, LookFirstHandleInequalityAndUnknownSimpleNames) {
  // The declaration being defined is searched first: a parameter of
  // procedure Proc shadows the object of P with the same name.
  ASYMHandle outer = variable("Count", integerType);
  DeclEntity* proc = nullptr;
  acProcedure(store, userDecl, "Proc", nullptr, 0, 0, &proc);
  acRefOriginLink(store, proc, 4, 1);
  ASYMHandle procHandle = region(user, "Proc", proc, ASYM_PROCEDURE);
  ASYMHandle inner = objectIn(procHandle, "Count", integerType.decl);
  void* out = nullptr;
  ASSERT_EQ(exp_NameSimNResolve(user, procHandle, 5, 2, "Count", &out), 0);
  auto* name = static_cast<RslvName*>(out);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity, inner);
  EXPECT_EQ(name->scope, user);
  rslvFreeName(name);
  name = simple("Count");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->resolved->entity, outer);
  rslvFreeName(name);

  // "/=" is looked up as "=": Integer's equality.
  name = simple("\"/=\"");
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->text, "\"=\"");
  EXPECT_EQ(name->kind, RSLV_NAME_OVERLOADED);
  rslvFreeName(name);

  // A name nothing declares is the unknown entity of P, with a Use reference.
  name = simple("Nowhere");
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_TRUE(alIsUnknown(store, name->resolved->entity.decl));
  EXPECT_EQ(refs(0).back(), "P 171 Nowhere");
  rslvFreeName(name);

  // Two visible declarations that cannot be overloaded: 100, no name.
  variable("Twice", integerType);
  variable("Twice", integerType);
  name = simple("Twice");
  EXPECT_EQ(status, EXP_AMBIGUOUS);
  EXPECT_EQ(exp_ErrGet(), EXP_AMBIGUOUS);
  EXPECT_STREQ(expErrTextGet(), "Twice");
  EXPECT_EQ(name, nullptr);
}

// ---- selected components ----

TEST_F(ExpNames, PackagePrefixRecordsDotAndUseOfTheSelectedEntity) {
  ASYMHandle q = nestedPackage(user, "Q");
  ASYMHandle x = objectIn(q, "X", integerType.decl);
  RslvName* name = path({"Q", "X"});
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_RESOLVED);
  EXPECT_STREQ(name->text, "Q.X");
  EXPECT_EQ(name->resolved->entity, x);
  EXPECT_EQ(name->scope, user);
  EXPECT_EQ(name->line, 7);
  EXPECT_EQ(name->column, 5);  // the selector's position for a declaration of the region
  EXPECT_EQ(refs(kDot), (std::vector<std::string>{"P 111 Q"}));
  EXPECT_EQ(refs(kUse), (std::vector<std::string>{"P 161 X"}));
  rslvFreeName(name);

  // Two subprograms of the name: an overloaded name of both.
  procedureIn(q, "Run");
  procedureIn(q, "Run");
  name = path({"Q", "Run"});
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_OVERLOADED);
  EXPECT_EQ(lsSize(static_cast<Ls*>(name->first)), 2);
  EXPECT_STREQ(name->text, "Q.Run");
  rslvFreeName(name);

  // Q.Nowhere: the unknown entity is declared under Q and the name is bound
  // to it; the reference to Q is a Dot reference.
  name = path({"Q", "Nowhere"});
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->resolved, nullptr);
  DeclEntity* unknown = name->resolved->entity.decl;
  EXPECT_TRUE(alIsUnknown(store, unknown));
  DeclEntity* parent = nullptr;
  alParent(store, unknown, &parent);
  EXPECT_EQ(parent, q.decl);
  EXPECT_EQ(refs(0).back(), "P 171 Nowhere");
  EXPECT_EQ(refs(kDot).size(), 3u);
  rslvFreeName(name);
}

TEST_F(ExpNames, DottedTypeMarkRecordsThePrefixButNotTheType) {
  ASYMHandle q = nestedPackage(user, "Q");
  ASYMHandle t = integerTypeIn(q, "T");
  Ls* parts = nullptr;
  exp_StringRefListCreate(&parts);
  exp_StringRefListAdd(parts, LS_LAST, expStringRefCreate("Q", 3, 10));
  exp_StringRefListAdd(parts, LS_LAST, expStringRefCreate("T", 3, 12));
  void* out = nullptr;
  ASSERT_EQ(exp_NameCompoundResolve(user, parts, &out), 0);
  auto* name = static_cast<RslvName*>(out);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->text, "Q.T");
  EXPECT_EQ(name->resolved->entity, t);
  EXPECT_EQ(refs(0), (std::vector<std::string>{"P 111 Q"}));
  EXPECT_EQ(decRefRecordingGet(), 1);
  rslvFreeName(name);

  // One component records nothing; recording is on again afterwards; a
  // null or empty list gives no name.
  exp_StringRefListCreate(&parts);
  exp_StringRefListAdd(parts, LS_LAST, expStringRefCreate("Integer", 3, 10));
  ASSERT_EQ(exp_NameCompoundResolve(user, parts, &out), 0);
  ASSERT_NE(out, nullptr);
  rslvFreeName(static_cast<RslvName*>(out));
  EXPECT_EQ(refs(0).size(), 1u);
  EXPECT_EQ(decRefRecordingGet(), 1);
  exp_StringRefListCreate(&parts);
  EXPECT_EQ(exp_NameCompoundResolve(user, parts, &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(exp_NameCompoundResolve(user, nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);

  // A failure on the way (Missing.T: a component of an unknown entity's
  // own table is unknown too, so use a simple-name prefix that stays
  // unresolved) still switches recording on again.
  rslvUnknownEntityOff();
  exp_StringRefListCreate(&parts);
  exp_StringRefListAdd(parts, LS_LAST, expStringRefCreate("Missing", 3, 10));
  exp_StringRefListAdd(parts, LS_LAST, expStringRefCreate("T", 3, 18));
  EXPECT_EQ(exp_NameCompoundResolve(user, parts, &out), EXP_NOT_VISIBLE);
  EXPECT_EQ(out, nullptr);
  EXPECT_STREQ(expErrTextGet(), "Missing");
  EXPECT_EQ(decRefRecordingGet(), 1);
}

TEST_F(ExpNames, ProtectedObjectsRecordNoDotTasksDo) {
  DeclEntity* pt = nullptr;
  acProtectedSpec(store, userDecl, "PT", 1, nullptr, &pt, nullptr);
  acRefOriginLink(store, pt, 2, 1);
  DeclEntity* e = nullptr;
  acEntry(store, pt, "E", &e, nullptr);
  acRefOriginLink(store, e, 3, 1);
  DeclEntity* t = nullptr;
  acTaskSpec(store, userDecl, "T", 0, nullptr, &t, nullptr);
  acRefOriginLink(store, t, 4, 1);
  ASYMHandle task = region(user, "T", t, ASYM_TASK);
  DeclEntity* start = nullptr;
  acEntry(store, t, "Start", &start, nullptr);
  acRefOriginLink(store, start, 5, 1);
  ASYMHandle startHandle;
  asymAddSymbol(task, "Start", start, start, ASYM_ENTRY, &startHandle);
  objectIn(user, "PO", pt);

  RslvName* name = path({"PO", "E"});
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity.decl, e);
  rslvFreeName(name);
  EXPECT_EQ(refs(kDot), none());

  name = path({"T", "Start"});
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity.decl, start);
  rslvFreeName(name);
  // The single task T is no object: its reference becomes a Dot reference.
  EXPECT_EQ(refs(kDot), (std::vector<std::string>{"P 111 T"}));
  EXPECT_EQ(refs(kUse), (std::vector<std::string>{"P 161 PO"}));
}

TEST_F(ExpNames, RecordComponentsAreUsedAndTheirPrefixesUsedPartially) {
  ASYMHandle inner = record("Inner", {{"C", integerType.decl}});
  ASYMHandle outerType = record("Outer", {{"B", inner.decl}});
  ASYMHandle r = variable("R", inner);
  ASYMHandle a = variable("A", outerType);

  RslvName* name = path({"R", "C"});
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_RESOLVED);
  EXPECT_STREQ(name->text, "R.C");
  EXPECT_EQ(name->resolved->entity, r);
  EXPECT_EQ(name->resolved->type, integerType.decl);
  EXPECT_EQ(lsSize(name->resolved->references), 2);
  rslvFreeName(name);
  EXPECT_EQ(refs(0), (std::vector<std::string>{"P 163 R", "P 161 C"}));
  // The Use reference to C stands at C's position in the source.
  const DeclRef* c = userDecl->temp->refs->first->next;
  EXPECT_EQ(c->line, 7);
  EXPECT_EQ(c->column, 5);

  // A.B.C: selecting C turns the reference to B into Use Partial and leaves
  // the one to A as the selection of B made it.
  name = path({"A", "B", "C"});
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->text, "A.B.C");
  EXPECT_EQ(name->resolved->entity, a);
  EXPECT_EQ(name->resolved->type, integerType.decl);
  rslvFreeName(name);
  std::vector<std::string> rows = refs(0);
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 2, rows.end()),
            (std::vector<std::string>{"P 163 A", "P 163 B", "P 161 C"}));

  // R.all on a record object: no name and no error.
  name = selectAll(simple("R"));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(exp_ErrGet(), 0);
  EXPECT_EQ(name, nullptr);

  // R.Missing: the unknown entity beside R, with a Use reference to it.
  name = path({"R", "Missing"});
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity, r);
  EXPECT_TRUE(alIsUnknown(store, name->resolved->component.decl));
  EXPECT_EQ(name->resolved->type, nullptr);
  // A Use of what is not an object is stored as a Ref (171).
  EXPECT_EQ(refs(0).back(), "P 171 Missing");
  rslvFreeName(name);
}

TEST_F(ExpNames, AccessValuesAreDereferenced) {
  ASYMHandle rec = record("Node", {{"Next", integerType.decl}});
  ASYMHandle ptr = accessType("Ptr", rec);
  ASYMHandle x = variable("X", ptr);

  // X.all: the designated type, X as component handle.
  RslvName* name = selectAll(simple("X"));
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->text, "X.all");
  EXPECT_EQ(name->resolved->type, rec.decl);
  EXPECT_EQ(name->resolved->entity, x);
  EXPECT_EQ(name->resolved->component, x);
  rslvFreeName(name);

  // X.Next: the component through the implicit dereference.
  name = path({"X", "Next"});
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->resolved->type, integerType.decl);
  rslvFreeName(name);
}

TEST_F(ExpNames, StandardPrefixResolvesInPackageStandardOrFromIt) {
  RslvName* name = path({"Standard", "Integer"});
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity, integerType);
  rslvFreeName(name);

  // P is no declaration of Standard: it is P as seen from Standard, in the
  // prefix's scope.
  name = path({"Standard", "P"});
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity.decl, userDecl);
  EXPECT_EQ(name->scope, user);
  rslvFreeName(name);

  EXPECT_EQ(asymStandardHandle(user), std_);
  EXPECT_EQ(asymStandardHandle(std_), std_);
}

TEST_F(ExpNames, PrefixedCallsOfTaggedObjects) {
  ASYMHandle t = record("Shape", {{"Size", integerType.decl}}, 1);
  ASYMHandle op1 = procedure("Draw", {{"S", t}});
  ASYMHandle op2 = procedure("Draw", {{"S", t}, {"Times", integerType}});
  variable("Obj", t);

  RslvName* name = path({"Obj", "Draw"});
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_OVERLOADED);
  EXPECT_STREQ(name->text, "Obj.Draw");
  auto* candidates = static_cast<Ls*>(name->first);
  ASSERT_EQ(lsSize(candidates), 2);
  EXPECT_EQ(static_cast<RslvSubprogram*>(lsGet(candidates, 1))->handle, op1);
  EXPECT_EQ(static_cast<RslvSubprogram*>(lsGet(candidates, 2))->handle, op2);
  // Obj is the call's implicit first actual; the name does not own it.
  auto* actual = static_cast<RslvName*>(name->second);
  ASSERT_NE(actual, nullptr);
  EXPECT_STREQ(actual->text, "Obj");
  rslvFreeName(actual);
  rslvFreeName(name);

  Ls* ops = nullptr;
  EXPECT_EQ(asymLookupPrimitiveOps(t.decl, "Draw", &ops), 0);
  EXPECT_EQ(lsSize(ops), 2);
  asymHandleListFree(ops);
  ops = nullptr;
  EXPECT_EQ(asymLookupPrimitiveOps(integerType.decl, "Draw", &ops), ASYM_OPERATOR);
  asymHandleListFree(ops);
  asymErrClear();
}

TEST_F(ExpNames, OverloadedFunctionPrefixes) {
  ASYMHandle rec = record("Pair", {{"C", integerType.decl}});
  ASYMHandle other = record("Triple", {{"C", boolean.decl}});
  function("F", rec, {{"X", integerType}});
  function("F", integerType, {{"X", boolean}});
  function("G", rec, {{"X", integerType}});
  function("G", other, {{"X", boolean}});

  // One candidate returns a record with C: F is completed and F.C resolved.
  RslvName* name = path({"F", "C"});
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_SELECTED);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->type, integerType.decl);
  EXPECT_EQ(name->resolved->component.decl, componentOf(rec, "C"));
  rslvFreeName(name);

  // Two do: a selected component with two component candidates.
  name = path({"G", "C"});
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_SELECTED);
  EXPECT_EQ(name->resolved, nullptr);
  EXPECT_EQ(lsSize(static_cast<RslvSelector*>(name->second)->cells), 2);
  EXPECT_EQ(typesOf(name->possibleTypes), (std::vector<DeclEntity*>{integerType.decl, boolean.decl}));
  rslvFreeName(name);

  // None does: 105 with the joined text.
  name = path({"G", "Missing"});
  EXPECT_EQ(status, EXP_NOT_VISIBLE);
  EXPECT_STREQ(expErrTextGet(), "G.Missing");
  EXPECT_EQ(name, nullptr);
}

TEST_F(ExpNames, RaiseExceptionRecordsTheExceptionAsRaised) {
  ASYMHandle ada = nestedPackage(user, "Ada");
  ASYMHandle exceptions = nestedPackage(ada, "Exceptions");
  procedureIn(exceptions, "Raise_Exception");
  DeclEntity* e = make([&](DeclEntity** o) { acObjectDecl(store, userDecl, "E", nullptr, o); });
  acExceptionKindSet(store, e);
  ASYMHandle eh;
  ASSERT_EQ(asymAddSymbol(user, "E", e, e, ASYM_EXCEPTION, &eh), 0);

  // Ada.Exceptions.Raise_Exception (E'Identity, "x"): E is read after the
  // selection; the parser sets the relation back at the statement's end.
  RslvName* name = path({"Ada", "Exceptions", "Raise_Exception"});
  ASSERT_NE(name, nullptr);
  rslvFreeName(name);
  rslvFreeName(simple("E", 8, 40));
  EXPECT_EQ(refs(kRaise), (std::vector<std::string>{"P 142 E"}));
  rslvExcptRefUse();
  rslvFreeName(simple("E"));
  EXPECT_EQ(refs(kRaise).size(), 1u);

  // The simple name alone does the same.
  rslvFreeName(simple("Raise_Exception"));
  EXPECT_EQ(rslvExcptRefGet(), kRaise);
}

TEST_F(ExpNames, ExpandedNamesInsideSubprogramsAndTasksReturnedByFunctions) {
  // Inside function F (which takes parameters, so its name stays
  // overloaded), F.Local names F's own declaration.
  ASYMHandle fh = functionRegion("F", integerType.decl);
  DeclEntity* f = fh.decl;
  ASYMHandle local = objectIn(fh, "Local", integerType.decl);
  void* out = nullptr;
  ASSERT_EQ(exp_NameSimNResolve(fh, ASYMHandle{}, 9, 4, "F", &out), 0);
  auto* prefix = static_cast<RslvName*>(out);
  ASSERT_NE(prefix, nullptr);
  ASSERT_EQ(prefix->kind, RSLV_NAME_OVERLOADED);
  RslvName* name = select(prefix, "Local");
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity, local);
  EXPECT_STREQ(name->text, "F.Local");
  rslvFreeName(name);
  EXPECT_EQ(referenceRows(f, kUse), (std::vector<std::string>{"F 161 Local"}));

  // Make (1).Start: the entry of the task type that Make returns.
  DeclEntity* tt = nullptr;
  acTaskSpec(store, userDecl, "Worker", 1, nullptr, &tt, nullptr);
  acRefOriginLink(store, tt, 2, 1);
  DeclEntity* start = nullptr;
  acEntry(store, tt, "Start", &start, nullptr);
  acRefOriginLink(store, start, 3, 1);
  functionRegion("Make", tt);
  name = path({"Make", "Start"});
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity.decl, start);
  EXPECT_STREQ(name->text, "Make.Start");
  rslvFreeName(name);
}

TEST_F(ExpNames, AllOfAnAccessToSubprogramObjectIsTheObject) {
  ASYMHandle action = accessToSubprogram("Action");
  variable("Handler", action);
  RslvName* name = selectAll(simple("Handler"));
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->text, "Handler.all");
  EXPECT_EQ(name->kind, RSLV_NAME_OVERLOADED);
  rslvFreeName(name);
  // With matching off the object is resolved; the same holds.
  exp_MatchModeOff();
  name = selectAll(simple("Handler"));
  exp_MatchModeSet();
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->text, "Handler.all");
  EXPECT_EQ(name->kind, RSLV_NAME_RESOLVED);
  rslvFreeName(name);
}

TEST_F(ExpNames, AttributePrefixesAreEvaluatedFirst) {
  adaattInit(store);
  auto attribute = [&](RslvName* of, const char* designator) {
    return rslvCreateNameAttr(rslvCreateAttr(of, rslvCreateAttrDsgSimN(designator, 6, 9)));
  };
  // Integer'Last.X: the attribute's value, then X beside it.
  RslvName* name = select(attribute(simple("Integer"), "last"), "X");
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->text, "Integer'last.X");
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity, integerType);
  EXPECT_TRUE(alIsUnknown(store, name->resolved->component.decl));
  rslvFreeName(name);
  // An attribute whose own prefix is not resolved: 187.
  name = select(attribute(rslvCreateNameSimN(text("Lost"), user, 6, 1), "last"), "X");
  EXPECT_EQ(status, EXP_SERVICE_FAILED);
  EXPECT_EQ(name, nullptr);
  adaatt_Finish();
}

TEST_F(ExpNames, PrefixesNoRuleExpectsGiveTheirCodesAndFreeTheirNodes) {
  struct Case {
    const char* name;
    RslvName* prefix;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"unresolved simple name", rslvCreateNameSimN(text("Lost"), user, 2, 1), EXP_NOT_VISIBLE, "Lost"},
      {"string without record", stringName(), EXP_SERVICE_FAILED, ""},
  };
  for (const Case& c : cases) {
    RslvName* name = select(c.prefix, "X");
    EXPECT_EQ(status, c.code) << c.name;
    EXPECT_STREQ(expErrTextGet(), c.text) << c.name;
    EXPECT_EQ(name, nullptr) << c.name;
  }
  // A missing prefix or selector: no name, code 0, the other node freed.
  void* out = nullptr;
  EXPECT_EQ(expNameSelectedCmpon(nullptr, rslvCreateSelectorSimN("X", 1, 1), &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(expNameSelectedCmpon(simple("Integer"), nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
  // The direct routines refuse prefixes of other kinds with 187.
  RslvName* result = nullptr;
  EXPECT_EQ(exp_NameSelectedCmponOverload(rslvCreateNameSimN(text("Y"), user, 1, 1),
                                          rslvCreateSelectorSimN("X", 1, 1), &result),
            EXP_SERVICE_FAILED);
  EXPECT_EQ(exp_NameSelectedCmponAttr(rslvCreateNameSimN(text("Y"), user, 1, 1), rslvCreateSelectorSimN("X", 1, 1),
                                      &result),
            EXP_SERVICE_FAILED);
  EXPECT_EQ(exp_NameSelectedCmponResolved(rslvCreateNameSimN(text("Y"), user, 1, 1),
                                          rslvCreateSelectorSimN("X", 1, 1), &result),
            EXP_SERVICE_FAILED);
  EXPECT_EQ(result, nullptr);
}

TEST_F(ExpNames, SelectorsKeepTheTokensTextAndPosition) {
  struct Case {
    int (*action)(ExpToken, void**);
    const char* text;
    std::int16_t kind;
  };
  const Case cases[] = {{expSelectorSimN, "Field", 1},
                        {expSelectorOpSymbol, "\"+\"", 1},
                        {expSelectorCharLit, "'A'", 1},
                        {expSelectorALL, "ALL", 2}};
  for (const Case& c : cases) {
    void* out = nullptr;
    EXPECT_EQ(c.action(ExpToken{c.text, 12, 70000}, &out), 0);
    auto* selector = static_cast<RslvSelector*>(out);
    ASSERT_NE(selector, nullptr) << c.text;
    EXPECT_STREQ(selector->text, c.text);
    EXPECT_EQ(selector->kind, c.kind) << c.text;
    EXPECT_EQ(selector->line, 12);
    EXPECT_EQ(selector->column, 70000 & 0xFFFF);
    EXPECT_EQ(lsSize(selector->cells), 0);
    rslvFreeSelector(selector);
  }
}

TEST_F(ExpNames, TheResolverRebuildsSelectedNamesThroughTheAction) {
  ASSERT_NE(rslvServices().nameSelectedCmpon, nullptr);
  ASYMHandle rec = record("Box", {{"Width", integerType.decl}});
  variable("B", rec);
  void* sel = nullptr;
  expSelectorSimN(ExpToken{"Width", 3, 3}, &sel);
  void* out = nullptr;
  EXPECT_EQ(rslvServices().nameSelectedCmpon(simple("B"), sel, &out), 0);
  auto* name = static_cast<RslvName*>(out);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->resolved->type, integerType.decl);
  rslvFreeName(name);
}

TEST_F(ExpNames, RecordComponentLookupWalksViewsAccessAndParents) {
  ASYMHandle base = record("Base", {{"Inherited", integerType.decl}}, 1);
  ASYMHandle ptr = accessType("Ref", base);
  RslvSelector* field = rslvCreateSelectorSimN("Inherited", 1, 1);
  RslvSelector* all = rslvCreateSelectorALL("all", 1, 1);
  RslvSelector* missing = rslvCreateSelectorSimN("Missing", 1, 1);
  DeclEntity* type = nullptr;
  DeclEntity* component = nullptr;
  struct Case {
    DeclEntity* prefixType;
    RslvSelector* selector;
    int found;
    DeclEntity* type;
    DeclEntity* component;
  };
  DeclEntity* inherited = componentOf(base, "Inherited");
  const Case cases[] = {
      {base.decl, field, 1, integerType.decl, inherited},
      {ptr.decl, field, 1, integerType.decl, inherited},
      {ptr.decl, all, 1, base.decl, nullptr},
      {base.decl, missing, 0, nullptr, nullptr},
      {nullptr, field, 0, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exp_RecordCmponLookup(c.prefixType, c.selector, &type, &component), c.found);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(component, c.component);
  }
  // The object's own child declarations.
  DeclEntity* o = make([&](DeclEntity** out) { acObjectDecl(store, userDecl, "Holder", nullptr, out); });
  DeclEntity* child = make([&](DeclEntity** out) { acCmponDecl(store, o, 0, "Part", out); });
  acTypedRelAdd(store, child, integerType.decl, 1, 1);
  RslvSelector* part = rslvCreateSelectorSimN("Part", 1, 1);
  EXPECT_EQ(exp_LookupObjectCmpon(o, part, &type, &component), 1);
  EXPECT_EQ(component, child);
  EXPECT_EQ(type, integerType.decl);
  EXPECT_EQ(exp_LookupObjectCmpon(nullptr, part, &type, &component), 0);
  EXPECT_EQ(component, nullptr);
  for (RslvSelector* s : {field, all, missing, part}) rslvFreeSelector(s);
}

}  // namespace
