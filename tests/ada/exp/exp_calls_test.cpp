// Name -> Prefix AssociationList on the fixture's package P: conversions,
// indexed components and slices of arrays and of function results, calls
// with their references and static values, entry families, prefixed calls,
// pending names and the failures of each case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_calls.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"

namespace {

using namespace ada;

constexpr int kConvert = 151;

class ExpCalls : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    exp_MatchModeSet();
    rslvEndRefOff();
    rslvUnknownEntityOn();
    rslvOptionSet(0);
  }

  // A simple name resolved in P as the parser reduces Name -> SimpleName.
  RslvName* simple(const char* txt) {
    void* out = nullptr;
    status = exp_NameSimNResolve(user, ASYMHandle{}, 7, 3, txt, &out);
    return static_cast<RslvName*>(out);
  }
  // An overloaded name whose candidates are the handles.
  RslvName* overloaded(const char* name, std::initializer_list<ASYMHandle> candidates) {
    Ls* list = rslvCandidateListNew();
    for (const ASYMHandle& h : candidates) lsInsert(list, LS_LAST, rslvCreateSubprogram(h, asymHandleType(h)));
    return rslvCreateNameOverload(text(name), user, 7, 3, nullptr, list, nullptr);
  }
  // prefix (list) through the dispatch action.
  RslvName* apply(RslvName* prefix, ExpAggregate* list) {
    void* out = nullptr;
    status = expNameIdxedCmpon(prefix, list, &out);
    return static_cast<RslvName*>(out);
  }
  RslvExpr* nameExpr(const char* txt) { return rslvCreateExprName(simple(txt)); }
  ExpAggregate* rangeList(const char* low, const char* high) {
    ExpAggregate* a = nullptr;
    exp_AggrCreate(nullptr, &a);
    exp_AggrAdd(a, rslvCreateCmponAscSimExprSimExpr(integerLiteral(low), integerLiteral(high)), LS_LAST);
    return a;
  }
  std::vector<std::string> refs(int relation) { return referenceRows(userDecl, relation); }
  bool referencesTarget(const char* target) {
    for (const std::string& row : refs(0))
      if (row.size() > std::string(target).size() &&
          row.compare(row.size() - std::string(target).size() - 1, std::string::npos, std::string(" ") + target) == 0)
        return true;
    return false;
  }
  // entry Name (index type) (X : Integer) declared in P.
  ASYMHandle entryFamily(const char* name) {
    DeclEntity* family = nullptr;
    DeclEntity* spare = nullptr;
    EXPECT_EQ(acEntry(store, userDecl, name, &family, &spare), 0);
    acRefOriginLink(store, family, 4, 1);
    acIndexTypeAdd(store, family, integerType.decl);
    ASYMHandle entry;
    asymAddSymbol(user, name, family, family, ASYM_ENTRY, &entry);
    DeclEntity* param = nullptr;
    acParamDeclCreate(store, family, 0, "X", &param);
    acRefOriginLink(store, param, 4, 10);
    acParamDecl(store, family, param, integerType.decl, 4, 10, 2, 0, nullptr);
    asymAddParam(entry, param, "X", 2, integerType.decl, 0, 0);
    return entry;
  }

  int status = -1;
};

TEST_F(ExpCalls, ResolvedPrefixesConvertIndexAndSlice) {
  ASYMHandle target = integerTypeNamed("Target");
  ASYMHandle arr = arrayType("Arr", integerType);
  variable("A", arr);
  variable("X", integerType);

  struct Case {
    const char* label;
    const char* prefix;
    ExpAggregate* list;
    const char* text;
    DeclEntity* type;
  };
  const std::vector<Case> cases = {
      {"conversion", "Target", positional({nameExpr("X")}), "Target(X)", target.decl},
      {"indexed component", "A", positional({integerLiteral("1")}), "A(1)", integerType.decl},
      {"slice by bounds", "A", rangeList("1", "3"), "A(1 .. 3)", arr.decl},
      {"slice by index type", "A", positional({nameExpr("Integer")}), "A(Integer)", arr.decl},
  };
  for (const Case& c : cases) {
    RslvName* name = apply(simple(c.prefix), c.list);
    EXPECT_EQ(status, 0) << c.label;
    ASSERT_NE(name, nullptr) << c.label;
    EXPECT_STREQ(name->text, c.text) << c.label;
    ASSERT_NE(name->resolved, nullptr) << c.label;
    EXPECT_EQ(name->resolved->type, c.type) << c.label;
    rslvFreeName(name);
  }
  // The type mark's reference became a conversion reference.
  EXPECT_EQ(refs(kConvert), (std::vector<std::string>{"P 151 Target"}));

  // Neither a type, an index, a slice nor a family member.
  EXPECT_EQ(apply(simple("A"), positional({resolvedExpr("True", boolean.decl)})), nullptr);
  EXPECT_EQ(status, 127);
  EXPECT_STREQ(expErrTextGet(), "(True)");
  EXPECT_EQ(apply(simple("X"), positional({integerLiteral("1")})), nullptr);
  EXPECT_EQ(status, 127);
}

