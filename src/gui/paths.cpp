/*
 * Wraps directory listings, path spelling, file times and two regex interfaces for the GUI. The
 * listing helpers strip trailing separators before opening a listing and close it before
 * returning. guiPathRealCase walks a path component by component and asks realCaseName for each
 * on-disk spelling. The search pattern is one process-wide compiled buffer that setSearchPattern
 * rebuilds from wildcard text and matchesSearchPattern tests whole strings against.
 */
#include "gui/paths.h"

#include <cctype>
#include <cstring>
#include <sys/stat.h>

#include "gui/services.h"
#include "util/system/dir.h"
#include "util/text/simple_regex.h"
#include "util/text/str.h"

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Stops at one character so "/" stays "/"; "a//" becomes "a".
std::string withoutTrailingSeparator(std::string dir) {
  while (dir.size() > 1 && isSeparator(dir.back())) dir.pop_back();
  return dir;
}

// The process's search pattern and the text it was made from.
struct SearchPattern {
  re_pattern_buffer buffer{};
  bool compiled = false;
  std::string text;
  ~SearchPattern() {
    if (compiled) regfree(&buffer);
  }
};
SearchPattern searchPattern;

// Every occurrence of the character c becomes the text to.
void replaceAll(std::string& text, char c, const char* to) {
  // Builds a new string, so inserted text is never scanned again; editing in place while replacing
  // '\\' by "\\\\" would revisit the added backslashes.
  std::string out;
  out.reserve(text.size());
  for (char t : text) {
    if (t == c) {
      out += to;
    } else {
      out += t;
    }
  }
  text.swap(out);
}

std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace

std::vector<std::string> splitPathList(const char* text) {
  std::vector<std::string> items;
  if (!text) return items;
  const char* p = text;
  // Example: "a, b;;c" gives "a", "b", "c": leading blanks are skipped, and a separator right
  // after another yields an empty item, which is dropped.
  while (*p) {
    while (*p == ' ') ++p;
    const char* start = p;
    while (*p && !std::strchr(",;| ", *p)) ++p;
    if (p > start) items.emplace_back(start, p);
    if (*p) ++p;
  }
  return items;
}

int pathDepth(const char* path) {
  int n = 0;
  for (const char* p = path; p && *p; ++p)
    if (isSeparator(*p)) ++n;
  return n;
}

void listDirectoryFiles(const std::string& directory, std::vector<std::string>& out,
                        const std::vector<std::string>& names) {
  if (directory.empty()) return;
  std::string dir = withoutTrailingSeparator(directory);
  dirListing* listing = dirOpen(dir.c_str(), 0);
  if (!listing) return;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    // Each name compiles its own pattern and rescans the rewound listing, so a file matching two
    // names is appended twice.
    regex_t* pattern = simple_regex_compile(name.c_str(), 0);
    dirRewind(listing);
    int isDir = 0;
    while (const char* entry = dirReadType(listing, 0, &isDir)) {
      if (!isDir && simple_regex_match(pattern, entry)) out.push_back(dir + "/" + entry);
    }
    simple_regex_free(pattern);
  }
  dirClose(listing);
}

int listDirectory(const std::string& directory) {
  if (directory.empty()) return 0;
  dirListing* listing = dirOpen(withoutTrailingSeparator(directory).c_str(), 1);
  if (!listing) return 0;
  // 1 only when the listing opens and yields at least one entry.
  int found = dirRead(listing, 0) != nullptr;
  dirClose(listing);
  return found;
}

void listDirectoryTree(const std::string& directory, std::vector<std::string>& out) {
  if (directory.empty()) return;
  std::string dir = withoutTrailingSeparator(directory);
  dirListing* listing = dirOpen(dir.c_str(), 0);
  if (!listing) return;
  int isDir = 0;
  while (const char* entry = dirReadType(listing, 0, &isDir)) {
    if (isDir && entry[0] != '.') out.push_back(dir + "/" + entry);
  }
  dirClose(listing);
}

int realCaseName(const std::string& path, std::string& name) {
  if (path.empty()) return 0;
  size_t slash = path.find_last_of('/');
  // "x" looks in ".", "/x" in "/", and "a/b/x" in "a/b".
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (last.empty()) return 0;
  dirListing* listing = dirOpen(dir.c_str(), 0);
  if (!listing) return 0;
  std::string found;
  bool exact = false;
  // The whole listing is read: an exact entry anywhere wins, and of the case-insensitive matches
  // only the first is kept.
  while (const char* entry = dirRead(listing, 0)) {
    if (last == entry) exact = true;
    if (found.empty() && strICmp(last.c_str(), entry) == 0) found = entry;
  }
  dirClose(listing);
  if (exact || found.empty()) return 0;
  name = found;
  return 1;
}

