/*
 * Builds graphviz graphs for script-defined drawings and supplies the callback table that draws
 * them on a Graph::Device. GvBuilder::Render installs kCallbacks through a Drawing guard, so each
 * bridge call reaches a cb function acting on g_current; these read and update the top of the
 * builder's state stack (pen, fill, font, current edge) and convert graphviz points to device
 * points. On an interactive device the node and edge callbacks also add hit regions built from the
 * "_entity" and "_sync" attributes, and Render appends a background region and hands the list to
 * the device. The free gv functions make subgraphs, clusters, nodes and edges, and set attributes,
 * which take effect only for names declared on the root first.
 */
#include "graph/gv/gv_builder.h"

#include <color.h>
#include <gvc.h>
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graph/gv/gv_bridge.h"
#include "graph/views/graph_display.h"
#include "kdb/model/kdb_ref.h"

// Declared here with C linkage so translate can call graphviz's colour translation, which writes
// into a gvcolor_t of the requested type.
extern "C" int colorxlate(char* str, gvcolor_t* color, color_type_t target_type);

#if defined(__SANITIZE_ADDRESS__)
// Set under AddressSanitizer, through gcc's macro or clang's __has_feature, to enable the
// suppression hook below.
#define KW_GV_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KW_GV_LEAK_CHECK 1
#endif
#endif

#ifdef KW_GV_LEAK_CHECK
// graphviz 2.42's dot never frees the virtual nodes it makes for the
// skeleton of a cluster (gvFreeLayout leaves them). The leak checker of the
// sanitized build sees only graphviz's allocator in those stacks (graphviz
// is built without frame pointers), so it is told to excuse what that
// allocator keeps; the graphs themselves (cgraph's own allocations) are
// still checked. graphviz's gd and Pango plug-ins look fonts up through
// fontconfig, whose caches live until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:gmalloc\nleak:libfontconfig.so\n"; }
#endif

namespace {

// The builder whose Render is running; Drawing sets and restores it, and every callback
// dereferences it without a check.
GvBuilder* g_current = nullptr;
// Never reset, so anonymous names stay distinct across all graphs of the process.
int g_anonymous = 0;

// graphviz's interfaces take texts as char*; they do not change them.
char* text(const char* s) { return const_cast<char*>(s ? s : ""); }

// lround rounds half away from zero: 2.5 gives 3, -2.5 gives -3.
int rounded(double v) { return static_cast<int>(std::lround(v)); }

// Example: with page height 100, graphviz point (10, 30) converts to (14, 74).
Graph::DevicePoint devicePoint(const GvBuilder& b, const GvPoint& p) {
  const Graph::RealPoint r = b.Convert(p.x, p.y);
  return {rounded(r.x), rounded(r.y)};
}

std::vector<Graph::DevicePoint> devicePoints(const GvBuilder& b, const GvPoint* points, int count) {
  std::vector<Graph::DevicePoint> result;
  for (int i = 0; i < count; ++i) result.push_back(devicePoint(b, points[i]));
  return result;
}

// The three bytes graphviz's colour translation gives a name.
void translate(const char* name, int rgb[3]) {
  // Starts zeroed; only the first three bytes (red, green, blue) are kept and alpha is dropped.
  gvcolor_t colour{};
  colorxlate(text(name), &colour, RGBA_BYTE);
  for (int i = 0; i < 3; ++i) rgb[i] = colour.u.rgba[i];
}

const char* fontName(const char* name) {
  // Null and graphviz's "Times-Roman" both become "Times"; any other name passes through
  // unchanged.
  if (!name) return "Times";
  return std::strcmp(name, "Times-Roman") == 0 ? "Times" : name;
}

Graph::Device::Color* penColour(GvBuilder& b) {
  GvBuilder::State& s = b.Top();
  // Falls back to the device's black until a pen colour has been set in this state.
  return s.penObject ? s.penObject->color : b.Device()->LookupColor("black");
}

// "_sync": file entity id, line and column; missing parts give no entity or 0.
struct SyncPlace {
  KdbEntity* file = nullptr;
  int line = 0, column = 0;
};

SyncPlace parseSync(const std::string& sync) {
  SyncPlace place;
  const size_t first = sync.find(',');
  const std::string idText = sync.substr(0, first);
  if (!idText.empty()) place.file = kdbLookupEntityById(std::atoi(idText.c_str()));
  if (first == std::string::npos) return place;
  const size_t second = sync.find(',', first + 1);
  place.line = std::atoi(sync.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1).c_str());
  if (second != std::string::npos) place.column = std::atoi(sync.c_str() + second + 1);
  return place;
}

