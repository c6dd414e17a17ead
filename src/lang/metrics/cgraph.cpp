// Control-flow graph: construction from statement kinds, the measures and
// the reduction of structured constructs.
#include "lang/metrics/cgraph.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "util/system/debug.h"

namespace {

// Ceiling for path counts; saturate clamps every product and sum to it, and it stays below the int
// range, so GetPathCount's cast to int keeps the value.
constexpr long kPathLimit = 999999999;

// Both flags are bound by name to the debug settings; when g_disable is set, AddNode,
// GetComplexity, GetPathCount and RemovePrimitives do nothing, and the measures return 0.
int g_disable = 0;
int g_trace = 0;

void bindFlagsOnce() {
  // The static guard means only the first CGraph constructed performs the lookups; later graphs
  // reuse the bound flags.
  static bool bound = false;
  if (bound) return;
  bound = true;
  debugFlagLookup("cgraph", "disable", DEBUG_TYPE_BOOL, &g_disable);
  debugFlagLookup("cgraph", "trace", DEBUG_TYPE_BOOL, &g_trace);
}

// Indexed by kind number: the numeric cases throughout this file read against this list, e.g. 5 is
// IfNode, 8 EndIfNode and 73 EndRoutineNode.
const char* const kKindNames[] = {
    "DoWhileNode",          "EndDoWhileNode",        "CaseNode",
    "CaseWhenNode",         "EndCaseNode",           "IfNode",
    "ElsifNode",            "ElseNode",              "EndIfNode",
    "LoopNode",             "WhileForNode",          "WhileNode",
    "ForNode",              "ExitNode",              "ExitWhenNode",
    "EndLoopNode",          "SelectNode",            "SelectOrNode",
    "SelectElseNode",       "SelectThenAbortNode",   "EndSelectNode",
    "SwitchNode",           "SwitchCaseNode",        "SwitchDefaultNode",
    "EndSwitchNode",        "QuestionBeginNode",     "QuestionColonNode",
    "EndQuestionNode",      "GotoNode",              "RaiseNode",
    "ReturnNode",           "TerminateNode",         "BreakNode",
    "ContinueNode",         "ThrowNode",             "PassiveNode",
    "PassiveImplicitNode",  "JavaBlockBeginNode",    "EndJavaBlockNode",
    "AdaBlockBeginNode",    "ExceptionWhenNode",     "EndAdaBlockNode",
    "TryNode",              "TryCatchNode",          "EndTryNode",
    "FortranArithIfNode",   "FortranSelectCaseNode", "FortranCaseNode",
    "FortranCaseNode",      "FortranEndSelectNode",  "FortranWhereNode",
    "FortranElsewhereNode", "FortranEndWhereNode",   "FortranDoNode",
    "FortranDoInfiniteNode", "FortranDoWhileNode",   "FortranEndDoNode",
    "FortranUntilNode",     "FortranLoopExprNode",   "FortranAssignedGotoNode",
    "FortranComputedGotoNode", "FortranCycleNode",   "FortranStopNode",
    "FortranExitDoNode",    "FortranExitForNode",    "FortranExitIfNode",
    "FortranExitLoopNode",  "FortranExitWhileNode",  "FortranExitDoIfNode",
    "FortranExitForIfNode", "FortranExitIfIfNode",   "FortranExitLoopIfNode",
    "FortranExitWhileIfNode", "EndRoutineNode",
};
static_assert(sizeof(kKindNames) / sizeof(kKindNames[0]) == 74, "one name per kind 0-73");

// Splits on spaces, tabs and line ends and never yields an empty word; e.g. " A: 10\t20" gives
// {"A:", "10", "20"}, and a null text gives an empty list.
std::vector<std::string> words(const char* text) {
  std::vector<std::string> out;
  if (!text) return out;
  const char* p = text;
  while (*p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    const char* start = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') ++p;
    if (p > start) out.emplace_back(start, p);
  }
  return out;
}

// Null-safe, so callers may pass top() on an empty construct stack.
bool isKind(const CGraphNode* n, std::initializer_list<int> kinds) {
  return n && std::find(kinds.begin(), kinds.end(), n->kind) != kinds.end();
}

// Used by the closing kinds to see whether an else or default branch already leaves the opener;
// only then is the opener's direct edge to the end skipped.
bool hasSuccessorOfKind(const CGraphNode* n, int kind) {
  for (const CGraphNode* s : n->successors)
    if (s->kind == kind) return true;
  return false;
}

// Removes the first occurrence of item from list.
bool eraseOne(std::vector<CGraphNode*>& list, const CGraphNode* item) {
  // Only one copy goes, so a parallel edge added twice by link keeps its second copy.
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// Kinds at which a straight walk of the path count stops to multiply.
bool pathConstructBegin(const CGraphNode* n) {
  // Openers whose branches pathCount multiplies; a try (42) counts only once it has a catch, i.e.
  // more than one successor.
  switch (n->kind) {
    case 0: case 2: case 5: case 25: case 9: case 10: case 11: case 12: case 16: case 21:
    case 39: case 46: case 58: case 53: case 54: case 55: case 50: case 51: case 52:
      return true;
    case 42:
      return n->successors.size() > 1;
    default:
      return false;
  }
}

// Goto-like, break, continue, cycle, stop, exit, raise, return and terminate kinds: a straight
// walk ends at them and adds no factor.
bool pathJump(const CGraphNode* n) {
  return isKind(n, {28, 32, 33, 61, 59, 60, 62, 13, 29, 30, 31});
}

// Closing kinds of the multi-branch constructs; pathCount returns 1 on reaching one, so a branch
// that goes straight to its end still counts as one path.
bool pathConstructEnd(const CGraphNode* n) { return isKind(n, {1, 4, 8, 27, 15, 20, 24, 49}); }

long saturate(long v) { return v >= kPathLimit ? kPathLimit : v; }

}  // namespace

const char* cgraphNodeKindName(int kind) {
  // Any kind outside 0-73 gets the fixed text instead of indexing past the table.
  if (kind < 0 || kind > 73) return "Unknown Node Kind";
  return kKindNames[kind];
}

bool CGraph::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  // strcasecmp compares without regard to ASCII case, so "Loop1" and "LOOP1" are equal under this
  // ordering.
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

CGraph::CGraph() {
  bindFlagsOnce();
  // Every graph starts with an implicit passive node, which becomes the first root. With the
  // disable flag set, AddNode returns early and the graph stays empty.
  AddNode(CGRAPH_PASSIVE_IMPLICIT, nullptr, nullptr, nullptr);
}

CGraph::~CGraph() = default;

// ---------------------------------------------------------------------------
// Building blocks

CGraphNode* CGraph::newNode(int kind, const std::vector<std::string>* stmtWords,
                            const std::vector<std::string>* gotoWords) {
  // Nodes are owned by pool_ through unique_ptr, so the raw pointers in edges and stacks stay
  // valid for the graph's lifetime.
  auto node = std::make_unique<CGraphNode>();
  CGraphNode* n = node.get();
  n->kind = kind;
  // Serials start at 1 and grow by one per node; the seen and visited vectors are sized
  // serialCounter_ + 1 and indexed by them. serialCopy starts equal and is renumbered by
  // RemovePrimitives.
  n->serial = n->serialCopy = ++serialCounter_;
  // The construct open when the node is made; resolveExits uses a construct's enclosing entry to
  // hand unmatched exits outward.
  n->enclosing = top();
  if (stmtWords) {
    std::string constructName;
    // A word ending in ':' names the construct, and only the first such word is used; the rest are
    // statement labels. E.g. {"Outer:", "100"} gives name "Outer" and labels {"100"}, while
    // {"100", "200"} gives no name.
    for (const std::string& w : *stmtWords) {
      if (w.back() == ':') {
        if (constructName.empty()) constructName = w.substr(0, w.size() - 1);
      } else {
        n->stmtLabels.push_back(w);
      }
    }
    if (!constructName.empty())
      n->name = constructName;
    else if (n->stmtLabels.size() == 1)
      n->name = n->stmtLabels.front();
  }
  // Goto words ending in ':' are dropped, so only plain labels are looked up as targets.
  if (gotoWords)
    for (const std::string& w : *gotoWords)
      if (w.back() != ':') n->gotoLabels.push_back(w);
  // The first node with a label keeps it.
  for (const std::string& label : n->stmtLabels) labels_.emplace(label, n);
  pool_.push_back(std::move(node));
  return n;
}

void CGraph::link(CGraphNode* from, CGraphNode* to) {
  // Duplicate edges are allowed and each counts separately in the measures; firstPredecessor
  // records only the first edge ever added.
  from->successors.push_back(to);
  to->predecessors.push_back(from);
  if (!to->firstPredecessor) to->firstPredecessor = from;
}

void CGraph::append(CGraphNode* node) {
  // A null current_ means the previous statement ended the flow (goto, return, exit), so the new
  // node starts an unreachable stretch and is recorded as a root.
  if (current_)
    link(current_, node);
  else
    roots_.push_back(node);
  current_ = node;
}

void CGraph::open(CGraphNode* node, const char* text) {
  append(node);
  // The construct record carries branch tails, pending exits and, after closing, the continuation
  // and second node that pathCount reads; text holds a Fortran DO's terminal label.
  node->construct = std::make_unique<CGraphConstruct>();
  if (text) node->construct->text = text;
  constructs_.push_back(node);
}

CGraphNode* CGraph::top() const { return constructs_.empty() ? nullptr : constructs_.back(); }

// Looks only at the top of the stack, so a closing or branch kind whose opener is not innermost is
// ignored by AddNode.
CGraphNode* CGraph::topOf(std::initializer_list<int> kinds) const {
  CGraphNode* t = top();
  return isKind(t, kinds) && t->construct ? t : nullptr;
}

// Searches the whole stack from the inside out; exits use it to find their loop through
// intervening ifs and cases.
CGraphNode* CGraph::innermostOf(std::initializer_list<int> kinds) const {
  for (auto it = constructs_.rbegin(); it != constructs_.rend(); ++it)
    if (isKind(*it, kinds)) return *it;
  return nullptr;
}

// An empty branch gets a node of its own.
void CGraph::passiveFill() {
  // An empty branch is detected by current_ still being the opener itself.
  if (current_ && current_ == top()) AddNode(CGRAPH_PASSIVE, nullptr, nullptr, nullptr);
}

// The tail is linked to the construct's end node later, by linkBranchEnds.
void CGraph::pendingBranch() { top()->construct->branchEnds.push_back(current_); }

// continuation is where flow resumes after the construct; second is where path counting inside it
// stops (the end node, or the loop-back node for loops).
void CGraph::close(CGraphNode* continuation, CGraphNode* second) {
  CGraphNode* t = top();
  t->construct->continuation = continuation;
  t->construct->second = second;
  current_ = continuation;
  constructs_.pop_back();
}

// The count lets callers tell that no branch reached the end, which with a null current_ makes the
// end node an unreachable root.
int CGraph::linkBranchEnds(CGraphNode* end) {
  int n = 0;
  for (CGraphNode* b : top()->construct->branchEnds) {
    link(b, end);
    ++n;
  }
  return n;
}

// The pending list is swapped out, so it is empty afterwards and exits handed outward are not
// linked twice. Returns whether any exit was linked to this construct.
bool CGraph::resolveExits(CGraphNode* c, CGraphNode* loopBack, CGraphNode* target) {
  bool linked = false;
  std::vector<CGraphNode*> exits;
  exits.swap(c->construct->pendingExits);
  for (CGraphNode* x : exits) {
    bool belongs;
    // A labelled exit belongs here only if its first label matches the construct name, ignoring
    // case; an unlabelled one belongs to the construct it was registered on.
    if (!x->gotoLabels.empty())
      belongs = !c->name.empty() && strcasecmp(x->gotoLabels.front().c_str(), c->name.c_str()) == 0;
    else
      belongs = true;
    CGraphNode* to = nullptr;
    if (belongs) {
      // Continue and cycle go back to the tail node of a do-while, or to the head of a while, for
      // or Fortran DO. On other constructs (such as a plain loop) they are left unresolved and
      // passed outward.
      if ((x->kind == CGRAPH_CONTINUE || x->kind == CGRAPH_FORTRAN_CYCLE) && c->kind != CGRAPH_SWITCH) {
        if (c->kind == CGRAPH_DO_WHILE)
          to = loopBack;
        else if (isKind(c, {10, 11, 12, 58, 53, 54, 55}))
          to = c;
      } else {
        to = target;
      }
    }
    if (!to) {
      // An unmatched exit moves to the enclosing construct and is resolved when that one closes.
      // E.g. "exit Outer" inside loop Inner moves to Outer at Inner's end. Only at the outermost
      // level does it fall to target.
      CGraphNode* outer = c->enclosing;
      if (outer && outer->construct) {
        outer->construct->pendingExits.push_back(x);
        continue;
      }
      to = target;
    }
    link(x, to);
    linked = true;
  }
  return linked;
}

// After a labelled statement: close every Fortran DO on top whose terminal
// label names it. The inner DOs sharing the label leave through the
// loop-back edge to the outer one.
void CGraph::labelledDoCheck(CGraphNode* node) {
  // The counter makes this a no-op unless some DO with a terminal label is still open.
  if (openLabelledDos_ <= 0) return;
  CGraphNode* exitNode = nullptr;
  CGraphNode* lastClosed = nullptr;
  for (;;) {
    CGraphNode* t = topOf({53, 54, 55});
    if (!t) break;
    auto it = labels_.find(t->construct->text);
    // Stops at the first DO whose label is empty, not yet seen, or attached to another node. E.g.
    // after "DO 10 I", "DO 10 J", "10 CONTINUE", both heads are popped here in turn.
    if (t->construct->text.empty() || it == labels_.end() || it->second != node) break;
    // The labelled statement loops back to each DO head it terminates; all of them share one exit
    // node and use the statement as their second node.
    link(node, t);
    if (!exitNode) exitNode = newNode(CGRAPH_PASSIVE_IMPLICIT, nullptr, nullptr);
    resolveExits(t, node, exitNode);
    t->construct->continuation = exitNode;
    t->construct->second = node;
    constructs_.pop_back();
    --openLabelledDos_;
    lastClosed = t;
  }
  if (lastClosed) {
    current_ = exitNode;
    // Only the last (outermost) DO head gets the edge to the exit; an infinite DO has no head
    // exit, so it can be left only through its exits.
    if (lastClosed->kind != CGRAPH_FORTRAN_DO_INFINITE) link(lastClosed, exitNode);
  }
}

void CGraph::closeGraph() {
  // Idempotent: once end_ is set, later calls and a second end-routine node change nothing.
  if (end_) return;
  CGraphNode* e = newNode(CGRAPH_PASSIVE_IMPLICIT, nullptr, nullptr);
  append(e);
  // Only forward gotos remain here. A label that never appeared sends the goto to the end node,
  // and a goto with several labels gets one edge per label.
  for (CGraphNode* g : unresolvedGotos_) {
    for (const std::string& label : g->gotoLabels) {
      auto it = labels_.find(label);
      link(g, it != labels_.end() ? it->second : e);
    }
  }
  for (CGraphNode* x : routineExits_) link(x, e);
  current_ = e;
  // When two or more edges meet at the end node, one more implicit node follows, so end_ has a
  // single predecessor.
  if (e->predecessors.size() >= 2) {
    CGraphNode* f = newNode(CGRAPH_PASSIVE_IMPLICIT, nullptr, nullptr);
    link(e, f);
    e = f;
    current_ = f;
  }
  end_ = e;
}

void CGraph::closeIfOpen() {
  // The measures call this, so measuring a graph that never received an end-routine node still
  // closes it; StartNode must exist first.
  if (!end_ && StartNode()) closeGraph();
}

// ---------------------------------------------------------------------------
// AddNode

void CGraph::AddNode(int kind, const char* stmt_labels, const char* goto_labels, const char* extra) {
  if (g_disable) return;
  if (g_trace) {
    std::printf("AddNode Start: %s\n", cgraphNodeKindName(kind));
    if (stmt_labels) std::printf("stmt_labels  : %s\n", stmt_labels);
    if (goto_labels) std::printf("goto_labels   : %s\n", goto_labels);
  }
  // Label strings are split into words here; sw and gw point at them for newNode, which copies
  // what it keeps.
  const std::vector<std::string> stmtWords = words(stmt_labels);
  const std::vector<std::string> gotoWords = words(goto_labels);
  const auto* sw = &stmtWords;
  const auto* gw = &gotoWords;
  CGraphNode* t = nullptr;

  switch (kind) {
    // Openers: the node is appended and pushed as a construct. A question-begin (25) takes no
    // statement labels.
    case 0: case 2: case 5: case 9: case 10: case 11: case 12: case 16: case 21: case 25:
    case 37: case 39: case 42: case 46: case 50: case 58:
      open(newNode(kind, kind == 25 ? nullptr : sw, nullptr), nullptr);
      break;

    // Fortran DO kinds: extra is the terminal label, and a non-empty one is counted so
    // labelledDoCheck can close the loop at that label.
    case 53: case 54: case 55:
      open(newNode(kind, sw, nullptr), extra);
      if (extra && *extra) ++openLabelledDos_;
      break;

    // Tail node e loops back to the head (continue goes here) and falls out to x (break goes
    // there); close records x as the continuation and e as the second node.
    case 1: case 57:  // end of a tail-tested loop
      if ((t = topOf({kind == 1 ? 0 : 54}))) {
        CGraphNode* e = newNode(kind, sw, nullptr);
        append(e);
        link(e, t);
        CGraphNode* x = newNode(CGRAPH_PASSIVE_IMPLICIT, nullptr, nullptr);
        link(e, x);
        resolveExits(t, e, x);
        close(x, e);
      }
      break;

    // A case arm hangs off the head. The previous arm's tail is saved for the end node, except
    // before the first arm, when current_ is still the head.
    case 3: case 47: case 48:
      if ((t = topOf({kind == 3 ? 2 : 46}))) {
        if (current_ && current_ != t) pendingBranch();
        CGraphNode* n = newNode(kind, sw, nullptr);
        link(t, n);
        current_ = n;
      }
      break;

    case 4: case 20:
      if ((t = topOf({kind == 4 ? 2 : 16}))) {
        if (current_ && current_ != t) pendingBranch();
        CGraphNode* e = newNode(kind, sw, nullptr);
        int ends = linkBranchEnds(e);
        // With flow already ended and no arm reaching the end, the end node is unreachable and
        // becomes a root.
        if (!current_ && ends == 0) roots_.push_back(e);
        close(e, e);
      }
      break;

    // Maps each branch kind to its opener: elsif and else to if, handler to Ada block, catch to
    // try, elsewhere to where, and the select alternatives to select.
    case 6: case 7: case 17: case 18: case 19: case 40: case 43: case 51: {
      int opener = kind == 6 || kind == 7 ? 5
                   : kind == 40         ? 39
                   : kind == 43         ? 42
                   : kind == 51         ? 50
                                        : 16;
      if ((t = topOf({opener}))) {
        passiveFill();
        if (current_) pendingBranch();
        CGraphNode* n = newNode(kind, sw, nullptr);
        link(t, n);
        // A then-abort part also leads into the select's first branch, unless that branch is
        // itself.
        if (kind == 19 && !t->successors.empty() && t->successors.front() != n)
          link(n, t->successors.front());
        current_ = n;
      }
      break;
    }

    case 8:
      if ((t = topOf({5}))) {
        passiveFill();
        if (current_) pendingBranch();
        CGraphNode* e = newNode(kind, sw, nullptr);
        linkBranchEnds(e);
        // Without an else, the head's false edge goes straight to the end if; exits registered on
        // the if (Fortran EXIT IF kinds) also land on the end.
        if (!hasSuccessorOfKind(t, CGRAPH_ELSE)) link(t, e);
        resolveExits(t, e, e);
        if (e->predecessors.empty()) roots_.push_back(e);
        close(e, e);
      }
      break;

    case 13: case 14: {
      CGraphNode* n = newNode(kind, sw, gw);
      append(n);
      // Exits wait on the innermost loop until it closes. An exit (13) ends the flow, while
      // exit-when keeps it going to the next statement.
      if (CGraphNode* loop = innermostOf({10, 11, 12, 9, 58, 53, 54, 55}))
        loop->construct->pendingExits.push_back(n);
      if (kind == 13) current_ = nullptr;
      break;
    }

    case 15:
      if ((t = topOf({10, 11, 12, 58, 9}))) {
        CGraphNode* e = newNode(kind, sw, nullptr);
        append(e);
        link(e, t);
        CGraphNode* x = newNode(CGRAPH_PASSIVE_IMPLICIT, nullptr, nullptr);
        bool resolved = resolveExits(t, e, x);
        // A conditional loop's head also leaves to x when its test fails. A plain loop (9) leaves
        // only through exits, so with none resolved x is unreachable and becomes a root.
        if (t->kind != CGRAPH_LOOP) link(t, x);
        if (t->kind == CGRAPH_LOOP && !resolved) roots_.push_back(x);
        close(x, e);
      }
      break;

    case 22: case 23:
      if ((t = topOf({21}))) {
        CGraphNode* n = newNode(kind, sw, nullptr);
        link(t, n);
        // An arm that does not end in a jump falls through into the next case label.
        if (current_ && current_ != t) link(current_, n);  // fall-through
        current_ = n;
      }
      break;

    case 24:
      if ((t = topOf({21}))) {
        CGraphNode* e = newNode(kind, sw, nullptr);
        resolveExits(t, e, e);
        // Breaks registered on the switch go to the end; with no default the head also reaches the
        // end directly, and the last arm falls out into it.
        if (!hasSuccessorOfKind(t, CGRAPH_SWITCH_DEFAULT)) link(t, e);
        if (current_ && current_ != t) link(current_, e);
        if (e->predecessors.empty()) roots_.push_back(e);
        close(e, e);
      }
      break;

    case 26:
      if ((t = topOf({25}))) {
        passiveFill();
        if (current_) pendingBranch();
        CGraphNode* n = newNode(kind, nullptr, nullptr);
        link(t, n);
        current_ = n;
      }
      break;

    case 27:
      if ((t = topOf({25}))) {
        passiveFill();
        if (current_) pendingBranch();
        CGraphNode* e = newNode(kind, nullptr, nullptr);
        linkBranchEnds(e);
        if (!hasSuccessorOfKind(t, CGRAPH_QUESTION_COLON)) link(t, e);
        close(e, e);
      }
      break;

    // Goto kinds: labels already seen are linked at once, and the rest wait for closeGraph. A
    // computed goto (60) also falls through to the next statement; the others end the flow.
    case 28: case 45: case 59: case 60: {
      CGraphNode* n = newNode(kind, sw, gw);
      append(n);
      std::vector<std::string> left;
      for (const std::string& label : n->gotoLabels) {
        auto it = labels_.find(label);
        if (it != labels_.end())
          link(n, it->second);
        else
          left.push_back(label);
      }
      n->gotoLabels.swap(left);
      if (!n->gotoLabels.empty()) unresolvedGotos_.push_back(n);
      if (kind != 60) current_ = nullptr;
      break;
    }

    case 29: case 30: case 31: case 34: case 62: {
      // A throw (34) is stored as a raise. All these leave the routine and are linked to the end
      // node by closeGraph.
      CGraphNode* n = newNode(kind == 34 ? CGRAPH_RAISE : kind, sw, gw);
      append(n);
      routineExits_.push_back(n);
      current_ = nullptr;
      break;
    }

    case 32: {
      CGraphNode* n = newNode(kind, sw, gw);
      append(n);
      // A labelled break is registered on the innermost construct and travels outward by name; an
      // unlabelled one goes to the innermost loop, do-while or switch.
      CGraphNode* owner = !gotoWords.empty() ? top() : innermostOf({10, 11, 12, 9, 0, 21});
      if (owner && owner->construct) owner->construct->pendingExits.push_back(n);
      current_ = nullptr;
      break;
    }

    case 33: case 61: {
      CGraphNode* n = newNode(kind, sw, gw);
      append(n);
      // Registered on the innermost construct whatever its kind; resolveExits passes it outward
      // until a loop takes it.
      if (CGraphNode* owner = top()) owner->construct->pendingExits.push_back(n);
      current_ = nullptr;
      break;
    }

    case 35: case 36: {
      CGraphNode* n = newNode(kind, kind == 36 ? nullptr : sw, nullptr);
      append(n);
      // Any passive statement may carry the terminal label of open Fortran DOs, which closes them
      // here.
      labelledDoCheck(n);
      break;
    }

    case 38:
      if ((t = topOf({37}))) {
        CGraphNode* e = newNode(kind, sw, nullptr);
        append(e);
        resolveExits(t, e, e);
        close(e, e);
      }
      break;

    case 41:
      if ((t = topOf({39}))) {
        if (current_ && current_ != t) pendingBranch();
        CGraphNode* e = newNode(kind, sw, nullptr);
        int ends = linkBranchEnds(e);
        resolveExits(t, e, e);
        // An Ada block with no handlers and a body that reached nothing else gets a direct edge
        // from head to end.
        if (current_ == t && ends == 0) link(t, e);
        if (!current_ && ends == 0) roots_.push_back(e);
        close(e, e);
      }
      break;

    case 44:
      if ((t = topOf({42}))) {
        passiveFill();
        if (current_ && current_ != t) pendingBranch();
        CGraphNode* e = newNode(kind, sw, nullptr);
        int ends = linkBranchEnds(e);
        resolveExits(t, e, e);
        if (!current_ && ends == 0) roots_.push_back(e);
        close(e, e);
      }
      break;

    case 49:
      if ((t = topOf({46}))) {
        if (current_ && current_ != t) pendingBranch();
        CGraphNode* e = newNode(kind, sw, nullptr);
        linkBranchEnds(e);
        if (!hasSuccessorOfKind(t, CGRAPH_FORTRAN_CASE_DEFAULT)) link(t, e);
        if (!current_ && e->predecessors.empty()) roots_.push_back(e);
        close(e, e);
      }
      break;

    case 52:
      if ((t = topOf({50}))) {
        passiveFill();
        if (current_) pendingBranch();
        CGraphNode* e = newNode(kind, sw, nullptr);
        linkBranchEnds(e);
        if (!hasSuccessorOfKind(t, CGRAPH_FORTRAN_ELSEWHERE)) link(t, e);
        if (e->predecessors.empty()) roots_.push_back(e);
        close(e, e);
      }
      break;

    // Closes a DO by END DO: heads of non-infinite DOs exit to x when their range is done.
    case 56:
      if ((t = topOf({53, 54, 55}))) {
        CGraphNode* e = newNode(kind, sw, nullptr);
        append(e);
        link(e, t);
        CGraphNode* x = newNode(CGRAPH_PASSIVE_IMPLICIT, nullptr, nullptr);
        if (t->kind != CGRAPH_FORTRAN_DO_INFINITE) link(t, x);
        resolveExits(t, e, x);
        const std::string label = t->construct->text;
        close(x, e);
        auto it = labels_.find(label);
        // When the END DO itself carries the DO's terminal label, the label count drops here,
        // because labelledDoCheck will not see this statement.
        if (!label.empty() && it != labels_.end() && it->second == e && openLabelledDos_ > 0)
          --openLabelledDos_;
      }
      break;

    case 63: case 64: case 65: case 66: case 67:
    case 68: case 69: case 70: case 71: case 72: {
      CGraphNode* n = newNode(kind, sw, gw);
      append(n);
      CGraphNode* owner = nullptr;
      switch (kind) {
        // EXIT DO targets the innermost infinite DO (54), FOR a for, IF an if, LOOP a loop (9 or
        // 58), WHILE a while. Kinds 63-67 end the flow; the conditional forms 68-72 keep it going.
        case 63: case 68: owner = innermostOf({54}); break;
        case 64: case 69: owner = innermostOf({12}); break;
        case 65: case 70: owner = innermostOf({5}); break;
        case 66: case 71: owner = innermostOf({9, 58}); break;
        default: owner = innermostOf({11}); break;
      }
      if (owner) owner->construct->pendingExits.push_back(n);
      if (kind <= 67) current_ = nullptr;
      break;
    }

    case 73:
      closeGraph();
      break;

    default:
      break;
  }
  if (g_trace) std::printf("AddNode End\n");
}

// ---------------------------------------------------------------------------
// Measures

std::vector<CGraphNode*> CGraph::reachable() const {
  // Iterative depth-first preorder from the start node; successors are pushed in reverse, so the
  // first successor is visited first.
  std::vector<CGraphNode*> order;
  CGraphNode* start = StartNode();
  if (!start) return order;
  std::vector<char> seen(serialCounter_ + 1, 0);
  std::vector<CGraphNode*> stack{start};
  while (!stack.empty()) {
    CGraphNode* n = stack.back();
    stack.pop_back();
    if (seen[n->serial]) continue;
    seen[n->serial] = 1;
    order.push_back(n);
    for (auto it = n->successors.rbegin(); it != n->successors.rend(); ++it)
      if (!seen[(*it)->serial]) stack.push_back(*it);
  }
  return order;
}

int CGraph::GetComplexity() {
  if (g_disable) return 0;
  if (g_trace) std::printf("GetComplexity Start\n");
  closeIfOpen();
  int result = 0;
  if (StartNode()) {
    result = 1;
    // 1 plus, for each reachable node, its successor count minus one. E.g. an if-else head with
    // two successors gives 1 + 1 = 2. Duplicate edges count.
    for (CGraphNode* n : reachable())
      if (!n->successors.empty()) result += static_cast<int>(n->successors.size()) - 1;
  }
  if (g_trace) std::printf("GetComplexity End\n");
  return result;
}

std::vector<CGraph::Jump> CGraph::collectJumps() const {
  std::vector<Jump> jumps;
  CGraphNode* start = StartNode();
  if (!start) return jumps;
  std::vector<char> seen(serialCounter_ + 1, 0);
  std::vector<CGraphNode*> queue{start};
  seen[start->serial] = 1;
  // Breadth-first over reachable nodes; every edge is examined once from its source.
  for (size_t i = 0; i < queue.size(); ++i) {
    CGraphNode* n = queue[i];
    for (CGraphNode* s : n->successors) {
      if (!seen[s->serial]) {
        seen[s->serial] = 1;
        queue.push_back(s);
      }
      CGraphNode* target = s;
      // An implicit passive node with one successor is looked through, so a jump is judged by the
      // node it actually leads to.
      if (s->kind == CGRAPH_PASSIVE_IMPLICIT && s->successors.size() == 1) target = s->successors.front();
      int d = n->serialCopy - target->serialCopy;
      // An edge between neighbours in serialCopy order is ordinary flow; e.g. 3 to 4 is skipped,
      // while 3 to 7 or 5 to 2 is a jump.
      if (d != 1 && d != -1) jumps.push_back({n, target});
    }
  }
  return jumps;
}

int CGraph::knotCount(const std::vector<Jump>& jumps) {
  // Each jump's span (lower and higher end) once, then every pair compared.
  struct Span {
    int low, high;
  };
  std::vector<Span> spans;
  spans.reserve(jumps.size());
  for (const Jump& j : jumps) {
    const int a = j.from->serialCopy;
    const int b = j.to->serialCopy;
    spans.push_back({std::min(a, b), std::max(a, b)});
  }
  int knots = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    const int pl = spans[i].low;
    const int ph = spans[i].high;
    for (size_t j = i + 1; j < spans.size(); ++j) {
      const int ql = spans[j].low;
      const int qh = spans[j].high;
      // Counts only crossing spans: [2,5] and [4,8] cross, since 2 < 4 < 5 < 8. Nested [2,8] and
      // [4,5] do not, nor do spans sharing an endpoint.
      if ((ph < qh && pl < ql && ql < ph) || (ql < pl && pl < qh && qh < ph)) ++knots;
    }
  }
  return knots;
}

