// The shared pieces of the HTML report site: its state, the page files with
// their error handling, escaping, the syntax colours, the frame-page
// directory of a file and the cache of annotated source pages that exist.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cfront/kenc_host.h"
#include "cfront/reports/reporthtml_state.h"
#include "lang/proj/lang_c_proj.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"
#include "util/system/sysfile.h"
#include "util/text/report_pages.h"
#include "util/text/stringutils.h"

namespace reporthtml {

namespace {

}  // namespace

State& state() {
  static State s;
  return s;
}

Page::~Page() {
  if (file_) std::fclose(file_);
}

bool Page::open(const std::string& path) {
  close();
  char* normal = filNameStd(path.c_str(), 1, nullptr);
  path_ = normal ? normal : path;
  memFree(normal, "reporthtml Page::open");
  file_ = sysfileOpenOutputStream(path_.c_str());
  if (!file_) {
    kencMsgReportFileError(path_.c_str());
    kencCancelled();
    return false;
  }
  return true;
}

bool Page::close() {
  if (!file_) return false;
  const bool whole = sysfileCloseStream(file_) == SYSFILE_OK;
  file_ = nullptr;
  if (!whole) {
    kencMsgReportFileError(path_.c_str());
    kencCancelled();
    return false;
  }
  return true;
}

void Page::put(std::string_view text) {
  if (file_ && !text.empty()) std::fwrite(text.data(), 1, text.size(), file_);
}

void Page::putEscaped(const char* text) {
  if (file_ && text) put(reporthtml_Escape(text));
}

void Page::printf(const char* fmt, ...) {
  if (!file_) return;
  va_list args;
  va_start(args, fmt);
  static std::string text;
  text.clear();
  if (VLT::StringUtils::appendStringFormat(text, fmt, args))
    std::fwrite(text.data(), 1, text.size(), file_);
  else
    std::vfprintf(file_, fmt, args);
  va_end(args);
}

std::string format(const char* fmt, ...) {
  // Most texts fit the buffer: formatted once; a longer one a second time.
  char buffer[512];
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(buffer, sizeof buffer, fmt, copy);
  va_end(copy);
  std::string out;
  if (n > 0 && static_cast<size_t>(n) < sizeof buffer) {
    out.assign(buffer, static_cast<size_t>(n));
  } else if (n > 0) {
    out.assign(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
  }
  va_end(args);
  return out;
}

void appendNumber(std::string& out, long value, int width) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<int>(end - digits);
  if (width > length) out.append(static_cast<size_t>(width - length), ' ');
  out.append(digits, static_cast<size_t>(length));
}

}  // namespace reporthtml

using namespace reporthtml;

void reporthtml_AppendEscaped(std::string& out, char c) { htmlAppendEscaped(out, c); }

void reporthtml_AppendEscapedText(std::string& out, const char* text) { htmlAppendEscapedText(out, text); }

std::string reporthtml_Escape(const char* text) { return htmlEscape(text); }

void SyntaxColors_Gethexcolorsfromformatlines(const char* const* lines, int count) {
  for (int i = 0; i < count && lines; ++i) {
    state().colors.push_back(reportColourOfLine(lines[i]));
  }
}

const std::vector<annotatecolor>& reporthtml_Colors() { return state().colors; }

void reporthtml_ColorsClear() { state().colors.clear(); }

const char* reporthtml_ColorLookup(const char* name) { return reportColourOf(state().colors, name); }

int reporthtml_ColorClass(const char* name) { return reportColourClass(state().colors, name); }

namespace reporthtml {

void loadColors() {
  State& s = state();
  s.colors.clear();
  const char* const* lines = nullptr;
  int count = 0;
  cProjGetRepColors(&lines, &count);
  SyntaxColors_Gethexcolorsfromformatlines(lines, count);
  s.named = sourcePageColours(s.colors);
}

}  // namespace reporthtml

std::string reporthtml_FrameDir(const char* rel, int* depth) { return frameDirOf(rel, depth); }

void reporthtml_SizeFilesLoadedList(int capacity) {
  DeleteFilesLoadedList();
  state().foundCapacity = capacity > 0 ? static_cast<size_t>(capacity) : 0;
  state().found.reserve(state().foundCapacity);
}

namespace {

// Whether the page exists, from the found list or from the disk, and whether
// the list holds the answer now (then it is final for the run).
std::pair<int, bool> findOrAdd(const std::string& key) {
  State& s = state();
  auto at = std::lower_bound(s.found.begin(), s.found.end(), key,
                             [](const State::Found& f, const std::string& k) { return f.path < k; });
  if (at != s.found.end() && at->path == key) return {at->exists, true};
  std::FILE* f = std::fopen(key.c_str(), "r");
  const int exists = f ? 1 : 0;
  if (f) std::fclose(f);
  if (s.found.size() >= s.foundCapacity) return {exists, false};
  s.found.insert(at, State::Found{key, exists});
  return {exists, true};
}

}  // namespace

int FindIfFileAlreadyFoundOrAddtoList(const char* path) { return findOrAdd(path ? path : "").first; }

int reporthtml_SourcePageExists(KdbEntity* file) {
  State& s = state();
  if (!file || !s.annotatedEnabled) return 0;
  // A final answer is kept per file entity too: the links of every report
  // ask for the same few pages again and again.
  const auto known = s.foundByFile.find(file);
  if (known != s.foundByFile.end()) return known->second;
  const auto [exists, held] = findOrAdd(pagePath(reporthtml_SourcePage(file)));
  if (held) s.foundByFile.emplace(file, exists);
  return exists;
}

void DeleteFilesLoadedList() {
  state().found.clear();
  state().found.shrink_to_fit();
  state().foundByFile.clear();
  state().foundCapacity = 0;
}
