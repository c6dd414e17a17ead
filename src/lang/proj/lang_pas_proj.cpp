/*
 * Keeps the Pascal project's settings: the plain keys from PAS_PROJ_KEYS, hand-written getters and
 * setters for the variant, defines, nested comments and the predeclareds file, the list adders,
 * and a search of "PATH" for an installation's standard source directory. In a multi-language
 * database the variant and the defines go through the shared multi-language project values instead
 * of the Pascal ids. gPredeclareds and gStandardDirs hold text handed back by pointer, so each
 * such result lives only until the next call of the function that filled it.
 */
#include "lang/proj/lang_pas_proj.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "kdb/objects/kdb_project.h"
#include "util/system/fil.h"
#include "util/system/vlthome.h"

// ---- the plain keys ----
#define PAS_PROJ_DEFINE(FORM, ID, NAME, S, DEF) LANG_KEY_DEFINE_##FORM(pasProj, ID, NAME, S, DEF)
PAS_PROJ_KEYS(PAS_PROJ_DEFINE)
#undef PAS_PROJ_DEFINE

namespace {

#define PAS_PROJ_DESC(FORM, ID, NAME, S, DEF) LANG_KEY_DESC_##FORM(pasProj, ID, NAME, S, DEF)
const LangProjKey kKeys[] = {PAS_PROJ_KEYS(PAS_PROJ_DESC)};
#undef PAS_PROJ_DESC

// 64 is Pascal's bit in the dialect table of lang_proj.cpp; the ids below serve the keys read or
// written by hand, and 63, 67, 68 and 72 have no row in PAS_PROJ_KEYS.
constexpr int kLanguageBit = 64;
constexpr int kIdIncludePaths = 18;
constexpr int kIdPredeclareds = 63;
constexpr int kIdNestedComments = 67;
constexpr int kIdLanguage = 68;
constexpr int kIdDefines = 72;
constexpr int kIdNamespaces = 73;
constexpr int kIdStandardDirs = 74;

const LangReportRow kReports[] = {
    {"Data Dictionary", 30, "Rep_Datad", 1},
    {"Program Unit Cross Reference", 31, "Rep_Progunit", 1},
    {"Object Cross Reference", 32, "Rep_Obj", 1},
    {"Type Cross Reference", 33, "Rep_Type", 1},
    {"Namespace Cross Reference", 80, "Rep_NamespaceXref", 1},
    {"File Declaration Trees", 34, "Rep_DeclTree", 1},
    {"Namespace Declaration Trees", 79, "Rep_NamespaceTree", 1},
    {"Table Declaration Trees", 64, "Rep_TblDeclTree", 1},
    {"Invocation Tree", 36, "Rep_Inv", 1},
    {"Simple Invocation Tree", 37, "Rep_InvSimp", 1},
    {"Uses/Inherits Tree", 75, "UsesTree", 1},
    {"Simple Uses/Inherits Tree", 62, "Inherit", 1},
    {"Class Extend Tree", 76, "Rep_ExtendTree", 1},
    {"Program Unit Complexity", 38, "Rep_MetCplx", 1},
    {"Project Metrics", 29, "Rep_MetProj", 1},
    {"Class Metrics", 77, "Rep_MetClass", 1},
    {"Class OO Metrics", 78, "Rep_MetClassOO", 1},
    {"Program Unit Metrics", 39, "Rep_MetPU", 1},
    {"File Metrics", 40, "Rep_MetFile", 1},
    {"Unused Objects", 41, "Rep_UnusedObj", 1},
    {"Unused Types", 42, "Rep_UnusedType", 1},
    {"Unused Program Units", 44, "Rep_UnusedProgUnit", 1},
};

LangFurtherProfile gProfile(kLanguageBit, 24, 19, kReports, static_cast<int>(std::size(kReports)));

// Owns the fallback path that pasProjGetPredeclaredsFile returns; the next fallback replaces it.
std::string gPredeclareds;
// Owns the one-entry list handed out by the standard-directory functions.
LangOwnedList gStandardDirs;

// The first position at or after from where needle occurs ignoring case.
std::string::size_type findNoCase(const std::string& hay, const char* needle, std::string::size_type from) {
  // An empty needle never matches (the n test), and a start past the end gives npos; e.g.
  // findNoCase("/opt/Borland/bin", "borland", 0) gives 5.
  const std::string::size_type n = std::strlen(needle);
  for (std::string::size_type i = from; n && i + n <= hay.size(); ++i)
    if (strncasecmp(hay.c_str() + i, needle, n) == 0) return i;
  return std::string::npos;
}

}  // namespace

