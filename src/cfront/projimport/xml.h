// A small pull reader over the whole text of one XML file (Visual Studio
// project files and property sheets).
//
// The caller asks for one item at a time and decides for each start tag
// whether to read its attributes and children (BeginAttributes, then Next
// until 3) or to let the reader skip the element whole (any other call). It
// reads start tags, end tags, empty-element tags, attributes with quoted
// values, text, and declarations from "<?" to "?>"; it builds no tree and
// checks nothing. Comments, CDATA sections and document type declarations
// are not recognised ("<!" begins an element without a name).
//
// Returned names live in the slot of Temp1 and texts and values in the slot
// of Temp2, each replaced when it is filled again: a caller copies what it
// keeps beyond the next item.
#pragma once

#include <cstddef>
#include <string>

class Xml {
 public:
  // Items returned by Next.
  enum Item : int {
    Attribute = 0,     // name, and value (none without a quoted value)
    Text = 1,          // the text as written (entities not decoded)
    StartTag = 2,      // the element name (none when no name follows '<')
    EndOfElement = 3,  // the current element has ended
    EndOfDocument = 4,
  };

  // Loads the file's whole text through the source text loader; a file that
  // cannot be loaded gives a reader whose first item is 4.
  explicit Xml(const char* path);
  // A reader over a text in memory.
  static Xml FromText(std::string text);

  // Whether a text was loaded.
  bool Loaded() const { return loaded_; }

  // Clears both outputs (either may be null) and returns the next item.
  int Next(const char** name, const char** value);
  // After a start tag was returned: read its attributes next. Nothing in any
  // other state.
  void BeginAttributes();
  // Skips the rest of the current element (attributes, children and end tag)
  // and resumes reading the parent's content; 3, or 4 when the document ends
  // first.
  int EndElement();

  // The span [from, to) in the name slot; none when a bound is none or the
  // span is empty.
  static const char* Temp1(const char* from, const char* to);
  // The same in the text slot; with decode set, "&lt;", "&gt;", "&amp;",
  // "&apos;" and "&quot;" become their characters (each '&' of the source
  // decoded at most once).
  static const char* Temp2(const char* from, const char* to, int decode);

 private:
  enum class State { StartTag, Content, Closed, End, Attributes };

  Xml(std::string text, bool loaded);
  int contentItem(const char** name, const char** value);
  int attributeItem(const char** name, const char** value);
  char at(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  bool atEnd() const { return pos_ >= text_.size(); }
  // Moves past the next occurrence of the marker, or to the end of the text.
  void movePast(const char* marker);
  void skipSpace();
  // The name characters from the position on, as [from, to).
  void readName(const char** from, const char** to);

  std::string text_;
  bool loaded_ = false;
  size_t pos_ = 0;
  State state_ = State::End;
};
