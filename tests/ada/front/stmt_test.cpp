// The statement module over a real store, real symbol tables and a real
// control-flow graph: package P with a procedure Body_Unit that owns the
// graph, a function F returning Int, and the resolver's services faked where
// a check needs them.
#include <string>
#include <vector>

#include "ada/decl/asym_fixture.h"
#include "ada/decl/dec.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/front/stmt.h"
#include "lang/metrics/cgraph.h"

namespace {

using namespace ada;

// The fixture creates P, Int, Body_Unit, F, C and V in the store before open(), since the symbol
// additions that follow need P's unit handle. Only after that do decInit and stmtInit start. An
// empty DecResolver is installed, so each test adds just the resolver hooks its checks call.
// TearDown undoes this in reverse order and clears any resolver error left behind.
class Stmt : public decltest::Asym {
 protected:
  void SetUp() override {
    Asym::SetUp();
    p = package("P");
    integer = signedType(p, "Int");
    unit = make([&](DeclEntity** o) { acProcedure(store, p, "Body_Unit", nullptr, 0, 0, o); });
    // Body_Unit and F each get a control-flow graph. Statements issued on a declaration land in
    // the graph found up its chain.
    acCfgCreate(store, unit);
    f = make([&](DeclEntity** o) { acFunction(store, p, "F", nullptr, 0, 0, 0, 0, o); });
    acFunctionReturnType(store, f, integer, 1, 1, nullptr);
    acCfgCreate(store, f);
    constant = make([&](DeclEntity** o) { acObjectDecl(store, p, "C", nullptr, o); });
    acObjectDeclInfo(store, constant, 1, 0, "C : constant Int := 1");
    variable = object(p, "V", integer);
    ASSERT_EQ(open(), 0);
    pUnit = unitHandle(p);
    AsymScopeRequest function;  // F owns a scope for its blocks
    function.scope = pUnit;
    function.name = "F";
    function.decl = f;
    function.handleDecl = f;
    function.kind = ASYM_FUNCTION;
    function.out = &fHandle;
    asymAddScopeSymbol(function);
    // F's handle carries Int as its type, which is what a return inside F or its blocks is checked
    // against.
    asymObjectTypeSet(fHandle, integer);
    asymAddSymbol(pUnit, "C", constant, constant, ASYM_OBJECT, &constantHandle);
    asymAddSymbol(pUnit, "V", variable, variable, ASYM_OBJECT, &variableHandle);
    decInit(store);
    stmtInit(store);
    // An empty resolver is in place by default, so any check needing resolution falls back to what
    // the statement module does without hooks.
    decResolverSet(DecResolver{});
  }
  void TearDown() override {
    // The resolver is reset before the modules finish, so a test's hooks never outlive it.
    decResolverSet(DecResolver{});
    stmt_Finish();
    dec_Finish();
    rslvErrClear();
    Asym::TearDown();
  }

