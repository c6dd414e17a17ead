/*
 * Helpers for HTML report pages: escaping for HTML and for double-quoted script strings, mapping
 * names to alphabetic index pages, deriving frame directories, and handling report colours.
 * reportColourOfLine turns one line into a ReportColour. The lookups and writers below find names
 * in such a list by exact match. The class numbers from reportColourClass are the 1-based
 * positions used by reportColourClasses.
 */
#include "util/text/report_pages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "util/text/str.h"

// Only the double quote, ampersand and angle brackets become entities; every other character is
// copied as it is.
void htmlAppendEscaped(std::string& out, char c) {
  switch (c) {
    case '"': out += "&quot;"; break;
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: out += c;
  }
}

void htmlAppendEscapedText(std::string& out, const char* text) {
  if (!text) return;
  // Runs of characters that need no entity are copied whole.
  for (const char* p = text;;) {
    const size_t plain = std::strcspn(p, "\"&<>");
    out.append(p, plain);
    p += plain;
    if (!*p) break;
    htmlAppendEscaped(out, *p++);
  }
}

std::string htmlEscape(const char* text) {
  std::string out;
  htmlAppendEscapedText(out, text);
  return out;
}

std::string scriptStringText(const char* text) {
  std::string out;
  for (const char* p = text ? text : ""; *p; ++p) {
    switch (*p) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      // Angle brackets and the ampersand become hex escapes, so the string's value is unchanged
      // but no tag or entity appears in the page source.
      case '<': out += "\\x3C"; break;
      case '>': out += "\\x3E"; break;
      case '&': out += "\\x26"; break;
      default: out += *p;
    }
  }
  return out;
}

namespace {

// Page 0 collects names that do not start with a letter; pages 1 to 26 are A to Z.
const char* const kLetters[kLetterPageCount] = {"Non-Alpha", "A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                "J",         "K", "L", "M", "N", "O", "P", "Q", "R", "S",
                                                "T",         "U", "V", "W", "X", "Y", "Z"};

// One field of a colour line as a decimal integer: leading blanks and a
// sign allowed, 0 when no digit follows.
int colourValue(const std::string& field) {
  size_t i = 0;
  while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  long value = 0;
  // Digits stop being read once the value reaches 100000, so a long run cannot overflow. " -12"
  // gives -12 and "x" gives 0.
  while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])) && value < 100000)
    value = value * 10 + (field[i++] - '0');
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

const char* letterPageName(int page) { return page >= 0 && page < kLetterPageCount ? kLetters[page] : kLetters[0]; }

int letterPageOf(const char* name) {
  // A name sorts at or after the one-letter text "X" exactly when its first
  // character, folded to lower case, is at or after 'x'.
  int c = name ? static_cast<unsigned char>(name[0]) : 0;
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  // Only A to Z are folded. '_' or a digit goes to page 0, '~' or a byte of 128 or more goes to
  // the last page, and a null or empty name goes to page 0.
  if (c < 'a') return 0;
  if (c > 'z') return kLetterPageCount - 1;
  return c - 'a' + 1;
}

int pageOfStartName(const std::vector<std::string>& starts, const char* name) {
  if (starts.size() < 2) return 0;
  // The starts ascend without regard to case: the first start after the
  // name's page is the first one the name sorts before.
  const char* key = name ? name : "";
  // starts[i] is the first name of page i, and starts[0] is never compared. With starts {"", "g",
  // "p"}, "Kiwi" stops at "p" (index 2, page 1), "apple" at "g" (page 0), and "zed" at the end
  // (page 2).
  auto after = std::upper_bound(starts.begin() + 1, starts.end(), key, [](const char* k, const std::string& start) {
    return strICmp(k, start.c_str()) < 0;
  });
  return static_cast<int>(after - starts.begin()) - 1;
}

// Keeps only the components that are followed by '/', '\\' or ']', so the final file name is
// dropped. Each ':' becomes '_', and empty, "." and ".." components are skipped. For example
// "src/./util/a.c" gives "src/util" with depth 2.
std::string frameDirOf(const char* rel, int* depth) {
  std::string out;
  int levels = 0;
  std::string component;
  const std::string text = rel ? rel : "";
  std::vector<std::string> parts;
  for (char c : text) {
    if (c == '/' || c == '\\' || c == ']') {
      parts.push_back(component);
      component.clear();
    } else {
      component += c == ':' ? '_' : c;
    }
  }
  for (const std::string& part : parts) {
    if (part.empty() || part == "." || part == "..") continue;
    if (!out.empty()) out += '/';
    out += part;
    ++levels;
  }
  if (depth) *depth = levels;
  return out;
}

