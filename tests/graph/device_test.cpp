// Drawing devices: scaling, the caches and their keys, Bezier lines, corner
// radii, interaction dispatch; the raster device's files, pens and text
// metrics; the font lookup; and the SVG device's exact texts.
#include <gd.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "graph/devices/device.h"
#include "graph/devices/device_file.h"
#include "graph/devices/device_svg.h"
#include "graph/devices/fontfile.h"
#include "util/fil_tempdir.h"
#include "util/system/vlthome.h"

namespace {

using Graph::Device;
using Graph::DevicePoint;

namespace fs = std::filesystem;

// Records what reaches the drawing slots.
class Recorder : public Device {
 public:
  // One slot invocation: the slot's name, any points it was given, and its integer arguments in
  // order.
  struct Call {
    std::string what;
    std::vector<DevicePoint> points;
    std::vector<int> values;
  };
  // Appended in call order. The tests inspect back() right after each drawing call.
  std::vector<Call> calls;
  // Percentages as they reach the Progress slot, after ReportProgress has clamped them.
  std::vector<int> progress;

  using Device::Convert;

 protected:
  // Builds a bare Text with no metrics. No test measures the Recorder's texts, only how they are
  // cached.
  Text* NewText(const char* string, Font* font, Color* color, Color* background) override {
    return new Text(string, font, color, background);
  }
  // Records the size and offset that the device passes on. At scale 150, Begin(100, 50) arrives
  // here as 150, 75, 0, 0.
  void BeginPage(int w, int h, Color*, int x, int y) override { calls.push_back({"page", {}, {w, h, x, y}}); }
  void EndPage() override { calls.push_back({"end", {}, {}}); }
  void DrawEllipse(int cx, int cy, int rx, int ry, Pen*, Color*) override {
    calls.push_back({"ellipse", {}, {cx, cy, rx, ry}});
  }
  // Copies the n points, so the test can check both the count and the scaled coordinates.
  void DrawPolyline(const DevicePoint* p, int n, Pen*) override { calls.push_back({"polyline", {p, p + n}, {}}); }
  void DrawPolygon(const DevicePoint* p, int n, Pen*, Color*) override { calls.push_back({"polygon", {p, p + n}, {}}); }
  void DrawRectangle(int x1, int y1, int x2, int y2, int r, Pen*, Color*) override {
    calls.push_back({"rect", {}, {x1, y1, x2, y2, r}});
  }
  void DrawText(int x, int y, Text*, Color*) override { calls.push_back({"text", {}, {x, y}}); }
  // Records where the menu would open, in device pixels.
  void PopupMenu(int x, int y, GraphOptions*, Graph::Menu*) override { calls.push_back({"popup", {}, {x, y}}); }
  void Progress(int percent, const char*) override { progress.push_back(percent); }
};

// Colour lookup ignores case, and null means black. "#rrggbb" is read as hex. LookupColorRgb finds
// an existing colour with the same components; otherwise it makes one named in lowercase hex, so
// 1, 2, 3 becomes "#010203".
TEST(Device, ColoursByNameAndRgb) {
  Recorder d;
  EXPECT_EQ(d.LookupColor("RED"), d.LookupColor("red"));
  EXPECT_EQ(d.LookupColor(nullptr), d.LookupColor("black"));
  Device::Color* orange = d.LookupColor("#ff8000");
  EXPECT_EQ((std::vector<int>{orange->red, orange->green, orange->blue}), (std::vector<int>{255, 128, 0}));
  EXPECT_EQ(d.LookupColorRgb(255, 128, 0), orange);
  Device::Color* made = d.LookupColorRgb(1, 2, 3);
  EXPECT_EQ(made->name, "#010203");
  // Short '#' names and unknown names are names whose components read 0.
  for (const char* name : {"#123", "no-such-colour"}) {
    Device::Color* c = d.LookupColor(name);
    EXPECT_EQ((std::vector<int>{c->red, c->green, c->blue}), (std::vector<int>{0, 0, 0})) << name;
    EXPECT_EQ(c->name, name);
  }
  Device::Color* grey = d.LookupColor("gray");
  EXPECT_EQ((std::vector<int>{grey->red, grey->green, grey->blue}), (std::vector<int>{192, 192, 192}));
  EXPECT_EQ(d.Background(), d.LookupColor("grey"));
  // A pair that is not hexadecimal gives a component of -1, which stores 0s.
  EXPECT_EQ(d.LookupColor("#zz8000")->green, 0);
}

// Each case gives a scale, the expected size of the default 12-point Times font at that scale, and
// the expected width of a width-2 pen. At 50 the font is 6 and the pen 1; at 500 they are 60 and
// 10.
TEST(Device, FontPenAndTextKeysFollowTheScale) {
  struct Case {
    int scale, fontSize, penWidth;
  };
  for (const Case& c : {Case{50, 6, 1}, Case{100, 12, 2}, Case{200, 24, 2}, Case{500, 60, 10}}) {
    Recorder d;
    d.SetScale(c.scale);
    // A null name and a size of -1 select the default font: Times at 12, scaled.
    Device::Font* times = d.LookupFont(nullptr, -1, 0);
    EXPECT_EQ(times->name, "Times") << c.scale;
    EXPECT_EQ(times->size, c.fontSize) << c.scale;
    EXPECT_EQ(d.LookupFont("TIMES", 12, 0), times) << "font keys ignore case";
    Device::Font* bold = d.LookupFont("Times", 12, Device::FONT_BOLD);
    Device::Font* boldItalic = d.LookupFont("Times", 12, Device::FONT_BOLD | Device::FONT_ITALIC);
    EXPECT_NE(bold, times);
    EXPECT_NE(boldItalic, bold);
    EXPECT_EQ(d.LookupFont("Times", 12, Device::FONT_BOLD), bold);
    // FontSize converts back to logical units. At scale 50: 6 * 100 / 50 = 12.
    EXPECT_DOUBLE_EQ(d.FontSize(times), c.fontSize * 100.0 / c.scale);

    Device::Color* red = d.LookupColor("red");
    Device::Pen* pen = d.LookupPen(red, Device::PEN_DASHED, 2);
    EXPECT_EQ(pen->width, c.penWidth) << c.scale;
    EXPECT_EQ(d.LookupPen(red, Device::PEN_DASHED, 2), pen);
    EXPECT_NE(d.LookupPen(red, Device::PEN_SOLID, 2), pen);
    EXPECT_NE(d.LookupPen(d.LookupColor("blue"), Device::PEN_DASHED, 2), pen);

    // Text keys: the string case-sensitively, the font, the colours.
    Device::Text* text = d.LookupText("Abc", times, red, nullptr);
    EXPECT_EQ(d.LookupText("Abc", times, red, nullptr), text);
    EXPECT_NE(d.LookupText("abc", times, red, nullptr), text);
    EXPECT_NE(d.LookupText("Abc", bold, red, nullptr), text);
    EXPECT_NE(d.LookupText("Abc", times, red, d.LookupColor("white")), text);
    // A null string and a null font still give a text, in the default font.
    EXPECT_EQ(d.LookupText(nullptr, nullptr, red, nullptr)->font, times);
  }
}

TEST(Device, ScalingAndRounding) {
  Recorder d;
  EXPECT_EQ(d.Convert(-3), -3);    // integers pass at 100
  EXPECT_EQ(d.Convert(2.5), 3);    // reals are rounded
  EXPECT_EQ(d.ToDevice(-3), -2);   // the formula drops the fraction toward zero
  const DevicePoint triangle[] = {{-3, 0}, {10, 0}, {10, 10}};
  // An open triangle is closed by repeating its first point, giving 4 points. The first point's -3
  // arrives as -2 at both ends.
  d.Polygon(triangle, 3, nullptr, nullptr);
  ASSERT_EQ(d.calls.back().points.size(), 4u);
  EXPECT_EQ(d.calls.back().points[0].x, -2);
  EXPECT_EQ(d.calls.back().points[3].x, -2);
  const DevicePoint closed[] = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
  d.Polygon(closed, 4, nullptr, nullptr);
  // A polygon whose last point already equals its first is passed as it is, without another copy.
  EXPECT_EQ(d.calls.back().points.size(), 4u);

  // At scale 150, the centre (10, 20) becomes (15, 30). The radii become 3.0 * 1.5 = 4.5, rounded
  // to 5, and 4.0 * 1.5 = 6.
  d.SetScale(150);
  d.Ellipse(10, 20, 3.0, 4.0, nullptr, nullptr);
  EXPECT_EQ(d.calls.back().values, (std::vector<int>{15, 30, 5, 6}));
  d.Begin(100, 50, nullptr);
  EXPECT_EQ(d.calls.back().values, (std::vector<int>{150, 75, 0, 0}));
  // Unscale divides by the scale factor: 15 / 1.5 = 10.
  EXPECT_DOUBLE_EQ(d.Unscale(15), 10.0);
  // A negative percentage is clamped to 0 before it reaches the slot.
  d.ReportProgress(-5, "x");
  EXPECT_EQ(d.progress, std::vector<int>{0});
}

// Rectangle puts the smaller corner first. A radius larger than half the shorter side is drawn as
// that half less one. For a 1-by-1 box this gives 0 - 1, which is stored as 0.
TEST(Device, RectangleCornersAndRadius) {
  struct Case {
    int x1, y1, x2, y2, radius;
    std::vector<int> drawn;
  };
  const Case cases[] = {
      {0, 0, 10, 40, 8, {0, 0, 10, 40, 4}},   // 8 > 10 / 2: 5 - 1
      {0, 0, 40, 10, 8, {0, 0, 40, 10, 4}},   // 8 > 10 / 2 on the height
      {10, 10, 0, 0, 0, {0, 0, 10, 10, 0}},   // corners swapped
      {0, 0, 100, 100, 8, {0, 0, 100, 100, 8}},
      {0, 0, 1, 1, 3, {0, 0, 1, 1, 0}},       // negative becomes 0
  };
  for (const Case& c : cases) {
    Recorder d;
    d.Rectangle(c.x1, c.y1, c.x2, c.y2, c.radius, nullptr, nullptr);
    EXPECT_EQ(d.calls.back().values, c.drawn) << c.x1 << "," << c.y1 << " r " << c.radius;
  }
  Recorder d;
  // Real corners are rounded and swapped: 10.4 becomes 10, and the radius is limited as in the
  // first case.
  d.Rectangle(10.4, 0.0, 0.0, 40.0, 8.0, nullptr, nullptr);
  EXPECT_EQ(d.calls.back().values, (std::vector<int>{0, 0, 10, 40, 4}));
}

// Each case gives a control-point count and the number of points drawn. 4 points give 11 and 7
// give 21, which is 10 more for every three further points. A leftover fifth point adds none, and
// 3 points give a single point.
TEST(Device, BezierLines) {
  struct Case {
    int count;
    size_t drawn;
  };
  for (const Case& c : {Case{4, 11}, Case{7, 21}, Case{3, 1}, Case{5, 11}}) {
    Recorder d;
    std::vector<DevicePoint> points;
    for (int i = 0; i < c.count; ++i) points.push_back(DevicePoint{10 * i, 0});
    d.Bezier(points.data(), c.count, nullptr);
    ASSERT_EQ(d.calls.back().what, "polyline");
    EXPECT_EQ(d.calls.back().points.size(), c.drawn) << c.count << " points";
  }
  // A straight spline with evenly spaced control points is sampled evenly.
  Recorder d;
  const DevicePoint line[] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
  d.Bezier(line, 4, nullptr);
  const auto& drawn = d.calls.back().points;
  // Control points 0, 10, 20, 30 on a line give 11 samples from 0 to 30, 3 apart.
  for (size_t k = 0; k < drawn.size(); ++k) EXPECT_EQ(drawn[k].x, static_cast<int>(3 * k)) << k;
  // At scale 200 the points are scaled first.
  d.SetScale(200);
  d.Bezier(line, 4, nullptr);
  // The points are scaled before sampling, so the end at 30 is drawn at 60.
  EXPECT_EQ(d.calls.back().points.back().x, 60);
}

// A hit region that adds each interaction's kind to a counter the test owns. The sum shows which
// region fired and for which kinds.
class CountingRegion : public Graph::HitRegion {
 public:
  CountingRegion(int mask, int x1, int y1, int x2, int y2, int* hits) : HitRegion(mask, x1, y1, x2, y2), hits(hits) {}
  void Action(Device*, int kind, int, int) override { *hits += kind; }
  int* hits;
};

TEST(Device, InteractionDispatch) {
  Recorder d;
  // Without regions a right click shows the popup menu at the logical point.
  d.SetScale(200);
  // The result 0 means that no region handled the click.
  EXPECT_EQ(d.OnRightClick(41, 21), 0);
  EXPECT_EQ(d.calls.back().what, "popup");
  EXPECT_EQ(d.calls.back().values, (std::vector<int>{42, 22}));  // (21, 11) back to device pixels

  int first = 0, second = 0;
  auto list = std::make_unique<Graph::HitRegionList>(&d);
  // The corners are given as (10, 10) and (0, 0). The test below expects x2 to read 10 after they
  // are stored.
  list->AddBack(std::make_unique<CountingRegion>(Graph::HIT_CLICK | Graph::HIT_RIGHT_CLICK, 10, 10, 0, 0, &first));
  list->AddBack(std::make_unique<CountingRegion>(15, 0, 0, 20, 20, &second));
  d.SetRegions(std::move(list));
  EXPECT_EQ(d.Regions()->regions[0]->x2, 10);
  d.OnClick(5, 5);  // both contain it: the first takes it
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  d.OnHover(5, 5);  // not in the first one's mask
  EXPECT_EQ(second, 2);
  // Only the second region contains (15, 15). A right click adds 4, taking the count from 2 to 6,
  // and the result 1 means it was handled.
  EXPECT_EQ(d.OnRightClick(15, 15), 1);
  EXPECT_EQ(second, 6);
  // A right click outside every region is not handled.
  EXPECT_EQ(d.OnRightClick(50, 50), 0);
}

// A new root menu has command 1 and no name. Building an entry with a parent appends it to that
// parent's children, so the root holds Open and Close, and Sub sits under Open.
TEST(Device, MenusOwnTheirEntries) {
  auto* root = new Graph::Menu;
  EXPECT_EQ(root->command, 1);
  EXPECT_FALSE(root->name);
  auto* entry = new Graph::Menu(root, "Open", 7);
  new Graph::Menu(entry, "Sub", 8);
  new Graph::Menu(root, "Close", 9);
  EXPECT_EQ(root->count(), 2);
  EXPECT_EQ(root->children[0]->children[0]->command, 8);
  delete root;  // the sanitizer build sees every entry freed once
}

// ---- the raster device

std::string readFile(const std::string& path) {
  // Reads the whole file as bytes. A file that cannot be opened yields an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Draws a small page through the device and ends it.
void drawPage(Graph::File& file) {
  // A 40-by-30 page with one filled, outlined rectangle. End produces the output file.
  file.Begin(40, 30, nullptr);
  Device::Color* blue = file.LookupColor("blue");
  file.Rectangle(5, 5, 30, 20, 0, file.LookupPen(blue, Device::PEN_SOLID, 1), file.LookupColor("yellow"));
  file.End();
}

// Returns null when the file cannot be opened. The caller must release the image with
// gdImageDestroy.
gdImagePtr loadPng(const std::string& path) {
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return nullptr;
  gdImagePtr image = gdImageCreateFromPng(in);
  std::fclose(in);
  return image;
}

// Each case gives a file name and the bytes its contents must start with. The extension decides
// the encoding regardless of case. ".jpeg" and a name without an extension leave an empty file but
// no error.
TEST(FileDevice, ExtensionChoosesTheFormat) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string magic;  // empty: an empty file
  };
  const Case cases[] = {{"a.png", "\x89PNG"}, {"b.PNG", "\x89PNG"}, {"c.JPG", "\xFF\xD8"}, {"d.jpg", "\xFF\xD8"},
                        {"e.jpeg", ""},       {"noext", ""}};
  for (const Case& c : cases) {
    Graph::File file((dir / c.name).c_str());
    drawPage(file);
    EXPECT_EQ(file.Error(), "") << c.name;
    const std::string data = readFile(dir / c.name);
    EXPECT_TRUE(fs::exists(dir / c.name)) << c.name;
    EXPECT_EQ(data.substr(0, c.magic.size()), c.magic) << c.name;
    if (c.magic.empty()) {
      EXPECT_EQ(data.size(), 0u) << c.name;
    }
  }
}

