#include "util/text/csv.h"

#include <cstring>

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
