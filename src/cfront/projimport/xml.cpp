/*
 * Implements the pull reader. The whole text is held in memory, and a position and a state advance
 * together, so each Next call resumes where the last one stopped. The state tells what lies at the
 * position: content, the attributes of a start tag, an element just closed, a start tag the caller
 * has not yet opened, or the end. Names and values are copied into two module-wide slots shared by
 * all readers, not returned as owned strings.
 */
#include "cfront/projimport/xml.h"

#include <cstring>
#include <utility>

#include "cfront/preprocessor/file.h"
#include "util/memory/mem.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Only ASCII letters, digits and . - _ : count, so a name stops at the first other character.
bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_' || c == ':';
}

// One result slot: the text, or none.
struct Slot {
  std::string text;
  bool set = false;
  // An empty span gives null rather than an empty string; for example, '<' followed by a space
  // yields a start tag with no name.
  const char* fill(const char* from, const char* to) {
    set = from && to && to > from;
    text = set ? std::string(from, to) : std::string();
    return set ? text.c_str() : nullptr;
  }
};

// Shared by every Xml object; a pointer taken from a slot stays valid until that slot is filled
// again.
Slot g_temp1, g_temp2;

std::string decoded(const std::string& raw) {
  static const struct {
    const char* entity;
    char c;
  } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
  std::string out;
  out.reserve(raw.size());
  // A single left-to-right pass whose output is never rescanned, so "&amp;lt;" becomes "&lt;" and
  // not '<'. Unknown entities and a lone '&' are copied unchanged.
  for (size_t i = 0; i < raw.size();) {
    bool replaced = false;
    if (raw[i] == '&')
      for (const auto& e : kEntities) {
        size_t n = std::strlen(e.entity);
        if (raw.compare(i, n, e.entity) == 0) {
          out += e.c;
          i += n;
          replaced = true;
          break;
        }
      }
    if (!replaced) out += raw[i++];
  }
  return out;
}

std::string loadText(const char* path, bool* loaded) {
  // A null path gives an empty text with loaded false.
  char* text = path ? fileLoadText(path, nullptr) : nullptr;
  *loaded = text != nullptr;
  std::string out = text ? text : "";
  // The loader's buffer is released once its text has been copied.
  memFree(text, "Xml::Xml");
  return out;
}

}  // namespace

// A text that was not loaded starts in End, so the first Next returns EndOfDocument.
Xml::Xml(std::string text, bool loaded)
    : text_(std::move(text)), loaded_(loaded), state_(loaded ? State::Content : State::End) {}

Xml::Xml(const char* path) {
  text_ = loadText(path, &loaded_);
  state_ = loaded_ ? State::Content : State::End;
}

Xml Xml::FromText(std::string text) { return Xml(std::move(text), true); }

const char* Xml::Temp1(const char* from, const char* to) { return g_temp1.fill(from, to); }

const char* Xml::Temp2(const char* from, const char* to, int decode) {
  const char* raw = g_temp2.fill(from, to);
  // The raw span is first copied into the slot and then decoded in place.
  if (raw && decode) {
    g_temp2.text = decoded(g_temp2.text);
    return g_temp2.text.empty() ? nullptr : g_temp2.text.c_str();
  }
  return raw;
}

void Xml::movePast(const char* marker) {
  size_t found = text_.find(marker, pos_);
  // A missing marker moves the position to the end, so an unterminated tag or declaration ends the
  // document.
  pos_ = found == std::string::npos ? text_.size() : found + std::strlen(marker);
}

void Xml::skipSpace() {
  while (!atEnd() && isSpace(text_[pos_])) ++pos_;
}

void Xml::readName(const char** from, const char** to) {
  size_t start = pos_;
  while (!atEnd() && isNameChar(text_[pos_])) ++pos_;
  *from = text_.data() + start;
  *to = text_.data() + pos_;
}

