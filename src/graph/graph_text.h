// Text helpers shared by the sources of the graph library: comparisons
// without regard to case (view titles, option names and values, kind words
// and property names are all compared that way).
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace graph_text {

inline char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

inline bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// True when `prefix` begins `text`, without regard to case.
inline bool istarts(std::string_view text, std::string_view prefix) {
  return prefix.size() <= text.size() && iequals(text.substr(0, prefix.size()), prefix);
}

inline int icompare(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const char x = lower(a[i]), y = lower(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Ordering of keyed tables without regard to case.
struct iless {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return icompare(a, b) < 0; }
};

}  // namespace graph_text