// A double-click region that sends the device to a source position; the "_sync" text is kept and
// parsed only when acted on.
class SourceRegion : public Graph::HitRegion {
 public:
  SourceRegion(std::string sync, int x1, int y1, int x2, int y2)
      : HitRegion(Graph::HIT_DOUBLE_CLICK, x1, y1, x2, y2), sync_(std::move(sync)) {}
  void Action(Graph::Device* device, int, int, int) override {
    const SyncPlace place = parseSync(sync_);
    device->SyncSource(place.file, place.line, place.column);
  }

 private:
  std::string sync_;
};

class EntityRegion : public Graph::HitRegion {
 public:
  EntityRegion(KdbEntity* entity, int x1, int y1, int x2, int y2)
      : HitRegion(Graph::HIT_CLICK | Graph::HIT_HOVER | Graph::HIT_RIGHT_CLICK | Graph::HIT_DOUBLE_CLICK, x1, y1, x2, y2),
        entity_(entity) {}
  // Click selects the entity, hover shows its long name as a tooltip, right click opens its menu,
  // double click activates it.
  void Action(Graph::Device* device, int kind, int x, int y) override {
    switch (kind) {
      case Graph::HIT_CLICK: device->SelectEntity(entity_); break;
      case Graph::HIT_HOVER:
        device->ShowTooltip(x, y);
        device->TooltipText(kdbEntityLongname(entity_), 0);
        device->TooltipEnd();
        break;
      case Graph::HIT_RIGHT_CLICK: device->ShowEntityMenu(x, y, entity_, nullptr); break;
      case Graph::HIT_DOUBLE_CLICK: device->ActivateEntity(entity_); break;
      default: break;
    }
  }

 private:
  KdbEntity* entity_;
};

// Every right click that no other region took: the owner's options.
class BackgroundRegion : public Graph::HitRegion {
 public:
  // Its rectangle is empty, but Contains is overridden to match any point for a right click;
  // Render adds it last.
  explicit BackgroundRegion(GraphDisplay* owner) : HitRegion(Graph::HIT_RIGHT_CLICK, 0, 0, 0, 0), owner_(owner) {}
  bool Contains(int kind, int, int) const override { return (kind & mask) != 0; }
  void Action(Graph::Device* device, int, int x, int y) override {
    // A null owner, or options with no names, leaves the menu without options.
    std::unique_ptr<GraphOptions> options = owner_ ? owner_->NewOptions() : nullptr;
    if (options) {
      const char* const* names = options->Names();
      if (!names || !*names) options.reset();
    }
    device->ShowPopupMenu(x, y, options.get(), nullptr);
  }

 private:
  GraphDisplay* owner_;
};

// ---- the callbacks, on the builder being drawn

void cbBeginContext() { g_current->Push(); }
void cbEndContext() { g_current->Pop(); }

void cbBezier(const GvPoint* points, int count) {
  const std::vector<Graph::DevicePoint> p = devicePoints(*g_current, points, count);
  g_current->Device()->Bezier(p.data(), count, g_current->Top().penObject);
}

void cbEllipse(double cx, double cy, double rx, double ry, int filled) {
  GvBuilder::State& s = g_current->Top();
  const Graph::RealPoint c = g_current->Convert(cx, cy);
  // Only the centre is converted: the conversion only translates and flips, so the radii stay as
  // they are. A fill colour is passed only when filled.
  g_current->Device()->Ellipse(c.x, c.y, rx, ry, s.penObject, filled ? s.fillColor : nullptr);
}