const LangProjKey* pasProjKeys(int* count) {
  *count = static_cast<int>(std::size(kKeys));
  return kKeys;
}

LANG_FURTHER_DEFINE_COMMON(pasProj, gProfile)
LANG_FURTHER_DEFINE_LIBRARY(pasProj)

// ---- keys written by hand ----

int pasProjGetLanguage() {
  // In a multi-language database the variant comes from the shared dialect:
  // mlProjLanguageDialect(64) reads no stored key and gives defaultDialect(64), which is Pascal,
  // so this branch gives 2.
  if (langProjIsMulti()) return mlProjLanguageDialect(kLanguageBit) == LANG_DIALECT_PASCAL ? 2 : 0;
  int variant = 2;
  // A missing key leaves the default 2.
  langKeyGetInt(kIdLanguage, "Language", nullptr, &variant, 2);
  return variant;
}

int pasProjSetLanguage(int variant) {
  // In a multi-language database nothing goes to the Pascal id; mlProjSetDialect stores only Ada
  // and Fortran codes.
  if (langProjIsMulti()) return mlProjSetDialect(LANG_DIALECT_PASCAL);
  return kdb_pSetInt(kIdLanguage, "Language", nullptr, variant);
}

int pasProjGetDefines(const char* const** items, int* count) {
  // Reads the multi-language "Defines" resource or the id-72 key, depending on the database
  // format.
  return langMlListGet(kLangMlDefines, kIdDefines, "Defines", items, count);
}

int pasProjSetDefines(const char* const* items, int count) {
  return langMlListSet(kLangMlDefines, kIdDefines, "Defines", items, count);
}

int pasProjGetNestedComments(int* value, int* absent) {
  if (absent) *absent = 0;
  // The byte getter puts 0 into value on failure, so absent is what tells a stored 0 from a
  // missing key.
  int status = langKeyGetByte(kIdNestedComments, "NestedComments", nullptr, value, 0);
  if (status != 0 && absent) *absent = 1;
  return status;
}

int pasProjSetNestedComments(int value) { return kdb_pSetByte(kIdNestedComments, "NestedComments", nullptr, value); }

int pasProjGetPredeclaredsFile(const char** path) {
  int status = kdb_pGetString(kIdPredeclareds, "PredeclaredsFile", nullptr, path);
  if (status == 0) return 0;
  // The fallback depends on the variant: variant 1 picks "predeclared.txt", any other picks the
  // delphi file.
  const char* file = pasProjGetLanguage() == 1 ? "predeclared.txt" : "predeclareddelphi.txt";
  // The status stays non-zero, so the caller can tell this default from a stored path.
  gPredeclareds = langTakeText(vlthomeBuildFile((std::string("conf/kenwise/pascal/") + file).c_str()));
  *path = gPredeclareds.c_str();
  return status;
}

int pasProjSetPredeclaredsFile(const char* path) {
  return kdb_pSetString(kIdPredeclareds, "PredeclaredsFile", nullptr, path);
}

// ---- adders and the standard directories ----

void pasProjAddPredefined() {
  // Run by pasProjCreate on each new database.
  pasProjDefineAdd("LINUX");
  pasProjDefineAdd("CPU386");
}

