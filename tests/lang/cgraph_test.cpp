// Control-flow graph: construction per statement kind, measures, reduction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "lang/metrics/cgraph.h"
#include "util/system/debug.h"

namespace {

// One AddNode call: the node kind, the statement's own label text and the label a goto names;
// build passes no terminal-statement label.
struct Step {
  int kind;
  const char* stmt;
  const char* gotos;
};

// Adds the steps in order, which matters because each closing kind is matched against the openers
// added before it.
void build(CGraph& g, const std::vector<Step>& steps) {
  for (const Step& s : steps) g.AddNode(s.kind, s.stmt, s.gotos, nullptr);
}

// Linear scan of Nodes(); returns null when no node has that serial, so tests that dereference the
// result first check the kind with ASSERT. Serials count from the implicit start node, so the
// first added step gets serial 2.
CGraphNode* nodeBySerial(const CGraph& g, int serial) {
  for (const auto& n : g.Nodes())
    if (n->serial == serial) return n.get();
  return nullptr;
}

// Checks only a direct successor edge, not whether `to` is reachable from `from`.
bool linked(const CGraphNode* from, const CGraphNode* to) {
  return std::find(from->successors.begin(), from->successors.end(), to) != from->successors.end();
}

// Builds n if-without-else blocks one after another. Each independent if doubles the path count
// and adds one to the complexity, so 20 ifs give 2^20 = 1048576 paths and complexity 21.
std::vector<Step> ifs(int n) {
  std::vector<Step> s;
  for (int i = 0; i < n; ++i) {
    s.push_back({CGRAPH_IF, nullptr, nullptr});
    s.push_back({CGRAPH_PASSIVE, nullptr, nullptr});
    s.push_back({CGRAPH_END_IF, nullptr, nullptr});
  }
  return s;
}

// Expected measures for one routine; a negative value means that measure is not checked.
struct Routine {
  const char* name;
  std::vector<Step> steps;
  int complexity;
  int paths;
  int knots;
  int essential;
  int minEssentialKnots;
  int maxEssentialKnots;
};

// Kind numbers 47 and 48 share a name, and values past either end of the table both fall back to
// "Unknown Node Kind".
TEST(CGraphKinds, Names) {
  EXPECT_STREQ(cgraphNodeKindName(0), "DoWhileNode");
  EXPECT_STREQ(cgraphNodeKindName(36), "PassiveImplicitNode");
  EXPECT_STREQ(cgraphNodeKindName(47), "FortranCaseNode");
  EXPECT_STREQ(cgraphNodeKindName(48), "FortranCaseNode");
  EXPECT_STREQ(cgraphNodeKindName(73), "EndRoutineNode");
  EXPECT_STREQ(cgraphNodeKindName(74), "Unknown Node Kind");
  EXPECT_STREQ(cgraphNodeKindName(-1), "Unknown Node Kind");
}

// Measures taken in the order the C analyzer takes them: paths and knots on
// the full graph, then the reduction, then the essential measures.
TEST(CGraphMeasures, RoutinesWithKnownMeasures) {
  // For thirty ifs the true path count 2^30 = 1073741824 is above 999999999, so the expected value
  // shows the count stops at that cap.
  const std::vector<Routine> routines = {
      {"straight line with labels",
       {{CGRAPH_PASSIVE, "L1", nullptr}, {CGRAPH_PASSIVE, nullptr, nullptr}, {CGRAPH_PASSIVE, "L2", nullptr}},
       1, 1, 0, 1, 0, 0},
      {"if else",
       {{CGRAPH_IF, nullptr, nullptr},
        {CGRAPH_PASSIVE, nullptr, nullptr},
        {CGRAPH_ELSE, nullptr, nullptr},
        {CGRAPH_PASSIVE, nullptr, nullptr},
        {CGRAPH_END_IF, nullptr, nullptr}},
       2, 2, 1, 1, 0, 0},
      {"if without else",
       {{CGRAPH_IF, nullptr, nullptr}, {CGRAPH_PASSIVE, nullptr, nullptr}, {CGRAPH_END_IF, nullptr, nullptr}},
       2, 2, 0, 1, 0, 0},
      {"while with break inside if",
       {{CGRAPH_WHILE, nullptr, nullptr},
        {CGRAPH_IF, nullptr, nullptr},
        {CGRAPH_BREAK, nullptr, nullptr},
        {CGRAPH_END_IF, nullptr, nullptr},
        {CGRAPH_PASSIVE, nullptr, nullptr},
        {CGRAPH_END_LOOP, nullptr, nullptr}},
       3, 3, -1, 3, -1, -1},
      {"while with empty body",
       {{CGRAPH_WHILE, nullptr, nullptr}, {CGRAPH_END_LOOP, nullptr, nullptr}},
       2, 2, 0, 1, 0, 0},
      {"do while",
       {{CGRAPH_DO_WHILE, nullptr, nullptr},
        {CGRAPH_PASSIVE, nullptr, nullptr},
        {CGRAPH_END_DO_WHILE, nullptr, nullptr}},
       2, 1, -1, 1, 0, 0},
      {"switch with break, fall-through and default",
       {{CGRAPH_SWITCH, nullptr, nullptr},
        {CGRAPH_SWITCH_CASE, nullptr, nullptr},
        {CGRAPH_PASSIVE, nullptr, nullptr},
        {CGRAPH_BREAK, nullptr, nullptr},
        {CGRAPH_SWITCH_CASE, nullptr, nullptr},
        {CGRAPH_PASSIVE, nullptr, nullptr},
        {CGRAPH_SWITCH_DEFAULT, nullptr, nullptr},
        {CGRAPH_PASSIVE, nullptr, nullptr},
        {CGRAPH_END_SWITCH, nullptr, nullptr}},
       3, 3, -1, -1, -1, -1},
      {"goto into a later label across an if", 
       {{CGRAPH_IF, nullptr, nullptr},
        {CGRAPH_GOTO, nullptr, "L"},
        {CGRAPH_END_IF, nullptr, nullptr},
        {CGRAPH_PASSIVE, nullptr, nullptr},
        {CGRAPH_PASSIVE, "L", nullptr}},
       2, -1, 1, -1, -1, -1},
      {"nested ifs", 
       {{CGRAPH_IF, nullptr, nullptr},
        {CGRAPH_IF, nullptr, nullptr},
        {CGRAPH_PASSIVE, nullptr, nullptr},
        {CGRAPH_END_IF, nullptr, nullptr},
        {CGRAPH_END_IF, nullptr, nullptr},
        {CGRAPH_PASSIVE, nullptr, nullptr}},
       3, 3, 0, 1, 0, 0},
      {"twenty ifs", ifs(20), 21, 1048576, -1, 1, 0, 0},
      {"thirty ifs", ifs(30), 31, 999999999, -1, 1, 0, 0},
  };
  // Each routine gets a fresh graph, and SCOPED_TRACE tags any failure with the routine's name.
  for (const Routine& r : routines) {
    SCOPED_TRACE(r.name);
    CGraph g;
    build(g, r.steps);
    // The table leaves out the closing END_ROUTINE, so it is appended here for every routine.
    g.AddNode(CGRAPH_END_ROUTINE, nullptr, nullptr, nullptr);
    EXPECT_EQ(g.GetComplexity(), r.complexity);
    if (r.paths >= 0) {
      EXPECT_EQ(g.GetPathCount(), r.paths);
    }
    if (r.knots >= 0) {
      EXPECT_EQ(g.GetKnots(), r.knots);
    }
    // RemovePrimitives changes the graph in place, so complexity, paths and knots of the full
    // graph must be taken before it, and the essential complexity and min/max knots after it.
    g.RemovePrimitives();
    if (r.essential >= 0) {
      EXPECT_EQ(g.GetComplexity(), r.essential);
    }
    // Both start at -1 so a call that left them untouched would show.
    int mn = -1, mx = -1;
    g.GetMinMaxKnots(&mn, &mx);
    if (r.minEssentialKnots >= 0) {
      EXPECT_EQ(mn, r.minEssentialKnots);
    }
    if (r.maxEssentialKnots >= 0) {
      EXPECT_EQ(mx, r.maxEssentialKnots);
    }
  }
}

// Two labelled straight-line statements reduce to a single edge from the start node to the end
// node, and the end node keeps 2 as its serialCopy.
TEST(CGraphMeasures, StraightLineReducesToOneEdge) {
  CGraph h;
  build(h, {{CGRAPH_PASSIVE, "L1", nullptr}, {CGRAPH_PASSIVE, "L2", nullptr}, {CGRAPH_END_ROUTINE, nullptr, nullptr}});
  h.RemovePrimitives();
  ASSERT_EQ(h.StartNode()->successors.size(), 1u);
  EXPECT_EQ(h.StartNode()->successors.front(), h.EndNode());
  EXPECT_EQ(h.EndNode()->serialCopy, 2);
}

// Taken on the unreduced graph: the least knot count is 0 and the greatest is 2.
TEST(CGraphMeasures, KnotExtrasOfALoop) {
  // while (a) x;  the loop-back edge and the exit edge share the head.
  CGraph g;
  build(g, {{CGRAPH_WHILE, nullptr, nullptr}, {CGRAPH_PASSIVE, nullptr, nullptr}, {CGRAPH_END_LOOP, nullptr, nullptr},
            {CGRAPH_END_ROUTINE, nullptr, nullptr}});
  int mn = -1, mx = -1;
  g.GetMinMaxKnots(&mn, &mx);
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mx, 2);
}

