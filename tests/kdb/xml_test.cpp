// The XML writer and reader: exact compact and pretty texts, escaping round
// trips, and damaged texts that must end in Error or EndOfDocument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kdb/xml/reader.h"
#include "kdb/xml/writer.h"
#include "util/system/dbc.h"

namespace {

// Builds a depends record in compact mode with one data child per value and returns its text. With
// no values, the kind element closes itself.
std::string dependsText(const std::string& kind, const std::vector<std::string>& values) {
  XmlWriter w(false);
  w.BeginElement("depends");
  w.BeginElement("kind");
  w.Attribute("name", kind);
  for (const auto& v : values) {
    w.BeginElement("data");
    w.Attribute("value", v);
    w.EndElement();
  }
  w.EndElement();
  w.EndElement();
  std::string out;
  w.Text(out);
  return out;
}

TEST(XmlWriter, CompactDependsRecord) {
  EXPECT_EQ(dependsText("includes", {"a.h"}),
            "<depends><kind name=\"includes\"><data value=\"a.h\"/></kind></depends>");
  // An element that has attributes but no children is closed with "/>".
  EXPECT_EQ(dependsText("k", {}), "<depends><kind name=\"k\"/></depends>");
  XmlWriter empty(false);
  empty.BeginElement("depends");
  empty.EndElement();
  std::string out;
  empty.Text(out);
  EXPECT_EQ(out, "<depends/>");
}

TEST(XmlWriter, PrettyAndTypedAttributes) {
  XmlWriter w(true);
  w.BeginElement("a");
  w.Attribute("flag", true);
  w.Attribute("n", -42);
  w.Attribute("s", "x");
  w.BeginElement("b");
  w.Data("t<u");
  w.EndElement();
  w.EndElement();
  std::string out;
  w.Text(out);
  // Pretty mode puts each attribute on its own tab-indented line and indents tags by depth. Data
  // sits alone on its line, unindented, with "<" escaped.
  EXPECT_EQ(out, "<a\n\tflag=\"true\"\n\tn=\"-42\"\n\ts=\"x\">\n\t<b>\nt&lt;u\n\t</b>\n</a>\n");
}

TEST(XmlWriter, EscapesAmpersandFirst) {
  // Replacing & first stops the entities made for the other characters from being escaped again;
  // so an input of "&lt;" becomes "&amp;lt;".
  EXPECT_EQ(XmlWriter::Escape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
  EXPECT_EQ(XmlWriter::Escape("&lt;"), "&amp;lt;");
  EXPECT_EQ(XmlWriter::Escape("plain"), "plain");
}

TEST(XmlWriter, MisuseIsAContractFailure) {
  // Kept static so that the lambda can reach it without a capture.
  static std::vector<std::string> failures;
  failures.clear();
  dbcSetFailureCallback([](int, const char* text, int, const char*, const char*) { failures.push_back(text); });
  XmlWriter w(false);
  // EndElement with no element open is the first failure.
  w.EndElement();
  w.Attribute("a", "b");
  w.BeginElement("x");
  w.Data("d");
  // An attribute after data on the same element gives the fourth failure. The second and third
  // come from the attribute written outside any element.
  w.Attribute("a", "b");
  dbcSetFailureCallback(nullptr);
  // The attribute outside any element fails both of its checks.
  ASSERT_EQ(failures.size(), 4u);
  EXPECT_NE(failures[0].find("not within Element"), std::string::npos);
  EXPECT_NE(failures[1].find("not within Element"), std::string::npos);
  EXPECT_NE(failures[3].find("Data has been written already"), std::string::npos);
  std::string out;
  w.Text(out);
  // The failed calls wrote nothing, and x is still open, so the text is only "<x>d".
  EXPECT_EQ(out, "<x>d");
}

// Every value, entity texts included, comes back unchanged through the
// attribute and through data (data loses only leading white space, which the
// reader skips before deciding what follows a tag).
TEST(XmlRoundTrip, ValuesComeBackUnchanged) {
  // The values include entity-like text, an empty string, surrounding spaces, a lone ampersand,
  // and non-ASCII and control bytes.
  const std::vector<std::string> values = {"&lt;", "&amp;", "&amp;lt;", "a<b>&\"c'", "&apos;&quot;", "", "  x  ",
                                           "&", "&&gt;;", "\xC3\xA9 \x01"};
  for (const auto& v : values) {
    XmlWriter w(false);
    w.BeginElement("e");
    w.Attribute("v", v);
    // The leading "x" keeps the data from starting with blanks, which the reader drops; for "  x
    // " the data is "x  x  ".
    const std::string data0 = "x" + v;
    w.Data(data0);
    w.EndElement();
    std::string xml;
    w.Text(xml);
    XmlReader r(xml, false);
    std::string name, value, data;
    // Entering with true moves past the element name, and the returned state says an attribute
    // follows.
    ASSERT_EQ(r.EnterElement(name, true), XmlReader::Attribute) << xml;
    EXPECT_EQ(name, "e");
    r.ReadAttribute(name, value);
    EXPECT_EQ(value, v) << xml;
    ASSERT_EQ(r.State(), XmlReader::Data) << xml;
    r.ReadData(data);
    EXPECT_EQ(data, data0) << xml;
    // Skipping the rest of e reaches the end of the text.
    EXPECT_EQ(r.SkipElement(), XmlReader::EndOfDocument) << xml;
  }
}

TEST(XmlReader, StartStates) {
  struct Case {
    const char* text;
    XmlReader::ReaderState state;
  } cases[] = {
      {"", XmlReader::EndOfDocument}, {" \t\r\n", XmlReader::EndOfDocument}, {"x<a/>", XmlReader::Error},
      {"<", XmlReader::Error},        {"</a>", XmlReader::Error},            {"  <a/>", XmlReader::Element},
  };
  // White space before the first tag is skipped. Any other text before it, a lone "<", or a
  // closing tag first gives Error.
  for (const auto& c : cases) EXPECT_EQ(XmlReader(c.text, true).State(), c.state) << c.text;
}

TEST(XmlReader, WalksElementsAttributesAndData) {
  XmlReader r("<r a='1' b = \"two\" >text<c/><d></d ></r>", false);
  std::string name, value, data;
  // With false the name is read but the reader stays on the element, so the next call enters the
  // same r.
  EXPECT_EQ(r.EnterElement(name, false), XmlReader::Element);  // peek only
  EXPECT_EQ(name, "r");
  EXPECT_EQ(r.EnterElement(name, true), XmlReader::Attribute);
  EXPECT_EQ(r.ReadAttribute(name, value), XmlReader::Attribute);
  EXPECT_EQ(name + "=" + value, "a=1");
  // Each call returns what comes next: another attribute, then Data once the tag closes. Spaces
  // around "=" and before ">" are accepted.
  EXPECT_EQ(r.ReadAttribute(name, value), XmlReader::Data);
  EXPECT_EQ(name + "=" + value, "b=two");
  EXPECT_EQ(r.ReadData(data), XmlReader::Element);
  EXPECT_EQ(data, "text");
  // c closes itself, so entering it reports End at once, and SkipElement then moves on to its
  // sibling d.
  EXPECT_EQ(r.EnterElement(name, true), XmlReader::End);
  EXPECT_EQ(name, "c");
  EXPECT_EQ(r.SkipElement(), XmlReader::Element);
  EXPECT_EQ(r.EnterElement(name, true), XmlReader::End);
  // Skipping d, whose end tag has a space before ">", lands on r's end tag; one more skip reaches
  // the end of the document.
  EXPECT_EQ(r.SkipElement(), XmlReader::End);
  EXPECT_EQ(r.SkipElement(), XmlReader::EndOfDocument);
}

TEST(XmlReader, SkipsNestedElementsWithData) {
  XmlReader r("<r><x a='1'>t<y><z/>u</y></x><k/></r>", true);
  std::string name;
  r.EnterElement(name, true);
  ASSERT_EQ(r.State(), XmlReader::Element);
  r.EnterElement(name, true);
  EXPECT_EQ(name, "x");
  // Skipping x passes its attribute, its data and the nested y and z, and stops at the sibling k.
  EXPECT_EQ(r.SkipElement(), XmlReader::Element);
  r.EnterElement(name, true);
  EXPECT_EQ(name, "k");
}

TEST(XmlReader, Conversions) {
  EXPECT_TRUE(XmlReader::ToBool("true"));
  // Only the exact lowercase "true" counts as true.
  EXPECT_FALSE(XmlReader::ToBool("True"));
  EXPECT_EQ(XmlReader::ToInt(""), 0);
  EXPECT_EQ(XmlReader::ToInt("42abc"), 42);
  EXPECT_EQ(XmlReader::ToInt("-7"), -7);
  EXPECT_EQ(XmlReader::ToInt("x1"), 0);
  // Reads leading digits with an optional minus sign, gives 0 when there are none, and clamps an
  // overflow to the largest int.
  EXPECT_EQ(XmlReader::ToInt("99999999999999999999"), 2147483647);
}

// Walks a text the way the dependency reader does, reading every attribute
// and skipping every element; returns the final state.
XmlReader::ReaderState walk(const std::string& text) {
  XmlReader r(text, true);
  std::string name, value;
  int guard = 0;
  while (r.State() != XmlReader::Error && r.State() != XmlReader::EndOfDocument) {
    // Caps the loop so that a reader which stops advancing fails the test instead of hanging. Data
    // is returned here because the test accepts neither it nor any state other than Error and
    // EndOfDocument.
    if (++guard > 100000) return XmlReader::Data;  // would be a hang
    switch (r.State()) {
      case XmlReader::Element:
        r.EnterElement(name, true);
        break;
      case XmlReader::Attribute:
        r.ReadAttribute(name, value);
        break;
      // Both Data and End are handled by skipping.
      default:
        r.SkipElement();
        break;
    }
  }
  return r.State();
}

TEST(XmlReader, DamagedTextsEndInErrorOrEndOfDocument) {
  // Truncated tags, an unquoted value, a declaration, a comment, an entity in data, a control byte
  // in a name and mismatched end tags; each must end the walk.
  const char* texts[] = {
      "<a",          "<a ",           "<a b",         "<a b=",         "<a b='x",        "<a b='x'",
      "<a b=x>",     "<a/",           "<a/x",         "<a>",           "<a>text",        "<a></",
      "<a></a",      "<a><",          "<a b='1'/ >",  "<a>x</a><",     "<?xml version='1.0'?><a/>",
      "<a><!-- c --></a>", "<a \x01='v'/>", "<a>&lt;</a>", "<a></b></c>",
  };
  for (const char* t : texts) {
    XmlReader::ReaderState s = walk(t);
    EXPECT_TRUE(s == XmlReader::Error || s == XmlReader::EndOfDocument) << t << " -> " << s;
  }
  // A well-formed text must still reach EndOfDocument, so the walk does not simply fail on every
  // input.
  EXPECT_EQ(walk("<a b='1'><c/></a>"), XmlReader::EndOfDocument);
}

TEST(XmlReader, DeepNestingIsSkippedWithoutRecursion) {
  std::string deep;
  // 200000 open tags with no closes: the skip must run into the end of the text and report Error
  // while keeping no call per level.
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  XmlReader r(deep, true);
  EXPECT_EQ(r.SkipElement(), XmlReader::Error);
  std::string closed = deep;
  for (int i = 0; i < 200000; ++i) closed += "</a>";
  XmlReader c(closed, true);
  std::string name;
  // The outer a is entered first, so the skip ends after its matching close, which is the last tag
  // in the text.
  c.EnterElement(name, true);
  EXPECT_EQ(c.SkipElement(), XmlReader::EndOfDocument);
}

TEST(XmlReader, MisuseIsAContractFailure) {
  static int failures;
  failures = 0;
  dbcSetFailureCallback([](int, const char*, int, const char*, const char*) { ++failures; });
  XmlReader r("<a/>", false);
  std::string n, v;
  // At an element, reading an attribute or data is a contract failure; so is entering an element
  // in an empty text. That makes three failures, and none of them moves r.
  r.ReadAttribute(n, v);
  r.ReadData(n);
  XmlReader e("", false);
  e.EnterElement(n, true);
  dbcSetFailureCallback(nullptr);
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(r.State(), XmlReader::Element);
}

}  // namespace