int pasProjDefineAdd(const char* name) { return langMlListAdd(kLangMlDefines, kIdDefines, "Defines", name); }

int pasProjIncludepathAdd(const char* path) {
  const char* const* items = nullptr;
  int count = 0;
  // A failed read gives an empty list, so the first path is simply appended.
  langKeyGetList(kIdIncludePaths, "IncludePaths", nullptr, &items, &count);
  // The compare is exact and case-sensitive; a null path skips the check and is appended.
  for (int i = 0; i < count && path; ++i)
    if (items[i] && std::strcmp(items[i], path) == 0) return 0;
  return langKeyListAppend(kIdIncludePaths, "IncludePaths", nullptr, path);
}

int pasProjNamespaceAdd(const char* name) { return langKeyListAppend(kIdNamespaces, "Namespaces", nullptr, name); }

int pasProjStandardDirAdd(const char* directory) {
  return langKeyListAppend(kIdStandardDirs, "StandardDirs", nullptr, directory);
}

void pasProjDefaultStandardDirs(const char* const** list, int* count) {
  // Clears the previous result first, so a failed search leaves *list null and *count 0.
  gStandardDirs.assign(nullptr, 0);
  *list = nullptr;
  *count = 0;
  // The BDS installation is tried before the Delphi one, each with its own source subdirectory.
  if (!pasProjFindStandardDir("Borland/BDS", "/source/win32", list, count))
    pasProjFindStandardDir("Borland/Delphi", "/source", list, count);
}

int pasProjFindStandardDir(const char* name, const char* subdirectory, const char* const** list, int* count) {
  const char* env = std::getenv("PATH");
  // Null or empty input returns 0 and leaves the outs unchanged.
  if (!env || !name || !*name || !subdirectory) return 0;
  const std::string path = env;
  // Each case-insensitive occurrence is tried from the left; e.g. in
  // "/usr/bin:/opt/Borland/BDS/bin" the name "Borland/BDS" is found at 14, "/bin" at 25, the
  // element starts at 9, and element is "/opt/Borland/BDS".
  for (std::string::size_type at = findNoCase(path, name, 0); at != std::string::npos;
       at = findNoCase(path, name, at + 1)) {
    // The occurrence qualifies when "/bin" follows it within its element.
    std::string::size_type bin = findNoCase(path, "/bin", at + std::strlen(name));
    if (bin == std::string::npos) break;  // no later occurrence can qualify either
    // A ':' between the name and "/bin" means that "/bin" belongs to a later element, so this
    // occurrence does not count.
    if (path.find(':', at) < bin) continue;
    std::string::size_type start = path.rfind(':', at);
    start = start == std::string::npos ? 0 : start + 1;
    std::string element = path.substr(start, bin - start);
    // langRealAbsolute gives the on-disk case, so a "PATH" written in another case still returns
    // the real spelling.
    std::string dir = langRealAbsolute(element + subdirectory);
    if (element.empty() || !filPathExists(dir.c_str())) continue;
    // dir dies at return; the copy in gStandardDirs is what keeps the returned pointer valid.
    const char* found = dir.c_str();
    *list = gStandardDirs.assign(&found, 1);
    *count = 1;
    return 1;
  }
  return 0;
}

// ---- databases, source files ----

int pasProjCreate(const char* path) {
  // The callback adds the predefined names to the new database.
  return langFurtherCreate(path, LANG_DIALECT_PASCAL, [](const void*) { pasProjAddPredefined(); }, nullptr);
}

int pasProjGetSources(const char* const** names, int* count, int absolute) {
  return langFurtherGetSources(gProfile, 1, names, count, absolute);
}

int pasProjSourceStates(const char* const** names, const int** states, int* count, int absolute) {
  return langFurtherSourceStates(gProfile, 1, names, states, count, absolute);
}

// Unlike Jovial, the library name is passed on to the shared adder.
int pasProjAddFile(const char* file, const char* library) { return langFurtherAddFile(file, library); }