// The directory does not exist, so the page cannot be written, and the error names the path.
TEST(FileDevice, UnwritableFileKeepsAnError) {
  TempDir dir;
  Graph::File file((dir / "missing/x.png").c_str());
  drawPage(file);
  EXPECT_NE(file.Error().find("missing/x.png"), std::string::npos) << file.Error();
  // The next page that can be written clears it.
  fs::create_directory(dir / "missing");
  drawPage(file);
  EXPECT_EQ(file.Error(), "");
  EXPECT_TRUE(fs::exists(dir / "missing/x.png"));
}

// Two 40-pixel red lines, dashed and dotted, and two blue-outlined rectangles, the second with
// radius 5. The inner scope closes the device before the PNG is read.
TEST(FileDevice, PixelsOfPensAndRectangles) {
  TempDir dir;
  const std::string path = dir / "p.png";
  {
    Graph::File file(path.c_str());
    file.Begin(60, 40, nullptr);
    Device::Color* red = file.LookupColor("red");
    const DevicePoint dashed[] = {{0, 2}, {40, 2}};
    file.Polyline(dashed, 2, file.LookupPen(red, Device::PEN_DASHED, 1));
    const DevicePoint dotted[] = {{0, 5}, {40, 5}};
    file.Polyline(dotted, 2, file.LookupPen(red, Device::PEN_DOTTED, 1));
    file.Rectangle(10, 10, 30, 30, 0, file.LookupPen(file.LookupColor("blue"), Device::PEN_SOLID, 1),
                   file.LookupColor("yellow"));
    file.Rectangle(40, 10, 58, 38, 5, file.LookupPen(file.LookupColor("blue"), Device::PEN_SOLID, 1),
                   file.LookupColor("lime"));
    file.End();
    ASSERT_EQ(file.Error(), "");
  }
  gdImagePtr image = loadPng(path);
  ASSERT_NE(image, nullptr);
  // Masks off the top byte of each pixel and keeps the red, green and blue bytes.
  auto px = [&](int x, int y) { return gdImageGetTrueColorPixel(image, x, y) & 0xFFFFFF; };
  const int red = 0xFF0000, white = 0xFFFFFF, blue = 0x0000FF;
  std::string dashes, dots;
  for (int x = 0; x < 16; ++x) {
    dashes += px(x, 2) == red ? '#' : (px(x, 2) == white ? '.' : '?');
    dots += px(x, 5) == red ? '#' : (px(x, 5) == white ? '.' : '?');
  }
  // The dashed pen draws 5 pixels on and 3 off; the dotted pen draws 2 on and 2 off.
  EXPECT_EQ(dashes, "#####...#####...");
  EXPECT_EQ(dots, "##..##..##..##..");
  // The fill, then the outline over it.
  EXPECT_EQ(px(20, 20), 0xFFFF00);
  EXPECT_EQ(px(10, 20), blue);
  EXPECT_EQ(px(20, 30), blue);
  // A rounded rectangle: the corner stays background, the middle is filled.
  EXPECT_EQ(px(40, 10), white);
  EXPECT_EQ(px(49, 24), 0x00FF00);
  EXPECT_EQ(px(49, 10), blue);
  gdImageDestroy(image);
}

