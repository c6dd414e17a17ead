/*
 * Converts text to int, throwing BadConversion on failure, and formats printf-style through a
 * fixed stack buffer. Also appends formats limited to %s and %%, and replaces characters or
 * substrings in place and splits text into a caller-owned vector.
 */
#include "util/text/stringutils.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace VLT::StringUtils {

namespace {

// Formatted text is bounded: at most kFormatMax - 1 characters are kept.
constexpr std::size_t kFormatMax = 2048;

// vsnprintf truncates, so output longer than 2047 characters is cut; a NULL format gives an empty
// string.
std::string vformat(const char* fmt, va_list args) {
  char buffer[kFormatMax];
  buffer[0] = '\0';
  if (fmt) std::vsnprintf(buffer, sizeof buffer, fmt, args);
  return buffer;
}

}  // namespace

void toInt(const std::string& text, int& value, bool strict) {
  std::istringstream in(text);
  int number = 0;
  in >> number;  // sets failbit on a missing number and on overflow
  // Throws before value is assigned, so the caller's value is unchanged on error.
  if (in.fail()) throw BadConversion(text);
  // Strict mode rejects anything after the number, even a space: "12" passes, while "12 " and
  // "12abc" throw; non-strict mode gives 12 for both.
  if (strict && in.peek() != std::char_traits<char>::eof()) throw BadConversion(text);
  value = number;
}

int toInt(const std::string& text, bool strict) {
  int value = 0;
  toInt(text, value, strict);
  return value;
}

std::string& format(std::string& out, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  out = vformat(fmt, args);
  va_end(args);
  return out;
}

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string out = vformat(fmt, args);
  va_end(args);
  return out;
}

// The first pass rejects any conversion other than %s and %%, including a lone trailing '%',
// before anything is appended, so out is unchanged when false is returned.
bool appendStringFormat(std::string& out, const char* fmt, va_list args) {
  for (const char* p = fmt; (p = std::strchr(p, '%')); p += 2)
    if (p[1] != 's' && p[1] != '%') return false;
  va_list copy;
  // Reads the arguments from a copy, leaving the caller's va_list where it was.
  va_copy(copy, args);
  for (const char* p = fmt;;) {
    const char* percent = std::strchr(p, '%');
    if (!percent) {
      out += p;
      break;
    }
    out.append(p, static_cast<size_t>(percent - p));
    if (percent[1] == '%') {
      out += '%';
    } else {
      const char* text = va_arg(copy, const char*);
      out += text ? text : "(null)";
    }
    // Skips the '%' and its conversion letter; the first pass ensured that letter exists.
    p = percent + 2;
  }
  va_end(copy);
  return true;
}

std::string& replaceAll(char from, char to, std::string& text) {
  if (from == to) return text;
  for (char& c : text) {
    if (c == from) c = to;
  }
  return text;
}

std::string& replaceAll(const std::string& from, const std::string& to, std::string& text) {
  // An empty from would match everywhere without advancing.
  if (from.empty() || from == to) return text;
  std::size_t pos = text.find(from);
  while (pos != std::string::npos) {
    text.replace(pos, from.size(), to);
    // The search resumes after the inserted text, so a replacement that contains from is not
    // replaced again: "a" -> "aa" on "aa" gives "aaaa".
    pos = text.find(from, pos + to.size());
  }
  return text;
}

void split(std::vector<std::string>& parts, const std::string& text, const std::string& separator) {
  parts.clear();
  // An empty separator gives the whole text as the single part.
  if (separator.empty()) {
    parts.push_back(text);
    return;
  }
  std::size_t start = 0;
  for (std::size_t pos = text.find(separator); pos != std::string::npos;
       pos = text.find(separator, start)) {
    parts.push_back(text.substr(start, pos - start));
    start = pos + separator.size();
  }
  // The rest after the last separator is always added, so "a,,b" split on "," gives "a", "" and
  // "b", and an empty text gives one empty part.
  parts.push_back(text.substr(start));
}

}  // namespace VLT::StringUtils
