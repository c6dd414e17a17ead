// Graphviz graphs built, laid out by dot and drawn on a recording device:
// names and attributes of the graph objects, the page and its margin, text
// placement, fonts, structure order and the regions of interactive devices.
#include <gtest/gtest.h>

#include <gvc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graph/display_recorder.h"
#include "graph/graph_db.h"
#include "graph/gv/gv_bridge.h"
#include "graph/gv/gv_builder.h"

namespace {

// Also records where texts land and which fonts are asked for.
class PlacingDevice : public RecordingDevice {
 public:
  // One entry per DrawText call, giving the device coordinates in drawing order.
  std::vector<std::pair<int, int>> textAt;
  // Each font asked for, as its name and size joined by a space.
  std::vector<std::string> fonts;

 protected:
  // Both overrides record and then pass the call on, so the base device's own records still fill.
  void DrawText(int x, int y, Text* text, Color* background) override {
    textAt.emplace_back(x, y);
    RecordingDevice::DrawText(x, y, text, background);
  }
  Font* NewFont(const char* name, int size, int flags) override {
    fonts.push_back(std::string(name) + " " + std::to_string(size));
    return RecordingDevice::NewFont(name, size, flags);
  }
};

TEST(GvBuilder, NamesOfNodesClustersAndSubgraphs) {
  PlacingDevice device;
  GvBuilder builder(&device, nullptr);
  Agraph_t* g = builder.Graph();

  // Anonymous names count up process-wide from wherever they stand.
  const int next = std::stoi(gvAnonymousName(nullptr).substr(1)) + 1;
  // An empty name takes the next anonymous name. If the probe gave "_41", this node is "_42", with
  // an empty label.
  Agnode_t* anonymous = gvNode(g, "", nullptr, nullptr, nullptr);
  EXPECT_EQ(gvNodeName(anonymous), "_" + std::to_string(next));
  EXPECT_EQ(gvNodeAttr(anonymous, "label"), "");

  Agnode_t* main = gvNode(g, "main", nullptr, nullptr, nullptr);
  EXPECT_EQ(gvNodeAttr(main, "label"), "main");
  // Naming a node again returns the same node, and the new label replaces the old one.
  EXPECT_EQ(gvNode(g, "main", "again", nullptr, nullptr), main) << "a node named twice is the same node";
  EXPECT_EQ(gvNodeAttr(main, "label"), "again");

  // The "cluster_" prefix is what makes dot draw a subgraph as a cluster. The label is the bare
  // name.
  Agraph_t* a = gvCluster(g, "a", nullptr);
  EXPECT_EQ(gvGraphName(a), "cluster_a");
  EXPECT_EQ(gvGraphAttr(a, "label"), "a");
  Agraph_t* unnamed = gvCluster(g, nullptr, nullptr);
  // An unnamed cluster draws from the same counter as anonymous nodes, so it gets next + 1 after
  // the node took next.
  EXPECT_EQ(gvGraphName(unnamed), "cluster__" + std::to_string(next + 1));
  EXPECT_EQ(gvGraphAttr(unnamed, "label"), "");
  EXPECT_EQ(gvGraphAttr(gvCluster(g, "b", "Bee"), "label"), "Bee");
  // A plain subgraph keeps its name with no prefix.
  EXPECT_EQ(gvGraphName(gvSubgraph(g, "s")), "s");
}

TEST(GvBuilder, AttributesAndDefaults) {
  PlacingDevice device;
  GvBuilder builder(&device, nullptr);
  Agraph_t* g = builder.Graph();
  // The graph background comes from the device.
  EXPECT_EQ(gvGraphAttr(g, "bgcolor"), device.Background()->name);

  // With no kind given, the default lands on the graph, its nodes and its edges, as the three
  // reads of red show.
  gvSetDefaultAttr(g, "color", "red", nullptr);
  Agnode_t* x = gvNode(g, "x", nullptr, nullptr, nullptr);
  Agnode_t* y = gvNode(g, "y", nullptr, nullptr, nullptr);
  Agedge_t* e = gvEdge(g, x, y, "calls", nullptr);
  EXPECT_EQ(gvGraphAttr(g, "color"), "red");
  EXPECT_EQ(gvNodeAttr(x, "color"), "red");
  EXPECT_EQ(gvEdgeAttr(e, "color"), "red");
  EXPECT_EQ(gvEdgeAttr(e, "label"), "calls");
  // Nodes come filled white without being asked.
  EXPECT_EQ(gvNodeAttr(x, "fillcolor"), "white");
  EXPECT_EQ(gvNodeAttr(x, "style"), "filled");

  // A default set in a subgraph holds for the nodes made in it only.
  Agraph_t* sub = gvSubgraph(g, "inner");
  gvSetDefaultAttr(sub, "shape", "box", "Node");
  EXPECT_EQ(gvNodeAttr(gvNode(sub, "in", nullptr, nullptr, nullptr), "shape"), "box");
  // An empty string means the attribute is unset.
  EXPECT_EQ(gvNodeAttr(gvNode(g, "out", nullptr, nullptr, nullptr), "shape"), "");

  // Attributes never declared are not set.
  gvSetNodeAttr(x, "undeclared", "v");
  EXPECT_EQ(gvNodeAttr(x, "undeclared"), "");
  gvNodeSync(x, nullptr, 12, 3);
  // A null file entity puts 0 first, followed by the two numbers given.
  EXPECT_EQ(gvNodeAttr(x, "_sync"), "0,12,3");
  gvEdgeSync(e, nullptr, 7, 0);
  EXPECT_EQ(gvEdgeAttr(e, "_sync"), "0,7,0");
}

TEST(GvBuilder, PageHasAMarginOfFour) {
  PlacingDevice device;
  GvBuilder builder(&device, nullptr);
  Agraph_t* g = builder.Graph();
  gvSetDefaultAttr(g, "shape", "box", "node");
  gvSetDefaultAttr(g, "fixedsize", "true", "node");
  // Width and height are declared with an empty default so the per-node values below can be set.
  // An undeclared attribute would be dropped.
  gvSetDefaultAttr(g, "width", "", "node");
  gvSetDefaultAttr(g, "height", "", "node");
  Agnode_t* n = gvNode(g, "big", nullptr, nullptr, nullptr);
  gvSetNodeAttr(n, "width", "2.7777778");  // 200 points
  gvSetNodeAttr(n, "height", "1.3888889");  // 100 points
  ASSERT_EQ(builder.Render(), 0);
  ASSERT_FALSE(device.calls.empty());
  // A 200 by 100 point box plus a margin of 4 on each side gives 208 by 108. The page call comes
  // before any drawing, and "end" closes it.
  EXPECT_EQ(device.calls.front(), "page 208 108");
  EXPECT_EQ(device.calls.back(), "end");
  // The background polygon graphviz draws first is the page's own.
  EXPECT_EQ(device.Count("polygon"), 1) << "only the node's box";
  ASSERT_EQ(device.texts, std::vector<std::string>{"big"});

  // Drawn again: the same layout, and the background polygon this time.
  device.calls.clear();
  ASSERT_EQ(builder.Render(), 0);
  EXPECT_EQ(device.calls.front(), "page 208 108");
  // A second Render gives the same page, and this time the background polygon is counted as well.
  EXPECT_EQ(device.Count("polygon"), 2);
}

TEST(GvBuilder, TextLinesAndFonts) {
  PlacingDevice device;
  GvBuilder builder(&device, nullptr);
  {
    GvBuilder::Drawing drawing(&builder);
    builder.SetPageHeight(100);
    // Anchor 100, width 40, margin 4. 'r' ends the text at the anchor: 100 - 40 + 4 = 64. 'l'
    // starts at it: 104. 'n' centres on it: 100 - 20 + 4 = 84.
    gvBridgeTextLine(100, 50, 'r', 40, "right");
    gvBridgeTextLine(100, 50, 'l', 40, "left");
    gvBridgeTextLine(100, 50, 'n', 40, "middle");
  }
  ASSERT_EQ(device.textAt.size(), 3u);
  EXPECT_EQ(device.textAt[0].first, 64);
  EXPECT_EQ(device.textAt[1].first, 104);
  EXPECT_EQ(device.textAt[2].first, 84);

  // graphviz's default font, Times-Roman at 14, reaches the device as Times
  // at 12.6, which the device rounds to 13.
  gvNode(builder.Graph(), "n", nullptr, nullptr, nullptr);
  // Cleared so that only the fonts asked for during this Render are checked.
  device.fonts.clear();
  ASSERT_EQ(builder.Render(), 0);
  EXPECT_NE(std::find(device.fonts.begin(), device.fonts.end(), "Times 13"), device.fonts.end());
  // No request reaches the device under graphviz's own font name.
  for (const std::string& font : device.fonts) EXPECT_EQ(font.rfind("Times-Roman", 0), std::string::npos) << font;
}

TEST(GvBuilder, StructuredDevicesGetNodesBeforeEdges) {
  // The same three nodes and two edges are drawn once with structure off and once with it on.
  for (int structure : {0, 1}) {
    PlacingDevice device;
    device.structure = structure;
    GvBuilder builder(&device, nullptr);
    Agraph_t* g = builder.Graph();
    Agnode_t* a = gvNode(g, "a", nullptr, nullptr, nullptr);
    Agnode_t* b = gvNode(g, "b", nullptr, nullptr, nullptr);
    Agnode_t* c = gvNode(g, "c", nullptr, nullptr, nullptr);
    gvEdge(g, a, b, nullptr, nullptr);
    gvEdge(g, b, c, nullptr, nullptr);
    ASSERT_EQ(builder.Render(), 0);
    if (!structure) {
      EXPECT_TRUE(device.structureCalls.empty());
      continue;
    }
    // Every node is opened and closed before any edge, and each edge is followed by its connect.
    const std::vector<std::string> expected = {"node", "/node", "node", "/node", "node", "/node",
                                               "edge", "/edge", "connect", "edge", "/edge", "connect"};
    EXPECT_EQ(device.structureCalls, expected);
  }
}

TEST(GvBuilder, InteractiveDevicesGetRegions) {
  PlacingDevice device;
  device.interactive = 1;
  GvBuilder builder(&device, nullptr);
  Agraph_t* g = builder.Graph();
  Agnode_t* a = gvNode(g, "a", nullptr, nullptr, nullptr);
  Agnode_t* b = gvNode(g, "b", nullptr, nullptr, nullptr);
  gvNodeSync(a, nullptr, 3, 1);
  Agedge_t* e = gvEdge(g, a, b, "label", nullptr);
  gvEdgeSync(e, nullptr, 4, 2);
  ASSERT_EQ(builder.Render(), 0);
  Graph::HitRegionList* regions = device.Regions();
  ASSERT_NE(regions, nullptr);
  // The node's source region, the edge label's source region, the background.
  ASSERT_EQ(regions->regions.size(), 3u);
  EXPECT_EQ(regions->regions[0]->mask, Graph::HIT_DOUBLE_CLICK);
  EXPECT_LT(regions->regions[0]->x1, regions->regions[0]->x2);
  EXPECT_EQ(regions->regions[1]->mask, Graph::HIT_DOUBLE_CLICK);
  EXPECT_EQ(regions->regions[2]->mask, Graph::HIT_RIGHT_CLICK);
  // The background region takes a point far outside the laid-out graph.
  EXPECT_TRUE(regions->regions[2]->Contains(Graph::HIT_RIGHT_CLICK, -5, 100000));

  // A background right click without an owner offers no options.
  device.OnRightClick(100000, 100000);
  EXPECT_FALSE(device.menuHadOptions);
}

class GvBuilderDb : public GraphDb {};

TEST_F(GvBuilderDb, EntityNodesAndTheirRegions) {
  // Entities can be looked up only after the shared database is opened.
  open();
  KdbEntity* caller = entity("caller", "function");
  KdbEntity* helper = entity("helper", "function");
  ASSERT_TRUE(caller && helper);
  PlacingDevice device;
  device.interactive = 1;
  GvBuilder builder(&device, nullptr);
  Agraph_t* g = builder.Graph();

  const std::string id = std::to_string(kdbEntityId(caller));
  Agnode_t* byEntity = gvNode(g, nullptr, nullptr, caller, nullptr);
  // A node made from an entity is named "__" plus the entity id. It is labelled with the long name
  // and tagged with the id in _entity.
  EXPECT_EQ(gvNodeName(byEntity), "__" + id);
  EXPECT_EQ(gvNodeAttr(byEntity, "label"), "caller") << "the entity's long name";
  EXPECT_EQ(gvNodeAttr(byEntity, "_entity"), id);
  EXPECT_EQ(gvNode(g, nullptr, nullptr, caller, nullptr), byEntity) << "the same entity twice";

  // A given name wins over the entity for both name and label, while the entity still gives the
  // node an entity region.
  Agnode_t* named = gvNode(g, "main", nullptr, helper, nullptr);
  EXPECT_EQ(gvNodeName(named), "main");
  EXPECT_EQ(gvNodeAttr(named, "label"), "main");
  KdbEntity* source = file("a.c");
  ASSERT_NE(source, nullptr);
  gvNodeSync(named, source, 4, 12);
  // With a file entity, its id takes the place of the 0 seen for a null file.
  EXPECT_EQ(gvNodeAttr(named, "_sync"), std::to_string(kdbEntityId(source)) + ",4,12");
  gvEdge(g, byEntity, named, nullptr, nullptr);
  ASSERT_EQ(builder.Render(), 0);

  // The entity node; the named node's source region before its entity
  // region; the background last.
  Graph::HitRegionList* regions = device.Regions();
  ASSERT_NE(regions, nullptr);
  ASSERT_EQ(regions->regions.size(), 4u);
  const int all = Graph::HIT_CLICK | Graph::HIT_HOVER | Graph::HIT_RIGHT_CLICK | Graph::HIT_DOUBLE_CLICK;
  // Entity regions take click, hover, right click and double click. The named node's sync region
  // takes only double click.
  EXPECT_EQ(regions->regions[0]->mask, all);
  EXPECT_EQ(regions->regions[1]->mask, Graph::HIT_DOUBLE_CLICK);
  EXPECT_EQ(regions->regions[2]->mask, all);
  const Graph::HitRegion& node = *regions->regions[0];
  // Clicking the entity node's centre selects it, and hovering there asks for a tooltip with its
  // long name, in that order.
  device.OnClick((node.x1 + node.x2) / 2, (node.y1 + node.y2) / 2);
  device.OnHover((node.x1 + node.x2) / 2, (node.y1 + node.y2) / 2);
  EXPECT_EQ(device.entityCalls, (std::vector<std::string>{"select", "tooltip caller"}));
}

TEST(GvBridge, CurvesWithoutACurveCallbackAreFlattened) {
  // Static so the captureless lambda can reach it. Cleared so only this run's segments are
  // counted.
  static std::vector<std::vector<GvPoint>> lines;
  lines.clear();
  const GvPoint curve[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0.4}};
  gvFlattenBezier(curve, 4, [](const GvPoint* p, int n) { lines.emplace_back(p, p + n); });
  // The curve becomes 10 straight segments, each starting where the one before ends, running from
  // x 0 to x 10. The end y of 0.4 comes out as 0.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines.front()[0].x, 0);
  EXPECT_EQ(lines.back()[1].x, 10);
  EXPECT_EQ(lines.back()[1].y, 0) << "rounded";
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i][0].x, lines[i - 1][1].x);
    EXPECT_EQ(lines[i][0].y, lines[i - 1][1].y);
  }
}

}  // namespace