TEST_F(ExpCalls, DispatchFailuresAndLonePrefixes) {
  // A null prefix: nothing, no error; the list is freed.
  EXPECT_EQ(apply(nullptr, positional({integerLiteral("1")})), nullptr);
  EXPECT_EQ(status, 0);
  // A simple name nothing declares.
  EXPECT_EQ(apply(rslvCreateNameSimN(text("Nowhere"), user, 7, 3), positional({integerLiteral("1")})), nullptr);
  EXPECT_EQ(status, EXP_NOT_VISIBLE);
  EXPECT_STREQ(expErrTextGet(), "Nowhere");
  // A kind the dispatch does not handle.
  EXPECT_EQ(apply(rslv_CreateName(user, 7, 3, text("Bare"), nullptr), positional({integerLiteral("1")})), nullptr);
  EXPECT_EQ(status, EXP_SERVICE_FAILED);
  EXPECT_STREQ(expErrTextGet(), "");

  // Without a list an overloaded name of one candidate is resolved alone; any
  // other prefix is dropped.
  ASYMHandle p = procedure("Run", {{"N", integerType}});
  RslvName* name = apply(overloaded("Run", {p}), nullptr);
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity, p);
  rslvFreeName(name);
  ExpAggregate* empty = nullptr;
  exp_AggrCreate(nullptr, &empty);
  EXPECT_EQ(apply(resolvedName("Y", ASYMHandle{}, integerType.decl), empty), nullptr);
  EXPECT_EQ(status, 0);
}

TEST_F(ExpCalls, CallsOfOverloadedPrefixes) {
  ASYMHandle arr = arrayType("Arr", integerType);
  ASYMHandle single = function("Single", arr);
  ASYMHandle withParam = function("Pick", boolean, {{"N", integerType}});
  ASYMHandle withoutParam = function("Pick", arr);
  ASYMHandle lone = procedure("Lone");
  ASYMHandle q1 = procedure("Q", {{"N", integerType}});
  ASYMHandle q2 = procedure("Q", {{"B", boolean}});
  ASYMHandle callee = procedure("Callee", {{"N", integerType}});

  // A parameterless function returning an array: called, then indexed; the
  // indexed component keeps the function's text.
  RslvName* name = apply(overloaded("Single", {single}), positional({integerLiteral("2")}));
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->text, "Single");
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->type, integerType.decl);
  EXPECT_TRUE(referencesTarget("Single"));
  rslvFreeName(name);

  // Two candidates that both take the list: a pending call with the first
  // one's result type and the other's element type.
  name = apply(overloaded("Pick", {withParam, withoutParam}), positional({integerLiteral("2")}));
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_CALL);
  EXPECT_STREQ(name->text, "Pick(2)");
  EXPECT_EQ(typesOf(name->possibleTypes), (std::vector<DeclEntity*>{boolean.decl, integerType.decl}));
  rslvFreeName(name);

  // A lone candidate that does not take the list: the list is dropped.
  name = apply(overloaded("Lone", {lone}), positional({integerLiteral("2")}));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(expErrGet(), 0);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity, lone);
  rslvFreeName(name);

  // No candidate takes it.
  EXPECT_EQ(apply(overloaded("Q", {q1, q2}), positional({resolvedExpr("'A'", character.decl)})), nullptr);
  EXPECT_EQ(status, EXP_PARAMS_NOT_VALID);
  EXPECT_STREQ(expErrTextGet(), "('A')");

  // One candidate taking the actuals: the call is resolved at once.
  name = apply(overloaded("Callee", {callee}), positional({integerLiteral("4")}));
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_RESOLVED);
  EXPECT_STREQ(name->text, "Callee(4)");
  EXPECT_EQ(name->resolved->entity, callee);
  EXPECT_TRUE(referencesTarget("Callee"));
  rslvFreeName(name);
}

