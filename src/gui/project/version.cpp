#include "gui/project/version.h"

#include <cctype>
#include <cstring>

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

int compareVersionTexts(const char* a, const char* b) {
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  while (*a && *b) {
    if (isDigit(*a) && isDigit(*b)) {
      // Leading zeros say nothing; then the longer run is the larger number,
      // and runs of one length compare digit by digit.
      while (*a == '0' && isDigit(a[1])) ++a;
      while (*b == '0' && isDigit(b[1])) ++b;
      size_t lengthA = 0;
      size_t lengthB = 0;
      while (isDigit(a[lengthA])) ++lengthA;
      while (isDigit(b[lengthB])) ++lengthB;
      if (lengthA != lengthB) return lengthA < lengthB ? -1 : 1;
      if (int order = std::strncmp(a, b, lengthA)) return order;
      a += lengthA;
      b += lengthB;
      continue;
    }
    if (*a != *b) return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
    ++a;
    ++b;
  }
  return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}
