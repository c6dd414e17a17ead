// The Visio device over a recording automation back end: shapes, cell
// formulas, grouping, glue positions, fonts and the page-size rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "diagram_db.h"
#include "graph/devices/device_visio.h"
#include "graph/views/graph_display.h"

namespace {

using Graph::DevicePoint;
using Graph::VisioShape;

// Writes every automation call as one line; shapes are numbered from 1.
class VisioLog : public Graph::VisioAutomation {
 public:
  // The fixture owns the log vector, which outlives each recorder. fonts is what DocumentFonts
  // reports, so a test can control which names the device's font matching can choose from.
  explicit VisioLog(std::vector<std::string>* log, std::vector<std::string> fonts = {})
      : log_(log), fonts_(std::move(fonts)) {}

  // Records which mode the device asked for, so a test can assert this from a single log line.
  void PrepareDrawing(bool unattended) override { add(unattended ? "unattended" : "restored"); }
  void AddDocument() override { add("document"); }
  std::vector<std::string> DocumentFonts() override { return fonts_; }
  void UsePage(int number) override { add("page " + std::to_string(number)); }
  // Each drawn shape takes the next number from shapes_, and its coordinates are logged exactly as
  // the device passes them.
  VisioShape DrawRectangle(double x1, double y1, double x2, double y2) override {
    return shape("rectangle", {x1, y1, x2, y2});
  }
  VisioShape DrawOval(double x1, double y1, double x2, double y2) override { return shape("oval", {x1, y1, x2, y2}); }
  // The flags become part of the tag, so tests can count lines by a "polyline/<flags>" prefix.
  VisioShape DrawPolyline(const std::vector<double>& xy, int flags) override {
    return shape("polyline/" + std::to_string(flags), xy);
  }
  void SetFormula(VisioShape s, int section, int row, int cell, const std::string& formula) override {
    add("cell " + std::to_string(s) + " " + cellName(section, row, cell) + " " + formula);
  }
  void SetPageFormula(int section, int row, int cell, const std::string& formula) override {
    add("page cell " + cellName(section, row, cell) + " " + formula);
  }
  void SetText(VisioShape s, const std::string& text) override { add("text " + std::to_string(s) + " " + text); }
  // %g prints the position compactly, so 1 and 0.5 are logged as "1,0.5".
  void GlueTo(VisioShape s, int section, int row, int cell, VisioShape target, double x, double y) override {
    char at[64];
    std::snprintf(at, sizeof at, "%g,%g", x, y);
    add("glue " + std::to_string(s) + " " + cellName(section, row, cell) + " to " + std::to_string(target) + " at " +
        at);
  }
  // Groups take their numbers from the same counter as shapes. After shapes 1 and 2, the group is
  // 3 and the next shape drawn is 4.
  VisioShape Group(VisioShape a, VisioShape b) override {
    const VisioShape group = ++shapes_;
    add("group " + std::to_string(a) + "+" + std::to_string(b) + " = " + std::to_string(group));
    return group;
  }
  void SendToBack(VisioShape s) override { add("back " + std::to_string(s)); }
  // Returns the public saves flag, so a test can make saving report failure.
  bool SaveAs(const std::string& path) override {
    add("save " + path);
    return saves;
  }
  void CloseDocument() override { add("close"); }
  void Quit() override { add("quit"); }

  bool saves = true;

 private:
  void add(const std::string& line) { log_->push_back(line); }
  // Formats a cell address as "(section,row,cell)", the form the expectations match.
  static std::string cellName(int section, int row, int cell) {
    return "(" + std::to_string(section) + "," + std::to_string(row) + "," + std::to_string(cell) + ")";
  }
  // %g keeps six significant digits, which is why expected values read like 0.388889.
  VisioShape shape(const std::string& what, const std::vector<double>& values) {
    std::string line = what + " " + std::to_string(++shapes_) + ":";
    for (double v : values) {
      char number[32];
      std::snprintf(number, sizeof number, " %g", v);
      line += number;
    }
    add(line);
    return shapes_;
  }
  std::vector<std::string>* log_;
  std::vector<std::string> fonts_;
  // The last number handed out. It starts at 0, so the first shape is 1.
  VisioShape shapes_ = 0;
};

// A Visio device on the recording back end.
class VisioTest : public ::testing::Test {
 protected:
  // Each connection logs "connect" when the device asks to start the application and "attach"
  // otherwise. It then returns a fresh recorder that writes into the same log and carries this
  // fixture's fonts.
  void SetUp() override {
    // The previous connector is kept so that TearDown can restore the process-wide setting for the
    // other tests.
    previous_ = Graph::SetVisioConnector([this](bool start) -> std::unique_ptr<Graph::VisioAutomation> {
      log.push_back(start ? "connect" : "attach");
      return std::make_unique<VisioLog>(&log, fonts);
    });
  }
  void TearDown() override { Graph::SetVisioConnector(std::move(previous_)); }