// The graph is never closed with END_ROUTINE, so the measures must also work on an open routine.
TEST(CGraphMeasures, ConditionalExitDoublesThePaths) {
  // loop  exit when c;  x;  end loop;
  CGraph g;
  build(g, {{CGRAPH_LOOP, nullptr, nullptr}, {CGRAPH_EXIT_WHEN, nullptr, nullptr},
            {CGRAPH_PASSIVE, nullptr, nullptr}, {CGRAPH_END_LOOP, nullptr, nullptr}});
  EXPECT_EQ(g.GetPathCount(), 2);
  EXPECT_EQ(g.GetComplexity(), 2);
}

// Serials 2 to 6 follow the AddNode order. The if's successors are the then-branch first and the
// else node second; END_IF's predecessors are the last statement of each branch; the construct's
// continuation is END_IF.
TEST(CGraphBuild, IfElseShape) {
  CGraph g;
  build(g, {{CGRAPH_IF, nullptr, nullptr}, {CGRAPH_PASSIVE, "x", nullptr}, {CGRAPH_ELSE, nullptr, nullptr},
            {CGRAPH_PASSIVE, "y", nullptr}, {CGRAPH_END_IF, nullptr, nullptr}});
  CGraphNode* ifNode = nodeBySerial(g, 2);
  CGraphNode* x = nodeBySerial(g, 3);
  CGraphNode* elseNode = nodeBySerial(g, 4);
  CGraphNode* y = nodeBySerial(g, 5);
  CGraphNode* endIf = nodeBySerial(g, 6);
  ASSERT_EQ(ifNode->kind, CGRAPH_IF);
  ASSERT_EQ(endIf->kind, CGRAPH_END_IF);
  EXPECT_EQ(ifNode->successors, (std::vector<CGraphNode*>{x, elseNode}));
  EXPECT_EQ(endIf->predecessors, (std::vector<CGraphNode*>{x, y}));
  EXPECT_EQ(x->name, "x");
  EXPECT_EQ(ifNode->construct->continuation, endIf);

  // Without an ELSE the IF node (serial 2) gets a direct edge to END_IF (serial 4) for the false
  // branch.
  CGraph h;
  build(h, {{CGRAPH_IF, nullptr, nullptr}, {CGRAPH_PASSIVE, nullptr, nullptr}, {CGRAPH_END_IF, nullptr, nullptr}});
  EXPECT_TRUE(linked(nodeBySerial(h, 2), nodeBySerial(h, 4)));  // the missing else branch
}

