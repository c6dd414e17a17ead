// GuiProject: language, names, working copies and their writing back.
#include "gui/project/guiproject.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "asm/asm_project.h"
#include "gui/desktop.h"
#include "gui/inifile.h"
#include "gui/paths.h"
#include "gui/statuswin.h"
#include "kdb/kdb.h"
#include "kdb/objects/kdb_project.h"
#include "lang/proj/lang_java_proj.h"

GuiProject::GuiProject() = default;
GuiProject::~GuiProject() = default;

// The flags must equal a row's value exactly: 2 gives GUI_LANG_CPP with the name "C++", while a
// combination such as 3 matches no row and gives unknown.
int guiLanguageOfFlags(int flags, const char** name) {
  struct Row {
    int flags;
    int code;
    const char* name;
  };
  static const Row kRows[] = {
      {2, GUI_LANG_CPP, "C++"},    {1, GUI_LANG_ADA, "Ada"},          {8, GUI_LANG_FORTRAN, "Ftn"},
      {16, GUI_LANG_JAVA, "Java"}, {32, GUI_LANG_JOVIAL, "Jovial"}, {64, GUI_LANG_PASCAL, "Pascal"},
  };
  for (const Row& row : kRows)
    if (row.flags == flags) {
      if (name) *name = row.name;
      return row.code;
    }
  if (name) *name = "Unknown";
  return GUI_LANG_UNKNOWN;
}

void GuiProject::SetLanguage() {
  const char* text = nullptr;
  language = guiLanguageOfFlags(kdbDbLanguage(), &text);
  languageName = text;
}

int GuiProject::IsReadOnly() const { return kdbDbCheckReadonly() ? 1 : 0; }

void GuiProject::StatusMessage(int status, const char** text) {
  switch (status) {
    case 0: *text = "Completed Successfully"; break;
    case 2: *text = "Database is Busy"; break;
    case 3:
      *text = "Unable to save project\nAnother application has modified the open database, write access limited "
              "to one application";
      break;
    case 4: *text = "Database is Corrupt"; break;
    case 5: *text = "Database Version is Older that current parser"; break;
    case 6: *text = "Unknown Databse Version"; break;
    case 7: *text = "Could not create the database"; break;
    case 8: *text = "Unable to delete the database"; break;
    case 9: *text = "Unable to modify the database"; break;
    case 10: *text = "Unable to open the database"; break;
    case 11: *text = "Unable to write to the database"; break;
    case 12: *text = "Can not Open Demo Project\nThere is another db open"; break;
    case 13: *text = "Demo project is invalid and can't be replaced."; break;
    case 30: *text = "Could not create the report"; break;
    case 31: *text = "Unable to delete the report"; break;
    case 32: *text = "Unable to write the report"; break;
    case 33: *text = "Process has been aborted"; break;
    default: *text = nullptr; break;
  }
}