// A raster device whose texts can be inspected.
class TextProbe : public Graph::File {
 public:
  // Exposes NewText so that a text can be built for a font that never went through LookupFont.
  TextProbe() : File("unused.png") {}
  using File::NewText;
};

TEST(FileDevice, TextMetricsUseTheFontLineHeight) {
  TextProbe device;
  Device::Color* black = device.LookupColor("black");
  bool sawFourteen = false;
  for (int size = 6; size <= 20; ++size) {
    Device::Font* font = device.LookupFont("Arial", size, 0);
    int lineHeight = 0, ascender = 0;
    ASSERT_TRUE(graph_font::sizeMetrics(font->name, size, &lineHeight, &ascender)) << font->name;
    Device::Text* one = device.LookupText("Hello", font, black, nullptr);
    Device::Text* two = device.LookupText("Hello\nworld", font, black, nullptr);
    // A text's height is the line height times 1.05, rounded. For a line height of 14, one line is
    // 14.7, giving 15, and two lines are 29.4, giving 29.
    EXPECT_EQ(one->height, static_cast<int>(lineHeight * 1.05 + 0.5));
    EXPECT_EQ(two->height, static_cast<int>(2 * lineHeight * 1.05 + 0.5));
    EXPECT_EQ(one->ascent, ascender);
    EXPECT_GT(one->width, 0);
    if (lineHeight == 14) {
      sawFourteen = true;
      EXPECT_EQ(two->height, 29);
    }
  }
  // Requires at least one size from 6 to 20 with a line height of 14, so that the 29 case was
  // actually checked.
  EXPECT_TRUE(sawFourteen);
  EXPECT_EQ(device.LookupText("", device.LookupFont("Arial", 10, 0), black, nullptr)->width, 0);
  // A font file that cannot be opened measures 0 by 0.
  Device::Font bad("/no/such/font.ttf", 10, 0);
  std::unique_ptr<Device::Text> text(device.NewText("x", &bad, black, nullptr));
  EXPECT_EQ(text->width, 0);
  EXPECT_EQ(text->height, 0);
}

