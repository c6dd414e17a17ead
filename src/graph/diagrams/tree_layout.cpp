// Tree diagram layout: levels and states, labels, the crossing layout (one
// column per level, straight lines) and the non-crossing layouts (a band per
// subtree, parents centred on their children, three-segment lines), and the
// flips of the orientations.
#include <algorithm>
#include <deque>
#include <set>

#include "graph/graph_text.h"
#include "graph/diagrams/label.h"
#include "graph/diagrams/tree.h"
#include "graph/views/viewattr.h"
#include "graph/views/viewprop.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"

namespace {

// The spacings the layout reads from the view's Draw properties, with Sort and the host's font
// size; each layout function builds its own copy through readMetrics.
struct Metrics {
  int border = 0, dbl = 0, nodeX = 0, nodeY = 0, nonsib = 0, sib = 0, row = 0, seg1 = 0, seg2 = 0, seg3 = 0;
  int sort = 0;
  int fontSize = 0;
};

// Every field is read from the tree's properties; fontSize stays 0 when the diagram has no host.
Metrics readMetrics(const TreeDiag* tree) {
  Metrics m;
  m.border = tree->prop("DrawBorder");
  m.dbl = tree->prop("DrawDouble");
  m.nodeX = tree->prop("DrawNodeX");
  m.nodeY = tree->prop("DrawNodeY");
  m.nonsib = tree->prop("DrawNonsib");
  m.sib = tree->prop("DrawSib");
  m.row = tree->prop("DrawRow");
  m.seg1 = tree->prop("DrawSeg1");
  m.seg2 = tree->prop("DrawSeg2");
  m.seg3 = tree->prop("DrawSeg3");
  m.sort = tree->prop("Sort");
  DiagramHost* host = tree->host();
  m.fontSize = host ? host->FontSize() : 0;
  return m;
}

// The outline of the node: its text box with the shape's margin, the node
// margins and the double border.
void nodeSize(const DiagTreeNode* node, const Metrics& m, int* w, int* h) {
  // The result starts from shapeExtent for the text box size, then adds nodeX and nodeY on each
  // side; for example a 40 by 10 text with an equal shape extent, nodeX 3, nodeY 2 and a size-2
  // node with dbl 1 gives 48 by 16.
  shapeExtent(node->shape, m.fontSize, node->textBox.width(), node->textBox.height(), w, h);
  *w += 2 * m.nodeX;
  *h += 2 * m.nodeY;
  if (node->size == 2) {
    *w += 2 * m.dbl;
    *h += 2 * m.dbl;
  }
}

// Case-insensitive label order; it is only used with stable_sort, so nodes with equal labels keep
// their creation order.
bool byLabel(const DiagTreeNode* a, const DiagTreeNode* b) { return graph_text::icompare(a->label, b->label) < 0; }

// Sets each node's level, the tree's levelCount, hidden (only when levelPass is set) and state;
// lastLevel records the Level property so the layout can skip this until Level changes.
void computeLevels(TreeDiag* tree, int levelPass) {
  tree->lastLevel = tree->layoutLevel;
  tree->levelCount = 0;
  if (tree->layoutKind == TREE_CROSSING) {
    // The longest path from the root, in topological order of the nodes it
    // reaches (the crossing layout's nodes form a graph without cycles).
    for (const auto& node : tree->nodes) node->level = 0;
    // A breadth-first walk over outgoing relations collects the nodes reachable from the root;
    // every other node keeps level 0.
    std::set<DiagTreeNode*> reached{tree->root};
    std::vector<DiagTreeNode*> order{tree->root};
    for (size_t i = 0; i < order.size(); ++i)
      for (const TreeRelation* r : order[i]->relations)
        if (r->from == order[i] && reached.insert(r->to).second) order.push_back(r->to);
    // Counts each reached node's incoming relations from reached nodes, ignoring self loops.
    std::map<DiagTreeNode*, int> incoming;
    for (DiagTreeNode* node : order)
      for (const TreeRelation* r : node->relations)
        if (r->from == node && r->to != node) ++incoming[r->to];
    tree->root->level = 1;
    // A node enters the queue only after all its reached parents are done, so its level ends as
    // its deepest parent's plus one; with root to A, root to B and A to B, B gets level 3, not 2.
    std::deque<DiagTreeNode*> ready{tree->root};
    while (!ready.empty()) {
      DiagTreeNode* node = ready.front();
      ready.pop_front();
      for (const TreeRelation* r : node->relations) {
        if (r->from != node || r->to == node) continue;
        r->to->level = std::max(r->to->level, node->level + 1);
        if (--incoming[r->to] == 0) ready.push_back(r->to);
      }
    }
  } else {
    // The non-crossing layouts use the loader's depth directly.
    for (const auto& node : tree->nodes) node->level = node->depth;
  }
  for (const auto& node : tree->nodes) tree->levelCount = std::max(tree->levelCount, node->level);
  // With Level nonzero, nodes more than one level past it are hidden; Level 2 keeps level 3 and
  // hides level 4 onward.
  if (levelPass)
    for (const auto& node : tree->nodes)
      node->hidden = tree->layoutLevel != 0 && node->level > tree->layoutLevel + 1 ? 1 : 0;
  // Duplicates and truncated nodes are always collapsed; any other node is expanded when an
  // outgoing relation reaches a visible node, collapsed when its children are all invisible, and a
  // leaf without outgoing relations.
  for (const auto& node : tree->nodes) {
    if (node->duplicateOf || node->truncated) {
      node->state = TREE_COLLAPSED;
      continue;
    }
    node->state = TREE_LEAF;
    for (const TreeRelation* r : node->relations) {
      if (node->state == TREE_EXPANDED) break;
      if (r->from == node.get()) node->state = tree_nodeVisible(r->to) ? TREE_EXPANDED : TREE_COLLAPSED;
    }
  }
}

// Mirrors the visible nodes and relations: x about the width (horizontal)
// or y about the height. A line then starts at the child.
void flip(TreeDiag* tree, bool horizontal) {
  // Only visible nodes and relations move; the box's corners swap so x1 stays below x2, e.g. width
  // 100 turns x 10..30 into 70..90.
  const int extent = horizontal ? tree->width : tree->height;
  for (const auto& node : tree->nodes) {
    if (!tree_nodeVisible(node.get())) continue;
    DiagBox& b = node->box;
    if (horizontal) {
      b = DiagBox{extent - b.x2, b.y1, extent - b.x1, b.y2};
      node->markerX = extent - node->markerX;
    } else {
      b = DiagBox{b.x1, extent - b.y2, b.x2, extent - b.y1};
      node->markerY = extent - node->markerY;
    }
  }
  for (const auto& r : tree->relations) {
    if (!tree_relationVisible(r.get())) continue;
    std::reverse(r->x, r->x + 4);
    std::reverse(r->y, r->y + 4);
    for (int i = 0; i < 4; ++i) {
      if (horizontal) r->x[i] = extent - r->x[i];
      else r->y[i] = extent - r->y[i];
    }
  }
}

// The recursive placement of the non-crossing layouts. The main axis is
// the level direction (x for layout 2, y for layout 3), the cross axis the
// other one; the contour of a level is the cross end of the last node placed
// on it.
class Placer {
 public:
  // contour_ starts at 0 for every level, meaning nothing placed yet; forward_ is set for the
  // orientation the layout draws without a flip, top-to-bottom when vertical and left-to-right
  // otherwise.
  Placer(TreeDiag* tree, const Metrics& m, const std::vector<int>& levelStart)
      : tree_(tree), m_(m), start_(levelStart), contour_(levelStart.size(), 0),
        vertical_(tree->layoutKind == TREE_VERT_NONCROSSING),
        forward_(tree->orientation == (vertical_ ? TREE_TOP_TO_BOTTOM : TREE_LEFT_TO_RIGHT)) {}

