// A small pull parser for the XML that XmlWriter produces: elements,
// attributes and character data over one text held in memory, without
// building a tree.
//
// The reader is always in one state that says what follows at its position.
// Every operation moves forward or ends in Error or EndOfDocument, so loops
// over a damaged text always end; nesting is walked without recursion, so no
// text can exhaust the stack. Declarations, comments, CDATA and processing
// instructions are not understood (they read as Error).
#pragma once

#include <string>

class XmlReader {
 public:
  enum ReaderState {
    Attribute = 0,      // an attribute of the current start tag follows
    Data = 1,           // character data follows
    Element = 2,        // a start tag follows
    End = 3,            // the end of the current element follows
    EndOfDocument = 4,  // nothing but white space is left
    Error = 5,          // the text cannot be parsed further
  };

  // skipData: character data is consumed silently; the reader never stops
  // in the Data state.
  XmlReader(const std::string& text, bool skipData);

  ReaderState State() const { return state; }
  // Reads the name of the element that starts here. With advance the reader
  // moves past the element's name and returns the new state; without, the
  // name is only peeked and position and state stay.
  ReaderState EnterElement(std::string& name, bool advance);
  ReaderState ReadAttribute(std::string& name, std::string& value);
  ReaderState ReadData(std::string& text);
  // Leaves the current element: consumes what remains of it (attributes,
  // data, child elements) and its end. Returns the new state.
  ReaderState SkipElement();

  // Value conversions: "true" is true, anything else false; an integer is the
  // decimal value of the leading digits (an optional sign first), 0 when
  // there are none, saturated at the int range.
  static bool ToBool(const std::string& text);
  static int ToInt(const std::string& text);
  // The text with the five entities written by XmlWriter replaced back.
  static std::string Unescape(const std::string& text);

 private:
  bool AtEnd() const { return pos >= text.size(); }
  size_t Left() const { return text.size() - pos; }
  char Peek(size_t ahead = 0) const { return text[pos + ahead]; }
  void SkipSpace();
  std::string Name();
  void ContentStep();
  void AfterTag();
  void TagStart();
  void ConsumeEnd();
  void ReadDataRaw(std::string* out);

  bool skipData;
  std::string text;
  size_t pos = 0;
  ReaderState state = EndOfDocument;
};
