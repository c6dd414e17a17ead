/*
 * Parses the pieces of include-path text and checks candidate files. It covers environment
 * references, ';'-separated entries and list-file lines; the two walkers hand each entry to a
 * visitor callback. The functions share no state, and each walker copies its entry into a new
 * string before the visitor sees it.
 */
#include "util/system/incpath.h"

#include <cctype>
#include <cstring>

#include "util/system/dir.h"
#include "util/system/fil.h"

// Bracketed forms are tried first. "$(A/b" has no ')', so it falls through to the bare form,
// giving ref "$(A" and name "(A".
bool incpathEnvReference(const char* text, size_t i, std::string& ref, std::string& name) {
  const char* p = text + i;
  if (*p == '$') {
    for (const char* brackets : {"()", "{}"}) {
      if (p[1] != brackets[0]) continue;
      const char* close = std::strchr(p + 2, brackets[1]);
      if (!close) continue;
      ref.assign(p, close + 1);
      name.assign(p + 2, close);
      return true;
    }
    const char* end = std::strpbrk(p + 1, "\\/ ");
    if (!end) end = p + std::strlen(p);
    ref.assign(p, end);
    name.assign(p + 1, end);
    return true;
  }
  // Without a second '%' a lone '%' is plain text. By contrast, a '$' always yields a reference,
  // possibly with an empty name, as for a '$' at the end of the text.
  if (*p == '%') {
    const char* close = std::strchr(p + 1, '%');
    if (!close) return false;
    ref.assign(p, close + 1);
    name.assign(p + 1, close);
    return true;
  }
  return false;
}

void incpathForEachEntry(const char* text, const std::function<void(const std::string&)>& visit) {
  if (!text) return;
  const char* p = text;
  for (;;) {
    p += std::strspn(p, " \t");
    if (!*p) break;
    const char* semi = std::strchr(p, ';');
    std::string entry = semi ? std::string(p, semi) : std::string(p);
    if (!entry.empty()) visit(entry);
    if (!semi) break;
    p = semi + 1;
  }
}

void incpathForEachListLine(const char* text, const std::function<void(const std::string&)>& visit) {
  if (!text) return;
  for (const char* p = text; *p;) {
    // Skipping '\n' along with blanks drops empty lines and steps over the line end where the
    // previous round stopped.
    p += std::strspn(p, " \t\n");
    const char* nl = std::strchr(p, '\n');
    const char* end = nl ? nl : p + std::strlen(p);
    std::string line(p, end);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (!line.empty() && line[0] != '#') visit(line);
    p = end;
  }
}

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Equal ignoring letter case, with '/' and '\' equal.
bool samePathText(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (isSeparator(a[i]) && isSeparator(b[i])) continue;
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

bool incpathLazyMatch(const char* path, const char* name) {
  if (!path || !name || !*name) return false;
  const size_t len = std::strlen(path), n = std::strlen(name);
  if (len == n) return samePathText(path, name, n);
  // The byte before the tail must be a separator. So "src/Inc/a.h" (11 characters) answers
  // "inc/A.H" (7): path[3] is '/', and "Inc/a.h" equals the name ignoring case. "xinc/a.h" would
  // not match, because path[0] is 'x'.
  return len > n && isSeparator(path[len - n - 1]) && samePathText(path + len - n, name, n);
}

std::string incpathExistingFile(const std::string& candidate, bool noCase) {
  if (filIsFile(candidate.c_str())) return candidate;
  if (!noCase) return {};
  const char* found = dirLookupNoCase(candidate.c_str());
  return found && filIsFile(found) ? found : "";
}
