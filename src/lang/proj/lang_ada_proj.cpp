#include "lang/proj/lang_ada_proj.h"

#include <strings.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"
#include "kdb/objects/kdb_resource.h"
#include "kdb/store/kdb_store.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"
#include "util/system/vlthome.h"

// ---- the plain keys ----
#define ADA_PROJ_DEFINE(FORM, ID, NAME, S, DEF) LANG_KEY_DEFINE_##FORM(adaProj, ID, NAME, S, DEF)
// Each row becomes an accessor definition with the adaProj prefix; the row's FORM picks which
// LANG_KEY_DEFINE_ macro expands it.
ADA_PROJ_KEYS(ADA_PROJ_DEFINE)
#undef ADA_PROJ_DEFINE

namespace {

#define ADA_PROJ_DESC(FORM, ID, NAME, S, DEF) LANG_KEY_DESC_##FORM(adaProj, ID, NAME, S, DEF)
// The same rows become descriptors in table order; adaProjKeys hands out this array.
const LangProjKey kKeys[] = {ADA_PROJ_KEYS(ADA_PROJ_DESC)};
#undef ADA_PROJ_DESC

// Selects Ada files when listing sources, source states and metric names; the C/C++ side passes 2.
constexpr int kLanguageBit = 1;
const char* const kStandard = "Standard";

// Each row holds a title, an attribute id, a stored key and a default enabled flag. The ids do not
// follow the title order (for example "Project Metrics" is 56, between 42 and 43), so rows are
// found by title.
const LangReportRow kReports[] = {
    {"Data Dictionary", 19, "Rep_Datad", 1},
    {"Program Unit Cross Reference", 30, "Rep_Progunit", 1},
    {"Object Cross Reference", 31, "Rep_Obj", 1},
    {"Type Cross Reference", 32, "Rep_Type", 1},
    {"Declaration Tree", 33, "Rep_DeclTree", 1},
    {"Invocation Tree", 34, "Rep_Inv", 1},
    {"Simple Invocation Tree", 35, "Rep_InvSimp", 1},
    {"With Tree", 36, "Rep_With", 1},
    {"Simple With Tree", 37, "Rep_WithSimp", 1},
    {"Generic Instantiation Report", 39, "Rep_Instan", 1},
    {"Exception Cross Reference", 40, "Rep_Except", 1},
    {"Renames Report", 41, "Rep_Renames", 1},
    {"Program Unit Complexity", 42, "Rep_MetCplx", 1},
    {"Project Metrics", 56, "Rep_MetProj", 1},
    {"Program Unit Metrics", 43, "Rep_MetPU", 1},
    {"File Metrics", 45, "Rep_MetFile", 1},
    {"Unused Objects", 47, "Rep_UnusedObj", 1},
    {"Unused Types", 48, "Rep_UnusedType", 1},
    {"Unused Program Units", 49, "Rep_UnusedProg", 1},
    {"Withs Not Needed", 50, "Rep_UnusedWith", 1},
    {"Uses Not Needed", 91, "Rep_UnusedUse", 1},
};
constexpr int kReportCount = static_cast<int>(std::size(kReports));

// The index in this array is the value stored in single-language projects; multi-language projects
// store the name itself.
const char* const kDisplayCases[] = {"Original", "Upper", "Lower", "First", "Mixed"};

LangOwnedList gMetrics, gReportTitles;
std::vector<int> gReportFlags;
std::string gDefaultDir;

// Returns the count as langKeyGetList leaves it, not the status. A null present is allowed and
// then left untouched.
int getEntities(int id, const char* key, const char* file, const char* const** items, int* count, int* present) {
  int status = langKeyGetList(id, key, file, items, count);
  if (present) *present = status == 0 ? 1 : 0;
  return *count;
}

// The lookup status is passed back unchanged, so a caller can tell a default from a stored value.
// For example, with the key absent and repeatFlag 1, *value becomes 100 and a nonzero status is
// returned.
int getRepMax(int id, const char* key, int repeatFlag, int* value) {
  int status = kdb_pGetInt(id, key, nullptr, value);
  if (status != 0) *value = repeatFlag ? 100 : 1;
  return status;
}

// Matching ignores case, so "standard" and "STANDARD" both count; a null library never matches.
bool isStandardLibrary(const char* library) { return library && strcasecmp(library, kStandard) == 0; }

}  // namespace

