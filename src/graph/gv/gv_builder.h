// A graphviz graph drawn on a drawing device.
//
// A script-defined graph is built as a graphviz graph (clusters,
// subgraphs, nodes, edges and attributes), laid out once by dot and drawn
// through the graphviz bridge onto a Graph::Device: a graphviz point (x, y)
// lands at (x + 4, page height - y + 4), so the drawing has a margin of 4 on
// every side and y runs downwards. Nodes and edges carry the entities and
// source positions they stand for in the attributes "_entity" and "_sync"
// ("file id,line,column"); on an interactive device they become hit regions.
//
// One Render runs at a time: the builder being drawn and the bridge's
// callback table are process-wide while it runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graph/devices/device.h"

struct Agraph_s;
struct Agnode_s;
struct Agedge_s;
struct GVC_s;
struct GvCallbacks;
struct KdbEntity;
struct KdbReference;
class GraphDisplay;

class GvBuilder {
 public:
  // The device is not owned; owner (may be null) is the drawing job whose
  // options the background menu offers.
  GvBuilder(Graph::Device* device, GraphDisplay* owner);
  ~GvBuilder();
  GvBuilder(const GvBuilder&) = delete;
  GvBuilder& operator=(const GvBuilder&) = delete;

  Agraph_s* Graph() const { return root_; }
  // Lays the graph out on the first call, then draws it on the device;
  // graphviz's status (0 when drawn).
  int Render();

  // While it lives, the builder is the one being drawn and the bridge's
  // callbacks act on it; the previous ones come back at its end.
  class Drawing {
   public:
    explicit Drawing(GvBuilder* builder);
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

   private:
    GvBuilder* previous_;
    const GvCallbacks* previousTable_;
  };

  // ---- the callbacks' work on the builder being drawn
  struct State {
    int fill[3] = {-1, -1, -1};
    int pen[3] = {-1, -1, -1};
    Agedge_s* edge = nullptr;
    std::string fontName;
    double fontSize = -1;
    Graph::Device::Color* fillColor = nullptr;
    Graph::Device::Pen* penObject = nullptr;
    Graph::Device::Font* font = nullptr;
  };
  State& Top() { return states_.back(); }
  void Push() { states_.push_back(states_.back()); }
  void Pop() {
    if (states_.size() > 1) states_.pop_back();
  }
  Graph::Device* Device() const { return device_; }
  Graph::HitRegionList* Regions() const { return regions_.get(); }
  bool Structured() const { return structured_; }
  // The device point of a graphviz point.
  Graph::RealPoint Convert(double x, double y) const { return {x + kMargin, pageHeight_ - y + kMargin}; }
  void SetPageHeight(double height) { pageHeight_ = height; }
  // True for the first polygon of the builder's lifetime (graphviz's page
  // background, which the device's page already painted).
  bool TakeFirstPolygon() {
    const bool first = skipFirstPolygon_;
    skipFirstPolygon_ = false;
    return first;
  }
  GraphDisplay* Owner() const { return owner_; }

  static constexpr double kMargin = 4;

 private:
  Graph::Device* device_;
  GraphDisplay* owner_;
  std::vector<State> states_{State{}};
  Agraph_s* root_ = nullptr;
  GVC_s* context_ = nullptr;
  std::unique_ptr<Graph::HitRegionList> regions_;
  double pageHeight_ = 0;
  bool structured_ = false;
  bool skipFirstPolygon_ = true;
  bool laidOut_ = false;
};

// The given name when non-empty, else "_" and the next number of a
// process-wide counter ("_0", "_1", ...).
std::string gvAnonymousName(const char* name);

Agraph_s* gvSubgraph(Agraph_s* graph, const char* name);
// The subgraph "cluster_" + the anonymous-or-given name, labelled with the
// label, else with the given name.
Agraph_s* gvCluster(Agraph_s* graph, const char* name, const char* label);
// The node (made when absent) of the name, or of the entity ("__" + its id)
// when no name is given; labelled with the label, else the name, else the
// entity's long name; "_entity" and "_sync" from the entity and reference.
Agnode_s* gvNode(Agraph_s* graph, const char* name, const char* label, KdbEntity* entity,
                 KdbReference* reference);
// A new edge; "label" when a label is given, "_sync" when a reference is.
Agedge_s* gvEdge(Agraph_s* graph, Agnode_s* from, Agnode_s* to, const char* label, KdbReference* reference);
// The value as the default of the kinds ("graph", "node", "edge" in the
// text, case-insensitive; null: all three) on the graph: the default of
// nodes and edges made in it, or the graph's own attribute.
void gvSetDefaultAttr(Agraph_s* graph, const char* name, const char* value, const char* kinds);
// Sets an attribute declared before; an undeclared one is not set.
void gvSetGraphAttr(Agraph_s* graph, const char* name, const char* value);
void gvSetNodeAttr(Agnode_s* node, const char* name, const char* value);
void gvSetEdgeAttr(Agedge_s* edge, const char* name, const char* value);
// "_sync" = "file id,line,column".
void gvNodeSync(Agnode_s* node, KdbEntity* file, int line, int column);
void gvEdgeSync(Agedge_s* edge, KdbEntity* file, int line, int column);

// Attribute values as graphviz holds them (empty when unset), and names.
std::string gvGraphAttr(Agraph_s* graph, const char* name);
std::string gvNodeAttr(Agnode_s* node, const char* name);
std::string gvEdgeAttr(Agedge_s* edge, const char* name);
std::string gvGraphName(Agraph_s* graph);
std::string gvNodeName(Agnode_s* node);