int CGraph::extraCount(const Jump& jump) {
  const int a = jump.from->serialCopy;
  const int b = jump.to->serialCopy;
  int extra = 0;
  // Forward jump: counts the source's predecessors and the target's successors that lie strictly
  // inside the span.
  if (a < b) {
    for (CGraphNode* p : jump.from->predecessors)
      if (p->serialCopy > a && p->serialCopy < b) ++extra;
    for (CGraphNode* s : jump.to->successors)
      if (s->serialCopy > a && s->serialCopy < b) ++extra;
  } else if (a > b) {
    for (CGraphNode* s : jump.to->successors)
      if (s->serialCopy < b || s->serialCopy > a) ++extra;
    for (CGraphNode* p : jump.from->predecessors)
      if (p->serialCopy > a || p->serialCopy < b) ++extra;
  }
  return extra;
}

int CGraph::GetKnots() { return knotCount(collectJumps()); }

void CGraph::GetMinMaxKnots(int* min, int* max) {
  const std::vector<Jump> jumps = collectJumps();
  const int knots = knotCount(jumps);
  int extra = 0;
  // The minimum is the crossing count alone; the maximum adds every jump's extra count. A null
  // out-pointer is skipped.
  for (const Jump& j : jumps) extra += extraCount(j);
  if (min) *min = knots;
  if (max) *max = knots + extra;
}

