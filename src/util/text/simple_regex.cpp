#include "util/text/simple_regex.h"

#include <cstring>
#include <string>

#include "util/memory/mem.h"

namespace {

// The basic regular expression of a wildcard pattern: every character that
// is special in the basic syntax is escaped, '*' and '?' become ".*" and ".",
// and the expression is anchored at both ends.
std::string translate(const char* pattern) {
  std::string re = "^";
  for (const char* p = pattern ? pattern : ""; *p; ++p) {
    switch (*p) {
      case '\\': re += "\\\\"; break;
      case '[': case ']': case '.': case '^': case '$': re += '\\'; re += *p; break;
      case '*': re += ".*"; break;
      case '?': re += '.'; break;
      default: re += *p;
    }
  }
  re += '$';
  return re;
}

}  // namespace

void regcomp_simple(regex_t* re, const char* pattern, int caseSensitive) {
  if (!re) return;
  int flags = REG_NOSUB | (caseSensitive ? 0 : REG_ICASE);
  if (regcomp(re, translate(pattern).c_str(), flags) != 0) {
    // A pattern the library refuses matches nothing; a cleared object tells
    // the match and the free not to use it.
    std::memset(static_cast<void*>(re), 0, sizeof *re);
  }
}

regex_t* simple_regex_compile(const char* pattern, int caseSensitive) {
  auto* re = static_cast<regex_t*>(memCalloc(sizeof(regex_t), "simple_regex_compile"));
  regcomp_simple(re, pattern, caseSensitive);
  return re;
}

int simple_regex_match(regex_t* re, const char* text) {
  if (!re || !text || !re->buffer) return 0;
  return regexec(re, text, 0, nullptr, 0) == 0 ? 1 : 0;
}

void simple_regex_free(regex_t* re) {
  if (!re) return;
  if (re->buffer) regfree(re);
  memFree(re, "simple_regex_free");
}

int simple_regex_test(const char* text, const char* pattern, int caseSensitive) {
  regex_t* re = simple_regex_compile(pattern, caseSensitive);
  int matched = simple_regex_match(re, text);
  simple_regex_free(re);
  return matched;
}
