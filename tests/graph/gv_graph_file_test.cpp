// Script-built graphviz graphs written to files: the writer chosen by the
// file's extension, one write per graph, graphviz's default rule, raster
// labels measured and drawn in the same font file, and font_locate.
#include <gtest/gtest.h>

#include <gd.h>
#include <gvc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graph/devices/fontfile.h"
#include "graph/gv/gv_builder.h"
#include "graph/gv/gv_graph.h"
#include "util/fil_tempdir.h"

namespace {

using Graph::Gv::font_locate;
using GvGraph = Graph::Gv::Graph;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// The system font directories of a test, restored at its end.
class SystemFontDirs {
 public:
  explicit SystemFontDirs(std::vector<std::string> dirs) : saved_(graph_font::systemDirs()) {
    graph_font::setSystemDirs(std::move(dirs));
  }
  ~SystemFontDirs() { graph_font::setSystemDirs(saved_); }

 private:
  std::vector<std::string> saved_;
};

TEST(GvGraphFile, WriterByExtension) {
  const struct {
    const char* file;
    const char* language;
  } cases[] = {
      {"g.svg", "svg"},      {"g.png", "png:gd"},  {"G.PNG", "png:gd"},      {"graph", "png:gd"},
      {"out.d/graph", "png:gd"}, {"g.jpg", "jpg:gd"}, {"g.gif", "gif:gd"}, {"g.dot", "dot"},
  };
  for (const auto& c : cases) EXPECT_EQ(GvGraph(c.file).Language(), c.language) << c.file;
  EXPECT_TRUE(GvGraph("g.svg").HasFile());
  EXPECT_FALSE(GvGraph(nullptr).HasFile());
}

TEST(GvGraphFile, LaysOutAndWritesOnce) {
  TempDir dir;
  const std::string file = dir / "g.svg";
  GvGraph graph(file.c_str());
  graph.SetAttribute("label", "", nullptr);
  GvGraph* cluster = graph.Subgraph("cluster_x");
  graph.SetGraphAttribute("label", "", nullptr);
  graph.SetGraphAttribute("label", "inside", cluster->Agraph());
  Agnode_s* a = graph.Node("a");
  Agnode_s* b = cluster->Node("b");
  graph.SetAttribute("label", "Alpha", a);
  graph.SetAttribute("label", "Beta", b);
  ASSERT_NE(graph.Edge(a, b), nullptr);
  EXPECT_EQ(graph.Node("a"), a) << "a name names one node";

  EXPECT_EQ(graph.Render(), 0);
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before the layout";
  EXPECT_EQ(graph.Layout(), 0);
  const std::string svg = slurp(file);
  for (const char* text : {">Alpha<", ">Beta<", ">inside<", "<title>a&#45;&gt;b</title>"})
    EXPECT_NE(svg.find(text), std::string::npos) << text << "\n" << svg;
  EXPECT_NE(svg.find("font-family=\"DejaVu Serif\""), std::string::npos)
      << "SVG names the family of the font file, which its viewer knows";

  std::filesystem::remove(file);
  EXPECT_EQ(graph.Layout(), 0);
  EXPECT_EQ(cluster->Layout(), 0);
  EXPECT_FALSE(std::filesystem::exists(file)) << "laid out and written once";
}

TEST(GvGraphFile, DefaultsFollowGraphvizRules) {
  GvGraph graph("g.svg");
  Agnode_s* node = graph.Node("n");
  graph.SetAttribute("shape", "box", node);
  EXPECT_EQ(gvNodeAttr(node, "shape"), "") << "no default declared: not set";

  GvGraph* sub = graph.Subgraph("s");
  sub->SetAttribute("shape", "circle", nullptr);
  graph.SetAttribute("shape", "box", node);
  EXPECT_EQ(gvNodeAttr(node, "shape"), "") << "a declaration through a subgraph does nothing";

  testing::internal::CaptureStderr();
  graph.SetAttribute("shape", "ellipse", nullptr);
  graph.SetAttribute("shape", "diamond", nullptr);
  graph.SetAttribute("shape", "ellipse", nullptr);
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(gvNodeAttr(graph.Node("fresh"), "shape"), "ellipse") << "a default declared twice keeps the first";
  EXPECT_NE(warnings.find("diamond"), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find("ellipse\" is ignored"), std::string::npos) << "the same value is no news";

  graph.SetAttribute("shape", "box", node);
  EXPECT_EQ(gvNodeAttr(node, "shape"), "box");
  EXPECT_EQ(gvNodeAttr(node, "entity"), "0") << "declared by the graph";

  GvGraph other("h.svg");
  EXPECT_EQ(graph.Edge(node, other.Node("x")), nullptr) << "nodes of two graphs are not joined";
}

bool darkPixel(gdImagePtr image, int x, int y) {
  const int c = gdImageGetTrueColorPixel(image, x, y);
  return gdTrueColorGetRed(c) + gdTrueColorGetGreen(c) + gdTrueColorGetBlue(c) < 3 * 160;
}

TEST(GvGraphFile, RasterLabelsAreMeasuredInTheirFont) {
  // A wide bold font and a long label: a label measured in any other font
  // than the one it is drawn in runs over its box or leaves it half empty.
  TempDir dir;
  const std::string file = dir / "wide.png";
  const std::string font = std::string(kDejaVu) + "DejaVuSerif-Bold.ttf";
  ASSERT_TRUE(std::filesystem::exists(font));
  {
    GvGraph graph(file.c_str());
    graph.SetAttribute("shape", "box", nullptr);
    graph.SetAttribute("label", "", nullptr);
    graph.SetAttribute("margin", "0.02", nullptr);
    Agnode_s* node = graph.Node("n");
    graph.SetAttribute("fontname", font.c_str(), node);
    graph.SetAttribute("label", "WWWWWWWWWW MMMMMMM wide_function_name", node);
    EXPECT_EQ(gvNodeAttr(node, "fontname"), font) << "gd gets the font file";
    testing::internal::CaptureStderr();
    EXPECT_EQ(graph.Layout(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no warning reaches the user";
  }
  FILE* in = std::fopen(file.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  gdImagePtr image = gdImageCreateFromPng(in);
  std::fclose(in);
  ASSERT_NE(image, nullptr) << "a valid PNG";
  // The box: its top and bottom borders in the middle column, its sides on
  // a row just below the top border (above the text).
  const int width = gdImageSX(image), height = gdImageSY(image);
  int top = 0, bottom = height - 1;
  while (top < bottom && !darkPixel(image, width / 2, top)) ++top;
  while (bottom > top && !darkPixel(image, width / 2, bottom)) --bottom;
  int left = 0, right = width - 1;
  while (left < right && !darkPixel(image, left, top + 3)) ++left;
  while (right > left && !darkPixel(image, right, top + 3)) --right;
  // The text: every dark pixel between the borders.
  int textLeft = right, textRight = left, outside = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!darkPixel(image, x, y)) continue;
      if (x < left || x > right || y < top || y > bottom) ++outside;
      else if (x > left + 2 && x < right - 2 && y > top + 2 && y < bottom - 2) {
        textLeft = std::min(textLeft, x);
        textRight = std::max(textRight, x);
      }
    }
  gdImageDestroy(image);
  EXPECT_EQ(outside, 0) << "the label stays inside its box";
  EXPECT_LT(textLeft, textRight) << "the label is drawn";
  EXPECT_LE(textLeft - left, 12) << "the box fits the label";
  EXPECT_LE(right - textRight, 12) << "the box fits the label";
}

TEST(GvGraphFile, FontLocate) {
  TempDir fonts;
  const std::string dejavuSans = std::string(kDejaVu) + "DejaVuSans.ttf";
  std::filesystem::copy_file(dejavuSans, fonts / "kwlocated.ttf");
  SystemFontDirs dirs({fonts.path, kDejaVu});

  // A missing absolute file is not looked for elsewhere (the fallbacks
  // below would find a font).
  EXPECT_EQ(font_locate((fonts / "missing.ttf").c_str()), nullptr);
  EXPECT_EQ(font_locate("C:\\WINDOWS\\Fonts\\kwmissing.ttf"), nullptr);
  ASSERT_NE(font_locate(dejavuSans.c_str()), nullptr);
  EXPECT_EQ(font_locate(dejavuSans.c_str()), dejavuSans) << "an existing file is itself";

  // Found with an extension in the system directories, then kept: the
  // same text comes back after the file went.
  const char* found = font_locate("kwLocated");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::string(found), fonts / "kwlocated.ttf");
  std::filesystem::remove(fonts / "kwlocated.ttf");
  EXPECT_EQ(font_locate("kwLocated"), found);

  // Unknown names fall back to the default font, "times" to its stand-in.
  const char* fallback = font_locate("kw no such family");
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(std::string(fallback), dejavuSans);
  ASSERT_NE(font_locate("times"), nullptr);
  EXPECT_EQ(std::string(font_locate("times")), std::string(kDejaVu) + "DejaVuSerif.ttf");
  EXPECT_EQ(font_locate(nullptr), nullptr);
}

}  // namespace
