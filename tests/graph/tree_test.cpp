// Tree diagrams loaded from a database of small C functions: what loading
// makes of recursion, repeated callees and the level limit, expanding and
// highlighting, and the geometry of the crossing and non-crossing layouts
// measured with a fixed host (7 pixels a character, 14 a line).
#include <cstring>

#include "diagram_db.h"
#include "graph/diagrams/tree.h"

namespace tree_test {

using Strings = std::vector<std::string>;

const char kViews[] = R"(
Tree VIEW "Calls" {
  StartEntity: c function;
  Relation: c call;
  Entity: c function;
  Title: "[name]   Calls";
  OPTION "Layout" = "Crossing" { Layout: Crossing; }
  OPTION "Layout" = "Horiz" { Layout: NonCrossing; }
  OPTION "Layout" = "Vert" { Layout: VertNonCrossing; Orientation: TopToBottom; }
  OPTION "Layout" = "Up" { Layout: VertNonCrossing; Orientation: BottomToTop; }
  OPTION "Layout" = "Back" { Layout: NonCrossing; Orientation: RightToLeft; }
  OPTION "Level" = "All" { Level: 0; }
  OPTION "Level" = "1" { Level: 1; }
  OPTION "Level" = "2" { Level: 2; }
  OPTION "Sort" { Sort: True; }
  OPTION "NoDup" { DuplicateSubtrees: 0; }
  OPTION "Flat" { SkipRelation: c call; SkipEntity: c function; }
  OPTION "Leaves" { ExcludeSecondRelation: "c call"; }
  OPTION "Virtual" { VirtualCall: True; VirtualCallShape: Oval; }
  OPTION "Params" = "Off";
  OPTION "Params" = "On" { SUBVIEW { Relation: c define; Entity: c parameter; Name: "[type] [name]"; } }
}

Tree VIEW "Callers" {
  StartEntity: c function;
  Relation: c callby;
  Entity: c function;
  Layout: NonCrossing;
  OPTION "Virtual" { VirtualCallby: True; }
}
)";

// Defaults of the layout properties.
constexpr int B = 10, NX = 15, NY = 15, Sib = 12, Nonsib = 30, Row = 80, S1 = 5, S2 = 60, S3 = 15;
constexpr int Extra = 1 + 7 + 2;  // ExpandSepNode + ExpandSize + ExpandSepRel

// A node of n characters on one line.
constexpr int width(int chars) { return 7 * chars + 2 * NX; }
constexpr int Height = 14 + 2 * NY;

class TreeTest : public DiagramDb {
 protected:
  void SetUp() override {
    DiagramDb::SetUp();
    openWith(kViews);
    ASSERT_STREQ(configLastError(), "");
  }

  TreeDiag* tree(const char* function, std::vector<OptionValue> settings = {}) {
    Diagram* diagram = make("Calls", function, std::move(settings));
    TreeDiag* t = treeOf(diagram);
    EXPECT_NE(t, nullptr);
    return t;
  }

  // The nodes of the function, in creation order.
  static std::vector<DiagTreeNode*> nodesOf(const TreeDiag* t, const char* name) {
    std::vector<DiagTreeNode*> found;
    for (const auto& node : t->nodes)
      if (std::strcmp(kdbEntityName(node->entity), name) == 0) found.push_back(node.get());
    return found;
  }

  static DiagTreeNode* nodeOf(const TreeDiag* t, const char* name) {
    auto found = nodesOf(t, name);
    EXPECT_FALSE(found.empty()) << name;
    return found.empty() ? nullptr : found.front();
  }

  static std::vector<TreeRelation*> incoming(const DiagTreeNode* node) {
    std::vector<TreeRelation*> in;
    for (TreeRelation* r : node->relations)
      if (r->to == node) in.push_back(r);
    return in;
  }

  static std::vector<TreeRelation*> outgoing(const DiagTreeNode* node) {
    std::vector<TreeRelation*> out;
    for (TreeRelation* r : node->relations)
      if (r->from == node) out.push_back(r);
    return out;
  }
};

