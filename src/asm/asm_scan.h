// Character classes and number scanning shared by the assembler scanners
// (ASCII only: bytes from 0x80 up belong to no class).
#pragma once

#include <cstring>

namespace Asm {

inline bool scanIsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
inline bool scanIsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool scanIsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool scanIsHexDigit(char c) { return scanIsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Names begin with a letter, '@', '_', '$' or '?' (or '.', where dots are
// name characters) and go on with those and digits.
inline bool scanIsNameStart(char c, bool dots) {
  return scanIsLetter(c) || c == '@' || c == '_' || c == '$' || c == '?' || (dots && c == '.');
}
inline bool scanIsNameChar(char c, bool dots) { return scanIsNameStart(c, dots) || scanIsDigit(c); }

// The end of a number at p: the run of hexadecimal digits and the given
// radix letters, then, after a '.', a fraction: digits, an optional 'e' or
// 'E' and an optional sign before the exponent's digits. With underscores,
// '_' counts as a digit everywhere and may also follow the 'e'.
inline const char* scanNumber(const char* p, const char* radixLetters, bool underscores) {
  auto isRun = [&](char c) {
    return c && (scanIsHexDigit(c) || std::strchr(radixLetters, c) || (underscores && c == '_'));
  };
  auto skipDigits = [&](const char* q) {
    while (scanIsDigit(*q) || (underscores && *q == '_')) ++q;
    return q;
  };
  while (isRun(*p)) ++p;
  if (*p == '.') {
    p = skipDigits(p + 1);
    if (*p == 'e' || *p == 'E') ++p;
    if (underscores && *p == '_') ++p;
    if (*p == '+' || *p == '-') ++p;
    p = skipDigits(p);
  }
  return p;
}

}  // namespace Asm
