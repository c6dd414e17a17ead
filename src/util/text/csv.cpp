#include "util/text/csv.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

std::string csvQuoted(const char* text) {
  std::string out = "\"";
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '"') out += '"';
    out += *p;
  }
  out += '"';
  return out;
}

std::string csvField(const char* text) {
  if (text && std::strpbrk(text, ",\"\r\n")) return csvQuoted(text);
  return text ? text : "";
}

namespace {

// The value truncated to a whole number, held within the range of the type
// (a value beyond it, or not a number, cannot be truncated).
long long wholeValue(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9.2e18;
  if (value >= kLimit) return std::numeric_limits<long long>::max();
  if (value <= -kLimit) return std::numeric_limits<long long>::min();
  return static_cast<long long>(value);
}

}  // namespace

std::string csvMetricValue(int type, double value) {
  char text[64];
  switch (type) {
    case 1: std::snprintf(text, sizeof text, ",%lld", wholeValue(value)); break;
    case 2: std::snprintf(text, sizeof text, ",%.2f", value); break;
    default: return "";
  }
  return text;
}
