// Small text helpers of the database classes: strict text-to-int conversion,
// a bounded printf-style formatter, replace-all and split.
#pragma once

#include <cstdarg>
#include <stdexcept>
#include <string>
#include <vector>

namespace VLT::StringUtils {

// Thrown when a text does not convert; what() is the text itself.
class BadConversion : public std::runtime_error {
 public:
  explicit BadConversion(const std::string& text) : std::runtime_error(text) {}
  BadConversion(const BadConversion&) = default;
  BadConversion& operator=(const BadConversion&) = default;
  ~BadConversion() override = default;
};

// Reads a decimal int (leading white space and a sign allowed). With strict
// set, nothing may follow the number, white space included. Throws
// BadConversion on failure and for values outside the int range.
void toInt(const std::string& text, int& value, bool strict);
int toInt(const std::string& text, bool strict);

// printf into `out` (and return it); the result is cut to 2047 characters.
std::string& format(std::string& out, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Appends fmt to `out` with its conversions filled from args when each one is
// a plain %s (a null text shown as "(null)", the way printf shows it) or %%;
// returns false, leaving `out` and args untouched, for any other conversion.
// Most texts the report writers print need no printf.
bool appendStringFormat(std::string& out, const char* fmt, va_list args);

// Replaces every occurrence in `text` (changed in place) and returns it.
// The search resumes after each inserted replacement, so a replacement that
// contains what it replaces is not replaced again; equal characters or an
// empty text to find leave the text unchanged.
std::string& replaceAll(char from, char to, std::string& text);
std::string& replaceAll(const std::string& from, const std::string& to, std::string& text);

// Fills `parts` with the segments of `text` between occurrences of
// `separator`: no separator gives one segment, the whole text; adjacent
// separators give an empty segment. An empty separator gives the whole text.
void split(std::vector<std::string>& parts, const std::string& text, const std::string& separator);

}  // namespace VLT::StringUtils
