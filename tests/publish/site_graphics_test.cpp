// The site's entity diagrams: image names, the levels tried while an image
// is too big, which views an entity gets, the image type, failures, and a
// whole site drawn by the real renderer whose graphics arrays name images
// that exist, are PNG within the limits and are escaped on the page.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "graph/diagrams/kgr.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/run.h"
#include "publish/site_pages.h"
#include "publish_support.h"
#include "util/system/vlthome.h"

namespace {

namespace fs = std::filesystem;
using namespace publishtest;

// Image names are "e", the id, the view title and the type, joined by dots. Spaces and tabs are
// dropped, dots kept, and any other character outside letters and digits becomes "_", byte by
// byte, so the two bytes of a non-ASCII letter give "__". The sub-directory is "g" plus the id
// divided by 1000: 1234 gives g1 and 999 gives g0. Results with no text of their own read "unknown
// problem".
TEST(SiteGraphicsNames, ImageNamesSubDirectoriesAndProblems) {
  struct Case {
    int id;
    const char* view;
    const char* type;
    const char* name;
    const char* subDir;
  };
  const Case cases[] = {
      {23, "Call Tree", "png", "e23.CallTree.png", "g0"},
      {1234, "Call Tree", "png", "e1234.CallTree.png", "g1"},
      {999, "Invocation", "jpg", "e999.Invocation.jpg", "g0"},
      {7, "It's ../../x <Calls> & co", "png", "e7.It_s.._.._x_Calls__co.png", "g0"},
      {8, "a\\b/c:d\"e%f?g#h\ti\xc3\xa9", "png", "e8.a_b_c_d_e_f_g_hi__.png", "g0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(siteGraphicsImageName(c.id, c.view, c.type), c.name) << c.view;
    EXPECT_EQ(siteGraphicsSubDir(c.id), c.subDir) << c.id;
  }
  const std::map<int, std::string> problems = {{0, "ok"},
                                               {3, "no font available"},
                                               {4, "no image specified"},
                                               {5, "image too big"},
                                               {6, "unable to create file"},
                                               {7, "unsupported file type"},
                                               {2, "unknown problem"},
                                               {99, "unknown problem"}};
  for (const auto& [result, text] : problems) EXPECT_EQ(siteGraphicsProblem(result), text) << result;
}

// One call of the renderer.
struct Draw {
  std::string view;
  std::string entity;
  std::string options;
  std::string path;
  int maxWidth = 0;
  int maxHeight = 0;
  int64_t maxArea = 0;
  int skipRule = 0;
};

// Shared between fakeRenderer and the tests; SetUp and publish() clear it.
std::vector<Draw>& draws() {
  static std::vector<Draw> all;
  return all;
}
// The fake's answer to a call (0 when unset).
std::function<int(const Draw&)>& answer() {
  // Set per case; an empty function makes every call succeed.
  static std::function<int(const Draw&)> rule;
  return rule;
}

// Records the call, with null strings kept as empty, and answers from the rule. It writes no file.
int fakeRenderer(const char* view, KdbEntity* entity, const char* options, const char* path, int maxWidth,
                 int maxHeight, int64_t maxArea, int skipRule) {
  draws().push_back({view ? view : "", kdbEntityName(entity), options ? options : "", path ? path : "", maxWidth,
                     maxHeight, maxArea, skipRule});
  return answer() ? answer()(draws().back()) : KGR_OK;
}

// top calls mid and leaf, mid calls leaf, leaf calls nothing, and lonely is an object that nothing
// uses.
const char* const kCalls =
    "int leaf(void) { return 1; }\n"
    "int mid(void) { return leaf(); }\n"
    "int top(void) { return mid() + leaf(); }\n"
    "int lonely;\n";

// A C project published (the site only) into out/ with a fake renderer.
class SiteGraphicsTest : public PublishTest {
 protected:
  void SetUp() override {
    PublishTest::SetUp();
    draws().clear();
    answer() = nullptr;
    siteSetRenderer(fakeRenderer);
  }
  // A null renderer selects the real one, so later tests never reach this fake.
  void TearDown() override {
    siteSetRenderer(nullptr);
    answer() = nullptr;
    PublishTest::TearDown();
  }
  void create(const std::string& text = kCalls) {
    createC({{"calls.c", text}});
    cProjSetZpOutputDir(dir.file("out").c_str());
    setReports({1, 0, 0, 0, 0, 0, 0});
  }
  // Both lists are cleared so that each publish is judged on its own calls and messages.
  int publish() {
    received().clear();
    draws().clear();
    return GenerateReports(capture, 0);
  }
  // The renderer's calls for one view and entity.
  std::vector<Draw> drawsOf(const std::string& view, const std::string& entity) {
    std::vector<Draw> out;
    for (const Draw& d : draws())
      if (d.view == view && d.entity == entity) out.push_back(d);
    return out;
  }
  // The graphics array entries of an entity's page.
  std::vector<std::string> graphicsOf(const char* name, const char* kinds) {
    // Looks up the first entity matching both the name and the kinds, reads its page at
    // out/nav/html<id/1000>/ib<id>.html, and returns each "graphics[n]={...};" text it finds
    // there. A missing entity fails the test and yields no entries.
    KdbEntity** all = nullptr;
    int count = 0;
    kdbListEntity(&all, &count);
    for (int i = 0; i < count; ++i) {
      if (std::string(kdbEntityName(all[i])) != name || !kdbIsKind(kdbEntityKind(all[i]), kinds)) continue;
      const int id = kdbEntityId(all[i]);
      const std::string page = readFile(dir.file("out/nav/html" + std::to_string(id / 1000) + "/ib" +
                                                 std::to_string(id) + ".html"));
      std::vector<std::string> entries;
      const std::regex entry(R"(graphics\[\d+\]=\{[^\n]*\};)");
      for (auto it = std::sregex_iterator(page.begin(), page.end(), entry); it != std::sregex_iterator(); ++it)
        entries.push_back(it->str());
      return entries;
    }
    ADD_FAILURE() << "no entity " << name;
    return {};
  }
  static std::vector<std::string> optionsOf(const std::vector<Draw>& calls) {
    std::vector<std::string> out;
    for (const Draw& d : calls) out.push_back(d.options);
    return out;
  }
};

// The renderer is tried at the preferred level and then at each lower level for as long as it
// answers too big, with "all" tried before 5. A success lists the view on the page, and running
// out of levels lists nothing and warns of nothing. Any other failure stops after the first try
// and warns.
TEST_F(SiteGraphicsTest, LevelsTriedWhileTheImageIsTooBig) {
  struct Case {
    const char* name;
    const char* preferences;
    std::function<int(const Draw&)> rule;
    std::vector<std::string> tried;
    bool recorded;
    const char* warning;
  };
  // "Level=all" counts as 6 so it lies above every numbered level; options without a level always
  // succeed.
  const auto tooBigAbove = [](int level) {
    return [level](const Draw& d) {
      if (d.options.rfind("Level=", 0) != 0) return KGR_OK;  // a view without levels
      // "Level=3".substr(6) is "3".
      const int at = d.options == "Level=all" ? 6 : std::stoi(d.options.substr(6));
      return at > level ? KGR_TOO_BIG : KGR_OK;
    };
  };
  // A tree 9000 pixels wide at every level.
  const auto wide = [](const Draw& d) { return d.maxWidth > 0 && d.maxWidth < 9000 ? KGR_TOO_BIG : KGR_OK; };
  const Case cases[] = {
      {"the default of one level", "", nullptr, {"Level=1"}, true, nullptr},
      {"all levels down to two",
       "[Invocation]Level=All Levels;",
       tooBigAbove(2),
       {"Level=all", "Level=5", "Level=4", "Level=3", "Level=2"},
       true,
       nullptr},
      {"too wide at every level",
       "[Invocation]Level=All Levels;",
       wide,
       {"Level=all", "Level=5", "Level=4", "Level=3", "Level=2", "Level=1"},
       false,
       nullptr},
      {"three levels, the file fails",
       "[Invocation]Level=3 Levels;",
       [](const Draw&) { return KGR_NO_FILE; },
       {"Level=3"},
       false,
       "warning: image creation failed for view: Invocation, unable to create file"},
      {"an unknown result", "", [](const Draw&) { return 42; }, {"Level=1"}, false,
       "warning: image creation failed for view: Invocation, unknown problem"},
  };
  create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty string leaves the default of one level.
    cProjSetGraphicsPreferenceString(c.preferences);
    answer() = c.rule;
    EXPECT_EQ(publish(), RUN_OK);
    const std::vector<Draw> calls = drawsOf("Invocation", "top");
    EXPECT_EQ(optionsOf(calls), c.tried);
    for (const Draw& d : calls) {
      // The same limits are passed on every try, whatever the level.
      EXPECT_EQ(d.maxWidth, 8000);
      EXPECT_EQ(d.maxHeight, 6000);
      EXPECT_EQ(d.maxArea, 0);
      EXPECT_EQ(d.skipRule, 1);
    }
    bool listed = false;
    for (const std::string& entry : graphicsOf("top", "c function"))
      listed = listed || contains(entry, "vname:'Invocation'");
    EXPECT_EQ(listed, c.recorded);
    std::vector<std::string> warnings;
    for (const std::string& text : texts())
      if (contains(text, "image creation failed")) warnings.push_back(text);
    if (c.warning) {
      // Every view of every entity failed alike: one warning per call.
      EXPECT_NE(std::find(warnings.begin(), warnings.end(), c.warning), warnings.end());
    } else {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
  }
}

// A view is drawn only for entities its start rule matches and that have the relation to show.
// Neither view is drawn for the file, and no Include view is drawn for top.
TEST_F(SiteGraphicsTest, ViewsOfAnEntityByStartRuleRelationsAndChoice) {
  create();
  EXPECT_EQ(publish(), RUN_OK);
  struct Case {
    const char* entity;
    const char* view;
    bool drawn;
  };
  const Case cases[] = {
      {"top", "Invocation", true},    {"top", "Callby", false},   // nothing calls top
      {"leaf", "Invocation", false},  {"leaf", "Callby", true},   // leaf calls nothing
      {"lonely", "Invocation", false}, {"lonely", "Callby", false},  // an object: no start rule matches
      {"calls.c", "Invocation", false}, {"top", "Include", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(drawsOf(c.view, c.entity).size(), c.drawn ? 1u : 0u) << c.entity << " " << c.view;
  for (const std::string& text : texts()) EXPECT_FALSE(contains(text, "image creation failed")) << text;
  // What is drawn is listed, with its image under graphics/g0.
  const std::vector<Draw> top = drawsOf("Invocation", "top");
  ASSERT_EQ(top.size(), 1u);
  const std::string file = fs::path(top[0].path).filename().string();
  EXPECT_EQ(fs::path(top[0].path).parent_path(), fs::path(dir.file("out/nav/graphics/g0")));
  const std::vector<std::string> entries = graphicsOf("top", "c function");
  EXPECT_NE(std::find_if(entries.begin(), entries.end(),
                         [&](const std::string& e) {
                           return contains(e, "vname:'Invocation',file:'" + file + "'");
                         }),
            entries.end());

  // A view the graphics choices turn off is not drawn for anyone.
  CProjGraphicsChoice off[] = {{"Invocation", 0}};
  cProjSetZpGraphicsChoices(off, 1);
  EXPECT_EQ(publish(), RUN_OK);
  EXPECT_TRUE(drawsOf("Invocation", "top").empty());
  EXPECT_EQ(drawsOf("Callby", "leaf").size(), 1u);
  // Graphics off: nothing drawn, no array.
  cProjSetZpGraphics(0);
  EXPECT_EQ(publish(), RUN_OK);
  EXPECT_TRUE(draws().empty());
}

TEST_F(SiteGraphicsTest, ImageTypeFromTheProjectSetting) {
  struct Case {
    const char* setting;
    const char* extension;
    bool warned;
  };
  // The setting is matched regardless of case; an unknown or empty type falls back to ".png" with
  // a warning.
  const Case cases[] = {{"png", ".png", false}, {"JPG", ".jpg", false}, {"gif", ".png", true}, {"", ".png", true}};
  create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    cProjSetZpGraphicsFileType(c.setting);
    EXPECT_EQ(publish(), RUN_OK);
    ASSERT_FALSE(draws().empty());
    for (const Draw& d : draws()) EXPECT_EQ(fs::path(d.path).extension(), c.extension) << d.path;
    EXPECT_EQ(saw(std::string("unknown type \"") + c.setting + "\", using \".png\""), c.warned);
  }
}

// A plain file at the g0 path makes creating the directory fail; the site stops before any image
// is drawn.
TEST_F(SiteGraphicsTest, AnUncreatableDirectoryStopsTheSite) {
  create();
  // A file where the image directory belongs.
  write(dir.file("out/nav/graphics/g0"), "in the way");
  publish();
  EXPECT_TRUE(saw("Unable to create directory: " + dir.file("out/nav/graphics/g0")));
  EXPECT_TRUE(draws().empty());
}

// PNG width and height from the header; 0 by 0 for anything else.
std::pair<int, int> pngSize(const std::string& path) {
  const std::string data = readFile(path);
  if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  auto at = [&](size_t i) {
    return (static_cast<unsigned char>(data[i]) << 24) | (static_cast<unsigned char>(data[i + 1]) << 16) |
           (static_cast<unsigned char>(data[i + 2]) << 8) | static_cast<unsigned char>(data[i + 3]);
  };
  return {static_cast<int>(at(16)), static_cast<int>(at(20))};
}

// The real renderer, with the installation's views and two more: "Call
// Tree", and one whose title quotes, addresses a parent directory and holds
// markup.
TEST_F(SiteGraphicsTest, EverySiteImageExistsIsAPngWithinTheLimitsAndIsEscaped) {
  // Null brings back the real renderer for this test.
  siteSetRenderer(nullptr);
  const std::string home = dir.file("home");
  // The installation home is copied so that views can be appended to c.cfg without touching the
  // source tree.
  fs::copy(KW_SOURCE_DIR "/home", home, fs::copy_options::recursive);
  {
    std::ofstream cfg(home + "/conf/kenwise/configs/c.cfg", std::ios::app);
    for (const char* title : {"Call Tree", "It's ../../x <Calls> & co"})
      cfg << "Tree VIEW \"" << title << "\" {\n  StartEntity: c function ~unknown ~unresolved;\n"
          << "  Relation: c call ~inactive;\n  Entity: c function;\n"
          << "  OPTION \"Level\" [Relayout] = \"1 Level\" { Level: 1; }\n"
          << "  OPTION \"Level\" = \"All Levels\" { Level: 0; }\n}\n";
    // A function's alias of its file's diagram, under the same title.
    cfg << "Tree VIEW \"File Functions\" {\n  StartEntity: c file ~unknown ~unresolved;\n"
        << "  Relation: c define;\n  Entity: c function;\n}\n"
        << "Alias VIEW \"File Functions\" {\n  StartEntity: c function;\n  AliasView: \"File Functions\";\n"
        << "  Relation: c definein;\n  Entity: c file;\n}\n";
  }
  // The home must be set before create(), since the database takes its views from it when it
  // opens.
  vlthomeSet(home.c_str());
  create();  // the database opens with the views of that home
  EXPECT_EQ(publish(), RUN_OK);
  for (const std::string& text : texts()) EXPECT_FALSE(contains(text, "image creation failed")) << text;

  const std::string nav = dir.file("out/nav");
  // Captures the entity id, view title and file name, each quoted with single quotes and allowing
  // backslash escapes inside.
  const std::regex entry(R"(graphics\[\d+\]=\{eid:'(\d+)',vname:'((?:[^'\\]|\\.)*)',file:'((?:[^'\\]|\\.)*)'\};)");
  std::set<std::string> views;
  int images = 0;
  // Only entity pages, named "ib" plus the id, hold graphics arrays.
  for (const auto& page : fs::recursive_directory_iterator(nav)) {
    if (page.path().filename().string().rfind("ib", 0) != 0) continue;
    const std::string text = readFile(page.path().string());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
      const int eid = std::stoi((*it)[1]);
      const std::string file = (*it)[3];
      views.insert((*it)[2]);
      // The image lies under g<eid/1000>, the same sub-directory siteGraphicsSubDir gives.
      const std::string image = nav + "/graphics/g" + std::to_string(eid / 1000) + "/" + file;
      const auto [width, height] = pngSize(image);
      EXPECT_GT(width, 0) << image;
      EXPECT_LE(width, 8000) << image;
      EXPECT_GT(height, 0) << image;
      EXPECT_LE(height, 6000) << image;
      ++images;
    }
  }
  EXPECT_GT(images, 5);
  EXPECT_TRUE(views.count("Invocation"));
  EXPECT_TRUE(views.count("Call Tree"));
  // On the page the apostrophe is backslash-escaped, and "<", ">" and "&" are written as \x3c,
  // \x3e and \x26.
  EXPECT_TRUE(views.count(R"(It\'s ../../x \x3cCalls\x3e \x26 co)"));
  // The lambda yields a null entity if top is missing.
  const std::string top = std::to_string(kdbEntityId([] {
    KdbEntity** all = nullptr;
    int count = 0;
    kdbListEntity(&all, &count);
    for (int i = 0; i < count; ++i)
      if (std::string(kdbEntityName(all[i])) == "top") return all[i];
    return static_cast<KdbEntity*>(nullptr);
  }()));
  EXPECT_TRUE(exists(nav + "/graphics/g0/e" + top + ".CallTree.png"));
  // The alias draws nothing of its own: top's page lists its file's image.
  const std::vector<std::string> topGraphics = graphicsOf("top", "c function");
  std::string alias;
  for (const std::string& e : topGraphics)
    if (contains(e, "vname:'File Functions'")) alias = e;
  std::smatch m;
  // The alias entry points at the file's image: the eid and the number in the file name must agree
  // and differ from top's id.
  const std::regex aliasEntry(R"(eid:'(\d+)',vname:'File Functions',file:'e(\d+)\.FileFunctions\.png')");
  ASSERT_TRUE(std::regex_search(alias, m, aliasEntry)) << alias;
  EXPECT_EQ(m[1], m[2]);
  EXPECT_NE(m[1], top);
  EXPECT_FALSE(exists(nav + "/graphics/g0/e" + top + ".FileFunctions.png"));
  // The title with "../" stays a single file inside g0 under its rewritten name.
  EXPECT_TRUE(exists(nav + "/graphics/g0/e" + top + ".It_s.._.._x_Calls__co.png"));
  // Nothing was written outside the graphics tree.
  EXPECT_FALSE(exists(nav + "/x"));
  EXPECT_FALSE(exists(dir.file("out/x")));
  for (const auto& file : fs::recursive_directory_iterator(nav)) {
    const std::string ext = file.path().extension().string();
    // Any PNG outside a graphics/g<N> directory must lie directly in nav.
    if (ext == ".png" && file.path().parent_path().parent_path() != fs::path(nav + "/graphics")) {
      EXPECT_EQ(file.path().parent_path(), fs::path(nav)) << file.path();  // the template's own buttons
    }
  }
}

}  // namespace