const LangProjKey* adaProjKeys(int* count) {
  *count = static_cast<int>(std::size(kKeys));
  return kKeys;
}

// ---- dialect ----

int adaProjGetLanguage(const char* file) {
  int dialect = 0;
  // In a multi-language project a file asks for that file's dialect, and a null file asks for the
  // dialect of the Ada language bit. A single-language project falls back to the open database's
  // language when no key is stored, and to 0 when no database is open.
  if (langProjIsMulti()) {
    dialect = file ? mlProjFileDialect(file) : mlProjLanguageDialect(kLanguageBit);
  } else if (kdb_pGetInt(ADAPROJ_ID_LANGUAGE, "Language", nullptr, &dialect) != 0) {
    dialect = kdb_pDbStore() ? kdb_sDbLanguage(kdb_pDbStore()) : 0;
  }
  // Anything outside 1-3 reads as 0; for example, a stored 4 yields 0.
  return dialect >= 1 && dialect <= 3 ? dialect : 0;
}

int adaProjSetLanguage(int dialect) {
  // A standard directory that is the old dialect's default follows the new
  // dialect: it is cleared.
  const char* stored = nullptr;
  if (kdb_pGetString(ADAPROJ_ID_STANDARDDIR, "Ada_StandardDir", nullptr, &stored) == 0 && stored) {
    std::string current = langWithoutTrailingSeparator(stored);
    const char* def = nullptr;
    // The default is looked up with the dialect still stored, before the new one is written.
    // Otherwise the comparison would be against the new dialect's default. The match ignores case
    // and a trailing separator, so a stored ".../ada83/" equals the default ".../ada83".
    adaProjGetDefaultStandardDir(adaProjGetLanguage(nullptr), &def);
    if (def && strcasecmp(current.c_str(), def) == 0) adaProjSetStandardDir(nullptr);
  }
  // A multi-language project keeps only two dialects: 2 stays 2, and every other value, including
  // 3, is stored as 1.
  if (langProjIsMulti()) return mlProjSetDialect(dialect == 2 ? 2 : 1);
  return kdb_pSetInt(ADAPROJ_ID_LANGUAGE, "Language", nullptr, dialect);
}

// ---- display case, comment style, open files ----

int adaProjGetDisplayCase(int* value) {
  // A missing name returns 1. A name that is present but not one of the five leaves *value at 0
  // and still returns 0.
  if (langProjIsMulti()) {
    *value = 0;
    const char* name = kdbProjectLookup("DisplayCase", KDB_ACCESS_ORDINARY);
    for (int i = 0; name && i < 5; ++i)
      if (strcmp(name, kDisplayCases[i]) == 0) *value = i;
    return name ? 0 : 1;
  }
  return langKeyGetByte(ADAPROJ_ID_DISPLAYCASE, "DisplayCase", nullptr, value, 0);
}

int adaProjSetDisplayCase(int value) {
  if (langProjIsMulti()) {
    // An out-of-range value is written as "Original".
    kdbProjectSet("DisplayCase", kDisplayCases[value >= 0 && value <= 4 ? value : 0], nullptr, KDB_ACCESS_ORDINARY);
    return 0;
  }
  return kdb_pSetByte(ADAPROJ_ID_DISPLAYCASE, "DisplayCase", nullptr, value);
}

void adaProjGetCommentStyle(int* style) {
  if (langProjIsMulti())
    *style = langProjCommentStyleMulti();
  else
    *style = langKeyByte(ADAPROJ_ID_COMMENTSTYLE, "", nullptr, 2);
}

int adaProjSetCommentStyle(int style) {
  if (langProjIsMulti()) return langProjSetCommentStyleMulti(style), 0;
  return kdb_pSetByte(ADAPROJ_ID_COMMENTSTYLE, "", nullptr, style);
}

int adaProjGetOpenFiles(const char* const** names, const int* lists[6]) {
  return kdb_pGetOpenfiles(ADAPROJ_ID_OPENFILES, "OpenFiles", names, lists);
}