  // A node reached on two paths is placed only at the first; children are placed before their
  // parent, which is then centred over them.
  void place(DiagTreeNode* node, int lowest, bool first) {
    if (!tree_nodeVisible(node) || tree_->aborted || !placed_.insert(node).second) return;
    int w = 0, h = 0;
    nodeSize(node, m_, &w, &h);
    const int mainSize = vertical_ ? h : w, crossSize = vertical_ ? w : h;
    const int level = node->level;
    const int main = start_[level];
    // The first node of a level starts at the border; a later one follows the contour plus nonsib
    // when it opens a new sibling group, or sib; for contour 50, sib 5 and lowest 40 this gives
    // 55.
    int c = contour_[level] == 0 ? m_.border : contour_[level] + (first ? m_.nonsib : m_.sib);
    c = std::max(c, lowest);
    const int own = c;

    std::vector<DiagTreeNode*> children = visibleChildren(node);
    if (m_.sort) std::stable_sort(children.begin(), children.end(), byLabel);
    std::vector<DiagTreeNode*> laid;
    for (DiagTreeNode* child : children) {
      if (laid.empty()) place(child, c, true);
      else place(child, crossEnd(laid.back()) + m_.sib, false);
      // Only children that ended up placed and visible count for centring.
      if (placed_.count(child) && tree_nodeVisible(child)) laid.push_back(child);
    }
    if (!laid.empty()) {
      const int firstStart = crossStart(laid.front());
      // Centres the parent over its children's span: children from 20 to 100 and a 30-wide parent
      // give 20 + (80 - 30) / 2 = 45.
      c = firstStart + (crossEnd(laid.back()) - firstStart - crossSize) / 2;
      // If centring would put the parent before the place its own level allows, the whole child
      // block moves instead; own 55 and c 45 shift every child subtree by 10.
      if (c < own) {
        for (DiagTreeNode* child : laid) shift(child, own - c);
        c = own;
      }
    }

    // The main position comes from the level's start, so all nodes of a level line up; the expand
    // marker sits past the node's main end by expandSepNode plus half the marker.
    DiagBox& b = node->box;
    if (vertical_) {
      b = DiagBox{c, main, c + crossSize, main + mainSize};
      node->markerX = b.x1 + w / 2;
      node->markerY = b.y2 + tree_->expandSepNode + tree_->expandSize / 2;
    } else {
      b = DiagBox{main, c, main + mainSize, c + crossSize};
      node->markerX = b.x2 + tree_->expandSepNode + tree_->expandSize / 2;
      node->markerY = b.y1 + h / 2;
    }
    // Later nodes on this level start after this one's cross end.
    contour_[level] = crossEnd(node);

    const int extra = tree_->expandExtra(node);
    // Children were placed first, so every line can be drawn now with both ends known.
    for (TreeRelation* r : node->relations)
      if (r->from == node && tree_relationVisible(r) && placed_.count(r->to)) line(r, c + crossSize / 2, extra);

    // The diagram only grows here; tree_diagLayout resets width and height to 0 before placing,
    // and non-leaf nodes also reserve room for the expand marker along the main axis.
    tree_->width = std::max(tree_->width, b.x2 + m_.border);
    tree_->height = std::max(tree_->height, b.y2 + m_.border);
    if (node->state != TREE_LEAF) {
      int& mainExtent = vertical_ ? tree_->height : tree_->width;
      mainExtent = std::max(mainExtent, mainEnd(node) + m_.border + extra);
    }
  }