// The continue goes only back to the loop head. The loop's exit is an implicit passive node the
// graph adds itself, reached straight from the head, and the construct's second node is the
// END_LOOP.
TEST(CGraphBuild, ContinueWaitsOnTheIfAndGoesToTheLoopHead) {
  // while (a) { if (b) continue; c; }
  CGraph g;
  build(g, {{CGRAPH_WHILE, nullptr, nullptr}, {CGRAPH_IF, nullptr, nullptr}, {CGRAPH_CONTINUE, nullptr, nullptr},
            {CGRAPH_END_IF, nullptr, nullptr}, {CGRAPH_PASSIVE, nullptr, nullptr},
            {CGRAPH_END_LOOP, nullptr, nullptr}});
  CGraphNode* loop = nodeBySerial(g, 2);
  CGraphNode* cont = nodeBySerial(g, 4);
  ASSERT_EQ(cont->kind, CGRAPH_CONTINUE);
  EXPECT_EQ(cont->successors, std::vector<CGraphNode*>{loop});
  CGraphNode* exitNode = loop->construct->continuation;
  ASSERT_NE(exitNode, nullptr);
  EXPECT_EQ(exitNode->kind, CGRAPH_PASSIVE_IMPLICIT);
  EXPECT_TRUE(linked(loop, exitNode));
  EXPECT_EQ(loop->construct->second->kind, CGRAPH_END_LOOP);
}

