// Control-flow graph of one routine and its measures.
//
// The analyzers report each statement of a routine body as one AddNode call
// with a node kind and the statement's label texts; the graph knows how each
// kind opens, branches, loops, jumps or closes a construct. When the body is
// read, the measures give the cyclomatic complexity, the knot counts and the
// path count; RemovePrimitives then removes the structured constructs so
// that the same measures give the essential complexity and knots.
//
// Debug flags: cgraph:disable (no nodes, every measure 0) and cgraph:trace.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Node kinds. Kind 73 only asks AddNode to close the graph; kind 34 creates
// a node of kind 29; kind 36 is also used for the graph's own nodes (start,
// loop exits, end).
enum CGraphNodeKind : int {
  CGRAPH_DO_WHILE = 0,
  CGRAPH_END_DO_WHILE = 1,
  CGRAPH_CASE = 2,
  CGRAPH_CASE_WHEN = 3,
  CGRAPH_END_CASE = 4,
  CGRAPH_IF = 5,
  CGRAPH_ELSIF = 6,
  CGRAPH_ELSE = 7,
  CGRAPH_END_IF = 8,
  CGRAPH_LOOP = 9,
  CGRAPH_WHILE_FOR = 10,
  CGRAPH_WHILE = 11,
  CGRAPH_FOR = 12,
  CGRAPH_EXIT = 13,
  CGRAPH_EXIT_WHEN = 14,
  CGRAPH_END_LOOP = 15,
  CGRAPH_SELECT = 16,
  CGRAPH_SELECT_OR = 17,
  CGRAPH_SELECT_ELSE = 18,
  CGRAPH_SELECT_THEN_ABORT = 19,
  CGRAPH_END_SELECT = 20,
  CGRAPH_SWITCH = 21,
  CGRAPH_SWITCH_CASE = 22,
  CGRAPH_SWITCH_DEFAULT = 23,
  CGRAPH_END_SWITCH = 24,
  CGRAPH_QUESTION_BEGIN = 25,
  CGRAPH_QUESTION_COLON = 26,
  CGRAPH_END_QUESTION = 27,
  CGRAPH_GOTO = 28,
  CGRAPH_RAISE = 29,
  CGRAPH_RETURN = 30,
  CGRAPH_TERMINATE = 31,
  CGRAPH_BREAK = 32,
  CGRAPH_CONTINUE = 33,
  CGRAPH_THROW = 34,
  CGRAPH_PASSIVE = 35,
  CGRAPH_PASSIVE_IMPLICIT = 36,
  CGRAPH_JAVA_BLOCK_BEGIN = 37,
  CGRAPH_END_JAVA_BLOCK = 38,
  CGRAPH_ADA_BLOCK_BEGIN = 39,
  CGRAPH_EXCEPTION_WHEN = 40,
  CGRAPH_END_ADA_BLOCK = 41,
  CGRAPH_TRY = 42,
  CGRAPH_TRY_CATCH = 43,
  CGRAPH_END_TRY = 44,
  CGRAPH_FORTRAN_ARITH_IF = 45,
  CGRAPH_FORTRAN_SELECT_CASE = 46,
  CGRAPH_FORTRAN_CASE = 47,
  CGRAPH_FORTRAN_CASE_DEFAULT = 48,
  CGRAPH_FORTRAN_END_SELECT = 49,
  CGRAPH_FORTRAN_WHERE = 50,
  CGRAPH_FORTRAN_ELSEWHERE = 51,
  CGRAPH_FORTRAN_END_WHERE = 52,
  CGRAPH_FORTRAN_DO = 53,
  CGRAPH_FORTRAN_DO_INFINITE = 54,
  CGRAPH_FORTRAN_DO_WHILE = 55,
  CGRAPH_FORTRAN_END_DO = 56,
  CGRAPH_FORTRAN_UNTIL = 57,
  CGRAPH_FORTRAN_LOOP_EXPR = 58,
  CGRAPH_FORTRAN_ASSIGNED_GOTO = 59,
  CGRAPH_FORTRAN_COMPUTED_GOTO = 60,
  CGRAPH_FORTRAN_CYCLE = 61,
  CGRAPH_FORTRAN_STOP = 62,
  CGRAPH_FORTRAN_EXIT_DO = 63,
  CGRAPH_FORTRAN_EXIT_FOR = 64,
  CGRAPH_FORTRAN_EXIT_IF = 65,
  CGRAPH_FORTRAN_EXIT_LOOP = 66,
  CGRAPH_FORTRAN_EXIT_WHILE = 67,
  CGRAPH_FORTRAN_EXIT_DO_IF = 68,
  CGRAPH_FORTRAN_EXIT_FOR_IF = 69,
  CGRAPH_FORTRAN_EXIT_IF_IF = 70,
  CGRAPH_FORTRAN_EXIT_LOOP_IF = 71,
  CGRAPH_FORTRAN_EXIT_WHILE_IF = 72,
  CGRAPH_END_ROUTINE = 73,
};

