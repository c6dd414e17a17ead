// The Html writer: what each construct writes and how texts and addresses
// are escaped.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "publish/html.h"
#include "util/child_process.h"

namespace {

// What the writes leave in a fresh page.
std::string page(const std::function<void(Html&)>& writes) {
  // The Html object lives in this inner block so that its destructor has run before readFile reads
  // the path back. The TempDir is declared outside the block, so it outlives both.
  TempDir dir;
  const std::string path = dir.file("p.html");
  {
    Html html(path);
    // A new file in a directory that exists must open. Paths that cannot be opened are covered by
    // PageThatCannotBeOpenedWritesNothing below.
    EXPECT_FALSE(html.failed());
    writes(html);
  }
  return readFile(path);
}

TEST(Html, TextEscapesEveryMarkupCharacterAmpersandFirst) {
  struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"a<b & \"c\"/d+e", "a&lt;b &amp; &quot;c&quot;&#47;d&#43;e"},
      {"it's a\\b > c", "it&#39;s a&#92;b &gt; c"},
      {"&lt;", "&amp;lt;"},  // an entity in the text is shown, not read
      {"100% %s %d", "100% %s %d"},
      {"", ""},
  };
  // Each case is checked twice, once through a page write and once through the static convert, so
  // the two must agree. "&lt;" becomes "&amp;lt;": the ampersand is replaced before the other
  // characters bring in '&' of their own. "100% %s %d" passes through unchanged, so the text is
  // never used as a format.
  for (const auto& c : cases) {
    EXPECT_EQ(page([&](Html& h) { h.text(c.text); }), c.written) << c.text;
    EXPECT_EQ(Html::convert(c.text), c.written) << c.text;
  }
  // A null text converts to an empty string.
  EXPECT_EQ(Html::convert(nullptr), "");
}

TEST(Html, DocumentFrame) {
  // html(1) writes the strict doctype, a newline and "<html>"; html(0) writes "</html>" and a
  // newline.
  EXPECT_EQ(page([](Html& h) {
              h.html(1);
              h.html(0);
            }),
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n"
            "<html></html>\n");
  // doctype(2) picks the frameset variant and, unlike html(1), adds no newline.
  EXPECT_EQ(page([](Html& h) { h.doctype(2); }),
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" \"http://www.w3.org/TR/html4/frameset.dtd\">");
  EXPECT_EQ(page([](Html& h) { h.meta(); }),
            "<meta http-equiv='Content-Type' content='text/html; charset=utf-8'>\n");
  // An argument of 1 opens each element and 0 closes it. Only pre and li end their closing tag
  // with a newline. A null attribute string adds nothing to the tag.
  EXPECT_EQ(page([](Html& h) {
              h.pre(1);
              h.pre(0);
              h.listItem(1);
              h.listItem(0);
              h.bold(1);
              h.bold(0);
              h.divAttr(1, "class='x'");
              h.divAttr(0, nullptr);
              h.font(1, nullptr);
              h.font(0, nullptr);
            }),
            "<pre></pre>\n<li></li>\n<b></b><div class='x'></div><font></font>");
}

TEST(Html, TitlesLabelsAndAltTextsAreEscapedAddressesKeepTheirPath) {
  EXPECT_EQ(page([](Html& h) { h.title("<a & b>"); }), "\n<title>&lt;a &amp; b&gt;</title>\n");
  // A third argument of 1 adds SELECTED. The value is escaped inside its single quotes, and the
  // label is escaped as text.
  EXPECT_EQ(page([](Html& h) { h.option("v'1", "A&B", 1); }), "<OPTION SELECTED VALUE='v&#39;1'>A&amp;B\n");
  EXPECT_EQ(page([](Html& h) { h.option("v", "l", 0); }), "<OPTION VALUE='v'>l\n");
  // Quotes, '&' and blanks cannot stand in an attribute as they are; their
  // replacements resolve to the same path. Everything else stays.
  EXPECT_EQ(page([](Html& h) { h.link("dir/my page's&x.html#L1", "a<b", "main"); }),
            "<a href='dir/my%20page&#39;s&amp;x.html#L1' target='main'>a&lt;b</a>");
  // area quotes HREF with double quotes, unlike link's single quotes, but still turns the blank
  // into %20.
  EXPECT_EQ(page([](Html& h) { h.area(1, 2, 3, 4, "a b.html", "it's <x>"); }),
            "<AREA SHAPE='rect' COORDS='1,2,3,4' HREF=\"a%20b.html\" ALT='it&#39;s &lt;x&gt;'>\n");
  EXPECT_EQ(page([](Html& h) { h.imageLink("x\".html", "i.png"); }), "<a href='x&quot;.html'><img src='i.png'></a>");
  EXPECT_EQ(page([](Html& h) { h.linkNewWindow("u.html", "t"); }), "<a href='u.html' target='_blank'>t</a>");
}

TEST(Html, PageThatCannotBeOpenedWritesNothing) {
  TempDir dir;
  const std::string path = dir.file("missing/p.html");
  {
    Html html(path);
    // The directory "missing" does not exist, so the open fails. Every later write, including
    // printf, is then ignored, and close returns false.
    EXPECT_TRUE(html.failed());
    html.html(1);
    html.text("x");
    html.printf("%d", 1);
    EXPECT_FALSE(html.close());
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Html, CloseReportsAWriteThatDidNotReachTheDisk) {
  // /dev/full opens but refuses every write. close must report that the 100000 bytes never landed.
  // The test is skipped where the device is absent.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP();
  Html html("/dev/full");
  ASSERT_FALSE(html.failed());
  html.text(std::string(100000, 'x').c_str());
  EXPECT_FALSE(html.close());
}

}  // namespace