int adaProjSetOpenFiles(const char* const* names, const int* const lists[6], int count) {
  return kdb_pSetOpenfiles(ADAPROJ_ID_OPENFILES, "OpenFiles", names, lists, count);
}

// ---- lists ----

int adaProjGetMetrics(const char* const** names, int* count) {
  return langProjMetricNames(ADAPROJ_ID_EXPORTMETRICS, "ExportMetrics", kLanguageBit, gMetrics, names, count);
}

int adaProjSetExportMetrics(const char* const* names, int count) {
  return kdb_pSetStringList(ADAPROJ_ID_EXPORTMETRICS, "ExportMetrics", nullptr, names, count);
}

int adaProjGetDefines(const char* const** items, int* count) {
  return langMlListGet(kLangMlDefines, ADAPROJ_ID_DEFINES, "Defines", items, count);
}

int adaProjSetDefines(const char* const* items, int count) {
  return langMlListSet(kLangMlDefines, ADAPROJ_ID_DEFINES, "Defines", items, count);
}

int adaProjDefineAdd(const char* definition) {
  return langMlListAdd(kLangMlDefines, ADAPROJ_ID_DEFINES, "Defines", definition);
}

// Uses the raw id 98, the id of the "Mains" row in the key table.
int adaProjMainAdd(const char* unit) { return langKeyListAppend(98, "Mains", nullptr, unit); }

int adaProjGetRepMaxInvSubtrees(int* value) {
  int repeat = 0;
  // The repeat flag is read first because it picks the fallback limit used by getRepMax.
  adaProjGetRepRepeatInvSubtrees(&repeat);
  return getRepMax(ADAPROJ_ID_REPMAXINVSUBTREES, "RepMaxInvSubtrees", repeat, value);
}

int adaProjSetRepMaxInvSubtrees(int value) {
  return kdb_pSetInt(ADAPROJ_ID_REPMAXINVSUBTREES, "RepMaxInvSubtrees", nullptr, value);
}

int adaProjGetRepMaxWithSubtrees(int* value) {
  int repeat = 0;
  adaProjGetRepRepeatWithSubtrees(&repeat);
  return getRepMax(ADAPROJ_ID_REPMAXWITHSUBTREES, "RepMaxWithSubtrees", repeat, value);
}

int adaProjSetRepMaxWithSubtrees(int value) {
  return kdb_pSetInt(ADAPROJ_ID_REPMAXWITHSUBTREES, "RepMaxWithSubtrees", nullptr, value);
}

int adaProjGetParseDeclaresEntities(const char* file, const char* const** items, int* count, int* present) {
  return getEntities(ADAPROJ_ID_PARSEDECLARESENTITIES, "Parse_DeclaresEntities", file, items, count, present);
}
int adaProjSetParseDeclaresEntities(const char* file, const char* const* items, int count) {
  return kdb_pSetStringList(ADAPROJ_ID_PARSEDECLARESENTITIES, "Parse_DeclaresEntities", file, items, count);
}
int adaProjGetParseDependsEntities(const char* file, const char* const** items, int* count, int* present) {
  return getEntities(ADAPROJ_ID_PARSEDEPENDSENTITIES, "Parse_DependsEntities", file, items, count, present);
}
int adaProjSetParseDependsEntities(const char* file, const char* const* items, int count) {
  return kdb_pSetStringList(ADAPROJ_ID_PARSEDEPENDSENTITIES, "Parse_DependsEntities", file, items, count);
}
int adaProjGetParseRenamedEntities(const char* file, const char* const** items, int* count, int* present) {
  return getEntities(ADAPROJ_ID_PARSERENAMEDENTITIES, "Parse_RenamedEntities", file, items, count, present);
}
int adaProjSetParseRenamedEntities(const char* file, const char* const* items, int count) {
  return kdb_pSetStringList(ADAPROJ_ID_PARSERENAMEDENTITIES, "Parse_RenamedEntities", file, items, count);
}

// ---- reports ----

