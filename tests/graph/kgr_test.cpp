// The diagram image renderer: option strings, size limits and result codes,
// the pixels of node outlines, colours beyond gd's palette, and the driver
// program on a sample project analysed by the built kenc.
#include <gd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "diagram_db.h"
#include "graph/diagrams/decl.h"
#include "graph/devices/fontfile.h"
#include "graph/diagrams/kgr.h"
#include "graph/diagrams/tree.h"

namespace kgr_test {

namespace fs = std::filesystem;

// Tests the kgr image renderer from option strings up to the command-line driver. kViews defines a
// Calls tree view with Level and Look options and a Decl view with two subviews; the Kgr fixture
// loads them in SetUp, and diagram() builds laid-out diagrams from them with an option string
// merged in. The tests render through kgr_FileSave, kgr_FileDrawView, kgr_FileDrawTree and
// kgr_FileDrawDecl, then decode the images with gd and check result codes, sizes and single
// palette pixels against the layout's boxes and colours. kgr_DrawString's text is compared pixel
// for pixel with gd's own FreeType call, and the last test forks the built kenc and kgr_draw
// binaries on the sample sources.
const char kViews[] = R"(
Tree VIEW "Calls" {
  StartEntity: c function;
  StartRelation: c call;
  Relation: c call;
  Entity: c function;
  Shape: Rectangle;
  OPTION "Level" = "1 Level" { Level: 1; }
  OPTION "Level" = "2 Levels" { Level: 2; }
  OPTION "Level" = "3 Levels" { Level: 3; }
  OPTION "Look" = "Plain";
  OPTION "Look" = "Dotted" { Style: Dotted; }
  OPTION "Look" = "Dashed" { Style: Dashed; }
  OPTION "Look" = "Double" { Size: Double; }
}

Decl VIEW "Decl" {
  StartEntity: c function;
  DeclName: "[name]";
  SUBVIEW OuterRight { Title: "Calls"; Relation: c call; Direction: Out; }
  SUBVIEW UpperLeft { Relation: c define; Entity: c parameter; }
}
)";

// Picks the decoder by extension only: .jpg and .JPG are read as JPEG and every other extension as
// PNG. Returns null when the file cannot be opened; otherwise the caller owns the image and must
// gdImageDestroy it.
gdImagePtr decode(const std::string& path) {
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return nullptr;
  const std::string extension = fs::path(path).extension().string();
  gdImagePtr image = extension == ".jpg" || extension == ".JPG" ? gdImageCreateFromJpeg(in) : gdImageCreateFromPng(in);
  std::fclose(in);
  return image;
}

// Fixture that opens the diagram database with kViews; out is the TempDir that receives every
// image these tests write.
class Kgr : public DiagramDb {
 protected:
  TempDir out;

  void SetUp() override {
    DiagramDb::SetUp();
    openWith(kViews);
    // An empty error means kViews parsed, and every test here needs both views to exist.
    ASSERT_STREQ(configLastError(), "");
  }

  // A laid-out diagram of the view measured by the renderer's own host.
  Diagram* diagram(const char* view, const char* function, const char* options = "") {
    View* v = viewStartEntity(viewLookup(view), entity(function, "c function"));
    EXPECT_NE(v, nullptr);
    // The view's option list is copied before the string is applied, so one call's options never
    // reach the view used by later calls.
    auto merged = optionListDuplicate(viewOptionList(v));
    kgr_optionConvertFromString(options, view, merged.get());
    return diagNew(v, entity(function, "c function"), merged.get(), std::make_unique<kgr_TextMeasure>(), 1);
  }
};