void cbPolyline(const GvPoint* points, int count) {
  const std::vector<Graph::DevicePoint> p = devicePoints(*g_current, points, count);
  g_current->Device()->Polyline(p.data(), count, g_current->Top().penObject);
}

void cbPolygon(const GvPoint* points, int count, int filled) {
  // The very first polygon is dropped without drawing (see TakeFirstPolygon).
  if (g_current->TakeFirstPolygon()) return;
  GvBuilder::State& s = g_current->Top();
  std::vector<Graph::RealPoint> p;
  // Polygons get unrounded real points, unlike bezier and polyline.
  for (int i = 0; i < count; ++i) p.push_back(g_current->Convert(points[i].x, points[i].y));
  g_current->Device()->Polygon(p.data(), count, s.penObject, filled ? s.fillColor : nullptr);
}

void cbTextLine(double x, double y, const char* string) {
  GvBuilder& b = *g_current;
  GvBuilder::State& s = b.Top();
  Graph::Device* device = b.Device();
  // Text uses the pen colour; node and graph labels get the fill colour as background, edge labels
  // none.
  Graph::Device::Text* t = device->LookupText(string, s.font, penColour(b), s.edge ? nullptr : s.fillColor);
  const Graph::RealPoint at = b.Convert(x, y);
  const int left = rounded(at.x);
  // y is the baseline, so the top is one font size above it: baseline 50 with size 10.8 gives top
  // 39.2, rounded to 39.
  const int top = rounded(at.y - device->FontSize(s.font));
  device->PutText(left, top, t);
  // An edge label with a "_sync" value becomes a double-click region covering the text's box.
  if (s.edge && b.Regions()) {
    const std::string sync = gvEdgeAttr(s.edge, "_sync");
    if (!sync.empty())
      b.Regions()->AddBack(std::make_unique<SourceRegion>(sync, left, top, left + rounded(device->TextWidth(t)),
                                                          top + rounded(device->TextHeight(t))));
  }
}

void cbBeginEdge(Agedge_s* edge) {
  // Recorded in the top state so cbTextLine and cbEndEdge know they are inside this edge.
  g_current->Top().edge = edge;
  if (g_current->Structured()) g_current->Device()->AddEdge(edge);
}

void cbEndEdge() {
  GvBuilder::State& s = g_current->Top();
  // The edge is finished and connected to its tail and head only if cbBeginEdge set it in this
  // state.
  if (g_current->Structured() && s.edge) {
    g_current->Device()->FinishEdge();
    g_current->Device()->ConnectEdge(s.edge, agtail(s.edge), aghead(s.edge));
  }
  s.edge = nullptr;
}

void cbTextSize(const char* string, const char* font, double size, double* width, double* height) {
  Graph::Device* device = g_current->Device();
  // The same 0.9 scale as cbFont, so labels are measured with the font they are drawn in: 12
  // points measures at 10.8.
  Graph::Device::Font* f = device->LookupFont(fontName(font), size * 0.9, 0);
  Graph::Device::Text* t = device->LookupText(string, f, penColour(*g_current), nullptr);
  *width = static_cast<int>(device->TextWidth(t) + 0.5);
  *height = static_cast<int>(device->TextHeight(t) + 0.5);
}

void cbBeginGraph(Agraph_s*, double width, double height) {
  // Must come before any drawing callback, since Convert flips y against it.
  g_current->SetPageHeight(height);
  Graph::Device* device = g_current->Device();
  const int margins = static_cast<int>(2 * GvBuilder::kMargin);
  // A margin of 4 on each side: a 200 by 100 layout gives a 208 by 108 device page.
  device->Begin(rounded(width) + margins, rounded(height) + margins, device->Background());
}

void cbEndGraph() { g_current->Device()->End(); }

