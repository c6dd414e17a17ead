/*
 * Holds the settings of a Fortran project: the FTN_PROJ_KEYS rows give the plain keys and the
 * kKeys table, and the rest are written by hand. Most hand-written keys take two paths. In a
 * multi-language project (langProjIsMulti) they read or write named resources such as
 * "Fortran_Format" and "DisplayCase", or use the ml list helpers; otherwise they use the project's
 * own key by numeric id with a default. Formats and display cases are numbers in the API but texts
 * in the multi-language store, translated through kFormats and kDisplayCases. Returned paths and
 * pair lists point into file-level storage owned here.
 */
#include "lang/proj/lang_ftn_proj.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"
#include "kdb/objects/kdb_resource.h"
#include "kdb/store/kdb_store.h"
#include "util/system/vlthome.h"

// ---- the plain keys ----
#define FTN_PROJ_DEFINE(FORM, ID, NAME, S, DEF) LANG_KEY_DEFINE_##FORM(ftnProj, ID, NAME, S, DEF)
FTN_PROJ_KEYS(FTN_PROJ_DEFINE)
#undef FTN_PROJ_DEFINE

namespace {

#define FTN_PROJ_DESC(FORM, ID, NAME, S, DEF) LANG_KEY_DESC_##FORM(ftnProj, ID, NAME, S, DEF)
const LangProjKey kKeys[] = {FTN_PROJ_KEYS(FTN_PROJ_DESC)};
#undef FTN_PROJ_DESC

constexpr int kLanguageBit = 8;
constexpr int kIdFormat = 7;
constexpr int kIdDisplayCase = 48;
constexpr int kIdIncludes = 51;
constexpr int kIdIntrinsics = 54;
constexpr int kIdFileFormat = 59;
constexpr int kIdFileTruncate = 60;
constexpr int kIdIgnorePaths = 61;
constexpr int kIdSearches = 65;
constexpr int kIdReplaces = 66;
constexpr int kIdDefines = 69;
constexpr int kIdLanguage = 75;

const LangReportRow kReports[] = {
    {"Data Dictionary", 18, "Rep_Datad", 1},
    {"Program Unit Cross Reference", 30, "Rep_Progunit", 1},
    {"Object Cross Reference", 31, "Rep_Obj", 1},
    {"Type Cross Reference", 32, "Rep_Type", 1},
    {"Declaration Tree", 33, "Rep_DeclTree", 1},
    {"Invocation Tree", 34, "Rep_Inv", 1},
    {"Simple Invocation Tree", 35, "Rep_InvSimp", 1},
    {"Include", 49, "Rep_Inc", 1},
    {"Program Unit Complexity", 36, "Rep_MetCplx", 1},
    {"Project Metrics", 47, "Rep_MetProj", 1},
    {"Program Unit Metrics", 37, "Rep_MetPU", 1},
    {"File Metrics", 38, "Rep_MetFile", 1},
    {"Fortran Extension Usage", 52, "Rep_ExtUsage", 1},
    {"Implicitly Declared Objects", 53, "Rep_ImplicitObj", 1},
    {"Unused Objects", 39, "Rep_UnusedObj", 1},
    {"Unused Types", 40, "Rep_UnusedType", 1},
    {"Unused Program Units", 41, "Rep_UnusedProg", 1},
};

LangFurtherProfile gProfile(kLanguageBit, 14, 63, kReports, static_cast<int>(std::size(kReports)));

// Indexed by format code: 0 "Fixed", 1 "Free", 2 "Auto". Display cases are indexed by code minus
// 1, so code 3 is "Lower".
const char* const kFormats[] = {"Fixed", "Free", "Auto"};
const char* const kDisplayCases[] = {"Original", "Upper", "Lower", "First", "Mixed"};

std::string gIntrinsics;
LangOwnedList gSearches, gReplaces;

// The format code of a resource text (exact spelling), or -1.
int formatCode(const char* text) {
  // A null text stops the loop at once and gives -1, like an unknown spelling; the comparison is
  // case-sensitive.
  for (int i = 0; text && i < 3; ++i)
    if (std::strcmp(text, kFormats[i]) == 0) return i;
  return -1;
}

// Only 0 and 1 keep their own text; every other number, negative ones included, is written as
// "Auto".
const char* formatText(int format) { return format == 0 || format == 1 ? kFormats[format] : kFormats[2]; }

// The multi-language resource "Fortran_Format" of the project (no file) or
// of a file; null when absent.
const char* formatResource(const char* file) {
  const char* const* values = nullptr;
  // A lookup count of zero or less means the resource is absent; only the first value is used.
  if (kdbProjectLookupList("Fortran_Format", &values, file, KDB_ACCESS_PRIVILEGED) <= 0) return nullptr;
  return values[0];
}

// Maps the store's Fortran dialect codes onto this file's numbering by subtracting 6; any code
// outside the Fortran range, including 0, gives 0.
int dialectOfCode(int code) { return code >= LANG_DIALECT_FORTRAN77 && code <= LANG_DIALECT_FORTRAN95 ? code - 6 : 0; }

// A stored list as texts (none when absent).
std::vector<std::string> storedList(int id, const char* key) {
  const char* const* items = nullptr;
  int count = 0;
  langKeyGetList(id, key, nullptr, &items, &count);
  std::vector<std::string> out;
  // A null item becomes an empty string, keeping each position, which matters for the parallel
  // search/replace lists.
  for (int i = 0; i < count; ++i) out.emplace_back(items[i] ? items[i] : "");
  return out;
}

// The pointers are valid only while texts lives unchanged, so callers use them within the same
// full expression.
std::vector<const char*> views(const std::vector<std::string>& texts) {
  std::vector<const char*> out;
  for (const std::string& text : texts) out.push_back(text.c_str());
  return out;
}

}  // namespace

