// Character classes and helpers shared by the scanners of stored files.
//
// Every helper reads the text as unsigned bytes and never looks past the
// terminating NUL: a look-ahead of n characters is only made after the n - 1
// characters before it were seen to be something other than NUL.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace lexscan {

inline int at(const char* p) { return static_cast<unsigned char>(*p); }

// Blank: space, tab, form feed, vertical tab.
inline bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
inline bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(int c) { return c >= '0' && c <= '9'; }
inline bool isHexDigit(int c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
inline bool isIdentStart(int c) { return isLetter(c) || c == '_' || c == '$'; }
inline bool isIdentChar(int c) { return isIdentStart(c) || isDigit(c); }
inline int toLower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

inline const char* skipBlanks(const char* p) {
  while (isBlank(at(p))) ++p;
  return p;
}
inline const char* skipIdentChars(const char* p) {
  while (isIdentChar(at(p))) ++p;
  return p;
}
inline const char* skipDigits(const char* p) {
  while (isDigit(at(p))) ++p;
  return p;
}
inline const char* skipHexDigits(const char* p) {
  while (isHexDigit(at(p))) ++p;
  return p;
}

// True when word equals one of the keywords; ignoreCase compares letters
// without regard to case (the keywords are written in lower case then).
bool wordIn(std::string_view word, std::initializer_list<std::string_view> keywords,
            bool ignoreCase);
bool wordIn(std::string_view word, const std::string_view* keywords, std::size_t count,
            bool ignoreCase);

// "//" comment from p to the line feed, not taking it. With backslashJoins a
// backslash directly before a line feed carries the comment onto the next
// line, as in C.
const char* skipLineComment(const char* p, bool backslashJoins);
// "/*" comment from p through "*/", or to the end of the text.
const char* skipBlockComment(const char* p);
// A C or Java comment at *cursor ("//" with backslash joins, or "/*"): its
// kind, advancing the cursor, or 0 when none starts there.
int scanCComment(const char** cursor);

// A run of blanks (whitespace) or a line feed (newline) at *cursor: its kind,
// advancing the cursor, or 0 when the cursor stands on neither.
int scanBlankOrNewline(const char** cursor);

// A quoted literal of C and Java from its opening quote through the matching
// quote; a backslash and the character after it go together. With
// endAtLineFeed an unclosed literal ends before its line feed, else only at the
// end of the text.
const char* skipQuoted(const char* p, bool endAtLineFeed);

// The fraction and exponent of a C or Java number after its digits: '.' and
// digits, then e or E, an optional sign and digits, each part optional.
const char* skipFractionExponent(const char* p);

// The rules of a '#' directive line, shared by C, Ada and both Fortran forms.
struct DirectiveRules {
  const std::string_view* words;  // the directive words
  std::size_t wordCount;
  bool backslashNewline;  // a backslash before a line feed continues the line
  bool comments;          // "//" and "/*" are comments on the line
};

// Applies the directive rules at *cursor. Returns the kind of the lexeme they
// make, advancing the cursor, or 0 when the ordinary rules are to take the
// character at the cursor (the cursor is then unchanged). A line feed ends the
// directive line and is left to the ordinary rules.
int scanDirective(const char** cursor, int* onDirective, int* includePending,
                  const DirectiveRules& rules);

// The longest of the given operators that stands at p; its length, or 0.
std::size_t matchOperator(const char* p, std::initializer_list<std::string_view> operators);

}  // namespace lexscan