int guiVersionCompare(const char* a, const char* b) {
  // The numbers of a version text, left to right ("1.4 (Build 109)": 1 4 109).
  auto numbers = [](const char* text) {
    std::vector<unsigned long long> out;
    for (const char* p = text ? text : ""; *p;) {
      if (*p < '0' || *p > '9') {
        ++p;
        continue;
      }
      unsigned long long n = 0;
      // Once n reaches 10^17 it stops growing, so a very long digit run cannot overflow and its
      // later digits are ignored.
      for (; *p >= '0' && *p <= '9'; ++p) n = n < 100000000000000000ULL ? n * 10 + static_cast<unsigned>(*p - '0') : n;
      out.push_back(n);
    }
    return out;
  };
  std::vector<unsigned long long> x = numbers(a), y = numbers(b);
  for (size_t i = 0; i < x.size() && i < y.size(); ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  return 0;
}

int guiOptionText(IniFile* file, const char* section, const char* key, std::string& value) {
  std::string text;
  if (!file || !file->GetString(section, key, text)) return 0;
  // A value stored as one blank reads back as empty, while any other value is returned unchanged.
  value = text == " " ? std::string() : text;
  return 1;
}

namespace {

bool endsWithNoCase(const std::string& text, const char* suffix) {
  size_t n = std::strlen(suffix);
  // strcasecmp ignores letter case, so ".KDC" matches ".kdc".
  return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

}  // namespace

std::string GuiProject::SetNames(const char* projectPath, IniFile* options, bool loading) {
  SetLanguage();
  optionFile = options;
  std::string full = projectPath ? projectPath : "";
  size_t slash = full.rfind('/');
  std::string base = slash == std::string::npos ? full : full.substr(slash + 1);
  if (base.size() > 3 && endsWithNoCase(base, ".kdc")) {
    base.resize(base.size() - 4);
    full.resize(full.size() - 4);
  }
  // When loading, "/p/x.kdr.kdc" gives the name "x" and the full name "/p/x.kdr"; the full name
  // keeps the ".kdr".
  if (loading && base.size() > 3 && endsWithNoCase(base, ".kdr")) base.resize(base.size() - 4);
  name = base;
  path = projectPath ? projectPath : "";
  // The directory comes from the unchanged path, so "/p/x.kdc" gives "/p".
  directory = std::filesystem::path(path).parent_path().string();
  GetVersion(version);
  return full;
}

void GuiProject::ReadTab() {
  int value = 0;
  // kdb_pGetTab answers 0 when the key was read; any other answer leaves tab at -1.
  tab = kdb_pGetTab(&value) == 0 ? value : -1;
}

void GuiProject::WriteSettings() {
  SetDefines(defines);
  SetUndefines(undefines);
  SetIgnoredMissingIncludes(ignoredMissingIncludes);
  SetAutoIncludes(autoIncludes);
  SetIncludes(includes);
  SetIncludeReplaces(includeSearches, includeReplaces);
  // guiPointers' temporary vector lives until the end of this statement, so its pointers stay
  // valid for the setter.
  if (IsJava()) javaProjSetClasspath(guiPointers(javaClasspath).data(), static_cast<int>(javaClasspath.size()));
  SetTextFile(textFile.c_str());
  SetSepPrefix(sepPrefix.c_str());
  SetHtmlDir(htmlDir.c_str());
  SetHtmlOptions(htmlOption, htmlSplit, htmlAllowScripts);
  SetReportFormats(report, html, text, sep);
  SaveKenDefaults();
  SetWildcard(fileFilter.c_str());
  SetWildcardExclude(excludeFilter.c_str());
  WriteSearchPaths();
}

void GuiProject::AddSearchPath(const char* dir) {
  if (!dir || !*dir) return;
  for (const std::string& entry : searchPaths)
    if (strcasecmp(entry.c_str(), dir) == 0) return;
  searchPaths.emplace_back(dir);
}

void GuiProject::WriteSearchPaths() { SetSearch(searchPaths); }

void GuiProject::SetFilters(const char* filter, const char* exclude) {
  filterList = splitPathList(filter);
  excludeList.clear();
  excludeDirs.clear();
  for (std::string& entry : splitPathList(exclude)) {
    // An entry "build/" is stored in excludeDirs as "build" without its slash.
    if (entry.back() == '/' || entry.back() == '\\') {
      entry.pop_back();
      excludeDirs.push_back(std::move(entry));
    } else {
      excludeList.push_back(std::move(entry));
    }
  }
}

void GuiProject::Verify(std::vector<std::string>* existing, std::vector<std::string>* missing, int threshold) {
  if (sources.empty() || (!existing && !missing)) return;
  const size_t count = sources.size();
  StatusWindow* window = nullptr;
  if (threshold > 0 && static_cast<size_t>(threshold) < count) {
    window = new StatusWindow(nullptr, "Verifying project sources...    ", nullptr, 0, 1);
    window->Show();
  }
  // The gauge moves about 50 times whatever the number of sources.
  const size_t step = count / 50;
  size_t counter = 0;
  for (size_t i = 0; i < count; ++i) {
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined, or that names a
    // directory, is counted as missing.
    if (std::filesystem::is_regular_file(sources[i], error)) {
      if (existing) existing->push_back(sources[i]);
    } else if (missing) {
      missing->push_back(sources[i]);
    }
    if (!window) continue;
    // With 500 sources, step is 10 and the gauge moves at i = 10, 20, 30, and so on.
    if (counter == step) {
      window->Gauge()->SetValue(static_cast<float>(i) / static_cast<float>(count));
      guiYield();
      counter = 0;
    }
    ++counter;
  }
  if (window) window->Close();
}

int GuiProject::SourcesDiffer(const std::vector<std::string>* names) const {
  if (!names) return sources.empty() ? 0 : 1;
  if (names->size() != sources.size()) return 1;
  // Sorting a copy of the names lets each source be found by binary search.
  std::vector<std::string> sorted = *names;
  std::sort(sorted.begin(), sorted.end());
  for (const std::string& source : sources)
    if (!std::binary_search(sorted.begin(), sorted.end(), source)) return 1;
  return 0;
}

int GuiProject::SourcesMissingFrom(const std::vector<std::string>* names) const {
  if (!names) return sources.empty() ? 0 : 1;
  for (const std::string& source : sources)
    if (std::find(names->begin(), names->end(), source) == names->end()) return 1;
  return 0;
}

std::optional<std::string> GuiProject::ResolveAtPath(const char* at) const {
  if (!at || at[0] != '@') return std::nullopt;
  std::string rest = at + 1;
  // "@" alone gives an empty path, "@/abs" gives "/abs", and any name stays as it is while
  // directory is empty.
  if (rest.empty() || rest[0] == '/' || directory.empty()) return rest;
  // With directory "/p", the text "@x" gives "/p/x", and no second slash is added when directory
  // already ends in '/'.
  return directory.back() == '/' ? directory + rest : directory + "/" + rest;
}

void GuiProject::InitReportColours() {
  std::vector<std::string> stored;
  GetRepColors(stored);
  if (!stored.empty() || !optionFile) return;
  std::vector<std::string> rows;
  std::string row;
  while (optionFile->GetString("REPORTSYNTAX_COLORS", std::to_string(rows.size()).c_str(), row)) rows.push_back(row);
  if (!rows.empty()) SetRepColors(rows);
}