const LangProjKey* ftnProjKeys(int* count) {
  *count = static_cast<int>(std::size(kKeys));
  return kKeys;
}

LANG_FURTHER_DEFINE_COMMON(ftnProj, gProfile)
LANG_FURTHER_DEFINE_LIBRARY(ftnProj)

// ---- formats and truncation columns ----

int ftnProjGetFormat(int* format) {
  if (langProjIsMulti()) {
    const char* text = formatResource(nullptr);
    int code = formatCode(text);
    *format = code == 0 || code == 1 ? code : 2;
    return text ? 0 : 1;
  }
  return langKeyGetByte(kIdFormat, "Format", nullptr, format, 2);
}

int ftnProjSetFormat(int format) {
  if (langProjIsMulti()) {
    kdbProjectSet("Fortran_Format", formatText(format), nullptr, KDB_ACCESS_PRIVILEGED);
    return 0;
  }
  return kdb_pSetByte(kIdFormat, "Format", nullptr, format);
}

int ftnProjGetFileFormat(const char* file, int* format, int* present) {
  // Presence starts at 1 and is cleared on each failing path.
  if (present) *present = 1;
  if (langProjIsMulti()) {
    int code = formatCode(formatResource(file));
    // Here *format is left untouched, whereas the single-language path supplies the default 2.
    if (code < 0) {
      if (present) *present = 0;
      return 1;
    }
    *format = code;
    return 0;
  }
  int status = langKeyGetByte(kIdFileFormat, "Fortran_Format", file, format, 2);
  if (status != 0 && present) *present = 0;
  return status;
}

int ftnProjSetFileFormat(const char* file, int format) {
  if (langProjIsMulti()) {
    kdbProjectSet("Fortran_Format", formatText(format), file, KDB_ACCESS_PRIVILEGED);
    return 0;
  }
  return kdb_pSetByte(kIdFileFormat, "Fortran_Format", file, format);
}

int ftnProjGetFileTruncateColumn(const char* file, int* column) {
  // There is no multi-language branch: the file's column comes from id 60, with 72 as the default.
  return langKeyGetInt(kIdFileTruncate, "Fortran_TruncateColumn", file, column, 72);
}

int ftnProjSetFileTruncateColumn(const char* file, int column) {
  return kdb_pSetInt(kIdFileTruncate, "Fortran_TruncateColumn", file, column);
}