 private:
  int crossStart(const DiagTreeNode* n) const { return vertical_ ? n->box.x1 : n->box.y1; }
  int crossEnd(const DiagTreeNode* n) const { return vertical_ ? n->box.x2 : n->box.y2; }
  int mainStart(const DiagTreeNode* n) const { return vertical_ ? n->box.y1 : n->box.x1; }
  int mainEnd(const DiagTreeNode* n) const { return vertical_ ? n->box.y2 : n->box.x2; }

  std::vector<DiagTreeNode*> visibleChildren(const DiagTreeNode* node) const {
    std::vector<DiagTreeNode*> children;
    for (TreeRelation* r : node->relations)
      if (r->from == node && r->to != node && tree_relationVisible(r)) children.push_back(r->to);
    return children;
  }

  // The three-segment line from the node to the child.
  void line(TreeRelation* r, int nodeMiddle, int extra) {
    const DiagTreeNode* node = r->from;
    const DiagTreeNode* child = r->to;
    // A one-unit difference, from rounding the two middles, is snapped away so the line runs
    // straight.
    int childMiddle = (crossStart(child) + crossEnd(child)) / 2;
    if (childMiddle - nodeMiddle == 1 || nodeMiddle - childMiddle == 1) childMiddle = nodeMiddle;
    // The leftover distance between parent and child goes to the middle segment, or to the first
    // when seg2 is 0; parent end 100, child start 160, segments 10 each and extra 5 give gap 25,
    // lengths 15, 35, 10 and points at 100, 115, 150, 160.
    const int gap = mainStart(child) - mainEnd(node) - m_.seg1 - m_.seg2 - m_.seg3 - extra;
    // In a reversed orientation seg1 and seg3 swap, since flip later mirrors the line.
    int seg[3] = {forward_ ? m_.seg1 : m_.seg3, m_.seg2, forward_ ? m_.seg3 : m_.seg1};
    seg[0] += extra;
    seg[m_.seg2 != 0 ? 1 : 0] += gap;
    int mainAt[4];
    mainAt[0] = mainEnd(node);
    for (int i = 1; i < 4; ++i) mainAt[i] = mainAt[i - 1] + seg[i - 1];
    // Points 0 and 1 stay level with the parent's middle and points 2 and 3 with the child's, so
    // only the middle segment crosses between them.
    const int crossAt[4] = {nodeMiddle, nodeMiddle, childMiddle, childMiddle};
    for (int i = 0; i < 4; ++i) {
      r->x[i] = vertical_ ? crossAt[i] : mainAt[i];
      r->y[i] = vertical_ ? mainAt[i] : crossAt[i];
    }
  }