  // Exact match against whole log lines, so a test must give the full text of a call.
  bool has(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
  // Counts the lines that start with prefix. rfind(prefix, 0) can only match at position 0, so
  // "cell 2 (1,3,0)" does not count a line such as "cell 12 (1,3,0) ...".
  int count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }

  std::vector<std::string> log;
  std::vector<std::string> fonts{"Arial", "Times New Roman"};

 private:
  Graph::VisioConnector previous_;
};

// Inherits every Visio constructor, so tests can construct the device through a local name.
class Drawing : public Graph::Visio {
 public:
  using Visio::Visio;
};

TEST_F(VisioTest, PageSizeGrowsOnlyPastLetter) {
  {
    Drawing small(nullptr);
    small.Begin(500, 700, nullptr);
    small.End();
  }
  // 500 by 700 leaves the page size alone, so no page cell formula is written.
  EXPECT_EQ(count("page cell"), 0);
  EXPECT_TRUE(has("restored")) << "a drawing left open gives Visio its window back";
  // Clearing the log keeps the second half's checks from matching lines left by the first drawing.
  log.clear();
  {
    Drawing large(nullptr);
    // Never ended, yet the page cells are still expected.
    large.Begin(800, 900, nullptr);
  }
  // Sizes come out in inches: 800 wide gives 11.6111 and 900 high gives 13.
  EXPECT_TRUE(has("page cell (1,10,0) 11.6111 in"));
  EXPECT_TRUE(has("page cell (1,10,1) 13 in"));
}

TEST_F(VisioTest, NodeShapesGroupAndCarryTheirFormulas) {
  Drawing d(nullptr);
  d.Begin(100, 100, nullptr);
  Graph::Device::Pen* dashed = d.LookupPen(d.LookupColorRgb(32, 32, 140), Graph::Device::PEN_DASHED, 1);
  Graph::Device::Color* white = d.LookupColor("white");
  // If this shape were drawn, count("oval") below would be 2 instead of 1.
  d.Ellipse(10, 10, 5, 5, dashed, white);  // outside a node: not drawn
  d.AddNode("n");
  // A corner radius of 0 gives a closed five-point polyline that returns to its start, recorded as
  // shape 1.
  d.Rectangle(10, 20, 50, 40, 0, dashed, white);
  // A nonzero radius draws an oval, shape 2. With a null fill, no fill cell is set for it.
  d.Rectangle(10, 20, 50, 40, 4, dashed, nullptr);  // rounded: an oval
  Graph::Device::Font* font = d.LookupFont("Times", 10, Graph::Device::FONT_BOLD);
  // The text becomes shape 4, because the rectangle and oval are grouped as 3 when the text
  // arrives.
  d.PutText(12, 22, d.LookupText("a\nb", font, d.LookupColorRgb(140, 32, 32), nullptr));
  d.FinishNode();
  EXPECT_EQ(count("oval"), 1);
  EXPECT_TRUE(has("polyline/0 1: 0.388889 1.36111 0.944444 1.36111 0.944444 1.08333 0.388889 1.08333 0.388889 1.36111"));
  EXPECT_TRUE(has("cell 1 (1,2,1) RGB(32,32,140)"));
  EXPECT_TRUE(has("cell 1 (1,2,2) 2"));
  EXPECT_TRUE(has("cell 1 (1,3,0) RGB(255,255,255)"));
  EXPECT_EQ(count("cell 2 (1,3,0)"), 0) << "no fill, no fill cell";
  EXPECT_TRUE(has("group 1+2 = 3"));
  // The requested "Times" is recorded as the document font "Times New Roman".
  EXPECT_TRUE(has("cell 4 (3,0,0) Times New Roman"));
  EXPECT_TRUE(has("cell 4 (3,0,1) RGB(140,32,32)"));
  EXPECT_TRUE(has("cell 4 (3,0,2) 1"));
  EXPECT_TRUE(has("cell 4 (3,0,7) 10 pt."));
  EXPECT_TRUE(has("cell 4 (1,2,2) 0"));
  EXPECT_TRUE(has("text 4 a\nb"));
  EXPECT_TRUE(has("group 3+4 = 5"));
  // Two lines in a 10-point font measure 20 high.
  Graph::Device::Text* twoLines = d.LookupText("a\nb", font, nullptr, nullptr);
  EXPECT_EQ(twoLines->height, 20);
  EXPECT_GT(twoLines->width, 8);
  // A name that matches none of the document fonts falls back to "Arial".
  EXPECT_EQ(static_cast<Graph::Visio::VisioFont*>(d.LookupFont("courier", 10, 0))->visioName, "Arial");
}

TEST_F(VisioTest, EdgesKeepTheirFirstLineGroupTheArrowheadAndGlue) {
  // With a file name given, End saves the document and then closes it.
  Drawing d("out.vsd");
  d.Begin(200, 200, nullptr);
  Graph::Device::Pen* pen = d.LookupPen(d.LookupColor("black"), 0, 1);
  d.AddNode("a");
  d.Rectangle(0, 0, 40, 20, 0, pen, nullptr);
  d.FinishNode();
  d.AddNode("b");  // only a text: a box of no extent
  d.PutText(100, 100, d.LookupText("b", d.LookupFont("Arial", 10, 0), nullptr, nullptr));
  d.FinishNode();
  d.AddEdge("e");
  const DevicePoint line[2] = {{40, 10}, {100, 100}};
  // Only the first polyline of an edge is drawn, with flags 8, as shape 3.
  d.Polyline(line, 2, pen);
  d.Polyline(line, 2, pen);  // a second line of the edge is dropped
  const DevicePoint head[4] = {{100, 100}, {95, 90}, {105, 90}, {100, 100}};
  // The arrowhead polygon becomes shape 4. The line is sent to the back and grouped with the
  // arrowhead as 5.
  d.Polygon(head, 4, pen, pen->color);
  d.FinishEdge();
  // Glues both ends of group 5. One end goes to node a's rectangle, shape 1, at 1,0.5; the other
  // goes to node b's text, shape 2, at its middle.
  d.ConnectEdge("e", "a", "b");
  d.End();
  EXPECT_EQ(count("polyline/8"), 1);
  EXPECT_TRUE(has("back 3"));
  EXPECT_TRUE(has("group 3+4 = 5")) << "the arrowhead joins its line";
  EXPECT_TRUE(has("glue 5 (1,4,0) to 1 at 1,0.5"));
  EXPECT_TRUE(has("glue 5 (1,4,2) to 2 at 0.5,0.5")) << "a box without extent glues at its middle";
  // The next-to-last call is the save, and its path starts with "/" even though "out.vsd" was
  // relative.
  EXPECT_EQ(log[log.size() - 2].rfind("save /", 0), 0u) << "saved under an absolute path";
  EXPECT_EQ(log.back(), "close");
  EXPECT_EQ(d.Error(), "");
}

// A view drawn into Visio through its display, as a script's visio_draw does.
class VisioDisplayTest : public DiagramDb {
 protected:
  void SetUp() override {
    DiagramDb::SetUp();
    open();
    // The connector ignores the start flag and logs nothing itself, so the log holds only drawing
    // calls.
    previous_ = Graph::SetVisioConnector([this](bool) -> std::unique_ptr<Graph::VisioAutomation> {
      return std::make_unique<VisioLog>(&log);
    });
  }
  void TearDown() override {
    Graph::SetVisioConnector(std::move(previous_));
    DiagramDb::TearDown();
  }
  int count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  std::vector<std::string> log;

