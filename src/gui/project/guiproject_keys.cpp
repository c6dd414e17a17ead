// GuiProject's accessors of the project keys: each forwards to the C/C++
// profile's getter or setter of the key; a few also keep a working copy,
// join a list with its Visual C++ twin, or start engine work (the Visual C++
// synchronisation, the assembler project).
#include <strings.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "asm/asm_project.h"
#include "cfront/preprocessor/comp.h"
#include "cfront/projimport/msvc_sync.h"
#include "gui/paths.h"
#include "gui/project/guiproject.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/objects/kdb_project.h"
#include "lang/proj/lang_c_proj.h"

// Copies up to count C strings into owned strings. A null array gives an empty vector, and null
// entries are skipped, so the result can be shorter than count: {"a", null, "b"} with count 3
// gives {"a", "b"}.
std::vector<std::string> guiStrings(const char* const* items, int count) {
  std::vector<std::string> out;
  for (int i = 0; items && i < count; ++i)
    if (items[i]) out.emplace_back(items[i]);
  return out;
}

// The pointers point into the buffers of texts, so they stay valid only while texts lives
// unchanged. Callers therefore take data() of the returned vector inside the same call expression
// that uses it.
std::vector<const char*> guiPointers(const std::vector<std::string>& texts) {
  std::vector<const char*> out;
  out.reserve(texts.size());
  for (const std::string& text : texts) out.push_back(text.c_str());
  return out;
}

