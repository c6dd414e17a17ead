// The pull XML reader: the items a caller sees, skipping, decoding, and
// broken input that ends instead of looping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfront/projimport/xml.h"
#include "util/fil_tempdir.h"

namespace {

// One item as "code name=value" (none shown as "-").
std::string item(int code, const char* name, const char* value) {
  return std::to_string(code) + " " + (name ? name : "-") + "=" + (value ? value : "-");
}

// Every item of the document, opening every start tag (its attributes and
// children are read), with a guard against a reader that stops moving.
std::vector<std::string> walk(const std::string& text) {
  Xml xml = Xml::FromText(text);
  std::vector<std::string> out;
  for (size_t steps = 0; steps < text.size() * 4 + 8; ++steps) {
    const char* name = nullptr;
    const char* value = nullptr;
    int code = xml.Next(&name, &value);
    out.push_back(item(code, name, value));
    if (code == Xml::EndOfDocument) return out;
    if (code == Xml::StartTag) xml.BeginAttributes();
    if (code == Xml::EndOfElement) xml.EndElement();
  }
  out.push_back("no end");
  return out;
}

TEST(Xml, ItemsOfEmptyElementTag) {
  EXPECT_EQ(walk("<Tool Name=\"x\" PreprocessorDefinitions=\"A;B\"/>"),
            (std::vector<std::string>{"2 Tool=-", "0 Name=x", "0 PreprocessorDefinitions=A;B", "3 -=-",
                                      "4 -=-"}));
}

TEST(Xml, ItemsOfDocuments) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      // A declaration is skipped; text comes back undecoded, values decoded.
      {"<?xml version=\"1.0\"?>\n<a v=\"&quot;q&quot; &amp;quot;\">x &amp; y</a>",
       {"2 a=-", "0 v=\"q\" &quot;", "1 -=x &amp; y", "3 -=-", "4 -=-"}},
      // An empty quoted value is no value, as is a name without one.
      {"<a e=\"\" f g='1'></a>", {"2 a=-", "0 e=-", "0 f=-", "0 g=1", "3 -=-", "4 -=-"}},
      // "<!" begins an element without a name: a comment is not recognised
      // (and that element is never closed).
      {"<!-- c --><b/>", {"2 -=-", "0 --=-", "0 c=-", "0 --=-", "2 b=-", "3 -=-", "4 -=-"}},
      // Unclosed quote, tag and declaration run to the end.
      {"<a v=\"open", {"2 a=-", "0 v=-", "4 -=-"}},
      {"<a", {"2 a=-", "4 -=-"}},
      {"<?xml ", {"4 -=-"}},
      {"", {"4 -=-"}},
      // Characters that begin nothing in a tag are stepped over; a quote met
      // after a name still opens its value.
      {"<a =\"x\" & b=\"1\">", {"2 a=-", "0 x= & b=", "0 1=-", "4 -=-"}},
  };
  for (const Case& c : cases) EXPECT_EQ(walk(c.text), c.items) << c.text;
}

TEST(Xml, StartTagNotOpenedIsSkippedWithItsChildren) {
  Xml xml = Xml::FromText("<root><skip a=\"1\"><x><y/></x>t</skip><keep/></root>");
  const char* name = nullptr;
  ASSERT_EQ(xml.Next(&name, nullptr), Xml::StartTag);
  xml.BeginAttributes();
  ASSERT_EQ(xml.Next(&name, nullptr), Xml::StartTag);
  EXPECT_STREQ(name, "skip");
  ASSERT_EQ(xml.Next(&name, nullptr), Xml::StartTag);  // skip was not opened
  EXPECT_STREQ(name, "keep");
  EXPECT_EQ(xml.EndElement(), Xml::EndOfElement);  // the rest of root, keep included
  EXPECT_EQ(xml.Next(&name, nullptr), Xml::EndOfDocument);
}

TEST(Xml, ClosedStateRepeatsUntilTheParentResumes) {
  Xml xml = Xml::FromText("<a><b/></a>");
  xml.Next(nullptr, nullptr);
  xml.BeginAttributes();
  xml.Next(nullptr, nullptr);
  xml.BeginAttributes();
  EXPECT_EQ(xml.Next(nullptr, nullptr), Xml::EndOfElement);  // b's "/>"
  EXPECT_EQ(xml.Next(nullptr, nullptr), Xml::EndOfElement);  // still closed
  EXPECT_EQ(xml.EndElement(), Xml::EndOfElement);
  EXPECT_EQ(xml.Next(nullptr, nullptr), Xml::EndOfElement);  // a's end tag
  EXPECT_EQ(xml.EndElement(), Xml::EndOfElement);
  EXPECT_EQ(xml.Next(nullptr, nullptr), Xml::EndOfDocument);
}

TEST(Xml, DeepNestingIsSkippedWithoutRecursion) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "<a>";
  Xml xml = Xml::FromText(text);
  EXPECT_EQ(xml.Next(nullptr, nullptr), Xml::StartTag);
  EXPECT_EQ(xml.Next(nullptr, nullptr), Xml::EndOfDocument);
}

TEST(Xml, FileThatCannotBeLoadedEndsAtOnce) {
  TempDir dir;
  Xml missing((dir / "none.vcproj").c_str());
  EXPECT_FALSE(missing.Loaded());
  EXPECT_EQ(missing.Next(nullptr, nullptr), Xml::EndOfDocument);
  Xml present(dir.write("p.xml", "<p/>\r\n").c_str());
  EXPECT_EQ(present.Next(nullptr, nullptr), Xml::StartTag);
}

TEST(Xml, TempSlots) {
  const char text[] = "a&lt;b&amp;amp;";
  EXPECT_EQ(Xml::Temp1(text, text), nullptr);
  EXPECT_EQ(Xml::Temp1(nullptr, text), nullptr);
  EXPECT_STREQ(Xml::Temp2(text, text + sizeof text - 1, 1), "a<b&amp;");
  EXPECT_STREQ(Xml::Temp2(text, text + 5, 0), "a&lt;");
}

}  // namespace