int Xml::Next(const char** name, const char** value) {
  if (name) *name = nullptr;
  if (value) *value = nullptr;
  if (state_ == State::StartTag) {
    // The caller did not open the element: skip it whole.
    BeginAttributes();
    // EndElement leaves the state at Content, so the switch below reads the parent's next item.
    if (EndElement() == EndOfDocument) return EndOfDocument;
  }
  switch (state_) {
    case State::Content: return contentItem(name, value);
    // Closed lasts until EndElement moves on to the parent's content; until then Next keeps
    // answering EndOfElement.
    case State::Closed: return EndOfElement;
    case State::Attributes: return attributeItem(name, value);
    default: return EndOfDocument;
  }
}

void Xml::BeginAttributes() {
  if (state_ == State::StartTag) state_ = State::Attributes;
}

int Xml::EndElement() {
  // Start tags met on the way are skipped whole; depth counts the elements
  // entered that way, so the end that stops the loop is the current one.
  // Iterative, so that deeply nested input cannot exhaust the stack.
  size_t depth = 0;
  for (;;) {
    // A child start tag met here is entered and counted. For example, inside <a><b/></a>, b raises
    // depth to 1, its '/>' lowers it to 0, and '</a>' ends the loop.
    if (state_ == State::StartTag) {
      state_ = State::Attributes;
      ++depth;
    }
    // Called right after an EndOfElement, this Next answers EndOfElement at once with depth 0, so
    // EndElement only moves on to the parent's content.
    int item = Next(nullptr, nullptr);
    if (item == EndOfDocument) return EndOfDocument;
    if (item != EndOfElement) continue;
    state_ = State::Content;
    if (depth == 0) return EndOfElement;
    --depth;
  }
}

int Xml::contentItem(const char** name, const char** value) {
  for (;;) {
    skipSpace();
    if (atEnd()) {
      state_ = State::End;
      return EndOfDocument;
    }
    // '</' ends the current element; the name in the end tag is not compared with the start tag.
    if (text_[pos_] == '<' && at(pos_ + 1) == '/') {
      movePast(">");
      state_ = State::Closed;
      return EndOfElement;
    }
    // Declarations are stepped over and reading goes on.
    if (text_[pos_] == '<' && at(pos_ + 1) == '?') {
      movePast("?>");
      continue;
    }
    if (text_[pos_] == '<') {
      ++pos_;
      const char *from, *to;
      readName(&from, &to);
      const char* n = Temp1(from, to);
      if (name) *name = n;
      state_ = State::StartTag;
      return StartTag;
    }
    // Text runs to the next '<' or to the end. Leading whitespace was skipped above, and trailing
    // whitespace is kept.
    size_t start = pos_;
    size_t end = text_.find('<', pos_);
    pos_ = end == std::string::npos ? text_.size() : end;
    const char* t = Temp2(text_.data() + start, text_.data() + pos_, 0);
    if (value) *value = t;
    return Text;
  }
}

int Xml::attributeItem(const char** name, const char** value) {
  for (;;) {
    skipSpace();
    if (atEnd()) {
      state_ = State::End;
      return EndOfDocument;
    }
    char c = text_[pos_];
    // '>' ends the tag and the first content item is returned from this same call.
    if (c == '>') {
      ++pos_;
      state_ = State::Content;
      return contentItem(name, value);
    }
    // '/>' closes an empty element at once.
    if (c == '/' && at(pos_ + 1) == '>') {
      pos_ += 2;
      state_ = State::Closed;
      return EndOfElement;
    }
    if (!isNameChar(c)) {
      // Nothing an attribute can begin with: step over it.
      ++pos_;
      continue;
    }
    const char *from, *to;
    readName(&from, &to);
    const char* n = Temp1(from, to);
    if (name) *name = n;
    skipSpace();
    // The '=' is optional; a name followed by no quote is returned with no value.
    if (at(pos_) == '=') ++pos_;
    skipSpace();
    char quote = at(pos_);
    if (quote != '"' && quote != '\'') return Attribute;  // no value
    size_t start = ++pos_;
    size_t close = text_.find(quote, start);
    if (close == std::string::npos) {
      pos_ = text_.size();  // an unclosed value runs to the end
      return Attribute;
    }
    pos_ = close + 1;
    // Attribute values are decoded; text from contentItem is not.
    const char* v = Temp2(text_.data() + start, text_.data() + close, 1);
    if (value) *value = v;
    return Attribute;
  }
}
