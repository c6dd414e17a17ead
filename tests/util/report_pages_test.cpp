// The shared pieces of the HTML report sites: escaping for pages and for
// script strings, frame-page directories that stay inside the site, and the
// colour lines of the project settings.
#include "util/text/report_pages.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportPages, EscapesForPagesAndScripts) {
  EXPECT_EQ(htmlEscape("a<b>&\"c\""), "a&lt;b&gt;&amp;&quot;c&quot;");
  EXPECT_EQ(htmlEscape(nullptr), "");
  EXPECT_EQ(scriptStringText("C:\\src\\\"x\"</script>\n"), "C:\\\\src\\\\\\\"x\\\"\\x3C/script\\x3E\\n");
}

TEST(ReportPages, FrameDirectoriesStayInsideTheSite) {
  const struct {
    const char* rel;
    const char* dir;
    int depth;
  } cases[] = {
      {"a.adb", "", 0},
      {"src\\a.adb", "src", 1},
      {"src/sub/a.adb", "src/sub", 2},
      {"../../etc/a.adb", "etc", 1},
      {"/abs/path/a.adb", "abs/path", 2},
      {"C:\\work\\a.adb", "C_/work", 2},
      {"disk:[dir.sub]a.adb", "disk_[dir.sub", 1},
      {"./x/./a.adb", "x", 1},
  };
  for (const auto& c : cases) {
    int depth = -1;
    EXPECT_EQ(frameDirOf(c.rel, &depth), c.dir) << c.rel;
    EXPECT_EQ(depth, c.depth) << c.rel;
  }
}

TEST(ReportPages, ColourLines) {
  const struct {
    const char* line;
    const char* name;
    const char* colour;
  } cases[] = {
      {"Keywords,1,0,10,255", "Keywords", "000AFF"},
      {"Comments,0,255,0,0", "Comments", "FF0000"},
      {"Short,1", "Short", "000000"},
      {"Wide,1,256,-1,16", "Wide", "00FF10"},
  };
  for (const auto& c : cases) {
    const ReportColour colour = reportColourOfLine(c.line);
    EXPECT_EQ(colour.name, c.name);
    EXPECT_EQ(colour.colour, c.colour) << c.line;
  }
}

}  // namespace
