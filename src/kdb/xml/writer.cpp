/*
 * Builds XML text by appending to one string. elements is the stack of open element names, and its
 * size gives the indentation depth in pretty mode. attribute_valid marks a start tag whose '>' is
 * still pending. BeginElement and Data write that '>' first, while EndElement turns a tag still
 * open into "/>". Calls outside any element are ignored, as are attributes after data.
 */
#include "kdb/xml/writer.h"

#include "util/system/dbc.h"
#include "util/text/stringutils.h"

XmlWriter::XmlWriter(bool pretty) : pretty(pretty) {}

void XmlWriter::Indent(size_t tabs) { text.append(tabs, '\t'); }

// Text without markup characters is returned unchanged; "a<b" becomes "a&lt;b", and an input
// "&lt;" becomes "&amp;lt;".
std::string XmlWriter::Escape(const std::string& value) {
  if (value.find_first_of("&<>\"'") == std::string::npos) return value;
  // The ampersand goes first so the entities added after it stay intact.
  std::string out = value;
  VLT::StringUtils::replaceAll("&", "&amp;", out);
  VLT::StringUtils::replaceAll("<", "&lt;", out);
  VLT::StringUtils::replaceAll(">", "&gt;", out);
  VLT::StringUtils::replaceAll("\"", "&quot;", out);
  VLT::StringUtils::replaceAll("'", "&apos;", out);
  return out;
}

void XmlWriter::BeginElement(const std::string& name) {
  // A child closes its parent's start tag before its own begins.
  if (attribute_valid) {
    text += '>';
    if (pretty) text += '\n';
  }
  if (pretty) Indent(elements.size());
  text += '<';
  text += name;
  attribute_valid = true;
  elements.push_back(name);
}

void XmlWriter::Attribute(const std::string& name, const std::string& value) {
  DBC_REQUIRE(!elements.empty(), "not within Element");
  DBC_REQUIRE(attribute_valid, "Data has been written already");
  if (elements.empty() || !attribute_valid) return;
  if (pretty) {
    text += '\n';
    Indent(elements.size());
  } else {
    text += ' ';
  }
  text += name;
  text += "=\"";
  text += Escape(value);
  text += '"';
}

void XmlWriter::Attribute(const std::string& name, const char* value) {
  Attribute(name, std::string(value ? value : ""));
}

void XmlWriter::Attribute(const std::string& name, bool value) {
  Attribute(name, std::string(value ? "true" : "false"));
}

void XmlWriter::Attribute(const std::string& name, int value) { Attribute(name, std::to_string(value)); }

void XmlWriter::Data(const std::string& data) {
  DBC_REQUIRE(!elements.empty(), "not within Element");
  if (elements.empty()) return;
  // After data the start tag is closed for good: later attributes are refused and EndElement
  // writes a full end tag.
  if (attribute_valid) {
    attribute_valid = false;
    text += '>';
    if (pretty) text += '\n';
  }
  // Escaped like attribute values: raw markup characters in data would make
  // the document unreadable or change its structure.
  text += Escape(data);
  if (pretty) text += '\n';
}

void XmlWriter::EndElement() {
  DBC_REQUIRE(!elements.empty(), "not within Element");
  if (elements.empty()) return;
  // An element with no data or children ends as "<name .../>".
  if (attribute_valid) {
    attribute_valid = false;
    text += "/>";
  } else {
    // One tab less than the depth including this element: at depth 2 the end tag gets one tab,
    // lining up with its start tag.
    if (pretty) Indent(elements.size() - 1);
    text += "</";
    text += elements.back();
    text += '>';
  }
  if (pretty) text += '\n';
  elements.pop_back();
}

void XmlWriter::Text(std::string& out) const { out = text; }
