// Tree diagrams: the entities reachable from a start entity through the
// relations a Tree view names, as nodes joined by relations; how they are
// loaded from the database, expanded, collapsed, selected and highlighted,
// and laid out (the crossing layout puts each level in a column; the
// non-crossing layouts give every subtree its own band).
//
// Coordinates are ints with the origin at the top left, y downwards.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graph/diagrams/diagnode.h"
#include "graph/diagrams/diagram.h"

struct KdbEntity;
struct KdbKindList;
struct TreeRelation;

enum TreeLayout : int { TREE_CROSSING = 1, TREE_NONCROSSING = 2, TREE_VERT_NONCROSSING = 3 };
enum TreeOrientation : int {
  TREE_BOTTOM_TO_TOP = 1, TREE_LEFT_TO_RIGHT = 2, TREE_RIGHT_TO_LEFT = 3, TREE_TOP_TO_BOTTOM = 4
};
// Node states: a leaf, expanded (a visible child), collapsed (children exist
// or were not loaded).
enum TreeState : int { TREE_LEAF = 0, TREE_EXPANDED = 1, TREE_COLLAPSED = 2 };
enum TreeMark : int { TREE_UNMARKED = 0, TREE_HIGHLIGHTED = 1, TREE_SELECTED = 2 };

// An entry listed inside a node (the node subview's relations).
struct TreeSub {
  KdbEntity* entity = nullptr;
  std::string label;
  DiagBox box;  // relative to the node's top left corner
};

struct DiagTreeNode {
  KdbEntity* entity = nullptr;
  DiagTreeNode* duplicateOf = nullptr;  // the node shown elsewhere that this one repeats unexpanded
  int level = 0;                    // 0: not reached by the layout
  int depth = 0;                    // 1 for the root
  int truncated = 0;                // children not loaded
  std::vector<TreeRelation*> relations;  // as source or target, in creation order
  std::vector<TreeSub> subs;
  std::string label;
  int shape = 0, size = 0, slash = 0, style = 0;
  DiagBox box;
  DiagBox textBox;  // relative to the box's top left corner
  int state = TREE_LEAF;
  int virtualKind = 0;  // the virtual-call kind of a virtual-call node
  int hidden = 0;
  int markerX = 0, markerY = 0;  // centre of the expand marker
  int copyIndex = 0;
  int background = 0, expandColour = 0, borderColour = 0, textColour = 0;
  int mark = TREE_UNMARKED;
};

struct TreeRelation {
  int kind = 0;
  DiagTreeNode* from = nullptr;
  DiagTreeNode* to = nullptr;
  int arrow = 0;
  int x[4] = {0, 0, 0, 0};
  int y[4] = {0, 0, 0, 0};
  int colour = 0;
  int width = 1;
};

struct TreeColours {
  int node = 0, background = 0, expand = 0, highlightBackground = 0, selectedBackground = 0, text = 0, topText = 0,
      relation = 0, relationHighlight = 0;
};

class TreeDiag;
TreeDiag* treeCopy(const TreeDiag* source, Diagram* copy, int layout);

class TreeDiag : public DiagramKindData {
 public:
  explicit TreeDiag(Diagram* diagram);
  ~TreeDiag() override;

  void layout() override;
  void reload(int keepCollapsed) override;
  void copyInto(Diagram* to, int load) const override { treeCopy(this, to, load); }

  DiagTreeNode* root = nullptr;
  DiagTreeNode* selected = nullptr;
  std::string title;
  std::vector<std::unique_ptr<DiagTreeNode>> nodes;          // creation order
  std::vector<std::unique_ptr<TreeRelation>> relations;  // creation order
  std::map<KdbEntity*, DiagTreeNode*> entityNodes;           // first ordinary node of an entity
  std::map<KdbEntity*, DiagTreeNode*> virtualNodes;          // first virtual-call node of an entity
  KindFilter entityKinds, relationKinds;
  KdbKindList* secondRelationKinds = nullptr;
  KindFilter skipEntityKinds, skipRelationKinds, skipEntityKinds2, skipRelationKinds2;
  KindFilter subEntityKinds, subRelationKinds;
  View* subview = nullptr;
  int layoutKind = TREE_CROSSING;
  int orientation = 0;
  int virtualCall = 0, virtualCallby = 0;
  int arrowLength = 0, arrowWidth = 0;
  int expandSepNode = 0, expandSepRel = 0, expandSize = 0;
  int layoutLevel = 0;
  int lastLevel = -1;
  int loadLevel = 0;
  int levelCount = 0;
  int duplicateSubtrees = 0, maxNodes = 0;
  int nodeCount = 0;
  TreeColours colours;
  int lineWidth = 1, highlightWidth = 5;

  // Helpers of the loader and the layout.
  int prop(const char* name, int kind = 0) const;
  DiagTreeNode* nodeNew(KdbEntity* entity, int depth, bool withSubs);
  TreeRelation* relationNew(int kind, DiagTreeNode* from, DiagTreeNode* to);
  void expandNode(DiagTreeNode* node, std::vector<DiagTreeNode*>* queue, int interactive);
  void addRelation(DiagTreeNode* from, KdbEntity* entity, int kind, std::vector<DiagTreeNode*>* queue, int interactive,
                   int virtualMode);
  void clear();
  int expandExtra(const DiagTreeNode* node) const;
};

TreeDiag* tree_diagNew(Diagram* diagram);
// The tree diagram of a diagram, or null.
TreeDiag* treeOf(const Diagram* diagram);
void tree_diagLoad(TreeDiag* tree);
void tree_reload(TreeDiag* tree);
void tree_reloadKeepingCollapsed(TreeDiag* tree, int keep);
// Empties the diagram and leaves it aborted.
void tree_diagAbort(TreeDiag* tree);
// treeCopy (declared above): a copy of the source's settings, nodes and
// relations becomes the copy diagram's kind data; laid out with layout set.

// Appends to `list` what is related to its entities (those appended
// included) under the kinds, except what `seen` holds; 1 when it added.
int tree_skipClosure(std::vector<KdbEntity*>& list, std::vector<KdbEntity*>& seen, const KindFilter& entityKinds,
                     const KindFilter& relationKinds);
// Whether the node or one of its ancestors shows the entity.
int tree_isAncestor(const DiagTreeNode* node, KdbEntity* entity);

int tree_nodeVisible(const DiagTreeNode* node);
int tree_relationVisible(const TreeRelation* relation);
int tree_nodeState(const DiagTreeNode* node);
void tree_setState(TreeDiag* tree, DiagTreeNode* node, int state);
void tree_toggle(TreeDiag* tree, DiagTreeNode* node);
// Expands (1) or collapses (2) the node (null: the root), below it too with
// recursive; lays the diagram out again.
void tree_expandCollapse(TreeDiag* tree, DiagTreeNode* node, int state, int recursive);
void tree_select(TreeDiag* tree, DiagTreeNode* node);
void tree_highlight(TreeDiag* tree, DiagTreeNode* node);
// The drawn line of the relation: up to 4 points, five times as many when
// thick is set and the relation is highlighted (at most 20).
int tree_relationPoints(const TreeDiag* tree, const TreeRelation* relation, int x[20], int y[20], int thick);
DiagBox tree_boxOffset(int dx, int dy, const DiagBox& box);

// Layout (tree_layout.cpp).
void tree_diagLayout(TreeDiag* tree, int levelPass);
void tree_diagLayoutText(TreeDiag* tree);
void tree_diagLayoutNodesC(TreeDiag* tree, int sort);
void tree_diagLayoutRowsNC(TreeDiag* tree, std::vector<int>& levelStart);