TEST_F(TreeTest, LoneAndCollapsedRootsMeasureBorderNodeBorder) {
  struct Case {
    const char* layout;
    const char* function;
    bool collapse;
    int width, height;
  };
  const Case cases[] = {
      {"Crossing", "aaa", false, B + width(3) + B, B + Height + B},
      {"Horiz", "aaa", false, B + width(3) + B, B + Height + B},
      {"Vert", "aaa", false, B + width(3) + B, B + Height + B},
      // Collapsed: the expand extra along the level direction; the crossing
      // layout adds the marker's half and no room for the hidden level.
      {"Horiz", "three", true, B + width(5) + B + Extra, B + Height + B},
      {"Vert", "three", true, B + width(5) + B, B + Height + B + Extra},
      {"Crossing", "three", true, B + width(5) + 1 + 7 / 2 + B, B + Height + B},
  };
  for (const Case& c : cases) {
    TreeDiag* t = tree(c.function, {{"Layout", c.layout}});
    if (c.collapse) tree_expandCollapse(t, nullptr, TREE_COLLAPSED, 0);
    EXPECT_EQ(t->root->state, c.collapse ? TREE_COLLAPSED : TREE_LEAF);
    int w = 0, h = 0;
    diagSize(t->diag, &w, &h);
    EXPECT_EQ(w, c.width) << c.layout << " " << c.function;
    EXPECT_EQ(h, c.height) << c.layout << " " << c.function;
    EXPECT_EQ(t->root->box.x1, B);
    std::string title(c.function);
    EXPECT_EQ(t->title, title.append(" Calls"));
  }
}

TEST_F(TreeTest, VerticalLayoutCentresParentsOverTheirChildren) {
  TreeDiag* t = tree("three", {{"Layout", "Vert"}});
  const int w = width(3);
  const int level2 = B + (14 + 2 * NY + Extra) + S1 + S2 + S3;
  const char* names[] = {"aaa", "bbb", "ccc"};
  for (int i = 0; i < 3; ++i) {
    const DiagTreeNode* child = nodeOf(t, names[i]);
    EXPECT_EQ(child->box.x1, B + i * (w + Sib)) << names[i];
    EXPECT_EQ(child->box.y1, level2) << names[i];
    EXPECT_EQ(child->box.width(), w);
    EXPECT_EQ(child->state, TREE_LEAF);
  }
  const DiagTreeNode* root = t->root;
  EXPECT_EQ(root->box.x1, B + (3 * w + 2 * Sib - width(5)) / 2);
  EXPECT_EQ(root->box.y1, B);
  EXPECT_EQ(root->state, TREE_EXPANDED);
  EXPECT_EQ(root->markerX, root->box.x1 + width(5) / 2);
  EXPECT_EQ(root->markerY, root->box.y2 + 1 + 7 / 2);
  EXPECT_EQ(t->width, B + 3 * w + 2 * Sib + B);
  EXPECT_EQ(t->height, level2 + Height + B);

  // Lines run down from the root's middle in three segments, the expand
  // extra in the first.
  const TreeRelation* line = incoming(nodeOf(t, "aaa")).front();
  const int rootMiddle = root->box.x1 + width(5) / 2;
  EXPECT_EQ(std::vector<int>(line->x, line->x + 4), (std::vector<int>{rootMiddle, rootMiddle, B + w / 2, B + w / 2}));
  EXPECT_EQ(std::vector<int>(line->y, line->y + 4),
            (std::vector<int>{root->box.y2, root->box.y2 + S1 + Extra, root->box.y2 + S1 + Extra + S2, level2}));
}