long CGraph::pathCount(CGraphNode* v, CGraphNode* stop1, CGraphNode* stop2,
                       std::vector<char>& visited) const {
  // visited is shared across the whole recursion, so a node is counted from only once; reaching it
  // again, or reaching a construct's end, counts as one path.
  if (!v || visited[v->serial] || pathConstructEnd(v)) return 1;
  visited[v->serial] = 1;
  long result = 1;
  CGraphNode* cur = v;
  // Constructs already measured in this call: a continuation that leads back
  // to one of them (a cycle through unstructured jumps) ends the count.
  std::vector<CGraphNode*> measured;
  while (cur && cur != stop1 && cur != stop2 && result < kPathLimit) {
    std::vector<CGraphNode*> walked;
    // Follows single successors until an opener, a jump, an exit-when or a stop node. walked
    // catches a cycle of single edges and ends the count there.
    while (cur && cur != stop1 && cur != stop2 && !pathConstructBegin(cur) && !pathJump(cur) &&
           cur->kind != CGRAPH_EXIT_WHEN) {
      if (std::find(walked.begin(), walked.end(), cur) != walked.end()) {
        cur = nullptr;
        break;
      }
      walked.push_back(cur);
      cur = cur->successors.size() == 1 ? cur->successors.front() : nullptr;
    }
    long factor = 0;
    // Only closed constructs (second set) multiply. Their factor is the sum of paths over the
    // head's successors, each counted up to the second node or the continuation, and the walk
    // resumes at the continuation.
    if (cur && cur != stop1 && cur != stop2 && pathConstructBegin(cur) && cur->construct &&
        cur->construct->second) {
      if (std::find(measured.begin(), measured.end(), cur) != measured.end()) break;
      measured.push_back(cur);
      for (CGraphNode* s : cur->successors) {
        if (factor >= kPathLimit) break;
        factor = saturate(factor + pathCount(s, cur->construct->second, cur->construct->continuation, visited));
      }
      cur = cur->construct->continuation;
    } else if (cur && cur != stop1 && cur != stop2 && cur->kind == CGRAPH_EXIT_WHEN) {
      // An exit-when doubles the count (leave or go on), and the walk follows its first successor.
      factor = 2;
      cur = cur->successors.empty() ? nullptr : cur->successors.front();
    } else {
      cur = nullptr;
    }
    if (factor >= kPathLimit)
      result = kPathLimit;
    else if (factor >= 1)
      result = saturate(result * factor);
  }
  return saturate(result);
}