int adaProjGetReports(const char* const** titles, const int** flags, int* count) {
  return langProjGetReports(kReports, kReportCount, gReportTitles, gReportFlags, titles, flags, count);
}

void adaProjGetReportEnabled(const char* title, int* flag) {
  // An unknown title leaves *flag unchanged.
  if (const LangReportRow* row = langProjReportRow(kReports, kReportCount, title))
    *flag = langKeyByte(row->id, row->key, nullptr, row->def);
}

void adaProjSetReportEnabled(const char* title, int flag) {
  if (const LangReportRow* row = langProjReportRow(kReports, kReportCount, title))
    kdb_pSetByte(row->id, row->key, nullptr, flag);
}

void adaProjSetReports(const char* const* titles, const int* flags, int count) {
  // Stops at once if either array is null; titles not in the table are skipped by
  // adaProjSetReportEnabled.
  for (int i = 0; i < count && titles && flags; ++i) adaProjSetReportEnabled(titles[i], flags[i]);
}

// ---- databases, source files and libraries ----

int adaProjCreate(const char* path, int dialect, const char* standardDir) {
  // Any dialect other than 2 or 3 creates the database with index 1. The original dialect, not the
  // index, picks the default standard directory.
  int index = dialect == 2 || dialect == 3 ? dialect : 1;
  int status = kdb_sDbCreateSL(path, 0, index);
  if (status != 0) return status;
  status = langProjDbOpen(path);
  if (status != 0) return status;
  // Once the database is open, the results of adding, saving and closing are not checked; 0 is
  // returned.
  adaproj_AddStandardFiles(dialect, standardDir);
  adaProjSave();
  langProjDbClose();
  return 0;
}

int adaProjSave() { return kdb_pDbSave(); }

int adaProjAddFile(const char* name, const char* library) {
  // Only the status of the add is returned; the result of setting the library is dropped.
  int status = kdb_pSourceAdd(name);
  if (library) adaProjSetLibrary(name, library);
  return status;
}

int adaProjDeleteFile(const char* name) { return kdb_pSourceDelete(name); }

int adaProjFileState(const char* name, int* state) { return kdb_pSourceState(nullptr, name, state, nullptr); }

int adaProjSourceStates(const char* const** names, const int** states, int* count, int absolute) {
  return kdb_pSourceStates(names, states, kLanguageBit, nullptr, count, absolute);
}

int adaProjCheckStates() { return kdb_pPurgeFiles(); }

int adaProjGetSources(const char* const** names, int* count, int absolute) {
  if (langProjIsMulti()) {
    *count = List(names, kLanguageBit, absolute);
    return *count;
  }
  return kdb_pGetFileList(names, count, kLanguageBit, absolute);
}

void adaProjSetFileList(const char* const* names, int count) { kdb_pSetFileList(names, count); }

const char* adaProjGetLibrary(const char* file, const char** library) {
  const char* result = kdb_pGetLibrary(file);
  if (library) *library = result;
  return result;
}

int adaProjSetLibrary(const char* file, const char* library) { return kdb_pSetLibrary(file, library); }

// ---- the standard library ----

const char* adaProjGetDefaultStandardDir(int dialect, const char** dir) {
  // Dialect 1 maps to the ada83 directory; every other value (0, 2, 3) maps to ada95.
  const char* name = dialect == 1 ? "conf/kenwise/ada/ada83" : "conf/kenwise/ada/ada95";
  // gDefaultDir is reassigned on each call, so a pointer returned earlier, including one handed
  // out by adaProjStandardDir, is invalid after the next call.
  gDefaultDir = langTakeText(vlthomeBuildFile(name));
  if (dir) *dir = gDefaultDir.c_str();
  return gDefaultDir.c_str();
}

const char* adaProjStandardDir(const char** dir) {
  const char* stored = nullptr;
  if (kdb_pGetString(ADAPROJ_ID_STANDARDDIR, "Ada_StandardDir", nullptr, &stored) != 0)
    adaProjGetDefaultStandardDir(adaProjGetLanguage(nullptr), &stored);
  if (dir) *dir = stored;
  return stored;
}