TEST_F(TreeTest, SubtreesKeepClearOfEachOther) {
  // A later subtree's first node starts at the level's contour + Nonsib.
  TreeDiag* t = tree("two", {{"Layout", "Vert"}});
  const DiagTreeNode* wide = nodeOf(t, "wide_child_name_xx");
  const DiagTreeNode* aaa = nodeOf(t, "aaa");
  EXPECT_EQ(wide->box.x1, B);
  EXPECT_EQ(aaa->box.x1, wide->box.x2 + Nonsib);
  const DiagTreeNode* p1 = nodeOf(t, "p1");
  const DiagTreeNode* p2 = nodeOf(t, "p2");
  EXPECT_EQ(p1->box.x1, B + (width(18) - width(2)) / 2);
  EXPECT_EQ(p2->box.x1, aaa->box.x1 + (width(3) - width(2)) / 2);
  EXPECT_GE(p2->box.x1, p1->box.x2 + Sib);

  // A parent wider than its children starts at its own place and shifts them.
  t = tree("long_parent_name", {{"Layout", "Vert"}});
  EXPECT_EQ(t->root->box.x1, B);
  const DiagTreeNode* child = nodeOf(t, "aaa");
  EXPECT_EQ(child->box.x1, B + (width(16) - width(3)) / 2);
  const TreeRelation* line = incoming(child).front();
  EXPECT_EQ(line->x[3], t->root->box.x1 + width(16) / 2);  // the shifted child is within one unit
  EXPECT_EQ(t->width, B + width(16) + B);
}

TEST_F(TreeTest, ChildWithinOneUnitGetsAStraightLine) {
  TreeDiag* t = tree("abcde", {{"Layout", "Vert"}});
  const DiagTreeNode* child = nodeOf(t, "abcdef");
  const int rootMiddle = t->root->box.x1 + width(5) / 2;
  EXPECT_EQ((child->box.x1 + child->box.x2) / 2, rootMiddle + 1);
  const TreeRelation* line = incoming(child).front();
  EXPECT_EQ(std::vector<int>(line->x, line->x + 4), std::vector<int>(4, rootMiddle));
}