// ---- dialect, intrinsics, display case ----

int ftnProjGetLanguage(const char* file) {
  // With a file, that file's dialect is read; otherwise it is the dialect recorded for this
  // language bit.
  if (langProjIsMulti())
    return dialectOfCode(file ? mlProjFileDialect(file) : mlProjLanguageDialect(kLanguageBit));
  int dialect = 0;
  // A stored "Language" outside 1 to 3 reads as 0. When none is stored, the database store's
  // language decides, or 0 when no store is open.
  if (kdb_pGetInt(kIdLanguage, "Language", nullptr, &dialect) == 0) return dialect >= 1 && dialect <= 3 ? dialect : 0;
  return dialectOfCode(kdb_pDbStore() ? kdb_sDbLanguage(kdb_pDbStore()) : 0);
}

int ftnProjSetLanguage(int dialect) {
  if (langProjIsMulti())
    return mlProjSetDialect(dialect == 2   ? LANG_DIALECT_FORTRAN90
                            : dialect == 3 ? LANG_DIALECT_FORTRAN95
                                           : LANG_DIALECT_FORTRAN77);
  return kdb_pSetInt(kIdLanguage, "Language", nullptr, dialect);
}

int ftnProjGetIntrinsicsfilename(const char** path) {
  int status = kdb_pGetString(kIdIntrinsics, "Fortran_IntrinsicsFile", nullptr, path);
  if (status == 0) return 0;
  int dialect = ftnProjGetLanguage(nullptr);
  // Dialect 1 picks the 77 file, 2 the 90 file, and anything else, 0 included, the 95 file.
  const char* file = dialect == 1 ? "intrinsics77.txt" : dialect == 2 ? "intrinsics90.txt" : "intrinsics95.txt";
  gIntrinsics = langTakeText(vlthomeBuildFile((std::string("conf/kenwise/fortran/") + file).c_str()));
  *path = gIntrinsics.c_str();
  // The default path comes back together with the non-zero lookup status, which tells the caller
  // that no file was stored.
  return status;
}

int ftnProjSetIntrinsicsFile(const char* path) {
  return kdb_pSetString(kIdIntrinsics, "Fortran_IntrinsicsFile", nullptr, path);
}

int ftnProjGetDisplayCase(int* code) {
  if (langProjIsMulti()) {
    *code = 1;
    const char* name = kdbProjectLookup("DisplayCase", KDB_ACCESS_ORDINARY);
    // Matching is exact. An unknown name leaves the code at 1, yet the status is still 0 because a
    // name exists.
    for (int i = 0; name && i < 5; ++i)
      if (std::strcmp(name, kDisplayCases[i]) == 0) *code = i + 1;
    return name ? 0 : 1;
  }
  return langKeyGetByte(kIdDisplayCase, "DisplayCase", nullptr, code, 1);
}

int ftnProjSetDisplayCase(int code) {
  if (langProjIsMulti()) {
    // Codes outside 1 to 5 store "Original".
    kdbProjectSet("DisplayCase", kDisplayCases[code >= 1 && code <= 5 ? code - 1 : 0], nullptr,
                  KDB_ACCESS_ORDINARY);
    return 0;
  }
  return kdb_pSetByte(kIdDisplayCase, "DisplayCase", nullptr, code);
}

int ftnProjGetIncludeIgnorePaths(int* value) {
  if (langProjIsMulti()) {
    *value = 1;
    return 1;
  }
  return langKeyGetByte(kIdIgnorePaths, "IncludeIgnorePaths", nullptr, value, 1);
}

int ftnProjSetIncludeIgnorePaths(int value) {
  return kdb_pSetByte(kIdIgnorePaths, "IncludeIgnorePaths", nullptr, value);
}

// ---- include directories, defines, search/replace pairs ----

int ftnProjGetIncludes(const char* const** items, int* count) {
  return langMlListGet(kLangMlIncludes, kIdIncludes, "Includes", items, count);
}

int ftnProjSetIncludes(const char* const* items, int count) {
  return langMlListSet(kLangMlIncludes, kIdIncludes, "Includes", items, count);
}

