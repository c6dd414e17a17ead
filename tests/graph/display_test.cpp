// The graph catalogue, option strings, view displays drawn on a recording
// device (progress, abort, structure calls, hit regions and their menus)
// and node shapes.
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <map>
#include <memory>

#include "diagram_db.h"
#include "display_recorder.h"
#include "graph/diagrams/draw_diagram.h"
#include "graph/views/graph_display.h"
#include "graph/diagrams/tree.h"

namespace {

// Options of fixed names and values, recording what is set.
class FixedOptions : public ListedOptions {
 public:
  // Each option name with its allowed values; Names reads the map keys, so names come out sorted.
  std::map<std::string, std::vector<std::string>> choices;
  // What Set stored; Get answers null for an option never set.
  std::map<std::string, std::string> current;

  const char* Get(const char* name) override {
    auto it = current.find(name);
    return it == current.end() ? nullptr : it->second.c_str();
  }
  void Set(const char* name, const char* value, int) override { current[name] = value; }
  const char* const* Names() override {
    std::vector<std::string> names;
    for (const auto& [name, values] : choices) names.push_back(name);
    return Hand(names, false);
  }
  // operator[] adds an empty value list for an unknown name before it is handed out.
  const char* const* Values(const char* name) override { return Hand(choices[name], true); }
};

// Parse takes unique prefixes without case ("lev" for Level, "all" for "All Levels") and ignores
// spaces and a trailing ';'. "L" fits both Layout and Level, and "C" fits both Crossing and
// Compact, so both are non-unique. In the last case Level=1 is applied before the unknown option
// stops parsing, so Level stays "1 Level".
TEST(GraphOptionsParse, UniquePrefixesAndTheirErrors) {
  struct Case {
    const char* text;
    const char* error;  // null: parsed
    const char* level;  // Level afterwards (null: unset)
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr},
      {"Level=2", nullptr, "2 Levels"},
      {"  lev = all ;", nullptr, "All Levels"},
      {"L=2", "non-unique option: L", nullptr},
      {"Level", "no value for option: Level", nullptr},
      {"Level=  ", "no value for option: Level", nullptr},
      {"Nosuch=1", "unknown option: Nosuch", nullptr},
      {"Level=9", "unknown value: 9", nullptr},
      {"Layout=C", "non-unique value: C", nullptr},
      {"Level=1;Nosuch=1;Level=2", "unknown option: Nosuch", "1 Level"},
  };
  // Fresh options for each case, so no earlier Set carries over.
  for (const Case& c : cases) {
    FixedOptions options;
    options.choices["Layout"] = {"Crossing", "Compact"};
    options.choices["Level"] = {"1 Level", "2 Levels", "All Levels"};
    const char* error = options.Parse(c.text);
    EXPECT_STREQ(error, c.error) << (c.text ? c.text : "(null)");
    EXPECT_STREQ(options.Get("Level"), c.level) << (c.text ? c.text : "(null)");
  }
}

TEST(GraphOptionsParse, StatusTextsOfFilteredCounts) {
  // No text for zero, singular "entity" for one, plural otherwise.
  EXPECT_EQ(graphFilteredStatus(0), "");
  EXPECT_EQ(graphFilteredStatus(1), "1 entity filtered from view");
  EXPECT_EQ(graphFilteredStatus(7), "7 entities filtered from view");
}

// A display that removes itself from the live list when invalidated.
class SelfDeleting : public GraphDisplay {
 public:
  // Each instance makes its own recording device; per the test below, constructing it adds one to
  // the live count and destroying it takes one away.
  SelfDeleting(std::vector<std::string>* log, std::string name, bool leave)
      : GraphDisplay(new RecordingDevice), log_(log), name_(std::move(name)), leave_(leave) {}
  void Abort() override {}
  int IsAborted() override { return 0; }
  // Refuses to clone, but deletes the device it was handed.
  GraphDisplay* CloneOnDevice(Graph::Device* device) override {
    delete device;
    return nullptr;
  }
  void Draw() override {
    log_->push_back("draw " + name_);
    Redraw();  // a nested redraw is skipped
  }
  // Logs first, then deletes itself when told to leave, while the list walk is still in progress.
  void Invalidate() override {
    log_->push_back(name_);
    if (leave_) delete this;
  }
  GraphOptions* OptionList() override { return nullptr; }

