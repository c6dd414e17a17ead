// Text orders used by the containers' ready-made comparators, until the
// strings module provides them: NULL sorts before any text, two NULLs are
// equal; the rest is byte order, or ASCII-case-insensitive order.
#pragma once

#include <cctype>
#include <cstring>

namespace kw::textorder {

inline int cmp(const char* a, const char* b) {
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  return std::strcmp(a, b);
}

inline int icmp(const char* a, const char* b) {
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  for (;; ++a, ++b) {
    int ca = std::tolower(static_cast<unsigned char>(*a));
    int cb = std::tolower(static_cast<unsigned char>(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}

// Case-insensitive, then upper case first at the first case difference.
inline int dict(const char* a, const char* b) {
  int r = icmp(a, b);
  if (r != 0 || !a || !b) return r;
  for (; *a; ++a, ++b) {
    if (*a != *b) return std::isupper(static_cast<unsigned char>(*a)) ? -1 : 1;
  }
  return 0;
}

}  // namespace kw::textorder