  // Moves the subtree of the node along the cross axis.
  void shift(DiagTreeNode* node, int d) {
    // An iterative walk over visible lines to placed children; done keeps a node reached twice
    // from moving twice.
    std::vector<DiagTreeNode*> work{node};
    std::set<DiagTreeNode*> done{node};
    while (!work.empty()) {
      DiagTreeNode* n = work.back();
      work.pop_back();
      if (vertical_) {
        n->box.x1 += d;
        n->box.x2 += d;
        n->markerX += d;
        tree_->width = std::max(tree_->width, n->box.x2 + m_.border);
      } else {
        n->box.y1 += d;
        n->box.y2 += d;
        n->markerY += d;
        tree_->height = std::max(tree_->height, n->box.y2 + m_.border);
      }
      // Raising the contour makes later nodes on each level clear the moved subtree.
      contour_[n->level] = std::max(contour_[n->level], crossEnd(n));
      for (TreeRelation* r : n->relations) {
        if (r->from != n || r->to == n || !tree_relationVisible(r) || !placed_.count(r->to)) continue;
        // The lines move with their source node, so both ends stay attached.
        for (int i = 0; i < 4; ++i) (vertical_ ? r->x[i] : r->y[i]) += d;
        if (done.insert(r->to).second) work.push_back(r->to);
      }
    }
  }

  TreeDiag* tree_;
  const Metrics& m_;
  const std::vector<int>& start_;
  std::vector<int> contour_;
  std::set<DiagTreeNode*> placed_;
  bool vertical_;
  bool forward_;
};

}  // namespace

// Orders the pass: title, levels, text sizes, then node placement, which needs the text boxes; on
// an aborted tree it only aborts.
void tree_diagLayout(TreeDiag* tree, int levelPass) {
  if (!tree) return;
  if (tree->aborted) {
    tree_diagAbort(tree);
    return;
  }
  if (DiagramHost* host = tree->host()) {
    host->SetMessage("Layout Graph");
    host->SetTotal(static_cast<int>(tree->nodes.size()));
  }
  const Metrics m = readMetrics(tree);
  tree->layoutLevel = tree->prop("Level");
  const std::string title =
      propString(tree->diag->view, 0, "Title", tree->diag->options.get()).value_or("");
  tree->title = titleClean(attrib_expand(title.c_str(), tree->root ? tree->root->entity : nullptr));
  // Without a root only the title is set and nothing is placed.
  if (!tree->root) return;

  // lastLevel -1 marks levels never computed.
  if (tree->lastLevel == -1 || tree->lastLevel != tree->layoutLevel) computeLevels(tree, levelPass);
  tree_diagLayoutText(tree);

  tree->width = tree->height = 0;
  if (tree->layoutKind == TREE_CROSSING) {
    tree_diagLayoutNodesC(tree, m.sort);
  } else {
    std::vector<int> levelStart;
    tree_diagLayoutRowsNC(tree, levelStart);
    Placer(tree, m, levelStart).place(tree->root, 0, true);
    // The non-crossing placement works top-to-bottom or left-to-right; the two reversed
    // orientations are mirrors of it.
    if (tree->orientation == TREE_BOTTOM_TO_TOP) flip(tree, false);
    else if (tree->orientation == TREE_RIGHT_TO_LEFT) flip(tree, true);
  }
  // Placement stops early once aborted, so the half-laid diagram is emptied here.
  if (tree->aborted) tree_diagAbort(tree);
}