 private:
  std::vector<std::string>* log_;
  std::string name_;
  bool leave_;
};

// RedrawAll invalidates every live display; first deletes itself during the walk, yet second is
// still reached and first's slot no longer counts.
TEST(GraphDisplayList, RedrawAllWalksOnPastADisplayThatLeaves) {
  std::vector<std::string> log;
  const int before = GraphDisplay::LiveCount();
  new SelfDeleting(&log, "first", true);
  auto second = std::make_unique<SelfDeleting>(&log, "second", false);
  GraphDisplay::RedrawAll();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(GraphDisplay::LiveCount(), before + 1);
  log.clear();
  // A single Redraw draws once, the nested Redraw inside Draw adding nothing.
  second->Redraw();
  EXPECT_EQ(log, (std::vector<std::string>{"draw second"}));
  // Options of a display without options answer nothing.
  auto options = second->NewOptions();
  EXPECT_EQ(options->Names(), nullptr);
  EXPECT_EQ(options->Get("Level"), nullptr);
  second.reset();
  EXPECT_EQ(GraphDisplay::LiveCount(), before);
}

// NODE_DOUBLE gives two outlines at scale 50 and above and one below it; NODE_SHAPE_NONE draws
// none, and ovals are counted as "rect" calls.
TEST(NodeShapes, DoubleOutlineOnlyAtHalfScaleOrMore) {
  struct Case {
    int shape, scale, outlines;
    const char* call;
  };
  const Case cases[] = {
      {NODE_SHAPE_RECTANGLE, 100, 2, "rect"}, {NODE_SHAPE_RECTANGLE, 50, 2, "rect"},
      {NODE_SHAPE_RECTANGLE, 40, 1, "rect"},  {NODE_SHAPE_OCTAGON, 100, 2, "polygon"},
      {NODE_SHAPE_OCTAGON, 49, 1, "polygon"}, {NODE_SHAPE_HEXAGON, 30, 1, "polygon"},
      {NODE_SHAPE_OVAL, 100, 2, "rect"},      {NODE_SHAPE_NONE, 100, 0, "rect"},
  };
  for (const Case& c : cases) {
    RecordingDevice device;
    device.SetScale(c.scale);
    Graph::Device::Pen* pen = device.LookupPen(device.LookupColor("black"), 0, 1);
    // Same box, pen, fill and font for every case, so only shape and scale vary.
    drawNodeShape(&device, nullptr, c.shape, NODE_DOUBLE, 0, 10, 10, 90, 30, pen, device.LookupColor("white"),
                  device.LookupFont("Times", 10, 0));
    EXPECT_EQ(device.Count(c.call), c.outlines) << c.shape << " at " << c.scale;
  }
  // Corner cuts: at most a half (hexagon) or a third (octagon) of the height.
  RecordingDevice device;
  // Null pen, fill and font are accepted; a hexagon 6 high makes a seven-point outline.
  drawNodeShape(&device, nullptr, NODE_SHAPE_HEXAGON, NODE_SINGLE, 1, 0, 0, 40, 6, nullptr, nullptr, nullptr);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"polygon 7", "polyline 2"})) << "outline and slash";
}

// Directions 0 to 4 give four polygons, so direction 0 draws nothing.
TEST(NodeShapes, ArrowheadsPointFourWaysAndNoneForZero) {
  RecordingDevice device;
  for (int direction = 0; direction <= 4; ++direction)
    drawArrowHead(&device, nullptr, 50, 50, device.LookupPen(device.LookupColor("red"), 0, 1), direction);
  EXPECT_EQ(device.Count("polygon"), 4);
}

// Diagram-database fixture that also opens the database before each test.
class DisplayTest : public DiagramDb {
 protected:
  void SetUp() override {
    DiagramDb::SetUp();
    open();
  }

  // Creates the view display for the function; tests keep the raw device pointer to read what was
  // recorded after drawing.
  std::unique_ptr<GraphDisplay> display(const char* view, const char* function, RecordingDevice* device) {
    GraphCatalog catalog(entity(function, "c function"));
    GraphDisplay* made = catalog.CreateDisplay(view, device);
    EXPECT_NE(made, nullptr) << view;
    return std::unique_ptr<GraphDisplay>(made);
  }
};