// ---- fonts

class FontLookup : public ::testing::Test {
 protected:
  // Temporary directories for the home and for a system font directory. savedDirs holds the
  // process-wide search list, which TearDown puts back.
  TempDir home, system;
  std::vector<std::string> savedDirs;

  void SetUp() override {
    savedDirs = graph_font::systemDirs();
    vlthomeSet(home.path.c_str());
  }
  void TearDown() override {
    graph_font::setSystemDirs(savedDirs);
    // Points the home back at the one in the source tree for the tests that follow.
    vlthomeSet(KW_SOURCE_DIR "/home");
  }
  static std::string dejavu(const char* name) { return std::string("/usr/share/fonts/truetype/dejavu/") + name; }
  // Copies an installed DejaVu font into dir under the given name, creating dir first, and returns
  // the copy's full path.
  std::string place(const fs::path& dir, const std::string& name, const char* source = "DejaVuSans.ttf") {
    fs::create_directories(dir);
    fs::copy_file(dejavu(source), dir / name, fs::copy_options::overwrite_existing);
    return dir / name;
  }
};

// Each case gives a family, its bold and italic flags, and the file name the answer must end with.
// An unknown family falls back to the files for "default".
TEST_F(FontLookup, WindowsNamesStandForDejaVu) {
  struct Case {
    const char* family;
    int bold, italic;
    const char* file;
  };
  const Case cases[] = {
      {"arial", 1, 0, "DejaVuSans-Bold.ttf"},      // arialb is nowhere, arialbd is
      {"Arial", 0, 0, "DejaVuSans.ttf"},
      {"arial", 1, 1, "DejaVuSans-BoldOblique.ttf"},
      {"arial", 0, 1, "DejaVuSans-Oblique.ttf"},
      {"courier", 0, 0, "DejaVuSansMono.ttf"},     // courier.ttf is nowhere, cour.ttf is
      {"Helvetica", 0, 0, "DejaVuSans.ttf"},
      {"Times", 0, 0, "DejaVuSerif.ttf"},
      {"Times", 1, 0, "DejaVuSerif-Bold.ttf"},
      {"no such family", 0, 0, "DejaVuSans.ttf"},  // "default"
  };
  for (const Case& c : cases)
    EXPECT_EQ(fs::path(Graph::FindFontFile(c.family, c.bold, c.italic)).filename(), c.file) << c.family;
  // Without any font directory the family itself is the answer.
  graph_font::setSystemDirs({});
  // With no search directories at all, FindFontFile returns the family name unchanged.
  EXPECT_STREQ(Graph::FindFontFile("arial", 0, 0), "arial");
}