void tree_diagLayoutText(TreeDiag* tree) {
  const View* view = tree->diag->view;
  const OptionList* options = tree->diag->options.get();
  DiagramHost* host = tree->host();
  const std::string font = propString(view, 0, "Font", options).value_or("");
  // The font must be set before any measurement below.
  if (host) host->SetFont(font.c_str(), tree->prop("FontSize"));
  const Metrics m = readMetrics(tree);
  const NameRules rules = diagNameRules(view, options);
  auto measure = [&](const std::string& text, int textColour, int fill) {
    TextExtent e;
    if (host) host->MeasureText(text.c_str(), &e.width, &e.height, textColour, fill);
    return e;
  };

  // Each node is one progress step, matching the total tree_diagLayout gives the host.
  for (size_t i = 0; i < tree->nodes.size() && !tree->aborted; ++i) {
    if (host) host->Step();
    DiagTreeNode* node = tree->nodes[i].get();
    if (!tree_nodeVisible(node)) continue;
    node->label = diagNodeLabel(view, options, node->entity, rules, true);
    // A virtual-call node shows a word chosen by the entity's language and takes the
    // VirtualCallShape for its kind; in other languages it keeps its name and shape.
    if (node->virtualKind) {
      const char* word = nullptr;
      switch (kdbEntityLanguage(node->entity)) {
        case KDB_LANG_ADA: word = "DISPATCH"; break;
        case KDB_LANG_C:
        case KDB_LANG_PASCAL: word = "VIRTUAL"; break;
        case KDB_LANG_JAVA: word = "DYNAMIC"; break;
        default: break;
      }
      if (word) {
        node->label = word;
        node->shape = tree->prop("VirtualCallShape", kdbEntityKind(node->entity));
      }
    }
    // The background is passed as fill only when the node has a shape.
    const TextExtent e = measure(node->label, node->textColour, node->shape != 0 ? node->background : 0);
    const int d = node->size == 2 ? m.dbl : 0;
    // The text box sits inside the padding and the double border, relative to the node's top left.
    node->textBox = DiagBox{m.nodeX + d, m.nodeY + d, m.nodeX + d + e.width, m.nodeY + d + e.height};
    int w = 0, h = 0;
    shapeExtent(node->shape, m.fontSize, e.width, e.height, &w, &h);
    // Centres the text in the shape's extent: 40-wide text in a 60-wide shape moves right by 10.
    if (w > e.width) node->textBox = tree_boxOffset((w - e.width) / 2, 0, node->textBox);
    if (h > e.height) node->textBox = tree_boxOffset(0, (h - e.height) / 2, node->textBox);
  }

  // Sub entries stack below the label: nodeY above the first, each entry's height, then nodeY and
  // the double border below; the box widens to the widest entry plus padding.
  if (!tree->subview) return;
  const NameRules subRules = diagNameRules(tree->subview, options);
  for (const auto& owned : tree->nodes) {
    DiagTreeNode* node = owned.get();
    if (tree->aborted) break;
    if (!tree_nodeVisible(node) || node->subs.empty()) continue;
    const int d = node->size == 2 ? m.dbl : 0;
    DiagBox& tb = node->textBox;
    tb.y2 += m.nodeY;
    for (TreeSub& sub : node->subs) {
      sub.label = diagNodeLabel(tree->subview, options, sub.entity, subRules, false);
      const TextExtent e = measure(sub.label, node->textColour, node->shape != 0 ? node->background : 0);
      sub.box = DiagBox{tb.x1, tb.y2, tb.x1 + e.width, tb.y2 + e.height};
      tb.x2 = std::max(tb.x2, sub.box.x2 + m.nodeX + d);
      tb.y2 += e.height;
    }
    tb.y2 += m.nodeY + d;
  }
}

