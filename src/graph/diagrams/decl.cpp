// Declaration diagrams: loading the regions and laying them out around the
// central box.
#include "graph/diagrams/decl.h"

#include <algorithm>

#include "graph/diagrams/label.h"
#include "graph/views/view.h"
#include "graph/views/viewattr.h"
#include "graph/views/viewprop.h"
#include "kdb/model/kdb_ref.h"

namespace {

// The fixed traits of one region: the subview name it is loaded from, whether it is outer (it gets
// a title and a connector), and whether its nodes extend right of its anchor (growsRight) or left
// of it.
struct RegionShape {
  const char* name;
  int outer;
  int growsRight;
};

// Indexed by DeclRegionIndex, so the order must match that enum, because layout addresses regions
// as R[0] to R[10]. Outer left regions and inner right columns grow leftwards, so their anchor is
// their right edge.
const RegionShape kRegions[DECL_REGION_COUNT] = {
    {"OuterUpperLeft", 1, 0}, {"OuterUpperCenter", 1, 1}, {"OuterUpperRight", 1, 1}, {"OuterLeft", 1, 0},
    {"OuterRight", 1, 1},     {"UpperLeft", 0, 1},        {"UpperRight", 0, 0},      {"MiddleLeft", 0, 1},
    {"MiddleRight", 0, 0},    {"LowerLeft", 0, 1},        {"LowerRight", 0, 0},
};

// Integer property of the view for the given kind (0 unless a caller passes one), read with the
// diagram's options.
int intProp(const View* view, const Diagram* diagram, const char* name, int kind = 0) {
  return propInt(view, kind, name, diagram->options.get());
}

std::string stringProp(const View* view, const Diagram* diagram, const char* name, int kind = 0) {
  return propString(view, kind, name, diagram->options.get()).value_or("");
}

// Without a host nothing is set and later measurements are zero.
void setFont(DiagramHost* host, const View* view, const Diagram* diagram) {
  if (host) host->SetFont(stringProp(view, diagram, "Font").c_str(), intProp(view, diagram, "FontSize"));
}

// Stays 0 by 0 without a host, so layout still runs but gives every text zero size.
TextExtent measure(DiagramHost* host, const std::string& text) {
  TextExtent e;
  if (host) host->MeasureText(text.c_str(), &e.width, &e.height, 1, 0);
  return e;
}

// The entity defaults to the relation's target. Slash and Style are read for that entity's kind,
// and Arrow for the relation's kind. Progress steps only while not aborted.
std::unique_ptr<DeclNode> nodeNew(DeclDiag* decl, View* view, const dgRelation* relation, KdbEntity* entity) {
  auto node = std::make_unique<DeclNode>();
  node->view = view;
  if (relation) node->relation = *relation;
  node->entity = entity ? entity : (relation ? relation->to : nullptr);
  const int kind = kdbEntityKind(node->entity);
  node->slash = intProp(view, decl->diag, "Slash", kind);
  node->style = intProp(view, decl->diag, "Style", kind);
  if (relation) node->arrowKind = intProp(view, decl->diag, "Arrow", relation->kind);
  if (DiagramHost* host = decl->host(); host && !decl->aborted) host->Step();
  return node;
}

// The extent of the region's title and nodes, each node placed relative to
// the anchor.
void regionContent(DeclDiag* decl, DeclRegion& region) {
  // Every extent, anchor and connector value is cleared first, so a hidden region adds zero to the
  // maxima in decl_layout and draws no arrowhead.
  region.W = region.H = region.E = 0;
  region.X = region.Y = 0;
  region.titleBox = DiagBox{};
  for (int i = 0; i < 4; ++i) region.x[i] = region.y[i] = 0;
  region.headDirection = region.headX = region.headY = 0;
  if (!region.visible || !region.subview) return;
  const View* sub = region.subview;
  const Diagram* diagram = decl->diag;
  DiagramHost* host = decl->host();
  const NameRules rules = diagNameRules(sub, diagram->options.get());
  region.arrow = intProp(sub, diagram, "Arrow");
  region.arrows = intProp(sub, diagram, "Arrows");
  region.direction = intProp(sub, diagram, "Direction");
  const int nodeX = intProp(sub, diagram, "DrawNodeX");
  const int nodeY = intProp(sub, diagram, "DrawNodeY");
  const int offset = intProp(sub, diagram, "DrawOffset");
  const int titleY = intProp(sub, diagram, "DrawRegionTitleY");
  const int sib = intProp(sub, diagram, "DrawSib");
  const int dbl = intProp(sub, diagram, "DrawDouble");
  setFont(host, sub, diagram);
  const int fontSize = host ? host->FontSize() : 0;

  // The horizontal extent relative to the anchor starts at 0, so the anchor always lies inside W.
  int smallest = 0, greatest = 0;
  bool first = true;
  if (!region.title.empty()) {
    const TextExtent e = measure(host, region.title);
    region.titleBox = region.growsRight ? DiagBox{0, 0, e.width, e.height} : DiagBox{-e.width, 0, 0, e.height};
    // The subtracted sib is added back before the first node because first is false afterwards.
    // With title height 14, titleY 6 and sib 4, H becomes 16 and the first node starts at 20,
    // which is 14 + 6.
    region.H = e.height + titleY - sib;
    region.E = e.width;
    smallest = std::min(smallest, region.titleBox.x1);
    greatest = std::max(greatest, region.titleBox.x2);
    first = false;
  }
  // One host step per node; decl_layout sets the host total to the count of these nodes.
  for (size_t i = 0; i < region.nodes.size() && !decl->aborted; ++i) {
    if (host) host->Step();
    DeclNode& node = *region.nodes[i];
    const int kind = kdbEntityKind(node.entity);
    node.label = diagNodeLabel(sub, diagram->options.get(), node.entity, rules, true);
    node.shape = intProp(sub, diagram, "Shape", kind);
    node.size = intProp(sub, diagram, "Size", kind);
    node.position = intProp(sub, diagram, "Position", kind);
    const TextExtent e = measure(host, node.label);
    // Size-2 (double) nodes push their text in by DrawDouble on both axes.
    const int d = node.size == 2 ? dbl : 0;
    node.textBox = DiagBox{nodeX + d, nodeY + d, nodeX + d + e.width, nodeY + d + e.height};
    int w = 0, h = 0;
    shapeExtent(node.shape, fontSize, e.width, e.height, &w, &h);
    // A shape wider than the text centres the text by moving it half the difference.
    if (w > e.width) {
      node.textBox.x1 += (w - e.width) / 2;
      node.textBox.x2 += (w - e.width) / 2;
    }
    // The node is the text plus its left margin on both sides, so a centring shift widens the
    // node. With DrawNodeX 4, text width 50 and shape width 60, textBox.x1 = 9 and nw = 68.
    const int nw = e.width + 2 * node.textBox.x1;
    const int nh = e.height + 2 * node.textBox.y1;
    // Inside-line nodes move away from the anchor by DrawOffset, over-line nodes move across it by
    // the same amount, and on-line nodes stay at it.
    const int inset = node.position == DECL_INSIDE_LINE ? offset : node.position == DECL_OVER_LINE ? -offset : 0;
    if (region.growsRight) {
      node.box.x1 = inset;
      node.box.x2 = node.box.x1 + nw;
    } else {
      node.box.x2 = -inset;
      node.box.x1 = node.box.x2 - nw;
    }
    // E counts the inset, so a negative (over-line) inset makes W exceed E. decl_layout uses W - E
    // as overhang.
    region.E = std::max(region.E, nw + inset);
    smallest = std::min(smallest, node.box.x1);
    greatest = std::max(greatest, node.box.x2);
    if (!first) region.H += sib;
    first = false;
    node.box.y1 = region.H;
    region.H += nh;
    node.box.y2 = region.H;
  }
  region.W = greatest - smallest;
  // A left-growing region starts its anchor at E, so adding its left edge later puts the anchor at
  // the right edge of its nodes.
  if (!region.growsRight) region.X = region.E;
}

// The line from the central box to an outer region and its arrowhead.
void connector(DeclRegion& r, int index, const DiagBox& centre, int yc, int k, int aw) {
  const bool left = index == DECL_OUTER_UPPER_LEFT || index == DECL_OUTER_LEFT;
  const bool upper = index <= DECL_OUTER_UPPER_RIGHT;
  const int bend = index == DECL_OUTER_UPPER_CENTER ? r.X - k : left ? r.X + k : r.X - k;
  const int endY = upper ? r.Y + aw : r.Y + r.H - aw;
  const int startX = left || index == DECL_OUTER_UPPER_CENTER ? centre.x1 : centre.x2;
  const int endX = index == DECL_OUTER_UPPER_CENTER ? centre.x1 : r.X;
  const int xs[4] = {startX, bend, bend, endX};
  const int ys[4] = {yc, yc, endY, endY};
  std::copy(xs, xs + 4, r.x);
  std::copy(ys, ys + 4, r.y);
  // Heads at the box point the way of the box's side; at the region the way
  // away from the box.
  const int atBox = left || index == DECL_OUTER_UPPER_CENTER ? DECL_HEAD_RIGHT : DECL_HEAD_LEFT;
  const int atRegion = index == DECL_OUTER_UPPER_CENTER ? DECL_HEAD_RIGHT : left ? DECL_HEAD_LEFT : DECL_HEAD_RIGHT;
  // Directions other than 1 and 2 leave headDirection at the 0 set by regionContent, so no head is
  // drawn.
  if (r.direction == 1) {
    r.headDirection = atBox;
    r.headX = r.x[0];
    r.headY = r.y[0];
  } else if (r.direction == 2) {
    r.headDirection = atRegion;
    r.headX = r.x[3];
    r.headY = r.y[3];
  }
}

}  // namespace

