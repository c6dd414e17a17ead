/*
 * Wraps the C library's text functions so that NULL pointers give a fixed result instead of
 * reaching the library. The compares, prefix tests and common-prefix lengths come from three
 * templates that take a character mapping: either the byte itself or an A-to-Z fold. The range
 * searches scan up to an explicit end address, and the case changes edit the caller's buffer.
 * Replacement and removal build their result in a std::string and return a memString copy that the
 * caller frees. The Temp functions store that copy in a static slot, and keep frees the slot's
 * previous text on each call.
 */
#include "util/text/str.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "util/memory/mem.h"

namespace {

// Reads a character as unsigned so that bytes above 127 map to 128..255 and sort after ASCII, not
// before it as negative values.
int uc(char c) { return static_cast<unsigned char>(c); }
// Character mappings of the compares: objects, not functions, so that each
// compare is instantiated with its mapping inlined.
// Case folds as the C locale does (the programs never change the locale):
// A to Z only, without a call into the C library per character.
constexpr auto lowerOf = [](char c) {
  // Only 'A'..'Z' fold; every other byte, including those above 127, is returned unchanged.
  const int u = uc(c);
  return u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u;
};
constexpr auto same = [](char c) { return uc(c); };

// The C library's search functions take a const text and hand back a mutable
// pointer into it; these wrappers keep that contract.
char* mut(const char* p) { return const_cast<char*>(p); }

// strcmp/_stricmp-style walk with a character mapping; NULL sorts first.
template <typename Map>
int compareN(const char* a, const char* b, std::size_t n, Map map) {
  // Two NULLs are equal; a lone NULL gives -1 when it is a and 1 when it is b.
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  for (std::size_t i = 0; i < n; ++i) {
    int ca = map(a[i]);
    int cb = map(b[i]);
    // The result is the difference of the mapped values: "abc" against "abd" gives 'c' - 'd' = -1.
    if (ca != cb) return ca - cb;
    // Equal mapped characters that are zero mean both texts ended together, so SIZE_MAX as n is
    // effectively unbounded.
    if (ca == 0) return 0;
  }
  return 0;
}

// Non-positive counts become 0, so strNCmp with n <= 0 reports equal and the N match lengths give
// 0.
std::size_t count(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

template <typename Map>
int matchLen(const char* a, const char* b, std::size_t n, Map map) {
  if (!a || !b) return 0;
  // The loop stops at a's end or at the first mapped mismatch; b's end counts as a mismatch unless
  // a ends there too, so "abcd" and "abxy" give 2.
  std::size_t i = 0;
  while (i < n && a[i] && map(a[i]) == map(b[i])) ++i;
  return static_cast<int>(i);
}

// The walk shared by strCmpIgnore and the prefix compares. At a mismatch the
// ignore set is scanned in order: the first set character equal to a's
// current character skips it in a, or else one equal to b's skips it in b.
// With prefix set, the end of a means a match.
template <typename Map>
int compareIgnore(const char* a, const char* b, const char* ignore, Map map, bool prefix) {
  if (!a) a = "";
  if (!b) b = "";
  for (;;) {
    // In prefix mode, reaching a's end means every character of a was matched or skipped, so a is
    // a prefix of b.
    if (prefix && *a == '\0') return 0;
    int ca = map(*a);
    int cb = map(*b);
    if (ca == cb) {
      if (ca == 0) return 0;
      ++a;
      ++b;
      continue;
    }
    bool skipped = false;
    // Each set character is tried against a before b. For a = "a-b", b = "ab" and ignore "-", the
    // mismatch '-'/'b' skips '-' in a and the walk then ends equal.
    for (const char* s = ignore ? ignore : ""; *s && !skipped; ++s) {
      if (*s == *a) {
        ++a;
        skipped = true;
      } else if (*s == *b) {
        ++b;
        skipped = true;
      }
    }
    // No set character sits at either position, so the mismatch stands; every skip advances one
    // side, which guarantees the loop ends.
    if (!skipped) return ca - cb;
  }
}

template <typename Map>
int prefixCmp(const char* a, const char* b, const char* ignore, Map map) {
  // An empty a is a prefix of anything, and this is checked before b so that two empty texts give
  // 0; a non-empty a against an empty b gives 1.
  if (!a || !*a) return 0;
  if (!b || !*b) return 1;
  return compareIgnore(a, b, ignore, map, true);
}

// Replaces the text kept in a Temp slot, freeing the previous one.
const char* keep(char*& slot, char* result) {
  // Frees the text of the previous call before storing the new one, which is why a Temp result
  // lasts only until the next call of the same function.
  memFree(slot, "strTemp");
  slot = result;
  return slot;
}

}  // namespace

char* strCat(char* target, const char* source) {
  return target && source ? std::strcat(target, source) : nullptr;
}

char* strCpy(char* target, const char* source) {
  return target && source ? std::strcpy(target, source) : nullptr;
}

char* strNCat(char* target, const char* source, int n) {
  // n is at least 1 by this point, so count only converts its type.
  return target && source && n > 0 ? std::strncat(target, source, count(n)) : nullptr;
}

char* strNCpy(char* target, const char* source, int n) {
  return target && source && n > 0 ? std::strncpy(target, source, count(n)) : nullptr;
}

int strCmp(const char* a, const char* b) { return compareN(a, b, SIZE_MAX, same); }
int strNCmp(const char* a, const char* b, int n) { return compareN(a, b, count(n), same); }
int strICmp(const char* a, const char* b) { return compareN(a, b, SIZE_MAX, lowerOf); }
int strCmpNoCase(const char* a, const char* b) { return strICmp(a, b); }
int strNICmp(const char* a, const char* b, int n) { return compareN(a, b, count(n), lowerOf); }
int strNCmpNoCase(const char* a, const char* b, int n) { return strNICmp(a, b, n); }

int strLen(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

char* strChr(const char* text, int c) { return text ? mut(std::strchr(text, c)) : nullptr; }
char* strRChr(const char* text, int c) { return text ? mut(std::strrchr(text, c)) : nullptr; }

char* strPbrk(const char* text, const char* set) {
  return text && set ? mut(std::strpbrk(text, set)) : nullptr;
}

char* strStr(const char* text, const char* pattern) {
  return text && pattern ? mut(std::strstr(text, pattern)) : nullptr;
}

char* strFind(const char* text, const char* pattern) { return strStr(text, pattern); }

long strAtol(const char* text) { return text ? std::atol(text) : 0; }
double strAtof(const char* text) { return text ? std::atof(text) : 0.0; }

char* strEnd(const char* text) { return text ? mut(text + std::strlen(text)) : nullptr; }

char* strChrEnd(const char* text, int c) {
  char* p = strChr(text, c);
  return p ? p : strEnd(text);
}

char* strRChrEnd(const char* text, int c) {
  char* p = strRChr(text, c);
  return p ? p : strEnd(text);
}

char* strPbrkEnd(const char* text, const char* set) {
  char* p = strPbrk(text, set);
  return p ? p : strEnd(text);
}

int strCharIn(int c, const char* set) {
  if (!set) return 0;
  for (; *set; ++set) {
    // Both sides are compared as unsigned bytes, so c passed as 233 or as the negative char value
    // -23 finds the same byte.
    if (uc(*set) == uc(static_cast<char>(c))) return 1;
  }
  return 0;
}

int strCountChar(const char* text, int c) {
  const char wanted = static_cast<char>(c);
  // strchr finds the terminating NUL when asked for 0, so 0 is treated as never present.
  if (!text || wanted == 0) return 0;
  int n = 0;
  for (const char* p = std::strchr(text, wanted); p; p = std::strchr(p + 1, wanted)) ++n;
  return n;
}

char* strChrRange(const char* start, const char* end, int c) {
  if (!start || !end) return nullptr;
  // Both ends are inclusive, and a NUL inside the range does not stop the scan.
  for (const char* p = start; p <= end; ++p) {
    if (*p == static_cast<char>(c)) return mut(p);
  }
  return nullptr;
}

char* strRChrRange(const char* start, const char* end, int c) {
  if (!start || !end || end < start) return nullptr;
  // Walks down from end and stops right after testing start, so the pointer never moves below
  // start.
  for (const char* p = end;; --p) {
    if (*p == static_cast<char>(c)) return mut(p);
    if (p == start) return nullptr;
  }
}

char* strRPbrk(const char* text, const char* set) {
  if (!text || !set) return nullptr;
  const char* last = nullptr;
  for (const char* p = text; *p; ++p) {
    // *p is never NUL here, so strchr cannot match the set's own terminator; the last hit wins.
    if (std::strchr(set, *p)) last = p;
  }
  return mut(last);
}

char* strNChr(const char* text, int c, int n) {
  if (!text) return nullptr;
  for (int i = 0; i < n && text[i]; ++i) {
    if (text[i] == static_cast<char>(c)) return mut(text + i);
  }
  return nullptr;
}

char* strNStr(const char* text, const char* end, const char* pattern) {
  if (!text || !end || !pattern) return nullptr;
  // A match at p needs end - p >= len, which keeps the whole pattern before end; an empty pattern
  // matches at text.
  std::size_t len = std::strlen(pattern);
  // Compare distances rather than forming pointers past the end address.
  for (const char* p = text; p <= end && static_cast<std::size_t>(end - p) >= len; ++p) {
    if (std::strncmp(p, pattern, len) == 0) return mut(p);
    // A NUL before end ends the text, so no later start is tried.
    if (*p == '\0') break;
  }
  return nullptr;
}

char* strIStr(const char* text, const char* pattern) {
  if (!text || !pattern) return nullptr;
  std::size_t len = std::strlen(pattern);
  for (const char* p = text;; ++p) {
    // Compares len characters with the A-to-Z fold; an empty pattern matches at text, and a
    // remaining text shorter than the pattern mismatches at its NUL.
    if (compareN(p, pattern, len, lowerOf) == 0) return mut(p);
    if (*p == '\0') return nullptr;
  }
}

char* strSkip(const char* text, const char* set) {
  if (!text) return nullptr;
  const char* p = text;
  while (*p && strCharIn(*p, set)) ++p;
  // An empty text, or one made only of set characters, gives NULL rather than the address of the
  // terminator.
  return *p ? mut(p) : nullptr;
}

int strMatchLen(const char* a, const char* b) { return matchLen(a, b, SIZE_MAX, same); }
int strNMatchLen(const char* a, const char* b, int n) { return matchLen(a, b, count(n), same); }
int strIMatchLen(const char* a, const char* b) { return matchLen(a, b, SIZE_MAX, lowerOf); }
int strMatchLenNoCase(const char* a, const char* b) { return strIMatchLen(a, b); }
int strNIMatchLen(const char* a, const char* b, int n) {
  return matchLen(a, b, count(n), lowerOf);
}

int strInList(const char* text, const char* list) {
  if (!text || !list) return 0;
  std::size_t len = std::strlen(text);
  for (const char* item = list;;) {
    const char* comma = std::strchr(item, ',');
    std::size_t itemLen = comma ? static_cast<std::size_t>(comma - item) : std::strlen(item);
    // Only an item of the text's exact length is compared, so "ab" does not match "abc"; for text
    // "b" and list "a,B,c" the second item matches.
    if (itemLen == len && compareN(text, item, len, lowerOf) == 0) return 1;
    // The last item has no comma after it, and an empty list counts as one empty item.
    if (!comma) return 0;
    item = comma + 1;
  }
}

int strCmpDict(const char* a, const char* b) {
  int r = strICmp(a, b);
  // Texts that differ regardless of case, or a NULL, keep strICmp's order. Otherwise both are
  // non-NULL and of equal length, so walking a alone also covers b.
  if (r != 0 || !a || !b) return r;
  for (; *a; ++a, ++b) {
    // The first case difference decides: "ABC" against "abc" gives -1, so upper case sorts first.
    if (*a != *b) return std::isupper(uc(*a)) ? -1 : 1;
  }
  return 0;
}

int strCmpIgnore(const char* a, const char* b, const char* ignore) {
  // Without a set nothing could be skipped, so plain strCmp is used and keeps its NULL-first
  // ordering; compareIgnore would instead read NULL as "".
  if (!ignore || !*ignore) return strCmp(a, b);
  return compareIgnore(a, b, ignore, same, false);
}

int strPrefixCmp(const char* a, const char* b) { return prefixCmp(a, b, nullptr, same); }

int strPrefixCmpIgnore(const char* a, const char* b, const char* ignore) {
  return prefixCmp(a, b, ignore, same);
}

int strIPrefixCmp(const char* a, const char* b) { return prefixCmp(a, b, nullptr, lowerOf); }

int strIPrefixCmpIgnore(const char* a, const char* b, const char* ignore) {
  return prefixCmp(a, b, ignore, lowerOf);
}

char* strLower(char* text) {
  for (char* p = text; p && *p; ++p) {
    // Only A to Z change, matching lowerOf, whereas strUpper uses toupper.
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  }
  return text;
}

char* strUpper(char* text) {
  for (char* p = text; p && *p; ++p) {
    if (std::islower(uc(*p))) *p = static_cast<char>(std::toupper(uc(*p)));
  }
  return text;
}

char* strSqueeze(char* text, int c) {
  if (!text) return nullptr;
  char ch = static_cast<char>(c);
  char* out = text;
  for (const char* p = text; *p; ++p) {
    // Each character is compared with the last one written, so ",,a,,,b" squeezed on ',' becomes
    // ",a,b".
    if (*p == ch && out > text && out[-1] == ch) continue;
    *out++ = *p;
  }
  *out = '\0';
  return text;
}

char* strReplace(const char* text, const char* pattern, const char* replacement) {
  if (!text) return nullptr;
  std::size_t patLen = pattern ? std::strlen(pattern) : 0;
  // An empty pattern would match at every position without advancing, so the text is copied
  // unchanged.
  if (patLen == 0) return memString(text, "strReplace");
  const char* repl = replacement ? replacement : "";
  std::string out;
  out.reserve(std::strlen(text));
  for (const char* p = text; *p;) {
    // After a match the scan resumes past it, so replacements never overlap: replacing "aa" with
    // "b" in "aaa" gives "ba".
    if (std::strncmp(p, pattern, patLen) == 0) {
      out += repl;
      p += patLen;
    } else {
      out += *p++;
    }
  }
  return memString(out.c_str(), "strReplace");
}

char* strReplaceFree(char* text, const char* pattern, const char* replacement) {
  char* result = strReplace(text, pattern, replacement);
  // text is freed only after strReplace has made its copy.
  memFree(text, "strReplaceFree");
  return result;
}

char* strRemove(const char* text, const char* set) {
  if (!text) return nullptr;
  std::string out;
  for (const char* p = text; *p; ++p) {
    // strCharIn gives 0 for a NULL set, so a NULL set removes nothing.
    if (!strCharIn(*p, set)) out += *p;
  }
  return memString(out.c_str(), "strRemove");
}

const char* strReplaceTemp(const char* text, const char* pattern, const char* replacement) {
  static char* slot = nullptr;
  return keep(slot, strReplace(text, pattern, replacement));
}

const char* strLowerTemp(const char* text) {
  static char* slot = nullptr;
  return keep(slot, strLower(memString(text, "strLowerTemp")));
}

const char* strNUpperTemp(const char* text, int n) {
  static char* slot = nullptr;
  // A NULL text empties the slot, freeing the previous result, and returns NULL.
  if (!text) return keep(slot, nullptr);
  // strnlen stops at the NUL or at count(n), which is 0 for n <= 0, so the copy holds at most n
  // characters.
  std::size_t len = ::strnlen(text, count(n));
  return keep(slot, strUpper(memStringN(text, static_cast<int>(len), "strNUpperTemp")));
}