TEST_F(ExpCalls, OperatorCallsCarryStaticValues) {
  ASYMHandle plus = function("\"+\"", integerType, {{"Left", integerType}, {"Right", integerType}});
  ASYMHandle divide = function("\"/\"", integerType, {{"Left", integerType}, {"Right", integerType}});
  ASYMHandle minus = function("\"-\"", integerType, {{"Right", integerType}});
  struct Case {
    const char* label;
    const char* op;
    ASYMHandle handle;
    std::vector<double> operands;
    int valueClass;
    double value;
  };
  const std::vector<Case> cases = {
      {"sum", "\"+\"", plus, {2, 3}, 3, 5},
      {"division by zero is not static", "\"/\"", divide, {1, 0}, 4, 0},
      {"negation", "\"-\"", minus, {7}, 3, -7},
  };
  for (const Case& c : cases) {
    ExpAggregate* list = nullptr;
    exp_AggrCreate(nullptr, &list);
    for (double v : c.operands) {
      exp_AggrAdd(list, rslvCreateCmponAscChoiceExpr(nullptr, resolvedExpr(std::to_string(int(v)).c_str(),
                                                                           integerType.decl, 3, v)),
                  LS_LAST);
    }
    RslvName* name = apply(overloaded(c.op, {c.handle}), list);
    EXPECT_EQ(status, 0) << c.label;
    ASSERT_NE(name, nullptr) << c.label;
    ASSERT_NE(name->resolved, nullptr) << c.label;
    EXPECT_EQ(name->resolved->valueClass, c.valueClass) << c.label;
    EXPECT_EQ(name->resolved->value, c.value) << c.label;
    rslvFreeName(name);
  }
}

TEST_F(ExpCalls, EntryFamilyMembersAreCalled) {
  ASYMHandle entry = entryFamily("Serve");
  RslvName* name = overloaded("Serve", {entry});
  EXPECT_EQ(exp_NameIsEntryFamily(name), 1);
  name = apply(name, positional({integerLiteral("2")}));
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_OVERLOADED);
  EXPECT_STREQ(name->text, "Serve(2)");
  EXPECT_EQ(static_cast<RslvSubprogram*>(lsGet(static_cast<Ls*>(name->first), 1))->mark, 1);
  EXPECT_EQ(exp_NameIsEntryFamily(name), 0);

  // E (I) (X): the member is called with X.
  name = apply(name, positional({integerLiteral("5")}));
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_RESOLVED);
  EXPECT_STREQ(name->text, "Serve(2)(5)");
  EXPECT_EQ(name->resolved->entity, entry);
  rslvFreeName(name);

  // An index of the wrong type.
  EXPECT_EQ(apply(overloaded("Serve", {entry}), positional({resolvedExpr("True", boolean.decl)})), nullptr);
  EXPECT_EQ(status, 127);
  EXPECT_EQ(exp_NameIsEntryFamily(nullptr), 0);
}

TEST_F(ExpCalls, PrefixedCallsPutTheObjectFirst) {
  ASYMHandle shape = recordType("Shape", 1);
  ASYMHandle draw = procedure("Draw", {{"S", shape}, {"Times", integerType}});
  variable("Obj", shape);
  RslvName* prefix = simple("Obj");
  void* selector = nullptr;
  expSelectorSimN(ExpToken{"Draw", 7, 7}, &selector);
  void* selected = nullptr;
  ASSERT_EQ(expNameSelectedCmpon(prefix, selector, &selected), 0);
  auto* opName = static_cast<RslvName*>(selected);
  ASSERT_NE(opName, nullptr);
  ASSERT_EQ(opName->kind, RSLV_NAME_OVERLOADED);
  ASSERT_NE(opName->second, nullptr);

  RslvName* name = apply(opName, positional({integerLiteral("3")}));
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->text, "Obj.Draw(Obj, 3)");
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity, draw);
  rslvFreeName(name);

  // A lone operation that does not take the list drops it, and the object
  // it held with it.
  expSelectorSimN(ExpToken{"Draw", 7, 7}, &selector);
  ASSERT_EQ(expNameSelectedCmpon(simple("Obj"), selector, &selected), 0);
  name = apply(static_cast<RslvName*>(selected), positional({resolvedExpr("True", boolean.decl)}));
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->resolved->entity, draw);
  rslvFreeName(name);
}