// The catalogue lists, sorted without case, the views that can start at the function, leaving out
// file views such as Include; Kind also ignores case and answers 0 for unknown names.
TEST_F(DisplayTest, CatalogueListsTheViewsStartingAtTheEntity) {
  GraphCatalog catalog(entity("three", "c function"));
  std::vector<std::string> names;
  for (const char* const* p = catalog.Names(); *p; ++p) names.push_back(*p);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                             [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; }));
  EXPECT_NE(std::find(names.begin(), names.end(), "Invocation"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "Include"), names.end()) << "a file view";
  EXPECT_EQ(catalog.Kind("INVOCATION"), GRAPH_VIEW);
  EXPECT_EQ(catalog.Kind("nope"), 0);
  EXPECT_EQ(catalog.CreateDisplay("nope", new RecordingDevice), nullptr);

  const char* const* titles = nullptr;
  GraphOptions* const* options = nullptr;
  // Titles and their option lists are parallel arrays, and titles ends with a null after count
  // entries.
  const int count = graphListAllNames(&titles, &options);
  ASSERT_GT(count, 0);
  EXPECT_EQ(titles[count], nullptr);
  for (int i = 0; i < count; ++i)
    if (std::string(titles[i]) == "Invocation") {
      EXPECT_STREQ(options[i]->Names()[0], "Level");
    }
}

// Three and its three callees give four rectangles between the page start and "end"; with nothing
// filtered the status is graphFilteredStatus(0), the empty text.
TEST_F(DisplayTest, TreeDrawsPageNodesLabelsAndStatus) {
  auto* device = new RecordingDevice;
  auto shown = display("Invocation", "three", device);
  EXPECT_EQ(shown->NewOptions()->Parse("Level=2"), nullptr);
  shown->Redraw();
  ASSERT_FALSE(device->calls.empty());
  EXPECT_EQ(device->calls.front().rfind("page ", 0), 0u);
  EXPECT_EQ(device->calls.back(), "end");
  for (const char* name : {"three", "aaa", "bbb", "ccc"})
    EXPECT_NE(std::find(device->texts.begin(), device->texts.end(), name), device->texts.end()) << name;
  EXPECT_EQ(device->Count("rect"), 4) << "four function rectangles";
  EXPECT_EQ(device->statuses, (std::vector<std::string>{""}));
  EXPECT_TRUE(device->structureCalls.empty()) << "no structure on a plain device";
  EXPECT_EQ(device->Regions(), nullptr) << "no regions on a file device";
}

// With structure on, four nodes and three connected edges; routing keeps only the two end points
// of each edge.
TEST_F(DisplayTest, StructureDevicesGetNodesEdgesAndConnections) {
  auto* device = new RecordingDevice;
  device->structure = device->routes = 1;
  auto shown = display("Invocation", "three", device);
  shown->Redraw();
  const auto& s = device->structureCalls;
  EXPECT_EQ(std::count(s.begin(), s.end(), "node"), 4);
  EXPECT_EQ(std::count(s.begin(), s.end(), "edge"), 3);
  EXPECT_EQ(std::count(s.begin(), s.end(), "connect"), 3);
  EXPECT_EQ(device->Count("polyline 2"), 3) << "routed edges keep their first and last point";
}

// Seven items, three relations and four nodes, each reported as done*100/7 truncated: 1 gives 14,
// 3 gives 42 and 7 gives 100.
TEST_F(DisplayTest, ProgressEveryItemOnFilesNeverOnInteractiveDevices) {
  for (int interactive : {0, 1}) {
    auto* device = new RecordingDevice;
    device->interactive = interactive;
    auto shown = display("Invocation", "three", device);
    shown->Redraw();
    std::vector<int> drawing;
    for (size_t i = 0; i < device->progress.size(); ++i)
      if (device->progressTexts[i] == "Draw Graph") drawing.push_back(device->progress[i]);
    if (interactive) {
      EXPECT_TRUE(drawing.empty());
    } else {
      // Three relations and four nodes: a report after every item.
      EXPECT_EQ(drawing, (std::vector<int>{14, 28, 42, 57, 71, 85, 100}));
    }
  }
}

