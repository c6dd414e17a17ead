// A small XML writer: elements, attributes and character data appended to
// one text, either compact (no white space at all) or pretty (one item per
// line, indented with TABs).
//
// Attribute values and character data are escaped: '&' first, then '<', '>',
// '"' and '\''; so any text written comes back unchanged through XmlReader.
#pragma once

#include <string>
#include <vector>

class XmlWriter {
 public:
  explicit XmlWriter(bool pretty);

  void BeginElement(const std::string& name);
  // Attributes belong to the start tag just begun: they must come before any
  // child element or data of that element.
  void Attribute(const std::string& name, const std::string& value);
  void Attribute(const std::string& name, const char* value);  // not the bool overload
  void Attribute(const std::string& name, bool value);         // "true" / "false"
  void Attribute(const std::string& name, int value);          // decimal
  void Data(const std::string& text);
  void EndElement();
  void Text(std::string& out) const;

  // The text with the five markup characters replaced by their entities.
  static std::string Escape(const std::string& text);

 private:
  void Indent(size_t tabs);

  bool pretty;
  std::string text;
  bool attribute_valid = false;  // a start tag is open, its ">" not yet written
  std::vector<std::string> elements;
};