// Each case starts from a new list whose Level is 1 Level, so the expected level shows which
// assignment took effect. With section Calls, "[Calls] Level=3;Level=2" leaves 3 Levels, and with
// Other it leaves 2 Levels. The section match ignores case ("[calls]" against CALLS), "Lev" is
// accepted as a prefix of Level, and a Name option is created when absent. A quoted value keeps
// its quotes and any ';' inside them, an escaped quote included, and a bare "Name" gives an empty
// value.
TEST(KgrOptions, SectionsQuotesAndPrefixes) {
  struct Case {
    const char* text;
    const char* section;
    const char* level;
    const char* name;  // value of option "Name", or null when absent
  };
  const Case cases[] = {
      {"Level=2", "Calls", "2 Levels", nullptr},
      {"[Calls] Level=3;Level=2", "Calls", "3 Levels", nullptr},
      {"[Calls] Level=3;Level=2", "Other", "2 Levels", nullptr},
      {"[calls]Lev = 3 ", "CALLS", "3 Levels", nullptr},
      {" Name = \"a;b\" ; Level=1", nullptr, "1 Level", "\"a;b\""},
      {"Name=\"a\\\";b\";Level=2", nullptr, "2 Levels", "\"a\\\";b\""},
      {"Name;Level=3", nullptr, "3 Levels", ""},
      {"", "Calls", "1 Level", nullptr},
  };
  for (const Case& c : cases) {
    OptionList list;
    // The first value added becomes current, which is why the empty string leaves 1 Level.
    for (const char* value : {"1 Level", "2 Levels", "3 Levels"}) optionListAdd(list, "Level", std::string(value), {});
    // The function hands back the same list it was given.
    EXPECT_EQ(kgr_optionConvertFromString(c.text, c.section, &list), &list);
    EXPECT_STREQ(optionLookup(&list, "Level")->currentValue(), c.level) << c.text;
    const Option* name = optionLookup(&list, "Name");
    if (c.name) {
      ASSERT_NE(name, nullptr) << c.text;
      EXPECT_STREQ(name->currentValue(), c.name) << c.text;
    } else {
      EXPECT_EQ(name, nullptr) << c.text;
    }
  }
}

TEST_F(Kgr, ResultCodesAndLimits) {
  struct Case {
    const char* file;
    int width, height;  // forced laid-out size, 0: as laid out
    int maxWidth, maxHeight;
    int64_t maxArea;
    int result;
  };
  // A zero limit means no limit: f.png at 9000 wide passes where e.png's 8000 limit fails. g.png's
  // height limit of 10 and h.png's area limit of 100 are exceeded by the laid-out tree of three.
  // The type comes from the extension alone, so .JPG passes while .gif and .jpeg are refused.
  const Case cases[] = {
      {"a.png", 0, 0, 0, 0, 0, KGR_OK},
      {"b.JPG", 0, 0, 0, 0, 0, KGR_OK},
      {"c.gif", 0, 0, 0, 0, 0, KGR_BAD_TYPE},
      {"d.jpeg", 0, 0, 0, 0, 0, KGR_BAD_TYPE},
      {"e.png", 9000, 0, 8000, 0, 0, KGR_TOO_BIG},
      {"f.png", 9000, 0, 0, 0, 0, KGR_OK},
      {"g.png", 0, 0, 0, 10, 0, KGR_TOO_BIG},
      {"h.png", 0, 0, 0, 0, 100, KGR_TOO_BIG},
      // JPEG images stop at 65500 even without a limit.
      {"i.jpg", 0, 65501, 0, 0, 0, KGR_TOO_BIG},
      {"j.jpg", 65501, 0, 70000, 0, 0, KGR_TOO_BIG},
      {"k.png", 0, 65501, 0, 0, 0, KGR_OK},
      // 70000 x 70000 is past 32 bits: the area limit still holds.
      {"l.png", 70000, 70000, 0, 0, 4000000000LL, KGR_TOO_BIG},
  };
  for (const Case& c : cases) {
    // A new diagram is built for every case because kgr_FileSave destroys the one it is given.
    Diagram* d = diagram("Calls", "three");
    TreeDiag* tree = treeOf(d);
    ASSERT_NE(tree, nullptr);
    const int laidWidth = tree->width, laidHeight = tree->height;
    // Overwriting the tree's size makes the saved image that size, so 9000 or 65501 pixel images
    // are asked for without a larger graph.
    if (c.width) tree->width = c.width;
    if (c.height) tree->height = c.height;
    const int diagrams = diagCount();
    const std::string path = out / c.file;
    EXPECT_EQ(kgr_FileSave(d, path.c_str(), c.maxWidth, c.maxHeight, c.maxArea), c.result) << c.file;
    // In every case the count drops by one whatever the result, and a file exists only on KGR_OK.
    EXPECT_EQ(diagCount(), diagrams - 1) << "the diagram is destroyed: " << c.file;
    EXPECT_EQ(fs::exists(path), c.result == KGR_OK) << c.file;
    if (c.result != KGR_OK) continue;
    gdImagePtr image = decode(path);
    ASSERT_NE(image, nullptr) << c.file;
    EXPECT_EQ(gdImageSX(image), c.width ? c.width : laidWidth) << c.file;
    EXPECT_EQ(gdImageSY(image), c.height ? c.height : laidHeight) << c.file;
    gdImageDestroy(image);
  }
  // A null diagram gives KGR_NO_IMAGE, while a missing directory gives KGR_NO_FILE after a diagram
  // was built.
  EXPECT_EQ(kgr_FileSave(nullptr, (out / "x.png").c_str(), 0, 0, 0), KGR_NO_IMAGE);
  EXPECT_EQ(kgr_FileSave(diagram("Calls", "three"), (out / "no/dir.png").c_str(), 0, 0, 0), KGR_NO_FILE);
}