  // The graph's statement nodes: kind name and construct name (without the
  // unnamed passive nodes the graph puts into empty branches itself).
  std::vector<std::string> nodes(const DeclEntity* owner) {
    std::vector<std::string> out;
    for (const auto& node : alCfgOf(owner)->Nodes()) {
      if (node->kind == CGRAPH_PASSIVE_IMPLICIT || node->kind > 41) continue;
      // Unnamed passive nodes are left out, but a named one stays. An accept with entry "Here"
      // shows as "PassiveNode Here", while an accept with no name shows nothing.
      if (node->kind == CGRAPH_PASSIVE && node->name.empty()) continue;
      std::string s = cgraphNodeKindName(node->kind);
      if (!node->name.empty()) s += " " + node->name;
      out.push_back(s);
    }
    return out;
  }
  // Names handed to the resolver are allocated through memString under the "test" tag.
  static char* text(const char* s) { return memString(s, "test"); }
  RslvExpr* unresolvedExpr(const char* name, std::initializer_list<DeclEntity*> types = {}) {
    // The candidate types become the name's possible list. An empty list leaves the name with no
    // candidate type at all.
    Ls* possible = rslvCellListNew();
    for (DeclEntity* t : types) rslvCellListAppend(possible, t);
    RslvName* n = rslv_CreateName(pUnit, 1, 1, text(name), possible);
    return rslvCreateExprName(n);
  }
  RslvName* unresolvedName(const char* name, std::initializer_list<DeclEntity*> types = {}) {
    Ls* possible = rslvCellListNew();
    for (DeclEntity* t : types) rslvCellListAppend(possible, t);
    return rslv_CreateName(pUnit, 1, 1, text(name), possible);
  }
  RslvName* resolvedName(const char* name, const ASYMHandle& entity, Ls* references = nullptr) {
    // The record gives the name type Int and the given entity. It also passes references along, so
    // an assignment can change their relation.
    RslvResolved* r = rslvCreateResolvedRecord(integer, entity, ASYMHandle{}, references, 4, 0);
    return rslvCreateNameResolved(text(name), pUnit, 1, 1, r);
  }
  RslvExpr* resolvedExpr(const char* value) {
    // The literal is built already resolved to Int, so a check that needs a type finds one without
    // the resolver.
    return rslvCreateExprNumericLiteral(value, integer, 3, 1, pUnit);
  }