int ftnProjGetDefines(const char* const** items, int* count) {
  return langMlListGet(kLangMlDefines, kIdDefines, "Defines", items, count);
}

int ftnProjSetDefines(const char* const* items, int count) {
  return langMlListSet(kLangMlDefines, kIdDefines, "Defines", items, count);
}

int ftnProjIncludeAdd(const char* directory) {
  return langMlListAdd(kLangMlIncludes, kIdIncludes, "Includes", directory);
}

int ftnProjDefineAdd(const char* name) { return langMlListAdd(kLangMlDefines, kIdDefines, "Defines", name); }

int ftnProjGetIncludeReplaces(const char* const** searches, const char* const** replaces, int* count) {
  std::vector<std::string> s, r;
  // In a multi-language project both lists stay empty, so the outputs below become null with count
  // 0.
  if (!langProjIsMulti()) {
    s = storedList(kIdSearches, "IncludeSearches");
    r = storedList(kIdReplaces, "IncludeReplaces");
  }
  // The lists are parallel; lists of different lengths (written elsewhere)
  // give only the pairs both have.
  const std::size_t n = std::min(s.size(), r.size());
  s.resize(n);
  r.resize(n);
  *searches = n ? gSearches.assign(views(s).data(), static_cast<int>(n)) : nullptr;
  *replaces = n ? gReplaces.assign(views(r).data(), static_cast<int>(n)) : nullptr;
  *count = static_cast<int>(n);
  return *count;
}

int ftnProjSetIncludeReplaces(const char* const* searches, const char* const* replaces, int count) {
  if (langProjIsMulti()) return 0;
  // The searches are written first, and only the status of the replaces write is returned.
  kdb_pSetStringList(kIdSearches, "IncludeSearches", nullptr, searches, count);
  return kdb_pSetStringList(kIdReplaces, "IncludeReplaces", nullptr, replaces, count);
}

int ftnProjIncludeReplaceAdd(const char* search, const char* replace) {
  // A null search adds nothing and returns 0; a null replace is stored as an empty string.
  if (langProjIsMulti() || !search) return 0;
  const char* const* s = nullptr;
  const char* const* r = nullptr;
  int count = 0;
  ftnProjGetIncludeReplaces(&s, &r, &count);
  // Copies the pairs into owned strings so the edit works on its own storage rather than on the
  // getter's lists.
  std::vector<std::string> searches(s, s + count), replaces(r, r + count);
  bool matched = false;
  for (int i = 0; i < count; ++i) {
    // Every pair whose search matches ignoring case is updated. For example, stored pairs "INC"
    // and "inc" with search "Inc" both get the new replacement, and no pair is appended.
    if (strcasecmp(searches[i].c_str(), search) != 0) continue;
    replaces[i] = replace ? replace : "";
    matched = true;
  }
  if (!matched) {
    searches.emplace_back(search);
    replaces.emplace_back(replace ? replace : "");
  }
  return ftnProjSetIncludeReplaces(views(searches).data(), views(replaces).data(),
                                   static_cast<int>(searches.size()));
}

// ---- databases, source files ----

int ftnProjCreate(const char* path, int type) {
  // Types 1 and 2 pick Fortran77 and Fortran90; 0, 3 or any other number gives Fortran95. No
  // standard-library callback is passed.
  int dialect = type == 1 ? LANG_DIALECT_FORTRAN77 : type == 2 ? LANG_DIALECT_FORTRAN90 : LANG_DIALECT_FORTRAN95;
  return langFurtherCreate(path, dialect, nullptr, nullptr);
}

int ftnProjGetSources(const char* const** names, int* count, int absolute) {
  // Unlike the C# and Java versions, these go straight to the store filtered by the language bit,
  // with no profile or "all" switch.
  return kdb_pGetFileList(names, count, kLanguageBit, absolute);
}

int ftnProjSourceStates(const char* const** names, const int** states, int* count, int absolute) {
  return kdb_pSourceStates(names, states, kLanguageBit, nullptr, count, absolute);
}

// Adds the file without a library name.
int ftnProjAddFile(const char* file) { return kdb_pSourceAdd(file); }