DeclDiag::DeclDiag(Diagram* diagram) : DiagramKindData(diagram) { initRegions(); }

// Assigning a fresh DeclRegion drops the nodes of any earlier load before the fixed traits are
// restored.
void DeclDiag::initRegions() {
  for (int i = 0; i < DECL_REGION_COUNT; ++i) {
    DeclRegion& r = regions[i];
    r = DeclRegion{};
    r.name = kRegions[i].name;
    r.outer = kRegions[i].outer;
    r.growsRight = kRegions[i].growsRight;
  }
}

void DeclDiag::layout() { decl_layout(this); }

void DeclDiag::reload(int /*keepCollapsed*/) { decl_reload(this); }

// The load flag is ignored. decl_diagNew replaces the target's kind data, and reload fills it
// again.
void DeclDiag::copyInto(Diagram* to, int /*load*/) const {
  // A copy is always loaded and laid out from the database.
  decl_reload(decl_diagNew(to));
}

// The diagram takes ownership, destroying any earlier kind data. The returned pointer is valid
// only while the diagram keeps it.
DeclDiag* decl_diagNew(Diagram* diagram) {
  auto* decl = new DeclDiag(diagram);
  diagram->data.reset(decl);
  return decl;
}

// Null for a null diagram or for kind data of another diagram type.
DeclDiag* declOf(const Diagram* diagram) {
  return diagram ? dynamic_cast<DeclDiag*>(diagram->data.get()) : nullptr;
}