// The name of a node kind ("IfNode"); "Unknown Node Kind" out of range.
const char* cgraphNodeKindName(int kind);

struct CGraphNode;

// Kept by the nodes that open a construct.
struct CGraphConstruct {
  CGraphNode* continuation = nullptr;  // where control goes on after it
  CGraphNode* second = nullptr;        // loop end node, else the continuation
  std::vector<CGraphNode*> branchEnds;    // last nodes of finished branches
  std::vector<CGraphNode*> pendingExits;  // break/continue/exit nodes waiting
  std::string text;                       // terminal label of a Fortran DO
};

struct CGraphNode {
  int kind = 0;
  std::string name;  // construct name, or the single statement label
  std::vector<std::string> gotoLabels;
  std::vector<std::string> stmtLabels;
  CGraphNode* enclosing = nullptr;  // construct on top when created
  CGraphNode* firstPredecessor = nullptr;
  std::vector<CGraphNode*> predecessors;
  std::vector<CGraphNode*> successors;  // an edge may repeat
  std::unique_ptr<CGraphConstruct> construct;
  int serial = 0;
  int serialCopy = 0;  // renumbered by RemovePrimitives, read by the knots
};

class CGraph {
 public:
  CGraph();
  ~CGraph();
  CGraph(const CGraph&) = delete;
  CGraph& operator=(const CGraph&) = delete;

  // One statement. stmt_labels: blank-separated words, a word ending in ':'
  // is the construct name; goto_labels: jump target labels; extra: the
  // terminal label of a Fortran DO (kinds 53-55). Texts may be null.
  void AddNode(int kind, const char* stmt_labels, const char* goto_labels, const char* extra);

  int GetComplexity();
  int GetKnots();
  void GetMinMaxKnots(int* min, int* max);
  int GetPathCount();
  void RemovePrimitives();

  // Inspection.
  CGraphNode* StartNode() const { return roots_.empty() ? nullptr : roots_.front(); }
  CGraphNode* EndNode() const { return end_; }
  const std::vector<CGraphNode*>& Roots() const { return roots_; }
  const std::vector<std::unique_ptr<CGraphNode>>& Nodes() const { return pool_; }

 private:
  struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  struct Jump {
    CGraphNode* from;
    CGraphNode* to;
  };
  struct Replacement {
    CGraphNode* removed;  // R
    CGraphNode* pred;     // P
    CGraphNode* succ;     // S, or null
  };

  CGraphNode* newNode(int kind, const std::vector<std::string>* stmtWords,
                      const std::vector<std::string>* gotoWords);
  void link(CGraphNode* from, CGraphNode* to);
  void append(CGraphNode* node);
  void open(CGraphNode* node, const char* text);
  CGraphNode* top() const;
  CGraphNode* topOf(std::initializer_list<int> kinds) const;
  CGraphNode* innermostOf(std::initializer_list<int> kinds) const;
  void passiveFill();
  void pendingBranch();
  void close(CGraphNode* continuation, CGraphNode* second);
  bool resolveExits(CGraphNode* construct, CGraphNode* loopBack, CGraphNode* target);
  int linkBranchEnds(CGraphNode* end);
  void labelledDoCheck(CGraphNode* node);
  void closeGraph();
  void closeIfOpen();

  std::vector<CGraphNode*> reachable() const;  // depth-first from the start
  std::vector<Jump> collectJumps() const;
  static int knotCount(const std::vector<Jump>& jumps);
  static int extraCount(const Jump& jump);
  long pathCount(CGraphNode* v, CGraphNode* stop1, CGraphNode* stop2,
                 std::vector<char>& visited) const;
  bool tryRules(CGraphNode* n, Replacement* r);
  void replace(CGraphNode* n, const Replacement& r);
  bool reductionPass();
  void dump() const;

  std::vector<std::unique_ptr<CGraphNode>> pool_;
  std::vector<CGraphNode*> roots_;
  std::vector<CGraphNode*> unresolvedGotos_;
  std::vector<CGraphNode*> routineExits_;
  std::map<std::string, CGraphNode*, NoCaseLess> labels_;
  CGraphNode* current_ = nullptr;
  std::vector<CGraphNode*> constructs_;  // innermost last
  CGraphNode* end_ = nullptr;
  int openLabelledDos_ = 0;
  int serialCounter_ = 0;
};