int adaProjStandardDirIsDefault() {
  const char* stored = nullptr;
  // Returns 1 when no key is stored, even if the default directory was what was added.
  return kdb_pGetString(ADAPROJ_ID_STANDARDDIR, "Ada_StandardDir", nullptr, &stored) != 0 ? 1 : 0;
}

int adaProjSetStandardDir(const char* dir) {
  return kdb_pSetString(ADAPROJ_ID_STANDARDDIR, "Ada_StandardDir", nullptr, dir);
}

void adaproj_AddStandardFiles(int dialect, const char* dir) {
  // A null dir takes the dialect's default; the text is copied into a string before the scan.
  std::string directory = dir ? std::string(dir) : std::string(adaProjGetDefaultStandardDir(dialect, nullptr));
  // The trailing separator is stripped before listing, and each regular file is resolved with
  // langRealAbsolute before it is added under "Standard".
  for (const std::string& file : langRegularFiles(langWithoutTrailingSeparator(directory))) {
    std::string name = langRealAbsolute(file);
    adaProjAddFile(name.c_str(), kStandard);
  }
  // Only an explicit directory is stored. Adding from the default leaves the key absent, so
  // adaProjStandardDirIsDefault still reports 1.
  if (dir) adaProjSetStandardDir(directory.c_str());
}

void adaProjAddStandardLibrary(const char* dir) { adaproj_AddStandardFiles(adaProjGetLanguage(nullptr), dir); }

namespace {
// The project's sources (absolute names) whose library is "Standard".
std::vector<std::string> standardSources() {
  const char* const* names = nullptr;
  int count = 0;
  // Asks for absolute names. The names are copied into strings before any library lookup, so the
  // loop below does not read the getter's list.
  adaProjGetSources(&names, &count, 1);
  std::vector<std::string> all;
  for (int i = 0; i < count; ++i)
    if (names[i]) all.emplace_back(names[i]);
  std::vector<std::string> standard;
  for (const std::string& name : all)
    if (isStandardLibrary(adaProjGetLibrary(name.c_str(), nullptr))) standard.push_back(name);
  return standard;
}
}  // namespace

void adaProjDeleteStandardFiles(const char* dir) {
  // Removes every "Standard" source, then adds the files of dir, or of the current dialect's
  // default when dir is null.
  for (const std::string& name : standardSources()) adaProjDeleteFile(name.c_str());
  adaProjAddStandardLibrary(dir);
}

char* adaProjStandardFileDir() {
  std::vector<std::string> standard = standardSources();
  // Takes the first standard file in project source order.
  if (standard.empty()) return nullptr;
  return filNamePath(standard.front().c_str(), nullptr);
}

int adaProjStandardFilesExist() {
  // Returns 1 when the project has no standard files at all, since nothing is missing.
  for (const std::string& name : standardSources())
    if (!filIsFile(name.c_str())) return 0;
  return 1;
}

void adaProjUpdateStandardFiles() {
  const char* configured = adaProjStandardDir(nullptr);
  // Nothing is done when no directory is configured or it is empty.
  if (!configured || !*configured) return;
  // A relative directory is made absolute with filMakeAbsDir before comparing.
  std::string dir = filNameAbs(configured) ? std::string(configured) : langTakeText(filMakeAbsDir(configured));
  dir = langWithoutTrailingSeparator(dir);
  std::string current = langWithoutTrailingSeparator(langTakeText(adaProjStandardFileDir()));
  // The library is replaced only when the directories differ, ignoring case and trailing
  // separators, and the new one exists. For example, "/x/ADA95/" against "/x/ada95" changes
  // nothing.
  if (strcasecmp(dir.c_str(), current.c_str()) != 0 && filIsDir(dir.c_str()))
    adaProjDeleteStandardFiles(dir.c_str());
}

void adaProjMarkStandardFiles() {
  // Always scans the current dialect's default directory, even when "Ada_StandardDir" names
  // another one.
  std::string directory = adaProjGetDefaultStandardDir(adaProjGetLanguage(nullptr), nullptr);
  for (const std::string& file : langRegularFiles(directory)) {
    std::string name = langRealAbsolute(file);
    adaProjSetLibrary(name.c_str(), kStandard);
  }
}
