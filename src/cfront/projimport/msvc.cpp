/*
 * Builds the model of imported Visual C++ projects from workspace, project and solution files, and
 * answers list queries on it. The helpers copy allocated C strings from the file and environment
 * utilities into std::string and free them, and they resolve Windows-style paths. Each MsvcProject
 * keeps its settings in tables keyed by configuration, '@' and file. Each setting is a ';'-joined
 * text that is split and resolved only when it is listed. Parse picks a reader by extension, and
 * its MsvcParseContext is shared across nested calls to stop re-reading workspaces and solutions.
 * Msvc runs one Parse and merges the per-project lists.
 */
#include "cfront/projimport/msvc.h"

#include <strings.h>

#include <algorithm>
#include <utility>

#include "cfront/preprocessor/file.h"
#include "cfront/projimport/msvc_internal.h"
#include "kdb/kdb.h"
#include "util/system/fil.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

// ---- helpers ----

std::string msvcTake(char* text, const char* tag) {
  // A null text gives the empty string; otherwise the text is copied before it is freed under the
  // tag, so only freshly allocated results may be passed.
  std::string out = text ? text : "";
  memFree(text, tag);
  return out;
}

std::string msvcEnvExpand(const std::string& path) {
  // The copy made by memString is what envExpand receives; msvcTake frees the expanded result.
  return msvcTake(envExpand(memString(path.c_str(), "msvcEnvExpand")), "msvcEnvExpand");
}

std::string msvcNameStd(const std::string& path) {
  return msvcTake(filNameStd(path.c_str(), 1, nullptr), "msvcNameStd");
}

std::string msvcRealCase(const std::string& path) {
  return msvcTake(filMakeRealCase(path.c_str(), nullptr), "msvcRealCase");
}

std::string msvcDirectory(const std::string& path) {
  return msvcTake(filNamePath(path.c_str(), nullptr), "msvcDirectory");
}

std::string msvcJoin(const std::string& directory, const std::string& path) {
  // The parts are joined with '/' whatever separators the item uses; msvcNameStd then normalises
  // the whole path.
  return msvcNameStd(directory + "/" + path);
}

std::optional<std::string> msvcLoadText(const std::string& path) {
  char* text = fileLoadText(path.c_str(), nullptr);
  if (!text) return std::nullopt;
  return msvcTake(text, "msvcLoadText");
}

std::string msvcResolvePath(const std::string& item, const std::string& directory) {
  // An entry starting with a macro reference such as "$(OutDir)" is returned as written, neither
  // joined, normalised nor case-adjusted.
  if (item.compare(0, 2, "$(") == 0) return item;
  // "c:\inc" has ':' at index 1, "\\server\share" is a network path, and "\sdk" is rooted; only
  // other entries are joined to the directory.
  bool drive = item.size() >= 2 && item[1] == ':';
  bool network = item.compare(0, 2, "\\\\") == 0;
  bool rooted = !item.empty() && (item[0] == '\\' || item[0] == '/');
  // A rooted entry stays rooted: there is no drive letter to put in front.
  std::string path = drive || network || rooted ? msvcNameStd(item) : msvcJoin(directory, item);
  return msvcRealCase(path);
}