// Label lookup ignores case ("BACK" finds "back"); a forward goto is resolved once its label
// appears; a goto to an unknown label is sent to serial 7, the first node added on closing.
TEST(CGraphBuild, GotosForwardBackwardAndUnknown) {
  CGraph g;
  build(g, {{CGRAPH_PASSIVE, "back", nullptr},   // 2
            {CGRAPH_GOTO, nullptr, "BACK"},      // 3: earlier label, any case
            {CGRAPH_GOTO, nullptr, "later"},     // 4
            {CGRAPH_GOTO, nullptr, "nowhere"},   // 5
            {CGRAPH_PASSIVE, "later", nullptr},  // 6
            {CGRAPH_END_ROUTINE, nullptr, nullptr}});
  CGraphNode* back = nodeBySerial(g, 2);
  CGraphNode* later = nodeBySerial(g, 6);
  EXPECT_EQ(nodeBySerial(g, 3)->successors, std::vector<CGraphNode*>{back});
  EXPECT_EQ(nodeBySerial(g, 4)->successors, std::vector<CGraphNode*>{later});
  ASSERT_NE(g.EndNode(), nullptr);
  // The unknown label leads to the first closing node, whose two
  // predecessors make the graph add one more end node.
  CGraphNode* closing = nodeBySerial(g, 7);
  EXPECT_EQ(nodeBySerial(g, 5)->successors, std::vector<CGraphNode*>{closing});
  EXPECT_EQ(closing->successors, std::vector<CGraphNode*>{g.EndNode()});
  // Code after each goto starts a new root.
  EXPECT_EQ(g.Roots().size(), 4u);
}

// Both returns and the fall-through meet in one node feeding the end node, so that node has 3
// predecessors and the complexity is 2 decisions + 1 = 3.
TEST(CGraphBuild, ReturnsGiveAnExtraEndNode) {
  CGraph g;
  build(g, {{CGRAPH_IF, nullptr, nullptr}, {CGRAPH_RETURN, nullptr, nullptr}, {CGRAPH_END_IF, nullptr, nullptr},
            {CGRAPH_IF, nullptr, nullptr}, {CGRAPH_RETURN, nullptr, nullptr}, {CGRAPH_END_IF, nullptr, nullptr},
            {CGRAPH_END_ROUTINE, nullptr, nullptr}});
  CGraphNode* end = g.EndNode();
  ASSERT_EQ(end->predecessors.size(), 1u);
  EXPECT_EQ(end->predecessors.front()->predecessors.size(), 3u);
  EXPECT_EQ(g.GetComplexity(), 3);

  // Code after a return is a root of its own, dropped by the reduction.
  CGraph h;
  // The statement after the return is unreachable and forms a second root, which the reduction
  // removes, leaving only the start root.
  build(h, {{CGRAPH_RETURN, nullptr, nullptr}, {CGRAPH_PASSIVE, nullptr, nullptr},
            {CGRAPH_END_ROUTINE, nullptr, nullptr}});
  EXPECT_EQ(h.Roots().size(), 2u);
  h.RemovePrimitives();
  EXPECT_EQ(h.Roots().size(), 1u);
  EXPECT_EQ(h.GetComplexity(), 1);
}

