#include "kdb/xml/reader.h"

#include <climits>

#include "util/system/dbc.h"
#include "util/text/stringutils.h"

namespace {

bool isSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == ':' || c == '_';
}

}  // namespace

XmlReader::XmlReader(const std::string& source, bool skipData) : skipData(skipData), text(source) {
  SkipSpace();
  if (AtEnd())
    state = EndOfDocument;
  else if (Peek() != '<' || Left() == 1 || Peek(1) == '/')
    state = Error;
  else
    state = Element;
}

void XmlReader::SkipSpace() {
  while (!AtEnd() && isSpace(Peek())) ++pos;
}

std::string XmlReader::Name() {
  size_t start = pos;
  while (!AtEnd() && isNameChar(Peek())) ++pos;
  return text.substr(start, pos - start);
}

// What follows a start tag closed with ">" or a finished end tag: an element,
// the end of the enclosing element, or character data.
void XmlReader::ContentStep() {
  SkipSpace();
  if (Left() < 2) {
    state = Error;
  } else if (Peek() == '<') {
    state = Peek(1) == '/' ? End : Element;
  } else if (skipData) {
    ReadDataRaw(nullptr);
  } else {
    state = Data;
  }
}

// Inside a start tag after its name or an attribute: ">" closes the tag, "/>"
// ends the element, anything else is another attribute.
void XmlReader::TagStart() {
  SkipSpace();
  if (AtEnd()) {
    state = Error;
  } else if (Peek() == '>') {
    ++pos;
    ContentStep();
  } else if (Peek() == '/') {
    // The position stays on "/": consuming the end starts there.
    state = Left() >= 2 && Peek(1) == '>' ? End : Error;
  } else {
    state = Attribute;
  }
}

void XmlReader::ReadDataRaw(std::string* out) {
  size_t lt = text.find('<', pos);
  if (lt == std::string::npos) lt = text.size();
  if (out) out->assign(text, pos, lt - pos);
  pos = lt;
  if (Left() < 2)
    state = Error;
  else
    state = Peek(1) == '/' ? End : Element;
}

void XmlReader::ConsumeEnd() {
  if (AtEnd()) {
    state = Error;
    return;
  }
  if (Peek() == '/') {
    ++pos;  // of "/>"
  } else {
    if (Left() < 2 || Peek() != '<' || Peek(1) != '/') {
      state = Error;
      return;
    }
    pos += 2;
    Name();  // not compared with the element's name
    SkipSpace();
  }
  if (AtEnd() || Peek() != '>') {
    state = Error;
    return;
  }
  ++pos;
  SkipSpace();
  if (AtEnd())
    state = EndOfDocument;
  else if (Peek() != '<')
    ContentStep();
  else if (Left() == 1)
    state = Error;
  else
    state = Peek(1) == '/' ? End : Element;
}

XmlReader::ReaderState XmlReader::EnterElement(std::string& name, bool advance) {
  DBC_REQUIRE(state == Element, "state not Element");
  if (state != Element) return state;
  size_t start = pos;
  ++pos;  // "<"
  name = Name();
  if (advance)
    TagStart();
  else
    pos = start;
  return state;
}

XmlReader::ReaderState XmlReader::ReadAttribute(std::string& name, std::string& value) {
  DBC_REQUIRE(state == Attribute, "state not Attribute");
  if (state != Attribute) return state;
  value.clear();
  name = Name();
  SkipSpace();
  if (AtEnd() || Peek() != '=') return state = Error;
  ++pos;
  SkipSpace();
  if (AtEnd() || (Peek() != '"' && Peek() != '\'')) return state = Error;
  char quote = Peek();
  size_t close = text.find(quote, pos + 1);
  if (close == std::string::npos) {
    pos = text.size();
    return state = Error;
  }
  value.assign(text, pos + 1, close - pos - 1);
  if (value.find('&') != std::string::npos) value = Unescape(value);
  pos = close + 1;
  TagStart();
  return state;
}

XmlReader::ReaderState XmlReader::ReadData(std::string& data) {
  DBC_REQUIRE(state == Data, "state not Data");
  if (state != Data) return state;
  ReadDataRaw(&data);
  // XmlWriter escapes data as it does attribute values.
  if (data.find('&') != std::string::npos) data = Unescape(data);
  return state;
}

// The nesting depth is counted instead of recursing into child elements, so a
// deeply nested text cannot overflow the stack.
XmlReader::ReaderState XmlReader::SkipElement() {
  int depth = 0;
  for (;;) {
    switch (state) {
      case Attribute: {
        std::string name, value;
        ReadAttribute(name, value);
        break;
      }
      case Data:
        ReadDataRaw(nullptr);
        break;
      case Element:
        ++pos;
        Name();
        TagStart();
        ++depth;
        break;
      case End:
        ConsumeEnd();
        if (depth == 0) return state;
        --depth;
        break;
      case EndOfDocument:
      case Error:
        return state;
    }
  }
}

bool XmlReader::ToBool(const std::string& value) { return value == "true"; }

int XmlReader::ToInt(const std::string& value) {
  size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  long long n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-n);
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

std::string XmlReader::Unescape(const std::string& value) {
  // "&amp;" goes last, so an escaped entity text ("&amp;lt;") comes back as
  // itself; each replacement resumes after the text it put in.
  std::string out = value;
  VLT::StringUtils::replaceAll("&apos;", "'", out);
  VLT::StringUtils::replaceAll("&quot;", "\"", out);
  VLT::StringUtils::replaceAll("&gt;", ">", out);
  VLT::StringUtils::replaceAll("&lt;", "<", out);
  VLT::StringUtils::replaceAll("&amp;", "&", out);
  return out;
}