TEST_F(FontLookup, CandidateOrder) {
  graph_font::setSystemDirs({system.path});
  // The system directory matches names without regard to case.
  const std::string upper = place(system.path, "ARIALBD.TTF");
  EXPECT_EQ(Graph::FindFontFile("arial", 1, 0), upper);
  EXPECT_EQ(*graph_font::locate("ArialBd"), upper);
  // The home's font directory comes before the system's.
  const std::string own = place(home / "conf/kenwise/fonts", "arialbd.ttf");
  EXPECT_EQ(Graph::FindFontFile("arial", 1, 0), own);
  // A file of the home directory itself, by its own name.
  const std::string inHome = place(home.path, "mine.font");
  EXPECT_EQ(*graph_font::locate("mine.font"), inHome);
  // Absolute names: that file or nothing.
  EXPECT_EQ(*graph_font::locate(own.c_str()), own);
  EXPECT_FALSE(graph_font::locate((home / "absent.ttf").c_str()));
  EXPECT_FALSE(graph_font::locate(nullptr));
}

// ---- SVG

std::string svgOf(const std::function<void(Graph::Svg&)>& draw) {
  TempDir dir;
  const std::string path = dir / "d.svg";
  {
    Graph::Svg svg(path.c_str());
    EXPECT_EQ(svg.Error(), "");
    draw(svg);
  }
  return readFile(path);
}