// The trailing colon of "Outer:" is stripped from the loop name, and an exit naming Outer links to
// the outer loop's exit node, skipping the inner loop's.
TEST(CGraphBuild, AdaExitNamingAnOuterLoop) {
  CGraph g;
  build(g, {{CGRAPH_LOOP, "Outer:", nullptr},       // 2
            {CGRAPH_WHILE, nullptr, nullptr},       // 3
            {CGRAPH_EXIT_WHEN, nullptr, "Outer"},   // 4
            {CGRAPH_END_LOOP, nullptr, nullptr},    // 5, exit 6
            {CGRAPH_END_LOOP, nullptr, nullptr}});  // 7, exit 8
  CGraphNode* outer = nodeBySerial(g, 2);
  CGraphNode* inner = nodeBySerial(g, 3);
  CGraphNode* exitWhen = nodeBySerial(g, 4);
  EXPECT_EQ(outer->name, "Outer");
  EXPECT_TRUE(linked(exitWhen, outer->construct->continuation));
  EXPECT_FALSE(linked(exitWhen, inner->construct->continuation));
}

// Closing kinds with no matching opener, and a case outside a switch, add no nodes at all.
TEST(CGraphBuild, EndWithoutItsOpenerAddsNothing) {
  CGraph g;
  const size_t before = g.Nodes().size();
  g.AddNode(CGRAPH_END_IF, nullptr, nullptr, nullptr);
  g.AddNode(CGRAPH_END_LOOP, nullptr, nullptr, nullptr);
  g.AddNode(CGRAPH_SWITCH_CASE, nullptr, nullptr, nullptr);
  EXPECT_EQ(g.Nodes().size(), before);
}

// The fourth argument gives the label of each DO's terminal statement. The statement labelled 10
// closes both loops: it links back to the inner loop first and then the outer one. Both constructs
// share exit node 5, but only the outer head links to it directly.
TEST(CGraphBuild, LabelledDoClosedByItsTerminalStatement) {
  // DO 10 I=1,N / DO 10 J=1,N / 10 CONTINUE: one labelled statement closes both.
  CGraph g;
  g.AddNode(CGRAPH_FORTRAN_DO, nullptr, nullptr, "10");  // 2
  g.AddNode(CGRAPH_FORTRAN_DO, nullptr, nullptr, "10");  // 3
  g.AddNode(CGRAPH_PASSIVE, "10", nullptr, nullptr);     // 4, exit 5
  CGraphNode* outer = nodeBySerial(g, 2);
  CGraphNode* inner = nodeBySerial(g, 3);
  CGraphNode* term = nodeBySerial(g, 4);
  CGraphNode* exitNode = nodeBySerial(g, 5);
  EXPECT_EQ(term->successors, (std::vector<CGraphNode*>{inner, outer}));
  EXPECT_EQ(outer->construct->continuation, exitNode);
  EXPECT_EQ(inner->construct->continuation, exitNode);
  EXPECT_TRUE(linked(outer, exitNode));
  EXPECT_FALSE(linked(inner, exitNode));
  // The statement after the loops is attached to the shared exit node.
  g.AddNode(CGRAPH_PASSIVE, nullptr, nullptr, nullptr);
  EXPECT_TRUE(linked(exitNode, nodeBySerial(g, 6)));
}