// fan and its 120 callees make 121 nodes; the hook aborts once ten rectangles are out in the
// drawing phase, yet the page still ends and the abort flag is cleared.
TEST_F(DisplayTest, AbortDuringTheNodeLoopStillFinishesThePage) {
  auto* device = new RecordingDevice;
  auto shown = display("Invocation", "fan", device);
  device->onProgress = [&] {
    if (static_cast<ViewDisplay*>(shown.get())->phase() == PHASE_DRAWING && device->Count("rect") >= 10) shown->Abort();
  };
  shown->Redraw();
  ASSERT_FALSE(device->calls.empty());
  EXPECT_EQ(device->calls.back(), "end");
  EXPECT_LT(device->Count("rect"), 121) << "the rest of the nodes is not drawn";
  EXPECT_GT(device->Count("rect"), 0);
  EXPECT_EQ(shown->IsAborted(), 0) << "the abort ends with the drawing";
}

// On an interactive device, clicking, hovering and double-clicking the root box select it, show
// its tooltip and activate it, and a right click opens its entity menu.
TEST_F(DisplayTest, InteractiveRegionsMenusAndCommands) {
  auto* device = new RecordingDevice;
  device->interactive = 1;
  auto shown = display("Invocation", "three", device);
  auto* view = static_cast<ViewDisplay*>(shown.get());
  shown->Redraw();
  ASSERT_NE(device->Regions(), nullptr);
  TreeDiag* tree = treeOf(view->diagram());
  ASSERT_NE(tree, nullptr);
  const DiagBox root = tree->root->box;

  device->OnClick(root.x1 + 1, root.y1 + 1);
  device->OnHover(root.x1 + 1, root.y1 + 1);
  device->OnDoubleClick(root.x1 + 1, root.y1 + 1);
  EXPECT_EQ(device->entityCalls, (std::vector<std::string>{"select", "tooltip three", "activate"}));
  EXPECT_EQ(tree->selected, tree->root) << "a double click selects the node";
  EXPECT_EQ(device->OnRightClick(root.x1 + 1, root.y1 + 1), 1);
  EXPECT_EQ(device->menu, (std::vector<std::string>{"Select Entity", "Highlight Path", "", "Enable Graphic Filters",
                                                    "Edit Graphic Filters", "Filter Entities Named 'three'",
                                                    "Filter Entities With Typetext 'int'",
                                                    "Filter Entities Defined In File 't.c'", "", "Open Node",
                                                    "Open All Nodes", "Close Node"}));
  // Filtering by file passes kind 2 with the file name, while editing filters passes kind 0 and a
  // null text.
  view->MenuCommand(CMD_FILTER_FILE);
  view->MenuCommand(CMD_EDIT_FILTERS);
  EXPECT_EQ(device->filterEdits, (std::vector<std::pair<int, std::string>>{{2, "t.c"}, {0, "(null)"}}));

  const int refreshes = device->refreshes;
  // Closing the node refreshes the device once and collapses the root, so the next redraw draws
  // the root alone.
  view->MenuCommand(CMD_CLOSE_NODE);
  EXPECT_EQ(device->refreshes, refreshes + 1);
  EXPECT_EQ(tree->root->state, TREE_COLLAPSED);
  device->texts.clear();
  shown->Redraw();
  EXPECT_EQ(device->texts, (std::vector<std::string>{"three"})) << "only the closed root is drawn";

  // The background: the display's options and the tree commands.
  EXPECT_EQ(device->OnRightClick(0, 0), 1);
  EXPECT_TRUE(device->menuHadOptions);
  EXPECT_EQ(device->menu, (std::vector<std::string>{"Enable Graphic Filters", "Edit Graphic Filters", "",
                                                    "Open All Nodes", "Close All Nodes"}));
  view->MenuCommand(CMD_OPEN_ALL);
  EXPECT_EQ(tree->root->state, TREE_EXPANDED);
}

// The declaration diagram of usep draws usep and the params it calls, as at least two structure
// nodes.
TEST_F(DisplayTest, DeclarationDiagramDrawsTheCentreAndItsRegions) {
  auto* device = new RecordingDevice;
  device->structure = 1;
  auto shown = display("Declaration", "usep", device);
  shown->Redraw();
  EXPECT_EQ(device->calls.back(), "end");
  EXPECT_NE(std::find(device->texts.begin(), device->texts.end(), "usep"), device->texts.end());
  EXPECT_NE(std::find(device->texts.begin(), device->texts.end(), "params"), device->texts.end());
  EXPECT_GE(std::count(device->structureCalls.begin(), device->structureCalls.end(), "node"), 2);
}

}  // namespace