ReportColour reportColourOfLine(const char* text) {
  const std::string line = text ? text : "";
  std::vector<std::string> fields;
  size_t from = 0;
  // Always exactly five fields: missing ones stay empty and anything after a fifth comma is
  // ignored. Once the line is used up, from is past its size.
  for (int f = 0; f < 5; ++f) {
    const size_t comma = line.find(',', from);
    if (from > line.size()) {
      fields.emplace_back();
    } else if (comma == std::string::npos) {
      fields.push_back(line.substr(from));
      from = line.size() + 1;
    } else {
      fields.push_back(line.substr(from, comma - from));
      from = comma + 1;
    }
  }
  char colour[16];
  // Each value keeps its low 8 bits, and %2X pads with a space that the loop below turns into '0'.
  // Fields 2 to 4 of 255,128,0 give "FF8000"; field 1 is not used.
  std::snprintf(colour, sizeof colour, "%2X%2X%2X", static_cast<unsigned>(colourValue(fields[2])) & 0xFFu,
                static_cast<unsigned>(colourValue(fields[3])) & 0xFFu,
                static_cast<unsigned>(colourValue(fields[4])) & 0xFFu);
  ReportColour out{fields[0], colour};
  for (char& c : out.colour)
    if (c == ' ') c = '0';
  return out;
}

const char* reportColourOf(const std::vector<ReportColour>& colours, const char* name) {
  // Exact, case-sensitive match where the first entry with the name wins; a null name finds
  // nothing.
  for (const ReportColour& c : colours)
    if (name && c.name == name) return c.colour.c_str();
  return nullptr;
}

int reportColourClass(const std::vector<ReportColour>& colours, const char* name) {
  // 1-based, matching the font.N and a.N classes written by reportColourClasses; 0 when the name
  // is absent.
  for (size_t i = 0; i < colours.size(); ++i)
    if (name && colours[i].name == name) return static_cast<int>(i) + 1;
  return 0;
}

SourcePageColours sourcePageColours(const std::vector<ReportColour>& colours) {
  SourcePageColours out;
  const struct {
    const char* name;
    std::string* colour;
  } named[] = {{"Source file text", &out.text},        {"Keywords", &out.keyword},
               {"String and char", &out.string},        {"Comments", &out.comment},
               {"Line Number:", &out.lineNumber},       {"Preprocessor", &out.preprocessor},
               {"Source file background", &out.background}};
  // Names missing from the list leave their field as SourcePageColours built it.
  for (const auto& n : named)
    if (const char* colour = reportColourOf(colours, n.name)) *n.colour = colour;
  // The inactive colour falls back to the inactive line-number colour.
  const char* inactive = reportColourOf(colours, "Inactive background");
  if (!inactive) inactive = reportColourOf(colours, "Inactive Line Number:");
  if (inactive) out.inactive = inactive;
  return out;
}

std::string reportColourClasses(const std::vector<ReportColour>& colours) {
  std::string out;
  int position = 1;
  for (const ReportColour& c : colours) {
    const std::string name = htmlEscape(c.name.c_str());
    const std::string n = std::to_string(position++);
    // Writes two rules per colour, both named after its 1-based position, with the escaped name in
    // an HTML comment.
    out += "font." + n + " { color: #" + c.colour + ";} <!-- " + name + " -->\n";
    out += "a." + n + " { color: #" + c.colour + ";} <!-- " + name + " -->\n";
  }
  return out;
}

// showThisIndex reads the selected option value of the form's findA list and assigns it to
// vlt.location.
const char* const kSplitIndexScript =
    "<SCRIPT LANGUAGE=\"JavaScript\">\n<!-- hide\n"
    "function show_index (index_toc)\n"
    "{\n"
    "vlt.location = index_toc\n"
    "}\n\n"
    "function showThisIndex (form)\n"
    "{\n"
    "var indType = form.findA.options[form.findA.selectedIndex].value\n"
    "show_index (indType)\n"
    "}\n\n"
    "// end hide --> \n</SCRIPT>\n";