TEST_F(TreeTest, SortOrdersChildrenByLabelWithoutCase) {
  auto order = [&](TreeDiag* t, bool byX) {
    std::vector<DiagTreeNode*> children;
    for (TreeRelation* r : outgoing(t->root)) children.push_back(r->to);
    std::sort(children.begin(), children.end(), [&](DiagTreeNode* a, DiagTreeNode* b) {
      return byX ? a->box.x1 < b->box.x1 : a->box.y1 < b->box.y1;
    });
    Strings labels;
    for (DiagTreeNode* n : children) labels.push_back(n->label);
    return labels;
  };
  EXPECT_EQ(order(tree("sorter", {{"Layout", "Vert"}}), true), (Strings{"beta", "Alpha", "gamma"}));
  EXPECT_EQ(order(tree("sorter", {{"Layout", "Vert"}, {"Sort", "On"}}), true), (Strings{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(order(tree("sorter", {{"Layout", "Crossing"}, {"Sort", "On"}}), false),
            (Strings{"Alpha", "beta", "gamma"}));
}

TEST_F(TreeTest, CrossingLayoutPutsEachLevelInAColumn) {
  // twice calls shared directly and through mid: shared is one node on the
  // level of the longer path, with two incoming relations.
  TreeDiag* t = tree("twice", {{"Layout", "Crossing"}});
  DiagTreeNode* shared = nodeOf(t, "shared");
  EXPECT_EQ(nodesOf(t, "shared").size(), 1u);
  EXPECT_EQ(incoming(shared).size(), 2u);
  EXPECT_EQ(shared->level, 3);
  EXPECT_EQ(nodeOf(t, "mid")->level, 2);
  EXPECT_EQ(nodeOf(t, "leaf1")->level, 4);
  EXPECT_EQ(t->levelCount, 4);

  // Columns: widths of the widest node and its marker, Row apart, each
  // centred vertically.
  const int marker = 1 + 7 / 2;
  const int col1 = width(5) + marker, col2 = width(3) + marker, col3 = width(6) + marker, col4 = width(5);
  EXPECT_EQ(t->width, col1 + col2 + col3 + col4 + 3 * Row + 2 * B);
  EXPECT_EQ(t->height, Height + 2 * B);
  EXPECT_EQ(shared->box.x1, B + col1 + Row + col2 + Row);
  EXPECT_EQ(shared->box.y1, B);
  EXPECT_EQ(shared->markerX, shared->box.x2 + marker);
  const TreeRelation* direct = incoming(shared).front();
  EXPECT_EQ(direct->from, t->root);
  EXPECT_EQ(std::vector<int>(direct->x, direct->x + 4),
            (std::vector<int>{t->root->box.x2, t->root->box.x2 + marker, shared->box.x1, shared->box.x1}));
  EXPECT_EQ(direct->y[0], B + Height / 2);

  // Collapsing mid keeps shared: the root still shows it (and mid, whose
  // child stays visible, counts as expanded again).
  tree_toggle(t, nodeOf(t, "mid"));
  EXPECT_TRUE(tree_nodeVisible(shared));
  EXPECT_EQ(nodeOf(t, "mid")->state, TREE_EXPANDED);
  // Collapsing the root hides everything below; expanding it shows one
  // level, whose nodes with children stay collapsed.
  tree_toggle(t, t->root);
  EXPECT_EQ(t->root->state, TREE_COLLAPSED);
  EXPECT_FALSE(tree_nodeVisible(shared));
  EXPECT_FALSE(tree_nodeVisible(nodeOf(t, "leaf1")));
  EXPECT_EQ(t->width, width(5) + 1 + 7 / 2 + 2 * B);
  tree_toggle(t, t->root);
  EXPECT_TRUE(tree_nodeVisible(shared));
  EXPECT_EQ(shared->state, TREE_COLLAPSED);
  EXPECT_FALSE(tree_nodeVisible(nodeOf(t, "leaf1")));
  tree_expandCollapse(t, nullptr, TREE_EXPANDED, 1);
  EXPECT_TRUE(tree_nodeVisible(nodeOf(t, "leaf1")));
}

TEST_F(TreeTest, RepeatedCalleesUnderTheNonCrossingLayouts) {
  // Without repeated subtrees the second shared is a collapsed duplicate.
  TreeDiag* t = tree("twice", {{"Layout", "Horiz"}, {"NoDup", "On"}});
  auto shared = nodesOf(t, "shared");
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(shared[0]->duplicateOf, nullptr);
  EXPECT_EQ(shared[1]->duplicateOf, shared[0]);
  EXPECT_EQ(shared[1]->state, TREE_COLLAPSED);
  EXPECT_EQ(shared[1]->depth, 3);
  EXPECT_EQ(nodesOf(t, "leaf1").size(), 1u);
  // Expanding the duplicate gives it the children of the node it repeats.
  tree_toggle(t, shared[1]);
  EXPECT_EQ(shared[1]->duplicateOf, nullptr);
  EXPECT_EQ(shared[1]->state, TREE_EXPANDED);
  auto leaves = nodesOf(t, "leaf1");
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_EQ(leaves[1]->level, 4);
  EXPECT_TRUE(tree_nodeVisible(leaves[1]));

  // A repeat of a node without children is a plain leaf.
  t = tree("twice2", {{"Layout", "Horiz"}, {"NoDup", "On"}});
  auto leaf = nodesOf(t, "leaf1");
  ASSERT_EQ(leaf.size(), 2u);
  EXPECT_EQ(leaf[1]->duplicateOf, nullptr);
  EXPECT_EQ(leaf[1]->state, TREE_LEAF);

  // With repeated subtrees (the default) the second shared has its own child.
  t = tree("twice", {{"Layout", "Horiz"}});
  shared = nodesOf(t, "shared");
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(shared[1]->duplicateOf, nullptr);
  EXPECT_EQ(outgoing(shared[1]).size(), 1u);
  EXPECT_EQ(nodesOf(t, "leaf1").size(), 2u);
}

TEST_F(TreeTest, RecursionShowsOneUnexpandedChild) {
  for (const char* layout : {"Crossing", "Horiz"}) {
    TreeDiag* t = tree("rec", {{"Layout", layout}});
    auto nodes = nodesOf(t, "rec");
    ASSERT_EQ(nodes.size(), 2u) << layout;
    EXPECT_EQ(t->relations.size(), 1u);
    EXPECT_EQ(nodes[1]->state, TREE_LEAF);
    EXPECT_EQ(nodes[1]->truncated, 0);
    EXPECT_EQ(t->root->state, TREE_EXPANDED);
    EXPECT_EQ(tree_isAncestor(nodes[1], nodes[0]->entity), 1);
    EXPECT_EQ(tree_isAncestor(t->root, entity("aaa", "c function")), 0);
  }
}

TEST_F(TreeTest, LevelLimitAndToggleOpenOneLevelMore) {
  TreeDiag* t = tree("lv1", {{"Layout", "Horiz"}, {"Level", "2"}});
  EXPECT_EQ(t->nodes.size(), 3u);
  DiagTreeNode* lv3 = nodeOf(t, "lv3");
  EXPECT_EQ(lv3->state, TREE_COLLAPSED);
  EXPECT_EQ(lv3->truncated, 1);
  EXPECT_TRUE(tree_nodeVisible(lv3));
  EXPECT_EQ(t->width, lv3->box.x2 + B + Extra);

  tree_toggle(t, lv3);
  EXPECT_EQ(lv3->state, TREE_EXPANDED);
  ASSERT_EQ(t->nodes.size(), 4u);
  DiagTreeNode* lv4 = nodeOf(t, "lv4");
  EXPECT_TRUE(tree_nodeVisible(lv4));
  EXPECT_EQ(lv4->state, TREE_COLLAPSED);
  EXPECT_GT(lv4->box.x1, lv3->box.x2);
  tree_toggle(t, lv3);
  EXPECT_FALSE(tree_nodeVisible(lv4));
  // Reloading keeps lv3 collapsed.
  diagReload(t->diag, 1);
  t = treeOf(t->diag);
  EXPECT_EQ(nodeOf(t, "lv3")->state, TREE_COLLAPSED);

  // Level 1 under the crossing layout: the root and its children.
  t = tree("two", {{"Layout", "Crossing"}, {"Level", "1"}});
  EXPECT_EQ(nodeOf(t, "p1")->state, TREE_COLLAPSED);
  EXPECT_TRUE(tree_nodeVisible(nodeOf(t, "p1")));
  EXPECT_TRUE(nodesOf(t, "aaa").empty());

  // Recursive expansion from the root loads everything below.
  t = tree("lv1", {{"Layout", "Horiz"}, {"Level", "1"}});
  tree_expandCollapse(t, nullptr, TREE_EXPANDED, 1);
  EXPECT_EQ(t->nodes.size(), 5u);
  EXPECT_EQ(nodeOf(t, "lv5")->level, 5);
  EXPECT_TRUE(tree_nodeVisible(nodeOf(t, "lv5")));
}

TEST_F(TreeTest, SkipsExclusionsAndSubEntries) {
  // Skipping through calls flattens what is called below onto the root.
  TreeDiag* t = tree("twice", {{"Layout", "Crossing"}, {"Flat", "On"}});
  Strings children;
  for (TreeRelation* r : outgoing(t->root)) children.push_back(kdbEntityName(r->to->entity));
  EXPECT_EQ(children, (Strings{"shared", "mid", "leaf1"}));

  // Callees that call something themselves are left out.
  t = tree("two", {{"Leaves", "On"}});
  EXPECT_EQ(t->nodes.size(), 1u);
  EXPECT_EQ(t->root->state, TREE_LEAF);
  t = tree("three", {{"Leaves", "On"}});
  EXPECT_EQ(t->nodes.size(), 4u);

  // The node subview lists the parameters inside the node, below its label.
  t = tree("params", {{"Layout", "Vert"}, {"Params", "On"}});
  const DiagTreeNode* root = t->root;
  ASSERT_EQ(root->subs.size(), 2u);
  EXPECT_EQ(root->subs[0].label, "int first");
  EXPECT_EQ(root->subs[1].label, "int second");
  EXPECT_EQ(root->subs[0].box.x1, NX);
  EXPECT_EQ(root->subs[0].box.y1, NY + 14 + NY);
  EXPECT_EQ(root->subs[1].box.y1, NY + 14 + NY + 14);
  EXPECT_EQ(root->textBox.x2, NX + 7 * 10 + NX);
  EXPECT_EQ(root->textBox.y2, NY + 14 + NY + 2 * 14 + NY);
  EXPECT_EQ(root->box.height(), root->textBox.height() + 2 * NY);
  // Other nodes list nothing.
  EXPECT_TRUE(nodeOf(t, "aaa")->subs.empty());
  t = tree("params", {{"Layout", "Vert"}});
  EXPECT_TRUE(t->root->subs.empty());
}

TEST_F(TreeTest, VirtualCallsAndCallers) {
  // A call through a virtual function: one VIRTUAL node for it, below which
  // the function and every override appear.
  TreeDiag* t = tree("use", {{"Layout", "Horiz"}, {"Virtual", "On"}});
  auto out = outgoing(t->root);
  ASSERT_EQ(out.size(), 1u);
  DiagTreeNode* dispatch = out.front()->to;
  EXPECT_NE(dispatch->virtualKind, 0);
  EXPECT_EQ(dispatch->label, "VIRTUAL");
  EXPECT_EQ(dispatch->shape, 5);
  Strings targets;
  for (TreeRelation* r : outgoing(dispatch)) targets.push_back(kdbEntityLongname(r->to->entity));
  EXPECT_EQ(targets, (Strings{"Base::v", "Derived::v"}));
  // Without VirtualCall the call is an ordinary relation.
  t = tree("use", {{"Layout", "Horiz"}});
  ASSERT_EQ(outgoing(t->root).size(), 1u);
  EXPECT_EQ(outgoing(t->root).front()->to->virtualKind, 0);
  EXPECT_STREQ(kdbEntityLongname(outgoing(t->root).front()->to->entity), "Base::v");

  // The callers of an override include those of the function it overrides.
  auto callers = [&](std::vector<OptionValue> settings) {
    TreeDiag* c = treeOf(make("Callers", "Derived::v", std::move(settings)));
    Strings names;
    for (TreeRelation* r : outgoing(c->root)) names.push_back(kdbEntityName(r->to->entity));
    return names;
  };
  EXPECT_EQ(callers({}), Strings{});
  EXPECT_EQ(callers({{"Virtual", "On"}}), Strings{"use"});
}

TEST_F(TreeTest, HighlightSelectAndThickLines) {
  TreeDiag* t = tree("twice", {{"Layout", "Horiz"}});
  const int highlight = t->colours.relationHighlight;
  DiagTreeNode* mid = nodeOf(t, "mid");
  tree_highlight(t, mid);
  EXPECT_EQ(t->selected, mid);
  EXPECT_EQ(mid->mark, TREE_SELECTED);
  EXPECT_EQ(mid->background, t->colours.selectedBackground);
  EXPECT_EQ(t->root->mark, TREE_HIGHLIGHTED);
  EXPECT_EQ(t->root->background, t->colours.highlightBackground);
  auto shared = nodesOf(t, "shared");
  EXPECT_EQ(shared[0]->mark, TREE_UNMARKED);  // the root's other child
  EXPECT_EQ(shared[1]->mark, TREE_HIGHLIGHTED);
  EXPECT_EQ(incoming(mid).front()->width, 5);
  EXPECT_EQ(incoming(shared[0]).front()->width, 1);
  EXPECT_EQ(incoming(shared[1]).front()->colour, highlight);

  // A thick relation of two distinct points: the points and four offset copies.
  TreeRelation* r = incoming(mid).front();
  const int xs[4] = {0, 50, 50, 50}, ys[4] = {0, 0, 0, 0};
  std::copy(xs, xs + 4, r->x);
  std::copy(ys, ys + 4, r->y);
  int x[20], y[20];
  ASSERT_EQ(tree_relationPoints(t, r, x, y, 1), 10);
  EXPECT_EQ(std::vector<int>(x, x + 10), (std::vector<int>{0, 50, 50, 0, 0, 50, 50, 0, 0, 50}));
  EXPECT_EQ(std::vector<int>(y, y + 10), (std::vector<int>{0, 0, 1, 1, -1, -1, 2, 2, -2, -2}));
  EXPECT_EQ(tree_relationPoints(t, r, x, y, 0), 2);

  // Selecting nothing clears the highlights.
  tree_select(t, nullptr);
  EXPECT_EQ(t->selected, nullptr);
  EXPECT_EQ(t->root->mark, TREE_UNMARKED);
  EXPECT_EQ(mid->background, t->colours.background);
  EXPECT_EQ(incoming(mid).front()->width, 1);
  tree_select(t, mid);
  EXPECT_EQ(t->selected, mid);
  EXPECT_EQ(mid->background, t->colours.selectedBackground);
}

TEST_F(TreeTest, FlipsMirrorNodesAndReverseLines) {
  TreeDiag* forward = tree("three", {{"Layout", "Vert"}});
  TreeDiag* up = tree("three", {{"Layout", "Up"}});
  TreeDiag* back = tree("three", {{"Layout", "Back"}});
  TreeDiag* ahead = tree("three", {{"Layout", "Horiz"}});
  ASSERT_EQ(up->height, forward->height);
  ASSERT_EQ(back->width, ahead->width);
  for (const char* name : {"three", "aaa", "ccc"}) {
    const DiagTreeNode* a = nodeOf(forward, name);
    const DiagTreeNode* b = nodeOf(up, name);
    EXPECT_EQ(b->box.y1, up->height - a->box.y2) << name;
    EXPECT_EQ(b->box.x1, a->box.x1) << name;
    const DiagTreeNode* c = nodeOf(ahead, name);
    const DiagTreeNode* d = nodeOf(back, name);
    EXPECT_EQ(d->box.x1, back->width - c->box.x2) << name;
  }
  // Segments run the other way before the flip, so the flipped line starts
  // at the child with S1 next to it.
  const TreeRelation* down = incoming(nodeOf(forward, "aaa")).front();
  const TreeRelation* flipped = incoming(nodeOf(up, "aaa")).front();
  EXPECT_EQ(flipped->y[0], up->height - down->y[3]);
  EXPECT_EQ(flipped->x[0], down->x[3]);
  EXPECT_EQ(flipped->y[1] - flipped->y[0], S1);
  EXPECT_EQ(flipped->y[3], nodeOf(up, "three")->box.y1);
}

TEST_F(TreeTest, CopiesAndAborts) {
  TreeDiag* t = tree("twice", {{"Layout", "Horiz"}});
  tree_toggle(t, nodeOf(t, "mid"));
  Diagram* copy = diagCopy(t->diag, std::make_unique<FixedHost>(), 1);
  TreeDiag* c = treeOf(copy);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->nodes.size(), t->nodes.size());
  ASSERT_EQ(c->relations.size(), t->relations.size());
  for (size_t i = 0; i < t->nodes.size(); ++i) {
    EXPECT_EQ(c->nodes[i]->entity, t->nodes[i]->entity);
    EXPECT_EQ(c->nodes[i]->state, t->nodes[i]->state);
    EXPECT_EQ(c->nodes[i]->hidden, t->nodes[i]->hidden);
    if (tree_nodeVisible(t->nodes[i].get())) {
      EXPECT_EQ(c->nodes[i]->box.x1, t->nodes[i]->box.x1);
    }
  }
  EXPECT_EQ(c->root, c->nodes.front().get());
  EXPECT_EQ(c->width, t->width);

  // The host aborts at its first progress report (every 100 nodes): the
  // load stops there and the diagram is emptied.
  Diagram* fan = make("Calls", "fan", {{"Layout", "Horiz"}}, 0);
  FixedHost* host = hostOf(fan);
  host->onProgress = [fan] { diagAbort(fan); };
  diagReload(fan, 0);
  EXPECT_EQ(diagIsAborted(fan), 1);
  EXPECT_EQ(host->reports, (Strings{"-1 Load Graph"}));
  TreeDiag* aborted = treeOf(fan);
  EXPECT_TRUE(aborted->nodes.empty());
  EXPECT_EQ(aborted->root, nullptr);
  int w = -1, h = -1;
  diagSize(fan, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  diagLayout(fan);  // nothing more happens
  EXPECT_TRUE(aborted->nodes.empty());

  // Without the abort all 121 nodes load.
  Diagram* whole = make("Calls", "fan", {{"Layout", "Horiz"}});
  EXPECT_EQ(treeOf(whole)->nodes.size(), 121u);
  EXPECT_EQ(hostOf(whole)->reports.front(), "-1 Load Graph");
}

}  // namespace tree_test
