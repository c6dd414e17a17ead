// The shared pieces of the HTML report site: colour lines, escaping, the
// frame-page directory of a file, the cache of existing pages and the page
// files' error reporting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cfront/host_recorder.h"
#include "cfront/reports/reporthtml_site.h"
#include "cfront/reports/reporthtml_state.h"
#include "util/fil_tempdir.h"

namespace {

TEST(ReportHtmlColors, LinesGiveUpperCaseHexInListOrder) {
  // The colour list is global, so it is emptied first to keep earlier tests from leaking into this
  // one.
  reporthtml_ColorsClear();
  // Each line is a name, one field that takes no part in the hex value, and then red, green and
  // blue; for example "Keywords,1,0,111,221" gives 00, 6F and DD.
  const char* lines[] = {"Keywords,1,0,111,221", "Grey,0,5,5,5", "Odd,x,  +7,-0,", "Short", "Keywords,0,1,1,1"};
  SyntaxColors_Gethexcolorsfromformatlines(lines, 5);
  // Every line is stored, the duplicate and the malformed ones included, so the list holds 5
  // records.
  ASSERT_EQ(reporthtml_Colors().size(), 5u);
  EXPECT_STREQ(reporthtml_ColorLookup("Keywords"), "006FDD") << "the first record of a name wins";
  EXPECT_STREQ(reporthtml_ColorLookup("Grey"), "050505");
  // "Odd,x,  +7,-0," reads x as the skipped field, "  +7" as 7, "-0" as 0 and the empty field as
  // 0, giving 070000.
  EXPECT_STREQ(reporthtml_ColorLookup("Odd"), "070000");
  EXPECT_STREQ(reporthtml_ColorLookup("Short"), "000000") << "missing fields read as 0";
  EXPECT_EQ(reporthtml_ColorLookup("keywords"), nullptr) << "names match exactly";
  // The class is the record's one-based position in the list: Grey is the second record, so 2; a
  // name that is not listed gives 0.
  EXPECT_EQ(reporthtml_ColorClass("Grey"), 2);
  EXPECT_EQ(reporthtml_ColorClass("None"), 0);
  reporthtml_ColorsClear();
  EXPECT_EQ(reporthtml_ColorLookup("Grey"), nullptr);
}

TEST(ReportHtmlEscape, MarkupCharactersOnly) {
  EXPECT_EQ(reporthtml_Escape("<script>a&b \"q\" 'x'</script>"),
            "&lt;script&gt;a&amp;b &quot;q&quot; 'x'&lt;/script&gt;");
  EXPECT_EQ(reporthtml_Escape(nullptr), "");
}

TEST(ReportHtmlFrameDir, StaysInsideTheOutputDirectory) {
  struct Case {
    const char* rel;
    const char* dir;
    int depth;
  } cases[] = {
      {"src/util/a.c", "src/util", 2}, {"src\\util\\a.c", "src/util", 2}, {"a.c", "", 0},
      {"../../etc/x.c", "etc", 1},     {"/abs//dir/./f.c", "abs/dir", 2}, {"c:/w/f.c", "c_/w", 2},
      {"[vms.dir]f.c", "[vms.dir", 1},
  };
  for (const Case& c : cases) {
    // The depth starts at -1, so the test can see it being written even when the answer is 0.
    int depth = -1;
    EXPECT_EQ(reporthtml_FrameDir(c.rel, &depth), c.dir) << c.rel;
    EXPECT_EQ(depth, c.depth) << c.rel;
  }
}

TEST(ReportHtmlFoundFiles, CachesUpToTheCapacity) {
  TempDir dir;
  const std::string a = dir.write("a.html", "x");
  const std::string b = dir / "b.html";
  const std::string c = dir / "c.html";
  // With room for two answers, b (missing, 0) and a (present, 1) fill the list.
  reporthtml_SizeFilesLoadedList(2);
  EXPECT_EQ(FindIfFileAlreadyFoundOrAddtoList(b.c_str()), 0);
  EXPECT_EQ(FindIfFileAlreadyFoundOrAddtoList(a.c_str()), 1);
  dir.write("b.html", "y");
  dir.write("c.html", "z");
  // b now exists on disk, but its stored answer of 0 is returned.
  EXPECT_EQ(FindIfFileAlreadyFoundOrAddtoList(b.c_str()), 0) << "the stored answer is kept";
  EXPECT_EQ(FindIfFileAlreadyFoundOrAddtoList(c.c_str()), 1) << "a full list tests without storing";
  std::filesystem::remove(c);
  // Removing c and getting 0 shows that the earlier answer for c was never stored.
  EXPECT_EQ(FindIfFileAlreadyFoundOrAddtoList(c.c_str()), 0);
  DeleteFilesLoadedList();
  // After the list is cleared, b is tested on disk again and found.
  EXPECT_EQ(FindIfFileAlreadyFoundOrAddtoList(b.c_str()), 1) << "a cleared list tests again";
}

TEST(ReportHtmlPage, FailuresAreReportedWithCode18) {
  TempDir dir;
  HostRecorder host;
  // Messages posted during report runs go to the recorder, which keeps each one's code and file.
  kencSetCallback(HostRecorder::callback, KENC_RUN_REPORT);
  {
    reporthtml::Page page;
    // Opening a page in a directory that does not exist fails and posts one message.
    EXPECT_FALSE(page.open(dir / "missing/p.html"));
    EXPECT_FALSE(page.isOpen());
  }
  // /dev/full opens but refuses every byte, so the failure only shows when the page is closed; the
  // case is skipped where the device does not exist.
  if (std::filesystem::exists("/dev/full")) {
    reporthtml::Page page;
    ASSERT_TRUE(page.open("/dev/full"));
    // 64 KiB is written so that the bytes must actually be sent to the device before the close.
    page.put(std::string(1 << 16, 'x'));
    EXPECT_FALSE(page.close()) << "a page that did not reach the disk is a failure";
  }
  {
    reporthtml::Page page;
    ASSERT_TRUE(page.open(dir / "ok.html"));
    page.printf("<b>%d</b>", 7);
    // A page that is written and closed normally posts no message.
    EXPECT_TRUE(page.close());
  }
  // The first message comes from the page that could not be opened, with the page's full path as
  // its file.
  ASSERT_GE(host.msgs.size(), 1u);
  EXPECT_EQ(host.msgs[0].code, 18);
  EXPECT_EQ(host.msgs[0].file, dir / "missing/p.html");
  if (std::filesystem::exists("/dev/full")) {
    // Exactly two messages means the successful page added none.
    ASSERT_EQ(host.msgs.size(), 2u);
    EXPECT_EQ(host.msgs[1].code, 18);
    EXPECT_EQ(host.msgs[1].file, "/dev/full");
  }
  std::ifstream in(dir / "ok.html");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "<b>7</b>");
}

}  // namespace
