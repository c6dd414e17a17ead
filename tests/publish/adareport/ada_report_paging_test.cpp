// The rules of the Ada report pages that need no database: page start names
// of count-split reports, letter pages, text report file names and headings.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "publish/adareport/ada_reporthtml.h"
#include "publish/adareport/ada_reporttext.h"
#include "util/fil_tempdir.h"
#include "util/text/report_pages.h"

namespace {

using namespace adarep;
using Names = std::vector<std::string>;

TEST(AdaReportPaging, CountSplitPageStarts) {
  const struct {
    Names names;
    int count;
    Names starts;
    Names pages;  // the page of each name, as digits
  } cases[] = {
      // Equal names stay together: both b on page 0, c starts page 1.
      {{"a", "b", "b", "c"}, 2, {"a", "c"}, {"0", "0", "0", "1"}},
      // d stands alone on the last page.
      {{"a", "b", "c", "d"}, 2, {"a", "c", "d"}, {"0", "0", "1", "2"}},
      // Names that fill a page and only repeat afterwards: one last page.
      {{"a", "b", "b", "b"}, 2, {"a", "b"}, {"0", "1", "1", "1"}},
      // No second start of the same name (its page would stay empty).
      {{"b", "b"}, 2, {"b"}, {"0", "0"}},
      {{"a", "B", "b", "c"}, 2, {"a", "c"}, {"0", "0", "0", "1"}},
      {{}, 2, {}, {}},
  };
  for (const auto& c : cases) {
    const Names starts = pageStartNames(c.names, c.count);
    EXPECT_EQ(starts, c.starts);
    Names pages;
    for (const std::string& name : c.names) pages.push_back(std::to_string(pageOfStartName(starts, name.c_str())));
    EXPECT_EQ(pages, c.pages);
  }
}

TEST(AdaReportPaging, LetterPages) {
  const struct {
    const char* name;
    const char* page;
  } cases[] = {{"_under", "Non-Alpha"}, {"9lives", "Non-Alpha"}, {"", "Non-Alpha"}, {"apple", "A"},
               {"Alpha", "A"},          {"zed", "Z"},            {"Zulu", "Z"},      {"~tilde", "Z"}};
  for (const auto& c : cases) EXPECT_STREQ(letterPageName(letterPageOf(c.name)), c.page) << c.name;
}

TEST(AdaReportPaging, ReportFileNames) {
  const struct {
    const char* prefix;
    const char* path;
  } cases[] = {
      {"rep_%s.txt", "out/rep_dic.txt"},
      {"proj", "out/proj.dic"},
      // Only the first "%s" takes the extension; other conversions stay text.
      {"r%d_%s_%s%n.txt", "out/r%d_dic_%s%n.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(reporttext_ReportPath("out", c.prefix, "dic"), c.path) << c.prefix;
}

TEST(AdaReportPaging, HeadingCentresTheTitle) {
  TempDir dir;
  const std::string title80(80, 'T');
  ASSERT_EQ(reporttextBegin(nullptr, dir.path.c_str(), "h", 0), 0);
  EXPECT_EQ(reporttext_ReportBegin("one", "Title", ""), 2);
  reporttext_ReportEnd();
  EXPECT_EQ(reporttext_ReportBegin("two", title80.c_str(), "sub"), 3);
  reporttext_ReportEnd();
  reporttextEnd();
  auto read = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  EXPECT_EQ(read(dir / "h.one"), std::string(37, ' ') + "Title\n" + std::string(79, '=') + "\n");
  EXPECT_EQ(read(dir / "h.two"), title80 + "\n" + std::string(79, '=') + "\nsub\n");
}

}  // namespace