// A goto back to its own label forms a cycle with no construct and no END_ROUTINE; the path count
// stays 1.
TEST(CGraphDegenerate, CyclesAndArbitraryKindSequencesEnd) {
  {
    // L: x; goto L;  a cycle without a construct.
    CGraph g;
    build(g, {{CGRAPH_PASSIVE, "L", nullptr}, {CGRAPH_GOTO, nullptr, "L"}});
    EXPECT_EQ(g.GetPathCount(), 1);
    g.RemovePrimitives();
    EXPECT_GE(g.GetComplexity(), 1);
  }
  // Any sequence of kinds and labels yields a graph every measure finishes on.
  const char* labels[] = {nullptr, "A", "B", "A:", "B:"};
  // A fixed-seed linear congruential generator makes the 300 rounds repeat exactly; next(n) takes
  // the bits above the lowest 16 and reduces them mod n.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 300; ++round) {
    CGraph g;
    const int steps = 1 + static_cast<int>(next(60));
    for (int i = 0; i < steps; ++i) {
      // Kinds 0 to 74 include 74, which has no name, so unknown kinds are exercised too.
      const int kind = static_cast<int>(next(75));
      // Goto targets are drawn from the first three labels only (none, "A", "B"), and the terminal
      // label "A" is given half the time.
      g.AddNode(kind, labels[next(5)], labels[next(3)], next(2) ? "A" : nullptr);
    }
    const int paths = g.GetPathCount();
    EXPECT_GE(paths, 1);
    EXPECT_LE(paths, 999999999);
    EXPECT_GE(g.GetComplexity(), 1);
    // Only required to return; its value is not checked.
    g.GetKnots();
    g.RemovePrimitives();
    int mn = 0, mx = 0;
    g.GetMinMaxKnots(&mn, &mx);
    EXPECT_LE(mn, mx);
    EXPECT_GE(g.GetComplexity(), 1);
  }
}

// debugFlagSet changes process-wide state, so disable is turned back off before the second graph
// is built. While it is on, AddNode adds nothing, the measures return 0 and the reduction must
// cope with an empty graph.
TEST(CGraphFlags, DisableAndTrace) {
  debugFlagSet("cgraph", "disable", "on");
  {
    CGraph g;
    g.AddNode(CGRAPH_IF, nullptr, nullptr, nullptr);
    EXPECT_TRUE(g.Nodes().empty());
    EXPECT_EQ(g.StartNode(), nullptr);
    EXPECT_EQ(g.GetComplexity(), 0);
    EXPECT_EQ(g.GetPathCount(), 0);
    g.RemovePrimitives();
  }
  debugFlagSet("cgraph", "disable", "off");

  CGraph g;
  build(g, {{CGRAPH_IF, nullptr, nullptr}, {CGRAPH_PASSIVE, "x", nullptr}, {CGRAPH_END_IF, nullptr, nullptr}});
  // Trace is turned on only after the first three nodes, so the capture holds just the last two
  // AddNode calls and the reduction; the flag is reset once output is collected.
  debugFlagSet("cgraph", "trace", "on");
  testing::internal::CaptureStdout();
  g.AddNode(CGRAPH_PASSIVE, "lab", nullptr, nullptr);
  g.AddNode(CGRAPH_END_ROUTINE, nullptr, nullptr, nullptr);
  g.RemovePrimitives();
  const std::string out = testing::internal::GetCapturedStdout();
  debugFlagSet("cgraph", "trace", "off");
  // Each traced AddNode prints its kind name, the statement labels and an end line; the reduction
  // dumps every node with two numbers, its kind, children and parents, both before and after
  // "AFTER REDUCTION".
  EXPECT_NE(out.find("AddNode Start: PassiveNode\nstmt_labels  : lab\nAddNode End\n"), std::string::npos) << out;
  EXPECT_NE(out.find("RemovePrimitives Start\n1 (1) PassiveImplicitNode\n   children:\n      2 (2)\n   parents:\n2 (2) IfNode\n   children:\n      3 (3)\n      4 (4)\n"
                     "   parents:\n      1 (1)\n3 (3) PassiveNode label x\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\nAFTER REDUCTION\n1 (1) PassiveImplicitNode\n   children:\n"), std::string::npos) << out;
  EXPECT_NE(out.find("RemovePrimitives End\n"), std::string::npos);
}

}  // namespace