void cbBeginNode(Agnode_s* node) {
  GvBuilder& b = *g_current;
  if (b.Structured()) b.Device()->AddNode(node);
  if (!b.Regions()) return;
  // Example: node at (50, 40), left and right widths 20, height 30, page height 100: p1 is (34,
  // 79), p2 is (74, 49), so y1 is the box's lower device edge.
  const pointf at = ND_coord(node);
  const double halfHeight = ND_ht(node) / 2;
  const Graph::RealPoint p1 = b.Convert(at.x - ND_lw(node), at.y - halfHeight);
  const Graph::RealPoint p2 = b.Convert(at.x + ND_rw(node), at.y + halfHeight);
  const int x1 = rounded(p1.x), y1 = rounded(p1.y), x2 = rounded(p2.x), y2 = rounded(p2.y);
  const std::string sync = gvNodeAttr(node, "_sync");
  if (!sync.empty()) b.Regions()->AddBack(std::make_unique<SourceRegion>(sync, x1, y1, x2, y2));
  const std::string id = gvNodeAttr(node, "_entity");
  // An entity region is added only when the id resolves to an entity.
  if (KdbEntity* entity = id.empty() ? nullptr : kdbLookupEntityById(std::atoi(id.c_str())))
    b.Regions()->AddBack(std::make_unique<EntityRegion>(entity, x1, y1, x2, y2));
}

void cbEndNode() {
  if (g_current->Structured()) g_current->Device()->FinishNode();
}

void cbFillColor(const char* name) {
  int rgb[3];
  translate(name, rgb);
  GvBuilder::State& s = g_current->Top();
  // Unchanged colours skip the device lookup; the initial -1 values make the first call always
  // look up.
  if (std::equal(rgb, rgb + 3, s.fill)) return;
  std::copy(rgb, rgb + 3, s.fill);
  s.fillColor = g_current->Device()->LookupColorRgb(rgb[0], rgb[1], rgb[2]);
}

void cbFont(const char* name, double size) {
  name = fontName(name);
  size *= 0.9;
  GvBuilder::State& s = g_current->Top();
  // Compared after the name mapping and the 0.9 scaling, so repeated identical calls skip the
  // lookup.
  if (s.fontName == name && s.fontSize == size) return;
  s.fontName = name;
  s.fontSize = size;
  s.font = g_current->Device()->LookupFont(name, size, 0);
}

void cbPenColor(const char* name) {
  int rgb[3];
  translate(name, rgb);
  GvBuilder::State& s = g_current->Top();
  if (std::equal(rgb, rgb + 3, s.pen)) return;
  std::copy(rgb, rgb + 3, s.pen);
  Graph::Device* device = g_current->Device();
  // Every pen is solid and one unit wide; only its colour varies.
  s.penObject = device->LookupPen(device->LookupColorRgb(rgb[0], rgb[1], rgb[2]), Graph::Device::PEN_SOLID, 1);
}

// Must follow the field order of GvCallbacks.
const GvCallbacks kCallbacks = {cbBeginContext, cbEndContext, cbBezier,   cbEllipse,    cbPolyline, cbPolygon,
                                cbTextLine,     cbBeginEdge,  cbEndEdge,  cbTextSize,   cbBeginGraph, cbEndGraph,
                                cbBeginNode,    cbEndNode,    cbFillColor, cbFont,      cbPenColor};

// The attribute of the kind on the graph's root, declared with the empty
// default when it was not.
Agsym_t* declared(Agraph_t* graph, int kind, const char* name) {
  Agraph_t* root = agroot(graph);
  // A null default only queries; the attribute is declared with "" only when the query finds
  // nothing.
  Agsym_t* sym = agattr(root, kind, text(name), nullptr);
  return sym ? sym : agattr(root, kind, text(name), text(""));
}

void setIfDeclared(void* object, int kind, const char* name, const char* value) {
  if (!object) return;
  // Null objects and names not declared on the root are ignored.
  if (Agsym_t* sym = agattr(agroot(object), kind, text(name), nullptr)) agxset(object, sym, text(value));
}

std::string attr(void* object, const char* name) {
  if (!object) return "";
  const char* value = agget(object, text(name));
  return value ? value : "";
}