// aborted stays set, so each later load or layout call clears the diagram again instead of using
// it.
void decl_diagAbort(DeclDiag* decl) {
  decl->centre.reset();
  decl->title.clear();
  decl->initRegions();
  decl->width = decl->height = 0;
  decl->aborted = 1;
}

void decl_reload(DeclDiag* decl) {
  if (!decl) return;
  // The regions are cleared before loading, because decl_diagLoad appends nodes to them.
  decl->initRegions();
  decl_diagLoad(decl);
  decl_layout(decl);
}

void decl_diagLoad(DeclDiag* decl) {
  if (!decl) return;
  if (decl->aborted) {
    decl_diagAbort(decl);
    return;
  }
  Diagram* diagram = decl->diag;
  View* view = diagram->view;
  const OptionList* options = diagram->options.get();
  if (DiagramHost* host = decl->host()) {
    host->SetMessage("Load Graph");
    host->SetStep(100);
  }
  // The centre has no relation. Its label is the DeclName for the entity's kind, expanded with
  // that entity's attributes.
  decl->centre = nodeNew(decl, view, nullptr, diagram->entity);
  decl->centre->label =
      attrib_expand(stringProp(view, diagram, "DeclName", kdbEntityKind(diagram->entity)).c_str(), diagram->entity);
  decl->filtered = 0;

  for (DeclRegion& region : decl->regions) {
    if (decl->aborted) break;
    // A region without a subview of its name stays hidden.
    region.subview = viewSubviewLookup(view, region.name, options);
    region.visible = 0;
    if (!region.subview) continue;
    const KindFilter entityKinds = diagKindsExcluding(region.subview, options, "Entity");
    const KindFilter relationKinds = diagKindsExcluding(region.subview, options, "Relation");
    std::vector<dgRelation> relations = diagRelations(diagram->entity, relationKinds, entityKinds);
    // Relations whose target has any reference of the named kind are dropped.
    const std::string second = stringProp(region.subview, diagram, "ExcludeSecondRelation");
    if (!second.empty())
      relations.erase(std::remove_if(relations.begin(), relations.end(),
                                     [&](const dgRelation& r) {
                                       return kdbEntityReferenceCount(r.to, second.c_str()) > 0;
                                     }),
                      relations.end());
    // A region with relations is visible even when the filter hides every node, in which case it
    // keeps a title and connector but has no nodes.
    if (relations.empty()) continue;
    region.visible = 1;
    if (region.outer) region.title = attrib_expand(stringProp(region.subview, diagram, "Title").c_str(), nullptr);
    for (const dgRelation& relation : relations) {
      if (decl->aborted) break;
      // Hidden nodes are only counted in filtered, not placed.
      if (diagFilterAction(relation.to) == FILTER_HIDE_NODE) ++decl->filtered;
      else region.nodes.push_back(nodeNew(decl, region.subview, &relation, nullptr));
    }
  }
  if (decl->aborted) decl_diagAbort(decl);
}