int CGraph::GetPathCount() {
  if (g_disable) return 0;
  if (g_trace) std::printf("GetPathCount Start\n");
  closeIfOpen();
  long result = 0;
  if (StartNode()) {
    std::vector<char> visited(serialCounter_ + 1, 0);
    // Counting runs from the start node to end_, the single node after the routine end.
    result = pathCount(StartNode(), end_, end_, visited);
  }
  if (g_trace) std::printf("GetPathCount End\n");
  return static_cast<int>(result);
}

// ---------------------------------------------------------------------------
// Reduction

bool CGraph::tryRules(CGraphNode* n, Replacement* r) {
  // Each rule fills r as {removed, pred, succ}: replace then cuts pred's edge to n and removed's
  // edge to succ, and joins pred to succ, collapsing the matched shape into one edge.
  const auto& preds = n->predecessors;
  const auto& succs = n->successors;

  // Sequence.
  if (preds.size() == 1 && succs.size() == 1 && succs.front() != n) {
    *r = {n, preds.front(), succs.front()};
    return true;
  }

  // Decision: every branch goes to the join node J directly or through one
  // node of its own.
  if (preds.size() == 1 && succs.size() >= 2) {
    // E.g. head H with branches A and B that both go to J: candidate A fails (one predecessor, k
    // is 2), candidate J has 2 predecessors and every branch reaches it through one node, so H to
    // J's successor replaces the whole if-else.
    const size_t k = succs.size();
    auto single = [](const CGraphNode* b) {
      return b->predecessors.size() == 1 && b->successors.size() == 1;
    };
    std::vector<CGraphNode*> candidates{succs.front()};
    if (single(succs.front())) candidates.push_back(succs.front()->successors.front());
    for (CGraphNode* j : candidates) {
      // The join may have at most one successor; with none, the replacement has no succ and the
      // decision is simply cut from its predecessor.
      if (j == n || j->successors.size() > 1 || j->predecessors.size() != k) continue;
      bool all = true;
      for (CGraphNode* b : succs)
        if (b != j && !(single(b) && b->successors.front() == j)) {
          all = false;
          break;
        }
      if (all) {
        *r = {j, preds.front(), j->successors.empty() ? nullptr : j->successors.front()};
        return true;
      }
    }
  }

  // Head-tested loop.
  if (preds.size() == 2 && succs.size() == 2) {
    CGraphNode* a = succs[0];
    CGraphNode* b = succs[1];
    if (a->predecessors.size() == 1 && b->predecessors.size() == 1) {
      CGraphNode* body = nullptr;
      CGraphNode* other = nullptr;
      if (a->successors.size() == 1 && a->successors.front() == n) {
        body = a;
        other = b;
      } else if (b->successors.size() == 1 && b->successors.front() == n) {
        body = b;
        other = a;
      }
      if (body) {
        // The entry predecessor is whichever one is not the body; the loop collapses to an edge
        // from it to the exit branch.
        CGraphNode* p = (preds[0] != a && preds[0] != b) ? preds[0] : preds[1];
        *r = {n, p, other};
        return true;
      }
    }
  }

  // Tail-tested loop.
  if (preds.size() == 2 && succs.size() == 1) {
    // n is the loop head, and its single successor l tests and either returns to n or leaves to
    // other.
    CGraphNode* l = succs.front();
    if (l->predecessors.size() == 1 && l->successors.size() == 2 &&
        (l->successors[0] == n || l->successors[1] == n)) {
      CGraphNode* p = preds[0] != l ? preds[0] : preds[1];
      CGraphNode* other = l->successors[0] == n ? l->successors[1] : l->successors[0];
      *r = {l, p, other};
      return true;
    }
  }

  // Dead-end decision.
  if (preds.size() == 1 && succs.size() >= 2) {
    bool ok = true;
    for (size_t i = 0; i < succs.size() && ok; ++i) {
      // Only repeats of the first successor are rejected; every branch must end the flow (no
      // successors).
      if (i > 0 && succs[i] == succs.front()) ok = false;
      if (!succs[i]->successors.empty()) ok = false;
    }
    if (ok) {
      *r = {n, preds.front(), nullptr};
      return true;
    }
  }
  return false;
}

