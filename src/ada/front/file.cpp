/*
 * Keeps one current source file and the set of names opened since file_Init. fileOpen loads the
 * text, lets the generic pre-scan build its table, hands the text to the scanner and opens a
 * compilation context; any file that was current is closed first. fileClose releases the comment
 * state, the pre-scan table and the scanner input. While a file is current, the preprocessor's
 * skipped lines collect into ranges, read back with file_SkippedFirst and then file_SkippedNext.
 * Every operation but the getters stores its status in one shared error code, which fileErrPrint
 * turns into text.
 */
#include "ada/front/file.h"

#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "ada/front/kenada_modules.h"
#include "kdb/model/readfile.h"

namespace ada {
namespace {

// Each pair in skipped is the first and last line of one run of skipped lines; cursor is the index
// of the range that nextRange hands out next.
struct CurrentFile {
  std::string name;
  ASYMHandle handle;
  Pass1Table* generics = nullptr;
  std::vector<std::pair<int, int>> skipped;
  size_t cursor = 0;
};

struct FileState {
  int error = 0;
  std::set<std::string> opened;
  bool hasCurrent = false;
  CurrentFile current;
  int filesOpened = 0;  // in the process: the scanner restarts its buffer from the second on
};
FileState g_file;

int setError(int code) {
  g_file.error = code;
  return code;
}

// Hands out the range at the cursor and then advances the cursor, so callers loop until first
// comes back as 0.
void nextRange(int* first, int* last) {
  *first = *last = 0;
  if (!g_file.hasCurrent || g_file.current.cursor >= g_file.current.skipped.size()) return;
  *first = g_file.current.skipped[g_file.current.cursor].first;
  *last = g_file.current.skipped[g_file.current.cursor].second;
  ++g_file.current.cursor;
}

}  // namespace

int file_Init() {
  g_file.opened.clear();
  return setError(0);
}

void file_Finish() {
  if (g_file.hasCurrent) fileClose();
  g_file.opened.clear();
  setError(0);
}

int fileLoadText(const std::string& name, std::string& text) {
  Readfile file;
  std::string raw;
  if (!readfileLookup(name, file) || file.Read(raw, false) != 0) return 1;
  text.clear();
  text.reserve(raw.size());
  // A CR is dropped only when a LF follows it: "a\r\nb\rc" becomes "a\nb\rc", and a CR that is the
  // last character stays.
  for (size_t i = 0; i < raw.size(); ++i)
    if (raw[i] != '\r' || i + 1 >= raw.size() || raw[i + 1] != '\n') text += raw[i];
  return 0;
}

int fileOpen(const ASYMHandle& application, const std::string& name, ASYMHandle* out) {
  // The name is recorded before its text is loaded, so a name that failed to load still counts as
  // opened and a second attempt gets 104, not 103.
  if (!g_file.opened.insert(name).second) return setError(104);
  std::string text;
  if (fileLoadText(name, text) != 0) return setError(103);
  // The previous file is closed only after the new text has loaded, so a failed open leaves the
  // current file as it was.
  if (g_file.hasCurrent) fileClose();
  KenadaModules* m = kenadaModules();
  Pass1Table* generics = m->Pass1Process(text);
  // The counter is read before it is incremented, so the first open in the process passes 0 and
  // every later one passes 1.
  m->LexInputSet(std::move(text), g_file.filesOpened++ > 0 ? 1 : 0);
  // The fresh record drops the skipped ranges and the cursor of the file that was current before.
  g_file.current = CurrentFile{};
  g_file.current.name = name;
  g_file.current.generics = generics;
  g_file.hasCurrent = true;
  m->ExpCompilation(application, name.c_str(), &g_file.current.handle);
  m->CntFileStart();
  if (out) *out = g_file.current.handle;
  return setError(0);
}

int fileClose() {
  if (!g_file.hasCurrent) return setError(107);
  KenadaModules* m = kenadaModules();
  m->CmmtReinit();
  m->Pass1Free(g_file.current.generics);
  m->LexInputFree();
  g_file.current = CurrentFile{};
  g_file.hasCurrent = false;
  return setError(0);
}

int fileHandleCurrent(ASYMHandle* out) {
  if (!g_file.hasCurrent) return setError(107);
  if (out) *out = g_file.current.handle;
  return setError(0);
}

int fileNameCurrent(std::string& out) {
  if (!g_file.hasCurrent) return setError(107);
  out = g_file.current.name;
  return setError(0);
}

std::string fileNameAbsolute(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  // For example, working directory "/home" and name "x//y/../z" give "/home/x/z".
  std::string joined = (cwd / name).lexically_normal().string();
  // "a/b/" stays a directory name, but "a/." and "a/b/.." lose their slash.
  if (joined.size() > 1 && joined.back() == '/' && (name.empty() || name.back() != '/')) joined.pop_back();
  return joined;
}

void file_SkippedLineAdd(int line) {
  if (!g_file.hasCurrent) return;
  auto& ranges = g_file.current.skipped;
  // A line joins the last range only when it follows that range's end: adding 4, 5, 6, 9 gives
  // (4,6) and (9,9); a repeated or earlier line starts a new range.
  if (!ranges.empty() && ranges.back().second + 1 == line) ranges.back().second = line;
  else ranges.emplace_back(line, line);
}

void file_SkippedFirst(int* first, int* last) {
  // Without a current file there is no cursor to reset, and nextRange gives 0 and 0.
  if (g_file.hasCurrent) g_file.current.cursor = 0;
  nextRange(first, last);
}

void file_SkippedNext(int* first, int* last) { nextRange(first, last); }

Pass1Table* file_GenericTable() { return g_file.hasCurrent ? g_file.current.generics : nullptr; }

int file_InputEnd() { return 1; }

std::string fileErrPrint(const char* prefix) {
  const char* text = "";
  switch (g_file.error) {
    case 0: text = "No current error in the  FILE module."; break;
    case 103: text = "Specified file could not be opened."; break;
    case 104: text = "fclose returned error for given file pointer in FILE module."; break;
    case 107: text = "No file is currently open in the file module."; break;
    default: break;
  }
  return std::string(prefix ? prefix : "") + text;
}

int file_ErrGet() { return g_file.error; }

}  // namespace ada