TEST_F(Kgr, DrawViewChecksTheView) {
  const std::string path = out / "v.png";
  EXPECT_EQ(kgr_FileDrawView("Calls", entity("three", "c function"), "Level=1", path.c_str(), 0, 0, 0, 0), KGR_OK);
  EXPECT_TRUE(fs::exists(path));
  // aaa calls nothing: the start relation is missing unless the check is skipped.
  EXPECT_EQ(kgr_FileDrawView("Calls", entity("aaa", "c function"), "", path.c_str(), 0, 0, 0, 0), KGR_NO_RELATION);
  EXPECT_EQ(kgr_FileDrawView("Calls", entity("aaa", "c function"), "", path.c_str(), 0, 0, 0, 1), KGR_OK);
  // An unknown view name and a file entity passed to a function view both give KGR_NO_IMAGE, the
  // latter even with the relation check skipped.
  EXPECT_EQ(kgr_FileDrawView("No such view", entity("three", "c function"), "", path.c_str(), 0, 0, 0, 0),
            KGR_NO_IMAGE);
  EXPECT_EQ(kgr_FileDrawView("Calls", file("t.c"), "", path.c_str(), 0, 0, 0, 1), KGR_NO_IMAGE);
  // The option string reaches the diagram: more levels, a larger image.
  const std::string deep = out / "deep.png";
  ASSERT_EQ(kgr_FileDrawView("Calls", entity("lv1", "c function"), "Level=3", deep.c_str(), 0, 0, 0, 0), KGR_OK);
  gdImagePtr one = decode(path), three = decode(deep);
  ASSERT_TRUE(one && three);
  // path is redrawn for lv1 at one level, this time behind a section header, so the widths
  // compared are those of the same function at one level and at three.
  EXPECT_EQ(kgr_FileDrawView("Calls", entity("lv1", "c function"), "[Calls] Level=1", path.c_str(), 0, 0, 0, 0),
            KGR_OK);
  gdImageDestroy(one);
  one = decode(path);
  EXPECT_GT(gdImageSX(three), gdImageSX(one));
  gdImageDestroy(one);
  gdImageDestroy(three);
}

// The palette indexes along a horizontal run of a tree image.
std::vector<int> row(gdImagePtr image, int x1, int x2, int y) {
  std::vector<int> pixels;
  for (int x = x1; x <= x2; ++x) pixels.push_back(gdImagePalettePixel(image, x, y));
  return pixels;
}