int guiPathRealCase(const char* path, std::string& result) {
  if (!path) return 0;
  const char* p = path;
  const bool absolute = isSeparator(*p);
  std::string text(absolute ? 1 : 0, '/');
  std::string walked(text);  // the on-disk path walked so far, for the lookups
  while (isSeparator(*p)) ++p;
  bool first = true;
  while (*p) {
    const char* start = p;
    while (*p && !isSeparator(*p)) ++p;
    std::string component(start, p);
    while (isSeparator(*p)) ++p;
    // Empty components from repeated separators and "." steps are skipped; ".." is kept as written
    // and not looked up, though later lookups go through it.
    if (component.empty() || component == ".") continue;
    std::string onDisk;
    if (component != ".." && realCaseName(joinPath(walked, component), onDisk)) component = onDisk;
    walked = joinPath(walked, component);
    if (!first) text += "/";
    text += component;
    first = false;
  }
  // Example: "/usr//Lib/./x/" becomes "/usr/lib/x" when the directory is spelled "lib"; since the
  // result is compared with the input, dropping a trailing separator alone also returns 1.
  if (text == path) return 0;
  result = text;
  return 1;
}

int fileModTime(const char* path, time_t* time) {
  struct stat st;
  if (!path || stat(path, &st) != 0) return 0;
  *time = st.st_mtime;
  return 1;
}

std::string timeText(time_t time) {
  // ctime_r needs at least 26 bytes, and its text ends with a newline.
  char buffer[64];
  if (!ctime_r(&time, buffer)) return std::string();
  return buffer;
}

std::optional<std::string> SelectFolderDialog(wxWindow* parent, const char* start) {
  return guiServices().ChooseFolder(parent, "Select a folder", start ? start : "");
}

int compileGroupPattern(const char* text, regex_t* pattern) {
  std::string group = std::string("(") + (text ? text : "") + ")";
  return regcomp(pattern, group.c_str(), REG_EXTENDED) == 0 ? 1 : 0;
}

int firstMatch(const char* text, const regex_t* pattern, int* start) {
  regmatch_t match;
  if (!text || regexec(pattern, text, 1, &match, 0) != 0) return 0;
  if (start) *start = static_cast<int>(match.rm_so);
  // An empty match at offset 0 also returns 0, the same as no match.
  return static_cast<int>(match.rm_eo);
}

int setSearchPattern(const char* text, int ignoreCase) {
  // The text is recorded before compiling, even when compiling fails, because matchesSearchPattern
  // tests it for a null argument.
  searchPattern.text = text ? text : "";
  if (!text) return 0;

  std::string expr;
  if (ignoreCase) {
    for (const char* c = text; *c; ++c) {
      unsigned char u = static_cast<unsigned char>(*c);
      // Each letter becomes a bracket pair, "a" to "[Aa]", so literal brackets and backslashes are
      // escaped first to keep them out of that syntax.
      if (*c == '[') {
        expr += "\\[";
      } else if (*c == ']') {
        expr += "\\]";
      } else if (*c == '\\') {
        expr += "\\\\";
      } else if (std::isalpha(u)) {
        expr += '[';
        expr += static_cast<char>(std::toupper(u));
        expr += static_cast<char>(std::tolower(u));
        expr += ']';
      } else {
        expr += *c;
      }
    }
  } else {
    expr = text;
    replaceAll(expr, '\\', "\\\\");
    replaceAll(expr, '[', "\\[");
    replaceAll(expr, ']', "\\]");
  }
  // Order matters: backslashes are escaped before anything adds one, and '.' before '*' and '?'
  // turn into '.'. Example: "a*.c" becomes "a.*\.c", or "[Aa].*\.[Cc]" with case ignored.
  replaceAll(expr, '.', "\\.");
  replaceAll(expr, '+', "\\+");
  replaceAll(expr, '^', "\\^");
  replaceAll(expr, '$', "\\$");
  replaceAll(expr, '*', ".*");
  replaceAll(expr, '?', ".");

  if (searchPattern.compiled) {
    regfree(&searchPattern.buffer);
    searchPattern.compiled = false;
  }
  searchPattern.buffer = re_pattern_buffer{};
  // re_syntax_options is global state read by re_compile_pattern, so it is switched to Emacs
  // syntax for this compile only and then restored.
  reg_syntax_t saved = re_syntax_options;
  re_syntax_options = RE_SYNTAX_EMACS;
  const char* error = re_compile_pattern(expr.data(), expr.size(), &searchPattern.buffer);
  re_syntax_options = saved;
  if (error) {
    regfree(&searchPattern.buffer);
    return 0;
  }
  searchPattern.compiled = true;
  return 1;
}

int matchesSearchPattern(const char* text) {
  if (!text) return searchPattern.text.empty() ? 1 : 0;
  if (!searchPattern.compiled) return 0;
  regoff_t length = static_cast<regoff_t>(std::strlen(text));
  // re_match returns how many characters matched from offset 0, so equality with the length means
  // the whole text matched.
  return re_match(&searchPattern.buffer, text, length, 0, nullptr) == length ? 1 : 0;
}