// Columns are indexed by level; nodes at level 0 land in column 0, which the placement loops never
// visit.
void tree_diagLayoutNodesC(TreeDiag* tree, int sort) {
  const Metrics m = readMetrics(tree);
  const int levels = tree->levelCount;
  std::vector<std::vector<DiagTreeNode*>> columns(levels + 1);
  std::vector<int> columnWidth(levels + 1, 0), columnHeight(levels + 1, 0);
  for (const auto& owned : tree->nodes) {
    DiagTreeNode* node = owned.get();
    if (!tree_nodeVisible(node) || node->level > levels) continue;
    int w = 0, h = 0;
    nodeSize(node, m, &w, &h);
    // A column's width reserves half a marker for non-leaf nodes, though the node's box itself
    // does not include it.
    if (node->state != TREE_LEAF) w += tree->expandSepNode + tree->expandSize / 2;
    std::vector<DiagTreeNode*>& column = columns[node->level];
    if (!column.empty()) columnHeight[node->level] += m.sib;
    column.push_back(node);
    columnWidth[node->level] = std::max(columnWidth[node->level], w);
    columnHeight[node->level] += h;
  }
  if (sort)
    for (auto& column : columns) std::stable_sort(column.begin(), column.end(), byLabel);

  // Levels without a visible node (beyond the level limit, or below a
  // collapsed node) take no room.
  int used = 0, sumWidth = 0, maxHeight = 0;
  for (int level = 1; level <= levels; ++level) {
    if (columns[level].empty()) continue;
    ++used;
    sumWidth += columnWidth[level];
    maxHeight = std::max(maxHeight, columnHeight[level]);
  }
  // Width adds a row gap only between used columns: widths 50 and 70, row 20 and border 5 give
  // 150.
  tree->width = sumWidth + (used > 0 ? used - 1 : 0) * m.row + 2 * m.border;
  tree->height = maxHeight + 2 * m.border;

  int x = m.border;
  for (int level = 1; level <= levels && !tree->aborted; ++level) {
    if (columns[level].empty()) continue;
    // Each column is centred vertically in the tallest column's height.
    int y = (tree->height - columnHeight[level]) / 2;
    for (DiagTreeNode* node : columns[level]) {
      int w = 0, h = 0;
      nodeSize(node, m, &w, &h);
      node->box = DiagBox{x, y, x + w, y + h};
      node->markerX = x + w + tree->expandSepNode + tree->expandSize / 2;
      node->markerY = y + h / 2;
      y += h + m.sib;
    }
    x += columnWidth[level] + m.row;
  }

  // Lines leave the parent's right edge, run to the marker's x, then go straight to the middle of
  // the child's left edge.
  for (const auto& r : tree->relations) {
    if (!tree_relationVisible(r.get())) continue;
    r->x[0] = r->from->box.x2;
    r->x[1] = r->x[0] + tree->expandSepNode + tree->expandSize / 2;
    r->x[2] = r->x[3] = r->to->box.x1;
    r->y[0] = r->y[1] = (r->from->box.y1 + r->from->box.y2) / 2;
    r->y[2] = r->y[3] = (r->to->box.y1 + r->to->box.y2) / 2;
  }
  // The crossing layout always puts levels in columns; both reversed orientations mirror x only.
  if (tree->orientation == TREE_RIGHT_TO_LEFT || tree->orientation == TREE_BOTTOM_TO_TOP) flip(tree, true);
}

// Each level's band is the largest main-axis extent of its visible nodes, text plus padding plus
// expandExtra; levelStart has levels + 2 entries so that the entry past the last level marks its
// end.
void tree_diagLayoutRowsNC(TreeDiag* tree, std::vector<int>& levelStart) {
  const Metrics m = readMetrics(tree);
  const bool vertical = tree->layoutKind == TREE_VERT_NONCROSSING;
  const int levels = tree->levelCount;
  std::vector<int> band(levels + 2, 0);
  for (const auto& node : tree->nodes) {
    if (!tree_nodeVisible(node.get()) || node->level > levels) continue;
    const int extent = vertical ? node->textBox.height() + 2 * m.nodeY : node->textBox.width() + 2 * m.nodeX;
    band[node->level] = std::max(band[node->level], extent + tree->expandExtra(node.get()));
  }
  levelStart.assign(levels + 2, 0);
  if (levels >= 1) levelStart[1] = m.border;
  // Each level starts after the previous band and the three segments; border 5, band 40 and
  // segments of 10 put level 2 at 75.
  for (int level = 2; level <= levels + 1; ++level)
    levelStart[level] = levelStart[level - 1] + band[level - 1] + m.seg1 + m.seg2 + m.seg3;
}