std::vector<std::string> msvcSplit(const std::string& text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  // The bound is '<=' so that a last item with no trailing separator is still taken; empty items
  // are dropped, so "a;;b;" gives {"a","b"} and "" gives nothing.
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::string CleanFilename(const std::string& path, const char* base) {
  std::string expanded = msvcEnvExpand(path);
  // For a relative path with a relative base, the base is first made absolute against the current
  // directory. The path then joins the base's directory: "src\a.c" with base "p/x.dsp" ends up
  // under "<cwd>/p/".
  if (!filIsAbs(expanded.c_str())) {
    if (base) {
      std::string b = filIsAbs(base) ? std::string(base) : CleanFilename(base, nullptr);
      expanded = msvcDirectory(b) + "/" + expanded;
    } else {
      expanded = msvcTake(filMakeAbs(expanded.c_str()), "CleanFilename");
    }
  }
  return msvcRealCase(msvcNameStd(expanded));
}

std::string msvc_ConvertProjectName(const std::string& name) {
  std::string expanded = msvcEnvExpand(name);
  // An absolute name is returned as expanded, without normalising or real-case spelling.
  if (filIsAbs(expanded.c_str())) return expanded;
  const char* db = kdbDbName();
  // Without an open database the current directory stands in for its own.
  if (!db) return msvcTake(filMakeAbs(expanded.c_str()), "msvc_ConvertProjectName");
  return msvcJoin(msvcDirectory(db), expanded);
}

std::vector<std::string> msvc_ArrayFromList(Ls* list) {
  std::vector<std::string> out;
  // A null list yields an empty vector and nothing is destroyed.
  if (!list) return out;
  int n = lsSize(list);
  // The list is indexed from 1 to its size; a null item becomes the empty string, so the output
  // keeps one entry per position.
  for (int i = 1; i <= n; ++i) {
    const char* item = static_cast<const char*>(lsGet(list, i));
    out.emplace_back(item ? item : "");
  }
  lsDestroy(list);
  return out;
}

// ---- MsvcProject ----

MsvcProject::MsvcProject(const std::string& path) : directory_(msvcDirectory(path)), name_(path) {}

std::string MsvcProject::key(const char* configuration, const char* file) {
  // Null parts count as empty: ("Debug", null) gives "Debug@" for the whole project, and ("Debug",
  // "C:/a.c") gives "Debug@C:/a.c".
  return std::string(configuration ? configuration : "") + "@" + (file ? file : "");
}

void MsvcProject::SetDefaultConfiguration(const char* name) {
  // An explicit default replaces any earlier one, including the one taken from the first
  // AddConfiguration.
  if (name) default_ = name;
}

const char* MsvcProject::AddConfiguration(const char* name) {
  if (!name) return nullptr;
  if (!default_) default_ = name;
  // A duplicate returns the already stored spelling. Inserting into a std::set never moves
  // existing elements, so pointers returned earlier stay valid.
  return configurations_.insert(name).first->c_str();
}

const char* MsvcProject::AddFile(const char* path) {
  if (!path) return nullptr;
  std::string clean = CleanFilename(path, name_.c_str());
  // The last dot anywhere in the cleaned path is used, so "dir.v2/readme" yields ".v2/readme" and
  // is rejected, as is a name with no dot.
  size_t dot = clean.rfind('.');
  if (dot == std::string::npos) return nullptr;
  static const char* const kExtensions[] = {".c", ".cpp", ".h", ".hpp", ".hxx", ".cc", ".cxx", ".inl"};
  std::string ext = clean.substr(dot);
  // The extensions are compared ignoring case, so "Main.CPP" is accepted.
  bool accepted = std::any_of(std::begin(kExtensions), std::end(kExtensions),
                              [&](const char* e) { return strcasecmp(e, ext.c_str()) == 0; });
  if (!accepted) return nullptr;
  return files_.insert(clean).first->c_str();
}

namespace {

// Adds one value to the setting unless it is already one of its items.
template <typename Table>
void addValue(Table& table, const std::string& key, const char* value) {
  auto found = table.find(key);
  if (found == table.end()) {
    table.emplace(key, value);
    return;
  }
  // Items are compared exactly even where the table's keys ignore case: with "A;B" stored, adding
  // "B" changes nothing and adding "C" gives "A;B;C".
  for (const std::string& item : msvcSplit(found->second, ';'))
    if (item == value) return;
  found->second += ";";
  found->second += value;
}

// Adds a list of values at once, in front of the stored ones or behind.
template <typename Table>
void addValues(Table& table, const std::string& key, const char* values, bool inFront) {
  std::string text = values;
  // Commas become ';' and no duplicate check is made. With "X" stored, "A,B" added in front gives
  // "A;B;X", and added behind gives "X;A;B".
  std::replace(text.begin(), text.end(), ',', ';');
  auto found = table.find(key);
  if (found == table.end()) table.emplace(key, text);
  else found->second = inFront ? text + ";" + found->second : found->second + ";" + text;
}

}  // namespace

void MsvcProject::AddDefine(const char* value, const char* configuration, const char* file) {
  // A configuration is required, but a null file stores the value as a project-wide setting.
  if (value && configuration) addValue(defines_, key(configuration, file), value);
}

void MsvcProject::AddInclude(const char* value, const char* configuration, const char* file) {
  if (value && configuration) addValue(includes_, key(configuration, file), value);
}

void MsvcProject::AddAutoInclude(const char* value, const char* configuration, const char* file) {
  if (value && configuration) addValue(autoIncludes_, key(configuration, file), value);
}

void MsvcProject::AddDefines(const char* values, const char* configuration, const char* file) {
  if (values && configuration) addValues(defines_, key(configuration, file), values, true);
}

void MsvcProject::AddIncludes(const char* values, const char* configuration, const char* file) {
  if (values && configuration) addValues(includes_, key(configuration, file), values, false);
}

void MsvcProject::SetExclude(const char* configuration, const char* file) {
  if (configuration && file) exclusions_.insert(key(configuration, file));
}

int MsvcProject::CheckExclude(const char* configuration, const char* file) const {
  // Treating a missing argument as excluded keeps ListFiles from listing anything for it.
  if (!configuration || !file) return 1;
  return exclusions_.count(key(configuration, file)) ? 1 : 0;
}

std::optional<std::string> MsvcProject::listConfiguration(const char* configuration, bool map) const {
  // Only an explicit name goes through the virtual MapConfiguration; a null one takes the stored
  // default as is, which may be absent.
  if (configuration) return map ? MapConfiguration(configuration) : std::string(configuration);
  return default_;
}

std::vector<std::string> MsvcProject::ListConfigurations() const {
  return {configurations_.begin(), configurations_.end()};
}

std::vector<std::string> MsvcProject::ListDefines(const char* configuration, const char* file) const {
  std::optional<std::string> c = listConfiguration(configuration, true);
  if (!c) return {};
  auto found = defines_.find(key(c->c_str(), file));
  // defines_ uses exact key order, unlike the other tables, so the configuration and file must
  // match in case here.
  return found == defines_.end() ? std::vector<std::string>{} : msvcSplit(found->second, ';');
}

std::vector<std::string> MsvcProject::ListFiles(const char* configuration) const {
  std::optional<std::string> c = listConfiguration(configuration, true);
  // The configuration must be one that was added; files excluded for it are left out, and the rest
  // come in case-insensitive order.
  if (!c || !configurations_.count(*c)) return {};
  std::vector<std::string> out;
  for (const std::string& f : files_)
    if (!CheckExclude(c->c_str(), f.c_str())) out.push_back(f);
  return out;
}

std::vector<std::string> MsvcProject::resolvedPaths(const Settings& table, const std::string& k,
                                                    bool dropQuotes, int expand) const {
  auto found = table.find(k);
  if (found == table.end()) return {};
  std::string text = found->second;
  // Quotes are removed before splitting, so "\"a;b\"" still yields two items.
  if (dropQuotes) text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  std::vector<std::string> out;
  for (std::string item : msvcSplit(text, ';')) {
    // Only leading spaces are trimmed; an item of spaces alone is skipped.
    item.erase(0, item.find_first_not_of(' '));
    if (item.empty()) continue;
    std::string path = msvcResolvePath(item, directory_);
    // One trailing separator is dropped, but a one-character path such as "/" is kept whole.
    if (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    // A non-zero expand expands environment references after resolving, which also reaches "$("
    // entries left untouched by msvcResolvePath.
    out.push_back(expand ? msvcEnvExpand(path) : path);
  }
  return out;
}

std::vector<std::string> MsvcProject::ListIncludes(const char* configuration, const char* file,
                                                   int expand) const {
  std::optional<std::string> c = listConfiguration(configuration, true);
  if (!c) return {};
  return resolvedPaths(includes_, key(c->c_str(), file), true, expand);
}

std::vector<std::string> MsvcProject::ListAutoIncludes(const char* configuration, const char* file) const {
  // Forced includes are looked up under the caller's configuration name without MapConfiguration,
  // and quotes are kept.
  std::optional<std::string> c = listConfiguration(configuration, false);
  if (!c) return {};
  return resolvedPaths(autoIncludes_, key(c->c_str(), file), false, 0);
}

// ---- Parse ----

namespace {
// Workspaces and solutions listed inside each other deeper than this, or
// beyond this many in one import, are not read.
constexpr int kMaxNesting = 16;
constexpr size_t kMaxContainers = 256;
}  // namespace

std::optional<MsvcProjects> Parse(const char* file, const char* solution, const char* tools) {
  MsvcParseContext context;
  return Parse(file, solution, tools, context);
}

std::optional<MsvcProjects> Parse(const char* file, const char* solution, const char* tools,
                                  MsvcParseContext& context) {
  if (!file || !*file) return std::nullopt;
  // The name is tried against the current directory first, then against the open database's
  // directory when the first file does not exist.
  std::string name = CleanFilename(file, nullptr);
  if (!fileExists(name.c_str()))
    if (const char* db = kdbDbName()) name = CleanFilename(file, db);
  size_t dot = name.rfind('.');
  size_t slash = name.find_last_of("/\\");
  // The dot must come after the last separator, so "dir.d/file" has no extension and is refused.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  std::string ext = name.substr(dot + 1);
  auto is = [&](const char* e) { return strcasecmp(ext.c_str(), e) == 0; };
  bool solutionFile = is("sln");
  bool workspace = is("dsw") || is("vcw");
  if (!solutionFile && !workspace && !is("vcproj") && !is("dsp") && !is("vcp")) return std::nullopt;
  // Each workspace or solution is read once per import, so one that lists
  // itself, directly or through others, ends (and so do diamonds of them).
  // Nesting and number are bounded too: paths that only grow (a workspace
  // listing sub\itself.dsw through a link to its own directory) never repeat.
  if (solutionFile || workspace) {
    // Refusing gives an empty project list rather than none, so the enclosing import still counts
    // as built. Project files are not recorded and may be read more than once.
    if (context.read.count(name) || context.depth >= kMaxNesting || context.read.size() >= kMaxContainers)
      return MsvcProjects{};
    context.read.insert(name);
  }
  MsvcProjects projects;
  // Depth rises for every nested Parse, project files included, but it is checked only before
  // reading a workspace or solution.
  ++context.depth;
  if (solutionFile) projects = ParseSolution(name, tools, context);
  else if (workspace) projects = ParseWorkspace(name, context);
  else if (is("vcproj")) projects = ParseVcproj(name, solution, tools, context);
  else projects = ParseProject(name, context);
  --context.depth;
  return projects;
}

// ---- Msvc ----

Msvc::Msvc(const char* file, const char* tools) {
  std::optional<MsvcProjects> projects = Parse(file, nullptr, tools, context_);
  // Built reflects only whether the extension was known; files that failed to read are recorded in
  // context_ for Unreadable.
  built_ = projects.has_value();
  if (projects) projects_ = std::move(*projects);
}

std::vector<std::string> Msvc::ListProjects() const {
  std::vector<std::string> out;
  for (const auto& p : projects_) out.push_back(p->Name());
  return out;
}

const MsvcProject* Msvc::FindProject(const char* name) const {
  if (projects_.empty()) return nullptr;
  // With no name the first project is returned; names are compared ignoring case and the first
  // match wins.
  if (!name) return projects_.front().get();
  for (const auto& p : projects_)
    if (strcasecmp(p->Name().c_str(), name) == 0) return p.get();
  return nullptr;
}

const char* Msvc::DefaultConfiguration(const char* project) const {
  const MsvcProject* p = FindProject(project);
  return p ? p->DefaultConfiguration() : nullptr;
}

namespace {

// Selects how listOf combines the lists of several projects: sorted ignoring case, sorted exactly,
// or in order of first appearance ignoring case.
enum class Merge { SortedNoCase, SortedExact, FirstSeenNoCase };

// The list of one project, or the lists of all projects merged.
template <typename Get>
std::optional<std::vector<std::string>> listOf(const Msvc& msvc, const MsvcProjects& projects,
                                               const char* project, Merge merge, Get get) {
  // Not built gives none; a named project that is missing gives an empty list, so callers can tell
  // the two apart.
  if (!msvc.Built()) return std::nullopt;
  if (project) {
    const MsvcProject* p = msvc.FindProject(project);
    return p ? get(*p) : std::vector<std::string>{};
  }
  std::vector<std::string> out;
  std::set<std::string, NoCaseLess> noCase;
  std::set<std::string> exact;
  for (const auto& p : projects)
    for (std::string& item : get(*p)) {
      if (merge == Merge::SortedExact) exact.insert(std::move(item));
      else if (noCase.insert(item).second && merge == Merge::FirstSeenNoCase) out.push_back(item);
    }
  if (merge == Merge::SortedExact) return std::vector<std::string>(exact.begin(), exact.end());
  if (merge == Merge::SortedNoCase) return std::vector<std::string>(noCase.begin(), noCase.end());
  return out;
}

}  // namespace

std::optional<std::vector<std::string>> Msvc::ListConfigurations(const char* project) const {
  return listOf(*this, projects_, project, Merge::SortedNoCase,
                [](const MsvcProject& p) { return p.ListConfigurations(); });
}

std::optional<std::vector<std::string>> Msvc::ListDefines(const char* configuration, const char* file,
                                                          const char* project) const {
  // Definitions merge exactly, so macros that differ only in case both survive.
  return listOf(*this, projects_, project, Merge::SortedExact,
                [&](const MsvcProject& p) { return p.ListDefines(configuration, file); });
}

std::optional<std::vector<std::string>> Msvc::ListFiles(const char* configuration, const char* project) const {
  return listOf(*this, projects_, project, Merge::SortedNoCase,
                [&](const MsvcProject& p) { return p.ListFiles(configuration); });
}

std::optional<std::vector<std::string>> Msvc::ListIncludes(const char* configuration, const char* file,
                                                           const char* project, int expand) const {
  // Include lists keep first-seen order, because their order is the preprocessor's search order.
  return listOf(*this, projects_, project, Merge::FirstSeenNoCase,
                [&](const MsvcProject& p) { return p.ListIncludes(configuration, file, expand); });
}

std::optional<std::vector<std::string>> Msvc::ListAutoIncludes(const char* configuration, const char* file,
                                                               const char* project) const {
  return listOf(*this, projects_, project, Merge::FirstSeenNoCase,
                [&](const MsvcProject& p) { return p.ListAutoIncludes(configuration, file); });
}