void CGraph::replace(CGraphNode* n, const Replacement& r) {
  CGraphNode* p = r.pred;
  auto pos = std::find(p->successors.begin(), p->successors.end(), n);
  // n's position in pred's successor list is kept, so the replacement edge takes the same branch
  // slot and the branch order that the measures see does not change.
  size_t index = pos == p->successors.end() ? p->successors.size()
                                             : static_cast<size_t>(pos - p->successors.begin());
  eraseOne(p->successors, n);
  eraseOne(n->predecessors, p);
  if (r.succ) {
    eraseOne(r.removed->successors, r.succ);
    eraseOne(r.succ->predecessors, r.removed);
    // A replacement that would lead back to pred adds no self-edge.
    if (r.succ != p) {
      if (index > p->successors.size()) index = p->successors.size();
      p->successors.insert(p->successors.begin() + static_cast<long>(index), r.succ);
      r.succ->predecessors.push_back(p);
    }
  }
}

bool CGraph::reductionPass() {
  CGraphNode* start = StartNode();
  if (!start) return false;
  bool changed = false;
  // Each node is tried once per pass; RemovePrimitives repeats passes until one changes nothing.
  std::vector<char> visited(serialCounter_ + 1, 0);
  // Depth-first with explicit frames: each frame holds the nodes to go on
  // with, copied when its node was handled (the graph changes underneath).
  struct Frame {
    std::vector<CGraphNode*> next;
    size_t i = 0;
  };
  std::vector<Frame> frames;
  auto visit = [&](CGraphNode* n) {
    if (visited[n->serial]) return;
    visited[n->serial] = 1;
    Replacement r{};
    if (!tryRules(n, &r)) {
      frames.push_back({n->successors, 0});
      return;
    }
    changed = true;
    replace(n, r);
    Replacement last = r;
    Replacement again{};
    // After a reduction the node after the collapsed shape is tried again, then the node before
    // it, so chains of shapes fold in a single visit.
    while (last.succ && tryRules(last.succ, &again)) {
      replace(last.succ, again);
      last = again;
    }
    while (last.pred && tryRules(last.pred, &again)) {
      replace(last.pred, again);
      last = again;
    }
    // The walk continues from the successors of the last replacement's target; when it had none,
    // this frame is empty.
    frames.push_back({last.succ ? last.succ->successors : std::vector<CGraphNode*>{}, 0});
  };
  visit(start);
  while (!frames.empty()) {
    Frame& f = frames.back();
    if (f.i >= f.next.size()) {
      frames.pop_back();
      continue;
    }
    CGraphNode* n = f.next[f.i++];
    visit(n);  // may grow frames: f is not used after this
  }
  return changed;
}