namespace {

const int kCppLanguageBit = 2;  // the database's language flag of C/C++

// A text key's value: none for an absent key without default or a stored
// none.
std::optional<std::string> textOf(const char* value) {
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// Passes the getter's status through unchanged. The value is set from whatever pointer the getter
// left, whatever the status, so a null pointer becomes none.
int textKey(int (*get)(const char**), std::optional<std::string>& value) {
  const char* text = nullptr;
  int status = get(&text);
  value = textOf(text);
  return status;
}

// Replaces items rather than appending to it, and returns the getter's status as it stands.
int listKey(int (*get)(const char* const**, int*), std::vector<std::string>& items) {
  const char* const* list = nullptr;
  int count = 0;
  int status = get(&list, &count);
  items = guiStrings(list, count);
  return status;
}

// The temporary pointer vector lives until the setter returns. The count comes from items, which
// has as many entries as there are pointers.
int setList(int (*set)(const char* const*, int), const std::vector<std::string>& items) {
  return set(guiPointers(items).data(), static_cast<int>(items.size()));
}

// The Visual C++ twins of the joined lists. While the project follows its
// Visual C++ project and the list's import flag is 0, the imported entries
// are shown with the project's own; they stay in the twin key only.
struct Twin {
  // Joining happens only while this returns 0.
  int (*importFlag)();
  void (*twin)(const char* const**, int*);
  int (*own)(const char* const**, int*, const char*, int);  // the project-wide list's getter and setter
  // Left null for the sources twin, so only getJoined and setOwnPart may use own and setOwn, and
  // those two must never be given kSourcesTwin.
  int (*setOwn)(const char*, const char* const*, int);
};

// These wrappers bring the three Visual C++ getters to one signature; the defines and includes
// getters take a leading null argument that the sources getter lacks.
void msvcDefines(const char* const** items, int* count) { cProjGetMSVCDefines(nullptr, items, count); }
void msvcIncludes(const char* const** items, int* count) { cProjGetMSVCIncludes(nullptr, items, count); }
void msvcSources(const char* const** items, int* count) { cProjGetMSVCSources(items, count); }

const Twin kDefinesTwin{cProjGetMSVCImportDefines, msvcDefines, cProjGetDefines, cProjSetDefines};
const Twin kIncludesTwin{cProjGetMSVCImportIncludes, msvcIncludes, cProjGetIncludes, cProjSetIncludes};
// The sources list has no own getter or setter here; GetSources and SetSources read and write it
// themselves and use this twin only for joinTwin and ownPart.
const Twin kSourcesTwin{cProjGetMSVCImportSources, msvcSources, nullptr, nullptr};

// The twin's entries when the list is joined with it, else none.
std::optional<std::vector<std::string>> joinedTwin(const Twin& twin) {
  // The synchronisation key must be exactly 1; any other value counts as not following the Visual
  // C++ project.
  if (twin.importFlag() != 0 || cProjGetMSVCSync() != 1) return std::nullopt;
  const char* const* items = nullptr;
  int count = 0;
  // The twin is read afresh on each call, so both reading and writing see the current Visual C++
  // entries.
  twin.twin(&items, &count);
  return guiStrings(items, count);
}

// The own list followed by the twin's entries it does not hold yet.
void joinTwin(const Twin& twin, std::vector<std::string>& own) {
  // The order is kept: own entries first, then twin entries in twin order. The test is exact and
  // case-sensitive.
  std::optional<std::vector<std::string>> entries = joinedTwin(twin);
  if (!entries) return;
  // Each pushed entry is checked against too, so duplicates inside the twin collapse: own {A,B}
  // with twin {B,C,C} gives {A,B,C}.
  for (std::string& entry : *entries)
    if (std::find(own.begin(), own.end(), entry) == own.end()) own.push_back(std::move(entry));
}

// The list to store as the project's own: without the twin's entries while
// they are joined in on reading (else each write would copy them into the
// project's own list, where a later removal from the Visual C++ project
// would not reach them).
std::vector<std::string> ownPart(const Twin& twin, const std::vector<std::string>& items) {
  // Drops every item equal to a twin entry, including one the own list also held before: items
  // {A,B,C} with twin {B,C} stores {A}.
  std::optional<std::vector<std::string>> entries = joinedTwin(twin);
  if (!entries) return items;
  std::vector<std::string> own;
  for (const std::string& item : items)
    if (std::find(entries->begin(), entries->end(), item) == entries->end()) own.push_back(item);
  return own;
}

// The project's own list, joined with its twin; and the own part stored.
int getJoined(const Twin& twin, std::vector<std::string>& items) {
  const char* const* list = nullptr;
  int count = 0;
  // Only this getter's status is returned; reading the twin does not affect it.
  int status = twin.own(&list, &count, nullptr, 1);
  items = guiStrings(list, count);
  joinTwin(twin, items);
  return status;
}

int setOwnPart(const Twin& twin, const std::vector<std::string>& items) {
  std::vector<std::string> own = ownPart(twin, items);
  // The pointer vector is a temporary and lives until the setter returns.
  return twin.setOwn(nullptr, guiPointers(own).data(), static_cast<int>(own.size()));
}

std::string realCase(const std::string& name) {
  std::string found;
  // Falls back to the name as given when guiPathRealCase reports failure.
  return guiPathRealCase(name.c_str(), found) ? found : name;
}

bool containsNoCase(const std::vector<std::string>& list, const char* text) {
  // A null text is never found. Otherwise the comparison ignores case.
  if (!text) return false;
  for (const std::string& entry : list)
    if (strcasecmp(entry.c_str(), text) == 0) return true;
  return false;
}

bool containsExact(const std::vector<std::string>& list, const char* text) {
  // A null text is never found; otherwise only a byte-for-byte equal entry counts.
  return text && std::find(list.begin(), list.end(), text) != list.end();
}

// The report flags: label and project key, in the order they are listed.
struct ReportFlag {
  const char* label;
  const char* key;
};
// GetReportFlags lists the flags in this order. SetReportFlag finds a flag by its label, so a
// label here must match the label callers pass.
const ReportFlag kReportFlags[] = {
    {"Write generation time on report", "RepDate"},
    {"Hide unresolved entities", "RepHideUnresolved"},
    {"Display full filenames", "RepFullFilenames"},
    {"Show empty invocations", "RepEmptyInv"},
    {"Hide inactive references", "RepHideInactive"},
};

// Linear search by exact key name among the C/C++ keys; returns null when no key has that name.
const LangProjKey* keyNamed(const char* key) {
  int count = 0;
  const LangProjKey* keys = cProjKeys(&count);
  for (int i = 0; i < count; ++i)
    if (std::strcmp(keys[i].name, key) == 0) return &keys[i];
  return nullptr;
}

// The busy cursor, only while the toolkit runs.
std::unique_ptr<wxBusyCursor> busyCursor() {
  // The cursor stays busy until the returned pointer is destroyed, which in SetSources is when the
  // method returns.
  return wxTheApp ? std::make_unique<wxBusyCursor>() : nullptr;
}

}  // namespace

// ---- single keys ----

int GuiProject::GetVersion(std::optional<std::string>& value) { return textKey(cProjGetVersion, value); }

// The getter's status is dropped; only the value comes back.
void GuiProject::GetCompiler(std::optional<std::string>& value) {
  const char* text = nullptr;
  cProjGetCompiler(&text);
  value = textOf(text);
}
int GuiProject::SetCompiler(const char* value) { return cProjSetCompiler(value); }

void GuiProject::GetCompilerInclude(std::optional<std::string>& value) {
  const char* text = nullptr;
  cProjGetCompilerInclude(&text);
  value = textOf(text);
}
int GuiProject::SetCompilerInclude(const char* value) { return cProjSetCompilerInclude(value); }

int GuiProject::GetReparseAll(int& value) { return cProjGetReparseAll(&value); }
// The working copy changes before the store, even if the store then fails.
int GuiProject::SetReparseAll(int value) {
  reparseAll = value;
  return cProjSetReparseAll(value);
}

int GuiProject::GetGraphicsPreferenceString(std::optional<std::string>& value) {
  return textKey(cProjGetGraphicsPreferenceString, value);
}
int GuiProject::SetGraphicsPreferenceString(const char* value) { return cProjSetGraphicsPreferenceString(value); }

int GuiProject::GetEditorReadonly(int& value) { return cProjGetEditorReadonly(&value); }
// Always reports success; the value comes from the getter's return.
int GuiProject::GetRepEmptyInv(int& value) {
  value = cProjGetRepEmptyInv();
  return 0;
}
int GuiProject::SetRepEmptyInv(int value) { return cProjSetRepEmptyInv(value); }
int GuiProject::GetWarnMissingInclude(int& value) { return cProjGetWarnMissingInclude(&value); }
int GuiProject::SetWarnMissingInclude(int value) { return cProjSetWarnMissingInclude(value); }

// The status follows the value rather than any getter status: 1 when the key yields none, else 0.
int GuiProject::GetTextFile(std::optional<std::string>& value) {
  value = textOf(cProjGetTextFile());
  return value ? 0 : 1;
}
int GuiProject::SetTextFile(const char* value) { return cProjSetTextFile(value); }
int GuiProject::GetSepPrefix(std::optional<std::string>& value) { return textKey(cProjGetSepPrefix, value); }
int GuiProject::SetSepPrefix(const char* value) { return cProjSetSepPrefix(value); }
int GuiProject::GetHtmlDir(std::optional<std::string>& value) { return textKey(cProjGetHtmlDir, value); }
int GuiProject::SetHtmlDir(const char* value) { return cProjSetHtmlDir(value); }
int GuiProject::SetTabsize(int value) { return cProjSetTabsize(value); }

// Always reports success.
int GuiProject::GetLanguageMode(int& value) {
  value = cProjGetLanguage(nullptr);
  return 0;
}
int GuiProject::SetLanguageMode(int value) { return cProjSetLanguage(value, nullptr); }

int GuiProject::GetWildcard(std::optional<std::string>& value) { return textKey(cProjGetWildcard, value); }
int GuiProject::SetWildcard(const char* value) { return cProjSetWildcard(value); }
int GuiProject::GetWildcardExclude(std::optional<std::string>& value) {
  return textKey(cProjGetWildcardExclude, value);
}
int GuiProject::SetWildcardExclude(const char* value) { return cProjSetWildcardExclude(value); }
int GuiProject::GetSubdirs(int& value) { return cProjGetSubdirs(&value); }
int GuiProject::SetSubdirs(int value) { return cProjSetSubdirs(value); }
int GuiProject::GetZpMetricFuncFilenames(int& value) { return cProjGetZpMetricFuncFilenames(&value); }
int GuiProject::SetZpMetricFuncFilenames(int value) { return cProjSetZpMetricFuncFilenames(value); }
int GuiProject::GetZpMetricFuncFullFilenames(int& value) { return cProjGetZpMetricFuncFullFilenames(&value); }
int GuiProject::SetZpMetricFuncFullFilenames(int value) { return cProjSetZpMetricFuncFullFilenames(value); }
int GuiProject::GetZpMetricFuncParameters(int& value) { return cProjGetZpMetricFuncParameters(&value); }
int GuiProject::SetZpMetricFuncParameters(int value) { return cProjSetZpMetricFuncParameters(value); }

// ---- groups ----

void GuiProject::GetZpMetricFileOptions(int& fullFilenames, int& titles) {
  // Both getters always run and their statuses are dropped, as in every getter and setter of this
  // group section.
  cProjGetZpMetricFullFilenames(&fullFilenames);
  cProjGetZpMetricTitles(&titles);
}
void GuiProject::SetZpMetricFileOptions(int fullFilenames, int titles) {
  cProjSetZpMetricFullFilenames(fullFilenames);
  cProjSetZpMetricTitles(titles);
}

void GuiProject::GetReportFormats(int& reportOut, int& htmlOut, int& textOut, int& sepOut) {
  cProjGetReport(&reportOut);
  cProjGetHtml(&htmlOut);
  cProjGetText(&textOut);
  cProjGetSep(&sepOut);
}
void GuiProject::SetReportFormats(int reportOut, int htmlOut, int textOut, int sepOut) {
  cProjSetReport(reportOut);
  cProjSetHtml(htmlOut);
  cProjSetText(textOut);
  cProjSetSep(sepOut);
}

void GuiProject::GetStoreOptions(int& cache, int& localObjectRefs, int& parameterRefs) {
  cProjGetCacheInclude(&cache);
  cProjGetStoreLocalObjectRefs(&localObjectRefs);
  cProjGetStoreParameterRefs(&parameterRefs);
}
void GuiProject::SetStoreOptions(int cache, int localObjectRefs, int parameterRefs) {
  cProjSetCacheInclude(cache);
  cProjSetStoreLocalObjectRefs(localObjectRefs);
  cProjSetStoreParameterRefs(parameterRefs);
}

void GuiProject::GetIncludeOptions(int& lazy, int& systemAsUser, int& addFound, int& addFoundSys) {
  // The first two options come back as return values and the last two through out-parameters.
  lazy = cProjGetLazyInclude();
  systemAsUser = cProjGetSystemAsUserInclude();
  cProjGetAddFoundInclude(&addFound);
  cProjGetAddFoundSysInclude(&addFoundSys);
}
void GuiProject::SetIncludeOptions(int lazy, int systemAsUser, int addFound, int addFoundSys) {
  cProjSetLazyInclude(lazy);
  cProjSetSystemAsUserInclude(systemAsUser);
  cProjSetAddFoundInclude(addFound);
  cProjSetAddFoundSysInclude(addFoundSys);
}

void GuiProject::GetHtmlOptions(int& option, int& split, int& allowScripts) {
  cProjGetHtmlOption(&option);
  cProjGetHtmlSplit(&split);
  cProjGetHtmlAllowScripts(&allowScripts);
}
void GuiProject::SetHtmlOptions(int option, int split, int allowScripts) {
  cProjSetHtmlOption(option);
  cProjSetHtmlSplit(split);
  cProjSetHtmlAllowScripts(allowScripts);
}

// ---- lists ----

int GuiProject::GetZpMetrics(std::vector<std::string>& items) { return listKey(cProjGetZpMetrics, items); }
int GuiProject::SetZpMetrics(const std::vector<std::string>& items) { return setList(cProjSetZpMetrics, items); }
int GuiProject::GetSearch(std::vector<std::string>& items) { return listKey(cProjGetSearch, items); }
int GuiProject::SetSearch(const std::vector<std::string>& items) { return setList(cProjSetSearch, items); }

// Includes and defines are read with their Visual C++ entries joined in and stored without them,
// so a read followed by a write of the same list leaves the stored own list as it was.
int GuiProject::GetIncludes(std::vector<std::string>& items) { return getJoined(kIncludesTwin, items); }
int GuiProject::SetIncludes(const std::vector<std::string>& items) { return setOwnPart(kIncludesTwin, items); }
int GuiProject::GetDefines(std::vector<std::string>& items) { return getJoined(kDefinesTwin, items); }
int GuiProject::SetDefines(const std::vector<std::string>& items) { return setOwnPart(kDefinesTwin, items); }

int GuiProject::GetUndefines(std::vector<std::string>& items) { return listKey(cProjGetUndefines, items); }
int GuiProject::SetUndefines(const std::vector<std::string>& items) { return setList(cProjSetUndefines, items); }
int GuiProject::GetIgnoredMissingIncludes(std::vector<std::string>& items) {
  return listKey(cProjGetIgnoredMissingIncludes, items);
}
int GuiProject::SetIgnoredMissingIncludes(const std::vector<std::string>& items) {
  return setList(cProjSetIgnoredMissingIncludes, items);
}

// Returns only the list; the getter's status is dropped.
std::vector<std::string> GuiProject::GetAutoIncludes() {
  const char* const* list = nullptr;
  int count = 0;
  cProjGetAutoIncludes(&list, &count, nullptr, 1);
  return guiStrings(list, count);
}
int GuiProject::SetAutoIncludes(const std::vector<std::string>& items) {
  return cProjSetAutoIncludes(nullptr, guiPointers(items).data(), static_cast<int>(items.size()));
}

int GuiProject::GetDirEnabled(std::vector<std::string>& items) { return listKey(cProjGetDirEnabled, items); }
int GuiProject::SetDirEnabled(const std::vector<std::string>& items) { return setList(cProjSetDirEnabled, items); }
int GuiProject::GetDirDisabled(std::vector<std::string>& items) { return listKey(cProjGetDirDisabled, items); }
int GuiProject::SetDirDisabled(const std::vector<std::string>& items) {
  return setList(cProjSetDirDisabled, items);
}
int GuiProject::GetSourcesDisabled(std::vector<std::string>& items) {
  return listKey(cProjGetSourcesDisabled, items);
}
int GuiProject::SetSourcesDisabled(const std::vector<std::string>& items) {
  return setList(cProjSetSourcesDisabled, items);
}
// The status comes from emptiness, not from the getter: 1 when there are no colours.
int GuiProject::GetRepColors(std::vector<std::string>& items) {
  listKey(cProjGetRepColors, items);
  return items.empty() ? 1 : 0;
}
int GuiProject::SetRepColors(const std::vector<std::string>& items) { return setList(cProjSetRepColors, items); }

// Always returns 0. The sources are joined with their Visual C++ twin like includes and defines.
int GuiProject::GetSources(std::vector<std::string>& names) {
  const char* const* list = nullptr;
  int count = 0;
  cProjGetSources(&list, &count, 1, 1);
  names = guiStrings(list, count);
  joinTwin(kSourcesTwin, names);
  return 0;
}

// The Visual C++ entries are removed first, as in setOwnPart.
void GuiProject::SetSources(const std::vector<std::string>& names, int relative) {
  std::unique_ptr<wxBusyCursor> busy = busyCursor();
  std::vector<std::string> copies;
  for (const std::string& source : ownPart(kSourcesTwin, names)) {
    // Only names the database reports as unknown are made relative; if kdb_pFileNameRel gives
    // null, the name is kept as given.
    if (relative && kdb_pFileUnknown(source.c_str())) {
      const char* rel = kdb_pFileNameRel(source.c_str(), nullptr, 1);
      copies.emplace_back(rel ? rel : source);
    } else {
      copies.push_back(source);
    }
  }
  // The whole list replaces the stored one through cProjSetFileList, and no status is returned.
  cProjSetFileList(guiPointers(copies).data(), static_cast<int>(copies.size()));
}

// Both arrays are needed. A null entry becomes an empty string, so includeSearches[i] stays paired
// with includeReplaces[i].
void GuiProject::LoadIncludeReplaces() {
  const char* const* searches = nullptr;
  const char* const* replaces = nullptr;
  int count = 0;
  cProjGetIncludeReplaces(&searches, &replaces, &count);
  includeSearches.clear();
  includeReplaces.clear();
  for (int i = 0; searches && replaces && i < count; ++i) {
    includeSearches.emplace_back(searches[i] ? searches[i] : "");
    includeReplaces.emplace_back(replaces[i] ? replaces[i] : "");
  }
}

int GuiProject::SetIncludeReplaces(const std::vector<std::string>& searches, const std::vector<std::string>& replaces) {
  // Only whole pairs are stored: 3 searches with 2 replaces store 2 pairs, and the third search is
  // ignored.
  int count = static_cast<int>(std::min(searches.size(), replaces.size()));
  return cProjSetIncludeReplaces(guiPointers(searches).data(), guiPointers(replaces).data(), count);
}

// ---- other accessors ----

void GuiProject::ListCompilers(std::vector<std::string>& names) {
  char** list = nullptr;
  int count = 0;
  compList(&list, &count);
  // The char** list is read as const pointers, and null entries are dropped like everywhere else.
  names = guiStrings(list, count);
}

void GuiProject::ListExportMetrics(std::vector<std::string>& names) {
  KdbMetric** metrics = nullptr;
  // The count returned here is also the count handed to kdb_mNames.
  int count = kdb_mListLanguage(kCppLanguageBit, &metrics, 1);
  names = guiStrings(kdb_mNames(metrics, count), count);
}

void GuiProject::GetReports(std::vector<std::string>& titles, std::vector<int>& enabled) {
  const char* const* list = nullptr;
  const int* flags = nullptr;
  int count = 0;
  // Titles and flags are read as aligned arrays; a null title becomes an empty string so the
  // indices still match.
  cProjGetReports(&list, &flags, &count);
  titles.clear();
  enabled.clear();
  for (int i = 0; list && flags && i < count; ++i) {
    titles.emplace_back(list[i] ? list[i] : "");
    enabled.push_back(flags[i]);
  }
}

// A null title does nothing.
void GuiProject::SetReportEnabled(const char* title, int flag) {
  if (title) cProjSetReportEnabled(title, flag);
}

void GuiProject::GetReportFlags(std::vector<std::string>& labels, std::vector<int>& values) {
  labels.clear();
  values.clear();
  for (const ReportFlag& flag : kReportFlags) {
    const LangProjKey* key = keyNamed(flag.key);
    // Starts from the key's default. The getter may then overwrite it, and a key that is absent
    // gives 0.
    int value = key ? key->numDefault : 0;
    if (key) key->getNum(nullptr, &value);
    labels.emplace_back(flag.label);
    values.push_back(value);
  }
}

// Matches by label and stops at the first match. A null or unknown label, or a label whose key is
// absent, changes nothing.
void GuiProject::SetReportFlag(const char* label, int value) {
  for (const ReportFlag& flag : kReportFlags)
    if (label && std::strcmp(flag.label, label) == 0) {
      if (const LangProjKey* key = keyNamed(flag.key)) key->setNum(nullptr, value);
      return;
    }
}

void GuiProject::GetSourceStates(std::vector<std::string>& names, std::vector<int>& states) {
  const char* const* list = nullptr;
  const int* found = nullptr;
  int count = 0;
  // Names and found flags come in aligned arrays; both must be present for any entry to be copied.
  cProjSourceStates(&list, &found, &count, 1);
  names.clear();
  states.clear();
  for (int i = 0; list && found && i < count; ++i) {
    names.emplace_back(list[i] ? list[i] : "");
    states.push_back(found[i]);
  }
}

// Returns whatever cProjSave returns.
int GuiProject::CheckSaveState() { return cProjSave(); }

void GuiProject::RefreshAssembler() {
  // The old assembler project is released first, so it stays empty when no assembler is named.
  assemblerProject.reset();
  if (const char* assembler = cProjGetAssembler()) assemblerProject = Asm::CreateAssemblerProject(assembler);
}

void GuiProject::SetMsvcSync(int flag) {
  // Keeps the working copy and the stored key in step.
  msvcSync = flag;
  cProjSetMSVCSync(flag);
}

void GuiProject::UpdateMsvcSync() {
  int flag = 0;
  // The stored synchronisation key decides only when there is no version, or when the version
  // holds "Build" and compares later than the given one. A version without "Build" always takes
  // the older path.
  if (!version || (version->find("Build") != std::string::npos &&
                   guiVersionCompare(version->c_str(), "1.4 (Build 109)") > 0)) {
    flag = cProjGetMSVCSync();
  } else {
    // Projects of older versions follow their Visual C++ project whenever
    // they name a target; the key the synchronisation reads says so from
    // now on.
    const char* target = nullptr;
    cProjGetMSVCTarget(&target);
    flag = target ? 1 : 0;
    // Writes the key only when it is not already 1.
    if (flag && cProjGetMSVCSync() != 1) cProjSetMSVCSync(1);
  }
  msvcSync = flag;
  // The engine synchronisation runs only when the flag is exactly 1.
  if (flag == 1) kencMsvcSync();
}

// The order matters: the twin lists are read first, then the joined sources, includes and defines
// are refreshed into the working copies.
void GuiProject::LoadMsvcLists() {
  // Captured before msvcSources is cleared, so a reload that removes every Visual C++ source still
  // real-cases the sources.
  const bool hadSources = !msvcSources.empty();
  const char* const* list = nullptr;
  int count = 0;
  cProjGetMSVCDefines(nullptr, &list, &count);
  msvcDefines = guiStrings(list, count);
  // list and count are reused; each getter overwrites both.
  cProjGetMSVCIncludes(nullptr, &list, &count);
  msvcIncludes = guiStrings(list, count);
  cProjGetMSVCSources(&list, &count);
  msvcSources.clear();
  for (const std::string& source : guiStrings(list, count)) msvcSources.push_back(realCase(source));
  GetSources(sources);
  // Real-casing touches the file system, so it runs only when Visual C++ sources exist now or
  // existed before this reload.
  if (!msvcSources.empty() || hadSources)
    for (std::string& source : sources) source = realCase(source);
  GetIncludes(includes);
  GetDefines(defines);
}

// An empty source list answers 0 without touching the file system. Otherwise the file is
// real-cased and compared without regard to case.
int GuiProject::IsMsvcSource(const char* file) const {
  if (!file || msvcSources.empty()) return 0;
  return containsNoCase(msvcSources, realCase(file).c_str()) ? 1 : 0;
}
// Includes and defines are compared exactly, so case matters here, unlike in IsMsvcSource.
int GuiProject::IsMsvcInclude(const char* entry) const { return containsExact(msvcIncludes, entry) ? 1 : 0; }
int GuiProject::IsMsvcDefine(const char* entry) const { return containsExact(msvcDefines, entry) ? 1 : 0; }

void GuiProject::ReloadIncludes() { GetIncludes(includes); }
// Uses the working copy, which is only as current as the last ReloadIncludes or LoadMsvcLists, and
// compares without regard to case.
int GuiProject::HasInclude(const char* dir) const { return containsNoCase(includes, dir) ? 1 : 0; }

void GuiProject::ReloadIgnoredMissingIncludes() {
  GetIgnoredMissingIncludes(ignoredMissingIncludes);
  // Sorted by byte order; the lookup below is still a linear scan that ignores case.
  std::sort(ignoredMissingIncludes.begin(), ignoredMissingIncludes.end());
}
int GuiProject::IsIgnoredMissingInclude(const char* file) const {
  return containsNoCase(ignoredMissingIncludes, file) ? 1 : 0;
}

// The getter leaves its argument untouched and the setter discards its value.
void GuiProject::GetShowDeclaredFileLine(int&) const {}
void GuiProject::SetShowDeclaredFileLine(int) {}
