// Character classes and case-insensitive order shared by the preprocessor,
// the evaluators, the macro tables and the scanners (ASCII letters only, as in Ada).
#pragma once

#include <string>

namespace ada {

inline bool charIsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool charIsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool charIsBlank(char c) { return c == ' ' || c == '\t'; }
inline char charUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline char charLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The text with its ASCII capitals made small: a key for names that compare
// without case.
inline std::string charLowerText(std::string text) {
  for (char& c : text) c = charLower(c);
  return text;
}

// Texts ordered without regard to case.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
      char x = charUpper(a[i]), y = charUpper(b[i]);
      if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    return a.size() < b.size();
  }
};

}  // namespace ada