void decl_layout(DeclDiag* decl) {
  if (!decl) return;
  if (decl->aborted) {
    decl_diagAbort(decl);
    return;
  }
  // Layout needs a loaded centre; before decl_diagLoad there is nothing to place.
  if (!decl->centre) return;
  Diagram* diagram = decl->diag;
  const View* view = diagram->view;
  DiagramHost* host = decl->host();
  DeclRegion* R = decl->regions;
  if (host) {
    int count = 0;
    for (const DeclRegion& r : decl->regions)
      if (r.visible) count += static_cast<int>(r.nodes.size());
    host->SetMessage("Layout Graph");
    host->SetTotal(count);
  }
  decl->width = decl->height = 0;
  DeclNode& centre = *decl->centre;
  centre.box = DiagBox{};
  decl->title = titleClean(attrib_expand(stringProp(view, diagram, "Title").c_str(), diagram->entity));

  // Every region is measured first, because all positions below derive from W, H and E.
  for (DeclRegion& region : decl->regions) regionContent(decl, region);

  const int AL = intProp(view, diagram, "DrawArrowLength");
  const int AK = intProp(view, diagram, "DrawArrowLine");
  const int AW = intProp(view, diagram, "DrawArrowWidth");
  const int B = intProp(view, diagram, "DrawBorder");
  const int NX = intProp(view, diagram, "DrawNodeX");
  const int NY = intProp(view, diagram, "DrawNodeY");
  const int NS = intProp(view, diagram, "DrawNonsib");
  setFont(host, view, diagram);

  // Vertically: the upper outer regions bottom-aligned above the box, the
  // side regions level with its top, the inner columns below its label.
  const int top = std::max({R[0].H, R[1].H, R[2].H});
  // Y is 0 here, so += sets it. With heights 30, 50 and 0, top is 50 and R[0] starts at B + 20.
  for (int i = 0; i <= 2; ++i) R[i].Y += B + top - R[i].H;
  // The NS gap only applies when an upper row exists.
  const int y = B + top + (top ? NS : 0);
  R[3].Y += y;
  R[4].Y += y;
  centre.box.y1 = y;

  const TextExtent label = measure(host, centre.label);
  centre.textBox.y1 = NY;
  centre.textBox.y2 = NY + label.height;
  const int leftSide = R[0].visible + R[1].visible + R[3].visible;
  const int rightSide = R[2].visible + R[4].visible;
  // The box's header is tall enough for the label and for the connectors of the busier side, each
  // taking 2 * AW. With AW 5 and three left regions, that is 30. Side regions start below it.
  const int cap = std::max({label.height + NY, 2 * AW * leftSide, 2 * AW * rightSide});
  R[3].Y += cap;
  R[4].Y += cap;

  // Inner columns are placed relative to the box top, skipping empty regions. With cap 20, NS 8,
  // NY 4, a label, and heights 30 and 40, the regions sit at 28 and 66, and the column returns
  // 110.
  auto column = [&](std::initializer_list<int> indexes) {
    int at = cap + (label.height > 0 ? NS : NY);
    for (int i : indexes)
      if (R[i].H != 0) {
        R[i].Y += at;
        at += R[i].H + NS;
      }
    if (label.height > 0) at -= NS;
    return at + NY;
  };
  const int yl = column({5, 7, 9});
  const int yr = column({6, 8, 10});
  centre.box.y2 = centre.box.y1 + std::max(yl, yr);

  // Horizontally: the left outer regions, the box with the inner regions,
  // the right outer regions.
  const int left = std::max(R[0].W, R[3].W);
  int x = B + left;
  R[0].X += x - R[0].W;
  R[3].X += x - R[3].W;
  // Room for the side connectors: a gap, the line and two arrow lengths.
  if (left) x += NS + AK + 2 * AL;
  if (R[1].W) x += AK + 2 * AL;
  // How far inner left nodes stick out left of the box (over-line insets). The box moves right by
  // that much.
  const int over = std::max({R[5].W - R[5].E, R[7].W - R[7].E, R[9].W - R[9].E});
  centre.box.x1 = x + over;
  R[1].X += centre.box.x1;
  centre.textBox.x1 = NX;
  centre.textBox.x2 = NX + label.width;
  const int inner = std::max({label.width + 2 * NX, R[1].W,
                              std::max({R[5].E, R[7].E, R[9].E}) + NS + std::max({R[6].E, R[8].E, R[10].E})});
  centre.box.x2 = centre.box.x1 + inner;
  // Right columns grow leftwards with X = E, so adding inner - E puts their anchor on the box's
  // right edge.
  for (int i : {6, 8, 10}) R[i].X += inner - R[i].E;

  // The overhang of right columns beyond the box pushes the right outer regions further out.
  x = centre.box.x2 + std::max({R[6].W - R[6].E, R[8].W - R[8].E, R[10].W - R[10].E});
  const int right = std::max(R[2].W, R[4].W);
  if (right) {
    x += NS + AK + 2 * AL;
    R[2].X += x;
    R[4].X += x;
    x += right;
  }
  decl->width = x + B;
  decl->height = std::max({centre.box.y2, R[0].Y + R[0].H, R[3].Y + R[3].H, R[2].Y + R[2].H, R[4].Y + R[4].H}) + B;

  // With AL 10 and AK 4, k is 22. This is the bend's distance from the anchor within the 24 pixels
  // reserved beside the box.
  const int k = 2 * AL + AK / 2;
  // Connectors stack downward 2 * AW apart, matching the header room in cap. On the left, the
  // upper centre line comes first.
  int yc = centre.box.y1 + AW;
  for (int i : {1, 0, 3})
    if (R[i].visible) {
      connector(R[i], i, centre.box, yc, k, AW);
      yc += 2 * AW;
    }
  yc = centre.box.y1 + AW;
  for (int i : {2, 4})
    if (R[i].visible) {
      connector(R[i], i, centre.box, yc, k, AW);
      yc += 2 * AW;
    }
  if (decl->aborted) decl_diagAbort(decl);
}