TEST_F(ExpCalls, PendingNamesAreIndexedOrSliced) {
  ASYMHandle arr = arrayType("Arr", integerType);
  ASYMHandle text2 = arrayType("Text", character);
  auto pending = [&](std::initializer_list<DeclEntity*> types) {
    return rslvCreateNameCall(text("G(1)"), user, 7, 3, typeList(types), rslvCreateNameSimN(text("G"), user, 7, 3),
                              positional({integerLiteral("1")}));
  };

  // Several possible types take the list: still pending, with their element
  // types; a type that does not take it is dropped.
  RslvName* name = apply(pending({arr.decl, boolean.decl, text2.decl}), positional({integerLiteral("2")}));
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_CALL);
  EXPECT_STREQ(name->text, "G(1)(2)");
  EXPECT_EQ(typesOf(name->possibleTypes), (std::vector<DeclEntity*>{integerType.decl, character.decl}));
  rslvFreeName(name);

  // No possible type takes it.
  EXPECT_EQ(apply(pending({boolean.decl}), positional({integerLiteral("2")})), nullptr);
  EXPECT_EQ(status, 127);
  EXPECT_STREQ(expErrTextGet(), "(2)");

  // One type left: a slice of it, resolved now.
  name = apply(pending({arr.decl, boolean.decl}), rangeList("1", "2"));
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_RESOLVED);
  EXPECT_STREQ(name->text, "G(1)(1 .. 2)");
  EXPECT_EQ(name->resolved->type, arr.decl);
  rslvFreeName(name);

  // The routines check their prefix's kind.
  RslvName* out = nullptr;
  EXPECT_EQ(exp_NameIdxedCmponSelectedCmpon(pending({arr.decl}), positional({integerLiteral("2")}), &out), 187);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(exp_NameIdxedCmponSubprogCall(pending({arr.decl}), nullptr, &out), 187);
  EXPECT_EQ(exp_NameIdxedCmponResolved(pending({arr.decl}), nullptr, &out), 187);
}

TEST_F(ExpCalls, TermsAndTheResolverHook) {
  RslvExpr* factor = integerLiteral("3");
  void* out = nullptr;
  EXPECT_EQ(expTermFactor(factor, &out), 0);
  EXPECT_EQ(out, factor);
  rslvFreeExpr(factor);

  // The resolver rebuilds call forms through this action.
  ASSERT_NE(rslvServices().nameIdxedCmpon, nullptr);
  ASYMHandle arr = arrayType("Arr", integerType);
  variable("A", arr);
  void* rebuilt = nullptr;
  EXPECT_EQ(rslvServices().nameIdxedCmpon(simple("A"), positional({integerLiteral("1")}), &rebuilt), 0);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_STREQ(static_cast<RslvName*>(rebuilt)->text, "A(1)");
  rslvFreeName(static_cast<RslvName*>(rebuilt));
}

}  // namespace