// The output is checked word for word. Each text line is placed 12 below the given y, so 20
// becomes 32, and the next line starts at 44 with x reset by a tspan. Markup characters in text
// are escaped. A rectangle's width and height are the differences of its corners. rx appears only
// for a non-zero radius and stroke-width only for widths other than 1. A colour made from RGB is
// written in upper-case hex. The polygon repeats its first point.
TEST(SvgDevice, ExactTexts) {
  const std::string doc = svgOf([](Graph::Svg& svg) {
    svg.Begin(200, 100, nullptr);
    Device::Color* black = svg.LookupColor("black");
    Device::Color* grey = svg.LookupColor("grey");
    Device::Font* font = svg.LookupFont("Arial", 12, Device::FONT_BOLD);
    svg.PutText(10, 20, svg.LookupText("first\nsecond", font, black, nullptr));
    svg.PutText(0, 0, svg.LookupText("a<b &lt; \"q\" 'a'", svg.LookupFont("Times", 10, Device::FONT_ITALIC), grey, nullptr));
    svg.Rectangle(1, 2, 11, 22, 0, svg.LookupPen(black, Device::PEN_SOLID, 1), nullptr);
    svg.Rectangle(1, 2, 41, 42, 3, svg.LookupPen(black, Device::PEN_DASHED, 2), svg.LookupColorRgb(255, 128, 0));
    const DevicePoint line[] = {{0, 0}, {5, 6}, {7, 8}};
    svg.Polyline(line, 3, svg.LookupPen(grey, Device::PEN_SOLID, 1));
    svg.Polygon(line, 3, svg.LookupPen(grey, Device::PEN_SOLID, 3), grey);
    svg.Ellipse(50, 60, 7, 8, svg.LookupPen(black, Device::PEN_SOLID, 1), nullptr);
    svg.End();
  });
  const std::string expected =
      "<?xml version=\"1.0\"?>\n"
      "<svg width=\"200\" height=\"100\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\">\n"
      " <text x=\"10\" y=\"32\" fill=\"black\" font-family=\"Arial\" font-size=\"12\" font-weight=\"bold\">"
      "first<tspan x=\"10\" y=\"44\"/>second</text>\n"
      " <text x=\"0\" y=\"10\" fill=\"grey\" font-family=\"Times\" font-size=\"10\" font-style=\"italic\">"
      "a&lt;b &amp;lt; &quot;q&quot; &apos;a&apos;</text>\n"
      " <rect x=\"1\" y=\"2\" width=\"10\" height=\"20\" stroke=\"black\" fill=\"none\"/>\n"
      " <rect x=\"1\" y=\"2\" width=\"40\" height=\"40\" rx=\"3\" stroke=\"black\" stroke-width=\"2\" fill=\"#FF8000\"/>\n"
      " <polyline points=\"0,0 5,6 7,8\" stroke=\"grey\" fill=\"none\"/>\n"
      " <polygon points=\"0,0 5,6 7,8 0,0\" stroke=\"grey\" stroke-width=\"3\" fill=\"grey\"/>\n"
      " <ellipse cx=\"50\" cy=\"60\" rx=\"7\" ry=\"8\" stroke=\"black\" fill=\"none\"/>\n"
      "</svg>\n";
  EXPECT_EQ(doc, expected);
}