  DeclEntity* p = nullptr;
  DeclEntity* integer = nullptr;
  DeclEntity* unit = nullptr;
  DeclEntity* f = nullptr;
  DeclEntity* constant = nullptr;
  DeclEntity* variable = nullptr;
  ASYMHandle pUnit;
  ASYMHandle fHandle;
  ASYMHandle constantHandle;
  ASYMHandle variableHandle;
};

TEST_F(Stmt, ConstructsAddTheirNodesInOrder) {
  stmtIf(unit, nullptr, nullptr);
  stmtElsif(unit, nullptr, nullptr);
  stmtElse(unit);
  stmtEndIf(unit);
  stmtAccept(unit, nullptr);
  stmtAccept(unit, "Here");
  RslvIterScheme* scheme = rslvCreateIterSchemeWhile(3, 1, nullptr);
  // A while scheme makes a WhileForNode carrying the loop label "Outer". A loop with no scheme
  // makes a plain LoopNode, as the expected list shows.
  stmtLoop(unit, nullptr, "Outer", scheme);
  rslvFreeIterScheme(scheme);
  // The exit node carries no name even though it names the loop "Outer".
  stmtExitWhen(unit, nullptr, "Outer", nullptr);
  stmtEndLoop(unit);
  stmtLoop(unit, nullptr, nullptr, nullptr);
  stmtExit(unit, nullptr, nullptr);
  stmtEndLoop(unit);
  EXPECT_EQ(nodes(unit), (std::vector<std::string>{"IfNode", "ElsifNode", "ElseNode", "EndIfNode", "PassiveNode Here",
                                                   "WhileForNode Outer", "ExitWhenNode", "EndLoopNode", "LoopNode",
                                                   "ExitNode", "EndLoopNode"}));
  EXPECT_EQ(stmtErrGet(), 0);

  // A declaration without a graph anywhere up its chain: no node, no fault.
  EXPECT_EQ(stmtIf(p, nullptr, nullptr), 0);
  // A null declaration returns 0 as well and adds nothing.
  EXPECT_EQ(stmtSelect(nullptr, "L"), 0);
}

TEST_F(Stmt, ConditionsCaseChoicesAndNamesAreChecked) {
  RslvExpr* condition = unresolvedExpr("Ready");
  // The condition is unresolved and no hook is installed, so the check fails with STMT_CONDITION.
  // The error text is the name.
  EXPECT_EQ(stmtIf(unit, nullptr, condition), STMT_CONDITION);
  EXPECT_STREQ(stmtErrTextGet(), "Ready");
  EXPECT_EQ(rslvErrGet(), 0) << "the resolver's error is cleared";
  // The first hook resolves the expression in place and returns 0, so the same condition passes
  // for the elsif.
  decResolverSet(DecResolver{[](RslvExpr* e) {
    e->resolved = rslvCreateResolvedRecord(nullptr, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0);
    return 0;
  }});
  EXPECT_EQ(stmtElsif(unit, nullptr, condition), 0);
  rslvFreeExpr(condition);

  // case X is when others => ... when others => ...
  StmtCase* record = nullptr;
  RslvExpr* selector = resolvedExpr("1");
  // stmtCASE fills a record whose type comes from the selector. Here that is Int, from the
  // resolved literal.
  ASSERT_EQ(stmtCASE(unit, nullptr, selector, &record), 0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->type, integer);
  Ls* choices = lsCBNew(rslv_CBFreeChoice);
  lsInsert(choices, LS_LAST, rslvCreateChoiceSimExpr(resolvedExpr("2")));
  EXPECT_EQ(stmtCaseWhen(unit, record, choices), 0);
  lsDestroy(choices);
  // The first "others" choice is accepted and the second is reported as STMT_OTHERS_TWICE.
  for (int round = 1; round <= 2; ++round) {
    Ls* others = lsCBNew(rslv_CBFreeChoice);
    lsInsert(others, LS_LAST, rslvCreateChoiceOthers());
    EXPECT_EQ(stmtCaseWhen(unit, record, others), round == 1 ? 0 : STMT_OTHERS_TWICE);
    lsDestroy(others);
  }
  EXPECT_EQ(stmtEndCase(unit, record), 0);
  rslvFreeExpr(selector);
  // The rejected if and the second "others" still left their nodes. A failed check reports a code
  // but the construct is still added to the graph.
  EXPECT_EQ(nodes(unit), (std::vector<std::string>{"IfNode", "ElsifNode", "CaseNode", "CaseWhenNode",
                                                   "CaseWhenNode", "CaseWhenNode", "EndCaseNode"}));

  // A raised name that resolves to nothing; a call tolerating resolver 101.
  RslvName* raised = unresolvedName("Oops");
  EXPECT_EQ(stmtRaise(unit, nullptr, raised), STMT_NOT_VISIBLE);
  EXPECT_STREQ(stmtErrTextGet(), "Oops");
  RslvName* call = unresolvedName("Go");
  // The third hook resolves names. Code 101 from it is tolerated: the call returns 0 while its
  // text stays readable. Code 105 makes the same call STMT_NOT_VISIBLE.
  decResolverSet(DecResolver{nullptr, nullptr, [](RslvName*) { return rslv_ErrSet(101, "Go (1)"); }});
  EXPECT_EQ(stmtProcedureCall(unit, nullptr, call), 0);
  EXPECT_STREQ(stmtErrTextGet(), "Go (1)");
  decResolverSet(DecResolver{nullptr, nullptr, [](RslvName*) { return rslv_ErrSet(105, "Go"); }});
  EXPECT_EQ(stmtProcedureCall(unit, nullptr, call), STMT_NOT_VISIBLE);
  rslvFreeName(raised);
  rslvFreeName(call);
}

TEST_F(Stmt, AssignmentsCheckTypesAndAssignability) {
  // X := Y with X a constant.
  RslvName* target = resolvedName("C", constantHandle);
  // The literal 2 is reused as the value in both assignments below and freed after the second.
  RslvExpr* value = resolvedExpr("2");
  EXPECT_EQ(stmtAssignment(target, value), STMT_NOT_VARIABLE);
  EXPECT_STREQ(stmtErrTextGet(), "C");
  rslvFreeName(target);

  // A variable: its references become set references.
  DeclRef* ref = nullptr;
  // The reference starts as a use. After V is assigned through a name carrying it, the reference
  // is a set.
  acRefAdd(store, unit, variable, DR_USE, &ref);
  Ls* refs = rslvCellListNew();
  rslvCellListAppend(refs, ref);
  target = resolvedName("V", variableHandle, refs);
  lsDestroy(refs);
  EXPECT_EQ(stmtAssignment(target, value), 0);
  EXPECT_EQ(ref->relation, DR_SET);
  rslvFreeName(target);
  rslvFreeExpr(value);

  // Both sides unresolved: no common type, or several.
  DeclEntity* other = signedType(p, "Other");
  // In the first case Int and Other have no type in common, which gives STMT_INCOMPATIBLE. In the
  // second both sides allow both types, which gives two common types and STMT_AMBIGUOUS. Either
  // way the error text is the whole statement "X := Y".
  struct Case {
    std::initializer_list<DeclEntity*> left;
    std::initializer_list<DeclEntity*> right;
    int code;
  };
  for (const Case& c : {Case{{integer}, {other}, STMT_INCOMPATIBLE}, Case{{integer, other}, {other, integer},
                                                                         STMT_AMBIGUOUS}}) {
    RslvName* x = unresolvedName("X", c.left);
    RslvExpr* y = unresolvedExpr("Y", c.right);
    EXPECT_EQ(stmtAssignment(x, y), c.code);
    EXPECT_STREQ(stmtErrTextGet(), "X := Y");
    rslvFreeName(x);
    rslvFreeExpr(y);
  }

  // The expression cannot take the target's type: 108, and it is marked so.
  decResolverSet(DecResolver{nullptr, nullptr, nullptr, [](RslvExpr*, DeclEntity*) { return rslv_ErrSet(101, "Y"); }});
  // The fourth hook fits an expression to a type. Here it fails with 101, yet the expression still
  // ends up resolved to the target's type Int and the resolver error is cleared.
  target = resolvedName("V", variableHandle);
  RslvExpr* y = unresolvedExpr("Y", {other});
  EXPECT_EQ(stmtAssignment(target, y), STMT_INCOMPATIBLE);
  EXPECT_STREQ(stmtErrTextGet(), "V := Y");
  ASSERT_NE(y->resolved, nullptr);
  EXPECT_EQ(y->resolved->type, integer);
  EXPECT_EQ(rslvErrGet(), 0);
  rslvFreeName(target);
  rslvFreeExpr(y);
}

// The hooks in this file are captureless lambdas, so the type a hook is given is kept in this
// global for the test to check.
DeclEntity* g_returnType = nullptr;

TEST_F(Stmt, ReturnInABlockIsCheckedAgainstTheFunctionResult) {
  DeclEntity* block = nullptr;
  // Inner is a block inside F with no graph of its own. A return issued through its handle finds
  // F's graph and F's result type up the chain.
  acBlockStmt(store, f, "Inner", &block, nullptr);
  acRefOriginLink(store, block, 5, 1);
  ASYMHandle blockHandle;
  ASSERT_EQ(asymAddSymbol(fHandle, "Inner", block, block, ASYM_BLOCK, &blockHandle), 0);
  ASSERT_FALSE(asymHandleIsNull(blockHandle));
  g_returnType = nullptr;
  decResolverSet(DecResolver{nullptr, nullptr, nullptr, [](RslvExpr*, DeclEntity* type) {
                               g_returnType = type;
                               return 0;
                             }});
  RslvExpr* value = resolvedExpr("3");
  // The hook is called with Int, F's result type, and the ReturnNode goes into F's graph.
  EXPECT_EQ(stmtReturn(blockHandle, nullptr, value), 0);
  EXPECT_EQ(g_returnType, integer);
  EXPECT_EQ(nodes(f), (std::vector<std::string>{"ReturnNode"}));

  // Code 103 from the type hook makes the return STMT_AMBIGUOUS.
  decResolverSet(DecResolver{nullptr, nullptr, nullptr, [](RslvExpr*, DeclEntity*) { return rslv_ErrSet(103, "3"); }});
  EXPECT_EQ(stmtReturn(fHandle, nullptr, value), STMT_AMBIGUOUS);
  rslvFreeExpr(value);

  char* printed = nullptr;
  stmtErrClear();
  // With the error cleared, the print gives the no-error message. The result is allocated under
  // the "test" tag and freed with that tag.
  stmtErrPrint("stmt: ", &printed);
  EXPECT_STREQ(printed, "stmt: No current error in the  STMT module.");
  memFree(printed, "test");
}

}  // namespace
