// Statements parsed for real inside a procedure body of the fixture's
// package P: the parser calls the statement actions of an analysis, which
// add the control-flow nodes of the body and declare what statements
// introduce. A probe records every statement action that fails, with its
// code and subject text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/exp/stmts/exp_stmts.h"
#include "ada/exp/stmts/stmt_probe.h"
#include "ada/front/pars_semantic_fixture.h"
#include "lang/metrics/cgraph.h"

namespace exp_stmts_test {

using namespace ada;

using adatest::StmtProbe;

// Each test declares its names in package P, parses one procedure body with body() and then checks
// the declaration tree, the control-flow graph and probe_.failures. body() returns null unless the
// unit's name is found exactly once in P, so a test that parses several bodies gives each one its
// own name.
class Stmts : public adatest::ParsSemanticFixture {
 protected:
  // Parses the statements as the body of a procedure in P (named Body_Unit
  // unless given) and returns the procedure's declaration.
  DeclEntity* body(const std::string& statements, const std::string& declarations = "",
                   const std::string& unit = "Body_Unit") {
    // The text is "procedure <unit> is <declarations> begin <statements> end <unit>;". A nonzero
    // parse status fails the test, but the lookup below still runs.
    EXPECT_EQ(parse("procedure " + unit + " is\n" + declarations + "begin\n" + statements + "end " + unit + ";\n",
                    probe_),
              0);
    // The lookup is in P's symbols. Finding no unit, or more than one, gives nullptr, which the
    // tests catch with ASSERT_NE or an empty named() result.
    std::vector<ASYMHandle> found = symbols(user, unit.c_str());
    return found.size() == 1 ? found.front().decl : nullptr;
  }
  // The kinds of the statement nodes of the declaration's graph, without the
  // nodes the graph adds by itself.
  static std::vector<int> nodeKinds(const DeclEntity* unit) {
    std::vector<int> kinds;
    const CGraph* graph = alCfgOf(unit);
    // A declaration without a graph yields an empty list rather than a crash.
    if (!graph) return kinds;
    for (const auto& node : graph->Nodes()) {
      // What remains are the statement nodes, in the order Nodes() lists them.
      if (node->kind == CGRAPH_PASSIVE_IMPLICIT || node->kind > 41) continue;
      // Passive nodes count only when they carry a name.
      if (node->kind == CGRAPH_PASSIVE && node->name.empty()) continue;
      kinds.push_back(node->kind);
    }
    return kinds;
  }
  // The declarations below the declaration (depth first) with that name.
  static std::vector<DeclEntity*> named(DeclEntity* root, const std::string& name) {
    std::vector<DeclEntity*> out;
    // collect checks the root before its children and walks each child subtree in list order, so
    // the result is in preorder.
    collect(root, name, out);
    return out;
  }
  // "relation target" of every relation and reference made inside the
  // declaration's tree with that relation code.
  static std::vector<std::string> relationsInside(const DeclEntity* root, int relation) {
    std::vector<std::string> rows;
    relationsInto(root, relation, rows);
    // Sorting makes a comparison independent of which list a row came from and of the walk order.
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  static std::string info(const DeclEntity* d, const std::string& name) {
    for (const DeclInfo* i = d && d->temp ? d->temp->info : nullptr; i; i = i->next)
      if (name == i->name) return i->text;
    return "<none>";
  }
  ASYMHandle exception(const char* name) {
    DeclEntity* d = nullptr;
    // The exception is declared as an object in P, marked as an exception kind and added to P's
    // symbols as ASYM_EXCEPTION, so handlers in a parsed body can resolve its name.
    acObjectDecl(store, userDecl, name, nullptr, &d);
    acRefOriginLink(store, d, 2, 4);
    acExceptionKindSet(store, d);
    ASYMHandle h;
    asymAddSymbol(user, name, d, d, ASYM_EXCEPTION, &h);
    return h;
  }
  // body() installs it as the actions on every call. Failures pile up across calls until a test
  // clears them.
  StmtProbe probe_;

 private:
  static void collect(DeclEntity* d, const std::string& name, std::vector<DeclEntity*>& out) {
    if (!d) return;
    // A declaration without a name is never matched, but its children are still searched.
    if (d->name && name == d->name) out.push_back(d);
    for (const DeclRef* c = d->children ? d->children->first : nullptr; c; c = c->next) collect(c->target, name, out);
  }
  static void relationsInto(const DeclEntity* d, int relation, std::vector<std::string>& rows) {
    if (!d) return;
    // Both the declaration's own relations and the references in its temp data are read. Either
    // list may be null.
    for (const DeclRefList* list : {d->relations, d->temp ? d->temp->refs : nullptr})
      for (const DeclRef* r = list ? list->first : nullptr; r; r = r->next)
        if (r->relation == relation) rows.push_back(std::to_string(relation) + " " + nameOf(r->target));
    for (const DeclRef* c = d->children ? d->children->first : nullptr; c; c = c->next)
      relationsInto(c->target, relation, rows);
  }
};

TEST_F(Stmts, IfElsifElseAndEndIfAddTheirNodes) {
  variable("X", boolean);
  variable("Y", boolean);
  DeclEntity* unit = body("if X then null; elsif Y then null; else null; end if;\n");
  ASSERT_NE(unit, nullptr);
  std::vector<int> kinds = nodeKinds(unit);
  std::vector<int> branch;
  // Keeping only kinds 5 to 8 leaves out the body's other nodes. The four must each appear once,
  // in ascending order.
  std::copy_if(kinds.begin(), kinds.end(), std::back_inserter(branch), [](int k) { return k >= 5 && k <= 8; });
  EXPECT_EQ(branch, (std::vector<int>{5, 6, 7, 8}));
  // gtest streams the message only when the check fails, so front() is reached only when there is
  // at least one failure.
  EXPECT_TRUE(probe_.failures.empty()) << probe_.failures.front();
}

TEST_F(Stmts, StatementNodesInTheirOrder) {
  variable("X", boolean);
  variable("N", integerType);
  DeclEntity* unit = body(
      "case N is when 1 => null; when others => null; end case;\n"
      "Outer : loop exit Outer when X; end loop Outer;\n"
      "while X loop exit; end loop;\n"
      "declare begin null; end;\n"
      "return;\n");
  ASSERT_NE(unit, nullptr);
  std::vector<int> kinds = nodeKinds(unit);
  // begin, case, 2 alternatives, end case, loop, exit when, end loop, while
  // loop, exit, end loop, block begin and end, return, end of the body.
  EXPECT_EQ(kinds, (std::vector<int>{39, 2, 3, 3, 4, 9, 14, 15, 10, 13, 15, 39, 41, 30, 41}));
  EXPECT_TRUE(probe_.failures.empty()) << probe_.failures.front();
  // Outer occurs three times in the text, but only one declaration of that name is made.
  EXPECT_EQ(named(unit, "Outer").size(), 1u);
}

TEST_F(Stmts, ForLoopParameterTypes) {
  ASYMHandle small = integerTypeNamed("Small");
  variable("V", arrayType("Vec", floatType));
  struct Case {
    const char* range;
    DeclEntity* type;
  } cases[] = {
      {"1 .. 10", integerType.decl},
      {"Small", small.decl},
      {"Small range 1 .. 3", small.decl},
      {"Small'First .. Small'Last", small.decl},
      {"V'Range", integerType.decl},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Clearing per case means a failure is reported together with the range that caused it.
    probe_.failures.clear();
    // The names are Unit_1, Unit_2 and so on, because each body stays in P and body() needs its
    // name to be found only once.
    const std::string name = "Unit_" + std::to_string(++n);
    DeclEntity* unit = body(std::string("for I in ") + c.range + " loop null; end loop;\n", "", name);
    ASSERT_NE(unit, nullptr) << c.range;
    // Each body must declare exactly one I, of kind DK_LOOP_PARAM, with a single DR_TYPED target.
    std::vector<DeclEntity*> params = named(unit, "I");
    ASSERT_EQ(params.size(), 1u) << c.range;
    EXPECT_EQ(params[0]->kind, DK_LOOP_PARAM) << c.range;
    std::vector<DeclEntity*> typed = targets(params[0], DR_TYPED);
    ASSERT_EQ(typed.size(), 1u) << c.range;
    EXPECT_EQ(typed[0], c.type) << c.range << ": " << nameOf(typed[0]) << " " << typed[0]->kind;
    EXPECT_TRUE(probe_.failures.empty()) << c.range << ": " << probe_.failures.front();
  }
}

TEST_F(Stmts, ForLoopOverBoundsWithoutCommonTypeStillDeclaresItsParameter) {
  ASYMHandle small = integerTypeNamed("Small");
  variable("S", small);
  variable("F", floatType);
  // S is of type Small and F of type Float, so the two bounds share no type.
  DeclEntity* unit = body("for I in S .. F loop null; end loop;\n");
  // No null check on unit is needed: named() on null returns an empty list, and the size check
  // fails instead.
  std::vector<DeclEntity*> params = named(unit, "I");
  ASSERT_EQ(params.size(), 1u);
  // The parameter is still typed, to the standard declaration "_undefined_type", and no statement
  // action reports a failure.
  EXPECT_EQ(targets(params[0], DR_TYPED), std::vector<DeclEntity*>{standardDecl("_undefined_type")});
  EXPECT_TRUE(probe_.failures.empty()) << probe_.failures.front();
}

TEST_F(Stmts, ReraiseInAHandlerRaisesWhatItHandles) {
  exception("E1");
  exception("E2");
  exception("E3");
  DeclEntity* unit = body(
      "null;\n"
      "exception\n"
      "   when E1 | E2 => raise;\n"
      "   when E3 => null;\n");
  ASSERT_NE(unit, nullptr);
  // Only the E1 | E2 handler re-raises, so E3 gets no implicit raise row. All three exceptions get
  // a DR_HANDLES row.
  EXPECT_EQ(relationsInside(unit, DR_IMPLICIT_RAISE), (std::vector<std::string>{"143 E1", "143 E2"}));
  EXPECT_EQ(relationsInside(unit, DR_HANDLES), (std::vector<std::string>{"122 E1", "122 E2", "122 E3"}));
  std::vector<int> kinds = nodeKinds(unit);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 40), 2);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 29), 1);
  EXPECT_TRUE(probe_.failures.empty()) << probe_.failures.front();
}