// A colour name and a font family full of markup are escaped inside attributes. Control characters
// are dropped from both texts and family names.
TEST(SvgDevice, ScriptTextsAreEscapedEverywhere) {
  const std::string doc = svgOf([](Graph::Svg& svg) {
    svg.Begin(10, 10, nullptr);
    Device::Color* odd = svg.LookupColor("x\"/><script>");
    svg.PutText(0, 0, svg.LookupText("bell\x07 and \x01nul", svg.LookupFont("A&B\x02", 10, 0), odd, nullptr));
    svg.End();
  });
  EXPECT_NE(doc.find("fill=\"x&quot;/&gt;&lt;script&gt;\""), std::string::npos) << doc;
  EXPECT_NE(doc.find("font-family=\"A&amp;B\""), std::string::npos) << doc;
  EXPECT_NE(doc.find(">bell and nul</text>"), std::string::npos) << doc;
  EXPECT_EQ(doc.find("<script>"), std::string::npos);
}

// The error exists from construction and names the path. Drawing afterwards writes nothing and
// creates no directories.
TEST(SvgDevice, UnopenableFileWritesNothingAndSaysWhy) {
  TempDir dir;
  Graph::Svg svg((dir / "no/such/dir.svg").c_str());
  EXPECT_NE(svg.Error().find("no/such/dir.svg"), std::string::npos);
  svg.Begin(10, 10, nullptr);
  svg.Rectangle(0, 0, 5, 5, 0, nullptr, nullptr);
  svg.End();
  EXPECT_FALSE(fs::exists(dir / "no"));
}