 private:
  Graph::VisioConnector previous_;
};

TEST_F(VisioDisplayTest, TreeOfAViewKeepsNodesAndConnectors) {
  GraphCatalog catalog(entity("three", "c function"));
  std::unique_ptr<GraphDisplay> shown(catalog.CreateDisplay("Invocation", new Graph::Visio(nullptr)));
  shown->Redraw();
  // Two glue calls per connector, so six glues mean three edges.
  EXPECT_EQ(count("glue"), 6) << "three calls, each glued at both ends";
  EXPECT_EQ(count("polyline/8"), 3) << "one line per call";
  EXPECT_EQ(count("text"), 4);
}

TEST(VisioAbsent, DrawsNothingAndSaysWhy) {
  // With no connector the device finds no application. The old connector is put back at the end.
  Graph::VisioConnector previous = Graph::SetVisioConnector(nullptr);
  {
    Graph::Visio d("x.vsd");
    d.Begin(800, 900, nullptr);
    d.AddNode("n");
    d.Rectangle(0, 0, 10, 10, 0, nullptr, nullptr);
    d.FinishNode();
    d.End();
    // The drawing calls still run without a connection, and Error reports why nothing was drawn.
    EXPECT_STREQ(d.Error().c_str(), Graph::kNoVisioApplication);
  }
  Graph::Visio::Quit();  // nothing to quit
  Graph::SetVisioConnector(std::move(previous));
}

// Quit connects with start false, which logs "attach", then quits and does nothing else.
TEST_F(VisioTest, QuitAttachesWithoutStarting) {
  Graph::Visio::Quit();
  EXPECT_EQ(log, (std::vector<std::string>{"attach", "quit"}));
}

}  // namespace