TEST_F(Stmts, WhenOthersDeclaresOthers) {
  DeclEntity* unit = body("null;\nexception\n   when others => null;\n");
  // The choice others becomes a declaration of its own, and it is the target of a DR_HANDLES row.
  std::vector<DeclEntity*> others = named(unit, "others");
  ASSERT_EQ(others.size(), 1u);
  std::vector<std::string> handles = relationsInside(unit, DR_HANDLES);
  EXPECT_NE(std::find(handles.begin(), handles.end(), "122 others"), handles.end());
  EXPECT_TRUE(probe_.failures.empty()) << probe_.failures.front();
}

TEST_F(Stmts, AssignmentToAnUndeclaredNameMakesItUnknown) {
  variable("Y", integerType);
  // Z is never declared. Its assignment still yields a DR_SET row and no failed action.
  DeclEntity* unit = body("Y := 1;\nZ := Y;\n");
  ASSERT_NE(unit, nullptr);
  // The rows are sorted, so "158 Y" comes before "158 Z" whatever order they were made in.
  EXPECT_EQ(relationsInside(unit, DR_SET), (std::vector<std::string>{"158 Y", "158 Z"}));
  EXPECT_TRUE(probe_.failures.empty()) << probe_.failures.front();
}

TEST_F(Stmts, LabelsAndBlocksAreDeclared) {
  DeclEntity* unit = body("<<L1>> <<L2>> null;\nB : begin null; end B;\n");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(named(unit, "L1").size(), 1u);
  EXPECT_EQ(named(unit, "L2").size(), 1u);
  EXPECT_EQ(named(unit, "B").size(), 1u);
  bool labelled = false;
  // Both labels must sit on one node, the null statement's, in their source order.
  for (const auto& node : alCfgOf(unit)->Nodes())
    labelled = labelled || node->stmtLabels == std::vector<std::string>{"L1", "L2"};
  EXPECT_TRUE(labelled);
  EXPECT_TRUE(probe_.failures.empty()) << probe_.failures.front();
}

TEST_F(Stmts, ConditionsThatAreNotBooleanOrNotKnownAreReported) {
  variable("N", integerType);
  // A probe row is "action status text". Here expCond failed with 129 on N, an Integer used as a
  // condition.
  body("if N then null; end if;\n");
  EXPECT_EQ(probe_.failures, std::vector<std::string>{"expCond 129 N"});
  // A condition that stays unresolved: 100 with its text, the node added.
  EXPECT_EQ(expStmtElsif(user, unresolved("Maybe"), 1, 1, 1, 10), 100);
  EXPECT_STREQ(expErrTextGet(), "Maybe");
  // This call and the one before it call the exp functions directly, so they bypass probe_ and
  // leave failures as the parse left it.
  EXPECT_EQ(expStmtSelectGuard(user, unresolved("Maybe"), 1, 1, 1, 10), 100);
}

}  // namespace exp_stmts_test