std::string syncText(KdbEntity* file, int line, int column) {
  char buffer[48];
  // A missing file gives id 0; three ints with two commas fit the buffer.
  std::snprintf(buffer, sizeof buffer, "%d,%d,%d", file ? kdbEntityId(file) : 0, line, column);
  return buffer;
}

// One graphviz context for the process, kept until it ends: graphviz 2.42
// leaks its configuration text with every context it frees, and a context
// holds nothing of a graph between layouts (each graph keeps its own).
GVC_t* sharedContext() {
  // Made and given the bridge's plug-ins on the first call only; later builders share it.
  static GVC_t* context = [] {
    GVC_t* made = gvContext();
    gvBridgeRegister(made);
    return made;
  }();
  return context;
}

}  // namespace

// The defaults declared here are what later gvSet calls of these names need, since undeclared
// attributes are not set.
GvBuilder::GvBuilder(Graph::Device* device, GraphDisplay* owner) : device_(device), owner_(owner) {
  context_ = sharedContext();
  root_ = agopen(text(""), Agdirected, nullptr);
  structured_ = device_->HasStructure() != 0;
  Graph::Device::Color* background = device_->Background();
  gvSetDefaultAttr(root_, "bgcolor", background ? background->name.c_str() : "white", "graph");
  gvSetDefaultAttr(root_, "_entity", "", "node");
  gvSetDefaultAttr(root_, "_sync", "", "node,edge");
  gvSetDefaultAttr(root_, "fillcolor", "white", "node");
  gvSetDefaultAttr(root_, "label", "", "node,graph,edge");
  gvSetDefaultAttr(root_, "style", "filled", "node");
}

GvBuilder::~GvBuilder() {
  // Only a graph that went through gvLayout has a layout to free.
  if (laidOut_) gvFreeLayout(context_, root_);
  agclose(root_);
}

GvBuilder::Drawing::Drawing(GvBuilder* builder)
    : previous_(g_current), previousTable_(gvBridgeInstall(&kCallbacks)) {
  g_current = builder;
}

GvBuilder::Drawing::~Drawing() {
  // Restores the table and the builder the constructor replaced.
  gvBridgeInstall(previousTable_);
  g_current = previous_;
}

int GvBuilder::Render() {
  Drawing drawing(this);
  // Seeds the bottom state with black fill and pen and 12-point Times (stored as 10.8).
  cbFillColor("black");
  cbFont("Times", 12);
  cbPenColor("black");
  int status = 0;
  // Layout runs once; hit regions are created only on that first call, and only for a device
  // reporting interactive.
  if (!laidOut_) {
    laidOut_ = true;
    if (device_->IsInteractive() == 1) regions_ = std::make_unique<Graph::HitRegionList>(device_);
    status = gvLayout(context_, root_, "dot");
  }
  if (status == 0) {
    // A device that keeps structure gets every node before any edge.
    if (structured_) agsafeset(root_, text("outputorder"), text("nodesfirst"), text(""));
    status = gvRender(context_, root_, kGvBridgeFormat, nullptr);
  }
  // The region list is handed over even when layout or rendering failed.
  if (regions_) {
    regions_->AddBack(std::make_unique<BackgroundRegion>(owner_));
    device_->SetRegions(std::move(regions_));
  }
  return status;
}

std::string gvAnonymousName(const char* name) {
  // Example: an empty or null name gives "_0", then "_1" on the next call.
  if (name && *name) return name;
  std::string anonymous("_");  // appended: gcc 12 misjudges "text" + string
  anonymous += std::to_string(g_anonymous++);
  return anonymous;
}

Agraph_s* gvSubgraph(Agraph_s* graph, const char* name) {
  const std::string n = gvAnonymousName(name);
  return agsubg(graph, text(n.c_str()), 1);
}

Agraph_s* gvCluster(Agraph_s* graph, const char* name, const char* label) {
  std::string n("cluster_");
  n += gvAnonymousName(name);
  // The "cluster_" prefix is what makes dot draw the subgraph as a cluster.
  Agraph_t* cluster = agsubg(graph, text(n.c_str()), 1);
  if (label && *label) gvSetGraphAttr(cluster, "label", label);
  else if (name && *name) gvSetGraphAttr(cluster, "label", name);
  return cluster;
}