namespace {

TEST_F(ExpCalls, ControllingActualsKeepTheirTypesOperations) {
  ASYMHandle t = integerTypeNamed("T");
  ASYMHandle root = declare(user, "Root");
  ASSERT_EQ(decRecTyDef(root, 2, 1, 0, 1, 0, nullptr), 0);
  std::vector<ASYMHandle> classWide = symbols(user, "Root'class");
  ASSERT_EQ(classWide.size(), 1u);
  // function Op (X : Root'Class) return T, declared in another package Q
  // (so no operation of Root) but visible here.
  DeclEntity* q = nullptr;
  acPackageSpec(store, userDecl, "Q", 0, 0, &q);
  acRefOriginLink(store, q, 2, 1);
  DeclEntity* d = nullptr;
  acFunction(store, q, "Op", nullptr, 0, 0, 0, 0, &d);
  acRefOriginLink(store, d, 4, 1);
  acSubprogramSpecSet(store, d, 0, 0);
  ASYMHandle foreign;
  asymAddSymbol(user, "Op", d, d, ASYM_FUNCTION, &foreign);
  DeclEntity* param = nullptr;
  acParamDeclCreate(store, d, 0, "X", &param);
  acRefOriginLink(store, param, 4, 10);
  acParamDecl(store, d, param, classWide[0].decl, 4, 10, 2, 0, nullptr);
  asymAddParam(foreign, param, "X", 2, classWide[0].decl, 0, 0);
  acFunctionReturnType(store, d, t.decl, 4, 30, nullptr);
  asymObjectTypeSet(foreign, t.decl);
  ASYMHandle own = function("Op", t, {{"X", classWide[0]}, {"Y", root, 2, true}});
  ASSERT_EQ(alIsOperationOf(store, foreign.decl, classWide[0].decl), 0);
  ASSERT_EQ(alIsOperationOf(store, own.decl, classWide[0].decl), 1);

  // Both take the class-wide actual and have one result type: the call is
  // resolved now, to the operation of the actual's type.
  RslvName* name = apply(overloaded("Op", {foreign, own}), positional({resolvedExpr("Obj", classWide[0].decl)}));
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_RESOLVED);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity, own);
  EXPECT_EQ(name->resolved->type, t.decl);
  rslvFreeName(name);
}

TEST_F(ExpCalls, AccessToFunctionResultsCanBeCalledAgain) {
  ASYMHandle callback = accessToSubprogram("Callback", integerType.decl);
  ASYMHandle maker = function("Maker", callback, {{"N", integerType}});
  RslvName* name = apply(overloaded("Maker", {maker}), positional({integerLiteral("1")}));
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->text, "Maker(1)");
  // With a handle of its own the result is an overloaded name of that handle;
  // without one it stays the resolved call.
  ASYMHandle handle;
  asymLookupCompHandle(&handle, callback.decl);
  asymErrClear();
  if (asymHandleIsNull(handle)) {
    EXPECT_EQ(name->kind, RSLV_NAME_RESOLVED);
  } else {
    EXPECT_EQ(name->kind, RSLV_NAME_OVERLOADED);
  }
  rslvFreeName(name);
}

TEST_F(ExpCalls, MultiplyingTermsFoldStaticOperands) {
  struct Case {
    const char* op;
    const char* left;
    const char* right;
    int valueClass;
    double value;
  };
  // A division or mod by zero leaves the term without a static value.
  const std::vector<Case> cases = {
      {"*", "6", "7", 3, 42}, {"/", "7", "2", 3, 3},  {"/", "1", "0", 4, 0},
      {"mod", "7", "0", 4, 0}, {"rem", "-7", "2", 3, -1}, {"mod", "-7", "2", 3, 1},
  };
  for (const Case& c : cases) {
    void* out = nullptr;
    // Where no "*" is declared: the universal operator.
    status = expTermTermMulOpFactor(ASYMHandle{}, 9, 4, integerLiteral(c.left), c.op, integerLiteral(c.right), &out);
    auto* expr = static_cast<RslvExpr*>(out);
    EXPECT_EQ(status, 0) << c.op << " " << c.left << " " << c.right;
    ASSERT_NE(expr, nullptr);
    ASSERT_NE(expr->resolved, nullptr) << expr->text;
    EXPECT_EQ(expr->resolved->valueClass, c.valueClass) << expr->text;
    if (c.valueClass != 4) {
      EXPECT_EQ(expr->resolved->value, c.value) << expr->text;
    }
    rslvFreeExpr(expr);
  }

  // A null operand: nothing, and the other is freed.
  void* out = nullptr;
  EXPECT_EQ(expTermTermMulOpFactor(user, 9, 4, nullptr, "*", integerLiteral("2"), &out), 0);
  EXPECT_EQ(out, nullptr);

  // X * Y with X declared nowhere: X is bound to the unknown entity first,
  // whose reference is written, before the operator is looked for.
  variable("Y", integerType);
  RslvExpr* unknown = rslvCreateExprName(rslvCreateNameSimN(text("Nowhere"), user, 9, 1));
  expTermTermMulOpFactor(user, 9, 4, unknown, "*", nameExpr("Y"), &out);
  EXPECT_TRUE(referencesTarget("Nowhere"));
  rslvFreeExpr(static_cast<RslvExpr*>(out));
}

}  // namespace
