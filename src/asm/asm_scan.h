// Character classes shared by the assembler scanners (ASCII only: bytes
// from 0x80 up belong to no class).
#pragma once

namespace Asm {

inline bool scanIsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
inline bool scanIsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool scanIsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool scanIsHexDigit(char c) { return scanIsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace Asm