void CGraph::dump() const {
  // Prints reachable nodes with serial, serialCopy, kind, first label and both edge lists; called
  // only under the trace flag.
  for (CGraphNode* n : reachable()) {
    std::printf("%d (%d) %s", n->serial, n->serialCopy, cgraphNodeKindName(n->kind));
    if (!n->stmtLabels.empty())
      std::printf(" label %s\n", n->stmtLabels.front().c_str());
    else
      std::printf("\n");
    std::printf("   children:\n");
    for (CGraphNode* s : n->successors) std::printf("      %d (%d)\n", s->serial, s->serialCopy);
    std::printf("   parents:\n");
    for (CGraphNode* p : n->predecessors) std::printf("      %d (%d)\n", p->serial, p->serialCopy);
  }
}

void CGraph::RemovePrimitives() {
  if (g_disable) return;
  if (g_trace) std::printf("RemovePrimitives Start\n");

  // Detach unreachable stretches so no edge leads from them into live code.
  while (roots_.size() > 1) {
    CGraphNode* r = roots_[1];
    if (r->predecessors.empty()) {
      std::vector<CGraphNode*> outs;
      outs.swap(r->successors);
      for (CGraphNode* s : outs) {
        eraseOne(s->predecessors, r);
        if (s->predecessors.empty()) roots_.push_back(s);
      }
    }
    roots_.erase(roots_.begin() + 1);
  }

  if (g_trace) dump();
  while (reductionPass()) {
  }

  std::vector<CGraphNode*> live = reachable();
  // Reachable nodes are renumbered 1, 2, 3 … in serial order, so the knot measures afterwards
  // judge adjacency on the reduced graph with no gaps left by removed nodes.
  std::sort(live.begin(), live.end(), [](const CGraphNode* a, const CGraphNode* b) { return a->serial < b->serial; });
  int copy = 0;
  for (CGraphNode* n : live) n->serialCopy = ++copy;

  if (g_trace) {
    std::printf("\nAFTER REDUCTION\n");
    dump();
  }
  if (g_trace) std::printf("RemovePrimitives End\n");
}