TEST_F(Kgr, NodeOutlines) {
  struct Case {
    const char* look;
    std::vector<int> pattern;  // 1 border, 0 fill, along the top edge from x1
  };
  const Case cases[] = {
      {"Plain", {1, 1, 1, 1, 1, 1, 1, 1}},
      {"Dotted", {1, 0, 1, 0, 1, 0, 1, 0}},
      {"Dashed", {1, 1, 1, 1, 0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    // Builds option strings such as "Look=Dotted".
    Diagram* d = diagram("Calls", "three", (std::string("Look=") + c.look).c_str());
    TreeDiag* tree = treeOf(d);
    // kgr_FileDrawTree neither saves nor destroys the diagram, so the test frees both the image
    // and the diagram itself.
    gdImagePtr image = kgr_FileDrawTree(d);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(gdImageSX(image), tree->width);
    const DiagTreeNode* node = tree->root;
    // The fill differs from white so that the pattern shows.
    ASSERT_NE(node->borderColour, node->background);
    std::vector<int> pattern;
    for (int p : row(image, node->box.x1, node->box.x1 + 7, node->box.y1))
      pattern.push_back(p == node->borderColour ? 1 : (p == node->background ? 0 : -1));
    EXPECT_EQ(pattern, c.pattern) << c.look;
    gdImageDestroy(image);
    diagDestroy(d);
  }

  // Double: a second outline DrawDouble (3) pixels inside.
  Diagram* d = diagram("Calls", "three", "Look=Double");
  gdImagePtr image = kgr_FileDrawTree(d);
  const DiagTreeNode* node = treeOf(d)->root;
  // Halfway down, the left edge is clear of the top and bottom lines, so the five pixels from x1
  // cross the outer line, two fill pixels and the inner line at x1 + 3.
  const int mid = (node->box.y1 + node->box.y2) / 2;
  const std::vector<int> edge = row(image, node->box.x1, node->box.x1 + 4, mid);
  const int b = node->borderColour, f = node->background;
  EXPECT_EQ(edge, (std::vector<int>{b, f, f, b, f}));
  gdImageDestroy(image);
}

TEST_F(Kgr, ColoursBeyondThePaletteMapToTheClosest) {
  Diagram* d = diagram("Calls", "three");
  TreeDiag* tree = treeOf(d);
  // Fill the registry past gd's 256 palette entries; the last is near red.
  while (drawColorCount() < 300) drawColorRegister(drawColorCount() % 7, 100, drawColorCount() % 251);
  const int reddish = drawColorRegister(250, 3, 4);
  // An index above gdMaxColors cannot be used as a palette index directly, so the renderer has to
  // map it.
  ASSERT_GT(reddish, gdMaxColors);
  DiagTreeNode* node = tree->root;
  node->borderColour = reddish;
  gdImagePtr image = kgr_FileDrawTree(d);
  ASSERT_NE(image, nullptr);
  const int p = gdImagePalettePixel(image, node->box.x1, node->box.y1);
  // The drawn pixel must be a real palette entry and must be the one gd itself finds closest to
  // (250, 3, 4).
  ASSERT_LT(p, gdImageColorsTotal(image));
  EXPECT_EQ(p, gdImageColorClosest(image, 250, 3, 4));
  gdImageDestroy(image);
}

TEST_F(Kgr, DeclarationImage) {
  Diagram* d = diagram("Decl", "params");
  DeclDiag* decl = declOf(d);
  ASSERT_NE(decl, nullptr);
  gdImagePtr image = kgr_FileDrawDecl(d);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(gdImageSX(image), decl->width);
  EXPECT_EQ(gdImageSY(image), decl->height);
  const DiagBox& box = decl->centre->box;
  // gdImageColorExact returns -1 for a colour that is not allocated, so these checks also require
  // both colours to be in the palette.
  const int blue = gdImageColorExact(image, 32, 32, 140), red = gdImageColorExact(image, 140, 32, 32);
  // Five pixels down the box's left edge lies on its outline, which is drawn blue.
  EXPECT_EQ(gdImagePalettePixel(image, box.x1, box.y1 + 5), blue);
  // The connector leaves the box's right side DrawArrowWidth (4) below its top.
  const DeclRegion& calls = decl->regions[DECL_OUTER_RIGHT];
  ASSERT_TRUE(calls.visible);
  EXPECT_EQ(gdImagePalettePixel(image, box.x2 + 2, box.y1 + 4), red);
  // The centre's label is drawn in red inside its text box.
  bool label = false;
  // The text box's coordinates are relative to the centre box, hence the added x1 and y1.
  for (int x = box.x1 + decl->centre->textBox.x1; x < box.x1 + decl->centre->textBox.x2; ++x)
    for (int y = box.y1 + decl->centre->textBox.y1; y < box.y1 + decl->centre->textBox.y2; ++y)
      label = label || gdImagePalettePixel(image, x, y) == red;
  EXPECT_TRUE(label);
  gdImageDestroy(image);
}

TEST_F(Kgr, FontsAndMeasuring) {
  kgr_TextMeasure host;
  host.SetFont("", 0);
  // An empty name and size 0 give a size of 10.
  EXPECT_EQ(host.FontSize(), 10);
  // No name gives the default font, the Windows default standing for DejaVu Sans.
  EXPECT_EQ(fs::path(kgr_FontFind("")).filename(), "DejaVuSans.ttf");
  EXPECT_EQ(kgr_FontLocate("no-such-font"), nullptr);
  int w = 0, h = 0;
  host.MeasureText("Hello", &w, &h, 0, 0);
  EXPECT_GT(w, 20);
  EXPECT_GT(h, 5);
  int w2 = 0, h2 = 0;
  // Two equal lines keep the width of one and add to the height.
  kgr_TextExtent("Hello\nHello", &w2, &h2);
  EXPECT_EQ(w2, w);
  EXPECT_GT(h2, h);
  kgr_TextExtent("", &w2, &h2);
  EXPECT_EQ(w2 + h2, 0);

  // Without any font the boxes are drawn and the texts measure nothing.
  const std::vector<std::string> saved = graph_font::systemDirs();
  graph_font::setSystemDirs({});
  host.SetFont("arial", 12);
  kgr_TextExtent("Hello", &w, &h);
  EXPECT_EQ(w + h, 0);
  const std::string path = out / "nofont.png";
  // Drawing still succeeds with no font at all.
  EXPECT_EQ(kgr_FileDrawView("Calls", entity("three", "c function"), "", path.c_str(), 0, 0, 0, 0), KGR_OK);
  graph_font::setSystemDirs(saved);
}

TEST(KgrText, RememberedPixelsAreGdsOwn) {
  kgr_TextMeasure host;
  struct Case {
    const char* text;
    int x, y, size;
  };
  // The repeated "deflate_stored" at 11, 21 requires text drawn earlier at 10, 20 to land at the
  // new position, and -7 puts part of a string outside the image.
  const Case cases[] = {
      {"deflate_stored", 10, 20, 10}, {"two\nlines", 5, 15, 12}, {"clipped at the edge", -7, 4, 10},
      {"Wide WWW", 60, 38, 14},       {"deflate_stored", 11, 21, 10},
  };
  for (const Case& c : cases) {
    host.SetFont("arial", c.size);
    gdImagePtr ours = gdImageCreate(80, 40), theirs = gdImageCreate(80, 40);
    for (gdImagePtr im : {ours, theirs}) {
      // Index 0 is the white background and index 1 the colour both texts are drawn in.
      gdImageColorAllocate(im, 255, 255, 255);
      gdImageColorAllocate(im, 140, 32, 32);
    }
    // Drawing twice into ours must leave the same pixels as one gd call; gd's colour -1 draws
    // index 1 without antialiasing.
    for (int twice = 0; twice < 2; ++twice) kgr_DrawString(ours, c.x, c.y, c.text, 1);
    gdFTStringExtra extra{};
    // The reference uses line spacing 1.05, so the two-line case matches only if kgr_DrawString
    // spaces lines the same way.
    extra.flags = gdFTEX_LINESPACE;
    extra.linespacing = 1.05;
    int brect[8];
    const std::string font = kgr_FontFind("arial");
    // gdImageStringFTEx returns null on success.
    ASSERT_EQ(gdImageStringFTEx(theirs, brect, -1, font.c_str(), c.size, 0.0, c.x, c.y, c.text, &extra), nullptr);
    int set = 0, differ = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x) {
        set += gdImagePalettePixel(theirs, x, y) == 1;
        differ += gdImagePalettePixel(ours, x, y) != gdImagePalettePixel(theirs, x, y);
      }
    // At least 21 set pixels rule out both images being blank, which would otherwise pass the
    // equality check.
    EXPECT_GT(set, 20) << c.text;
    EXPECT_EQ(differ, 0) << c.text;
    gdImageDestroy(ours);
    gdImageDestroy(theirs);
  }
}

// ---- the driver on the sample project, as built

struct Outcome {
  // Stays -1 when the child could not be started or waited for, or did not exit normally.
  int status = -1;
  // Only the first line of the child's standard output.
  std::string output;
};

// Forks and runs args[0] by path with execv, with no PATH search, in dir, with standard output
// sent to dir/run.out. The child exits 127 when the redirect, chdir or exec fails.
Outcome run(const std::vector<std::string>& args, const std::string& dir) {
  const std::string capture = dir + "/run.out";
  Outcome result;
  const pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen(capture.c_str(), "w", stdout) || chdir(dir.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  // A fork failure, a failed wait or a child ended by a signal all return the default Outcome.
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return result;
  result.status = WEXITSTATUS(status);
  std::ifstream in(capture);
  std::getline(in, result.output);
  return result;
}

TEST(KgrDraw, SampleProjectImages) {
  const std::string kenc = KW_BINARY_DIR "/bin/kenc", draw = KW_BINARY_DIR "/bin/kgr_draw";
  // Skipped rather than failed when either binary has not been built.
  if (!fs::exists(kenc) || !fs::exists(draw)) GTEST_SKIP() << "kenc or kgr_draw is not built";
  TempDir dir;
  const fs::path sample = KW_SOURCE_DIR "/home/sample/kenwise_c/fastgrep";
  // kenc creates g.kdc from every .c file of the sample directory, and run's chdir puts the
  // database in dir.
  std::vector<std::string> create{kenc, "-create", "g.kdc"};
  for (const auto& entry : fs::directory_iterator(sample))
    if (entry.path().extension() == ".c") create.push_back(entry.path().string());
  ASSERT_EQ(run(create, dir.path).status, 0);

  const std::string db = dir / "g.kdc";
  auto drawTo = [&](const std::string& name, std::vector<std::string> extra = {}) {
    // Every drawing is of main in the Invocation view with two levels; extra appends further
    // driver arguments.
    std::vector<std::string> args{draw, db, "Invocation", "main", name, "-options", "Level=2"};
    args.insert(args.end(), extra.begin(), extra.end());
    return run(args, dir.path);
  };
  // The driver prints its result code on the first line, 0 for both the PNG and the JPEG.
  const Outcome png = drawTo("r.png"), jpg = drawTo("r.jpg");
  EXPECT_EQ(png.output, "0");
  EXPECT_EQ(png.status, 0);
  EXPECT_EQ(jpg.output, "0");
  gdImagePtr a = decode(dir / "r.png"), b = decode(dir / "r.jpg");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(gdImageSX(a), gdImageSX(b));
  EXPECT_EQ(gdImageSY(a), gdImageSY(b));
  EXPECT_GT(gdImageSX(a), 100);
  const int width = gdImageSX(a);
  gdImageDestroy(a);
  gdImageDestroy(b);

  const Outcome gif = drawTo("r.gif");
  EXPECT_EQ(gif.output, "7");
  EXPECT_NE(gif.status, 0);
  EXPECT_FALSE(fs::exists(dir / "r.gif"));
  // A width limit one pixel below r.png's width makes the driver report 5 and write nothing.
  const Outcome narrow = drawTo("n.png", {"-limits", std::to_string(width - 1), "0", "0"});
  EXPECT_EQ(narrow.output, "5");
  EXPECT_FALSE(fs::exists(dir / "n.png"));

  fs::create_directory(dir / "all");
  // -all draws every entity matching the kind filter into dir/all and reports the count as
  // "written N,".
  const Outcome all = run({draw, db, "Invocation", "-all", "c function ~unknown ~unresolved", dir / "all"}, dir.path);
  EXPECT_EQ(all.status, 0);
  int written = -1;
  ASSERT_EQ(std::sscanf(all.output.c_str(), "written %d,", &written), 1) << all.output;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir / "all")) {
    // Each name must end with ".Invocation.png", which is 15 characters long.
    EXPECT_EQ(entry.path().filename().string().find(".Invocation.png"), entry.path().filename().string().size() - 15);
    ++files;
  }
  EXPECT_GT(written, 0);
  EXPECT_EQ(files, written);
}

}  // namespace kgr_test