// The text images that measure texts.
class BitmapProbe : public Graph::TextImage {
 public:
  BitmapProbe() : TextImage(1) {}

 protected:
  void BeginPage(int, int, Color*, int, int) override {}
  void EndPage() override {}
  void DrawEllipse(int, int, int, int, Pen*, Color*) override {}
  void DrawPolyline(const DevicePoint*, int, Pen*) override {}
  void DrawPolygon(const DevicePoint*, int, Pen*, Color*) override {}
  void DrawRectangle(int, int, int, int, int, Pen*, Color*) override {}
  void DrawText(int, int, Text*, Color*) override {}
};

TEST(TextImageDevice, MeasuresRendersAndCaches) {
  BitmapProbe device;
  Device::Color* black = device.LookupColor("black");
  Device::Font* font = device.LookupFont("Arial", 10, 0);
  // The font keeps the family as its name, while the ImageFont carries the resolved file that the
  // metrics are read from.
  EXPECT_EQ(font->name, "Arial");  // the family stays the name
  auto* first = static_cast<Graph::TextImage::Bitmap*>(device.LookupText("W0", font, black, nullptr));
  int lineHeight = 0, ascender = 0;
  graph_font::sizeMetrics(static_cast<Graph::TextImage::ImageFont*>(font)->file, 10, &lineHeight, &ascender);
  auto* two = static_cast<Graph::TextImage::Bitmap*>(device.LookupText("a\nb", font, black, nullptr));
  // Two lines are twice the line height plus five percent of one line, truncated. The ascent is 0.
  EXPECT_EQ(two->height, static_cast<int>(2 * lineHeight + lineHeight * 0.05));
  EXPECT_EQ(two->ascent, 0);
  EXPECT_GT(first->width, 0);

  // Taking the image out and giving it back; an off pixel has no colour.
  gdImagePtr image = device.TakeImage(first);
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(device.Cached(first));
  // The bitmap anti-aliases: its pixels' colours are those of its palette.
  Device::Color* ink = device.LookupColorRgb(0, 0, 0);
  bool on = false;
  for (int x = 0; x < first->width; ++x)
    for (int y = 0; y < first->height; ++y) {
      // PixelColor maps a pixel to its palette colour, named "#...", and returns null for a pixel
      // with no ink, such as the corner at (0, 0).
      Device::Color* c = device.PixelColor(first, x, y);
      if (c == ink) on = true;
      if (c) {
        EXPECT_EQ(c->name[0], '#');
      }
    }
  EXPECT_TRUE(on);
  EXPECT_EQ(device.PixelColor(first, 0, 0), nullptr);
  device.GiveBackImage(first);
  EXPECT_TRUE(device.Cached(first));  // newest again: [first, two]

  for (int i = 0; i < 999; ++i) {
    const std::string text = std::to_string(i) + "t";
    device.LookupText(text.c_str(), font, black, nullptr);
  }
  EXPECT_EQ(device.CacheSize(), Graph::TextImage::kCacheLimit);
  // first was given back after two was made, so two is the oldest entry and is evicted when 999
  // more texts are added.
  EXPECT_FALSE(device.Cached(two));  // the 1001st image evicted the oldest
  EXPECT_TRUE(device.Cached(first));
  device.LookupText("one more", font, black, nullptr);
  EXPECT_FALSE(device.Cached(first));
  // An evicted image is rendered again when taken.
  EXPECT_NE(device.TakeImage(first), nullptr);
  device.GiveBackImage(first);
}

}  // namespace