Agnode_s* gvNode(Agraph_s* graph, const char* name, const char* label, KdbEntity* entity,
                 KdbReference* reference) {
  std::string n;
  // With no name but an entity, the name is "__" and the entity id, e.g. "__42", so the same
  // entity always maps to one node.
  if ((name && *name) || !entity) n = gvAnonymousName(name);
  else n.append("__").append(std::to_string(kdbEntityId(entity)));
  Agnode_t* node = agnode(graph, text(n.c_str()), 1);
  if (label && *label) gvSetNodeAttr(node, "label", label);
  else if (name && *name) gvSetNodeAttr(node, "label", name);
  else if (entity) gvSetNodeAttr(node, "label", kdbEntityLongname(entity));
  else gvSetNodeAttr(node, "label", "");
  // Stores the entity id that cbBeginNode looks up for the entity region.
  if (entity) gvSetNodeAttr(node, "_entity", std::to_string(kdbEntityId(entity)).c_str());
  if (reference)
    gvNodeSync(node, kdbReferenceFile(reference), kdbReferenceLine(reference), kdbReferenceColumn(reference));
  return node;
}

Agedge_s* gvEdge(Agraph_s* graph, Agnode_s* from, Agnode_s* to, const char* label, KdbReference* reference) {
  Agedge_t* edge = agedge(graph, from, to, nullptr, 1);
  // Null when graphviz makes no edge; no attributes are then set.
  if (!edge) return nullptr;
  // An empty label is still set, unlike gvNode.
  if (label) gvSetEdgeAttr(edge, "label", label);
  if (reference)
    gvEdgeSync(edge, kdbReferenceFile(reference), kdbReferenceLine(reference), kdbReferenceColumn(reference));
  return edge;
}

void gvSetDefaultAttr(Agraph_s* graph, const char* name, const char* value, const char* kinds) {
  if (!kinds) kinds = "graph,node,edge";
  if (!value) value = "";
  static const struct {
    const char* word;
    int kind;
  } order[] = {{"edge", AGEDGE}, {"graph", AGRAPH}, {"node", AGNODE}};
  for (const auto& k : order) {
    // strcasestr matches substrings, so "Nodes" or "nodeedge" also select kinds.
    if (!strcasestr(kinds, k.word)) continue;
    // The attribute is declared on the root first, so agset on the graph finds it.
    declared(graph, k.kind, name);
    // The graph kind sets the graph's own value; nodes and edges get the value as the default for
    // those made in this graph.
    if (k.kind == AGRAPH) agset(graph, text(name), text(value));
    else agattr(graph, k.kind, text(name), text(value));
  }
}

void gvSetGraphAttr(Agraph_s* graph, const char* name, const char* value) { setIfDeclared(graph, AGRAPH, name, value); }
void gvSetNodeAttr(Agnode_s* node, const char* name, const char* value) { setIfDeclared(node, AGNODE, name, value); }
void gvSetEdgeAttr(Agedge_s* edge, const char* name, const char* value) { setIfDeclared(edge, AGEDGE, name, value); }

void gvNodeSync(Agnode_s* node, KdbEntity* file, int line, int column) {
  gvSetNodeAttr(node, "_sync", syncText(file, line, column).c_str());
}
void gvEdgeSync(Agedge_s* edge, KdbEntity* file, int line, int column) {
  gvSetEdgeAttr(edge, "_sync", syncText(file, line, column).c_str());
}

std::string gvGraphAttr(Agraph_s* graph, const char* name) { return attr(graph, name); }
std::string gvNodeAttr(Agnode_s* node, const char* name) { return attr(node, name); }
std::string gvEdgeAttr(Agedge_s* edge, const char* name) { return attr(edge, name); }
// Null gives an empty name.
std::string gvGraphName(Agraph_s* graph) { return graph ? agnameof(graph) : ""; }
std::string gvNodeName(Agnode_s* node) { return node ? agnameof(node) : ""; }
