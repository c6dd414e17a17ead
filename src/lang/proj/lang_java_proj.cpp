/*
 * Holds the settings of a Java project: the JAVA_PROJ_KEYS rows give the plain keys and the kKeys
 * table. Comment style, classpath and language version are written by hand, each with a
 * multi-language branch. Creating a database runs javaProjInitClasspath, which scans PATH for a
 * Java kit. Any source and runtime archives it finds are appended through javaProjClasspathAdd,
 * landing in the multi-language classpath or in "Java_Classpath". The source and report calls
 * share gProfile.
 */
#include "lang/proj/lang_java_proj.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "kdb/objects/kdb_project.h"
#include "util/system/fil.h"

// ---- the plain keys ----
#define JAVA_PROJ_DEFINE(FORM, ID, NAME, S, DEF) LANG_KEY_DEFINE_##FORM(javaProj, ID, NAME, S, DEF)
JAVA_PROJ_KEYS(JAVA_PROJ_DEFINE)
#undef JAVA_PROJ_DEFINE

namespace {

#define JAVA_PROJ_DESC(FORM, ID, NAME, S, DEF) LANG_KEY_DESC_##FORM(javaProj, ID, NAME, S, DEF)
const LangProjKey kKeys[] = {JAVA_PROJ_KEYS(JAVA_PROJ_DESC)};
#undef JAVA_PROJ_DESC

constexpr int kLanguageBit = 16;
constexpr int kIdCommentStyle = 74;
constexpr int kIdClasspath = 57;
constexpr int kIdLanguageVersion = 69;

const LangReportRow kReports[] = {
    {"Data Dictionary", 17, "Rep_Datad", 1},
    {"Program Unit Cross Reference", 28, "Rep_Progunit", 1},
    {"Object Cross Reference", 29, "Rep_Obj", 1},
    {"Class and Interface Type Cross Reference", 30, "Rep_Type", 1},
    {"Package and File Declaration Trees", 31, "Rep_DeclTree", 1},
    {"Class Extend Tree", 60, "Rep_ExtendTree", 1},
    {"Invocation Tree", 33, "Rep_Inv", 1},
    {"Simple Invocation Tree", 34, "Rep_InvSimp", 1},
    {"Import", 32, "Rep_Import", 1},
    {"Program Unit Complexity", 35, "Rep_MetCplx", 1},
    {"Project Metrics", 46, "Rep_MetProj", 1},
    {"Class Metrics", 61, "Rep_MetClass", 1},
    {"Class OO Metrics", 63, "Rep_MetClassOO", 1},
    {"Method Metrics", 36, "Rep_MetPU", 1},
    {"File Metrics", 37, "Rep_MetFile", 1},
    {"Unused Objects", 38, "Rep_UnusedObj", 1},
    {"Unused Types", 39, "Rep_UnusedType", 1},
    {"Unused Methods", 40, "Rep_UnusedMethod", 1},
};

LangFurtherProfile gProfile(kLanguageBit, 13, 53, kReports, static_cast<int>(std::size(kReports)));

// Appends the candidate below the directory, in its on-disk case, when it
// exists; true then.
bool addExisting(const std::string& dir, const char* candidate) {
  std::string real = langRealAbsolute(dir + "/" + candidate);
  // A missing path leaves the classpath unchanged.
  if (!filExists(real.c_str())) return false;
  javaProjClasspathAdd(real.c_str());
  return true;
}

}  // namespace

const LangProjKey* javaProjKeys(int* count) {
  *count = static_cast<int>(std::size(kKeys));
  return kKeys;
}

LANG_FURTHER_DEFINE_COMMON(javaProj, gProfile)
LANG_FURTHER_DEFINE_LIBRARY(javaProj)

// ---- keys written by hand ----

void javaProjGetCommentStyle(int* style) {
  if (langProjIsMulti())
    *style = langFurtherCommentStyleMulti(1);
  else
    *style = langKeyByte(kIdCommentStyle, "", nullptr, 1);
}

int javaProjSetCommentStyle(int style) {
  if (langProjIsMulti()) return langProjSetCommentStyleMulti(style), 0;
  return kdb_pSetByte(kIdCommentStyle, "", nullptr, style);
}

int javaProjGetClasspath(const char* const** items, int* count) {
  if (langProjIsMulti()) {
    *count = mlProjGetClasspath(items);
    return *count > 0 ? 0 : 1;
  }
  return langKeyGetList(kIdClasspath, "Java_Classpath", nullptr, items, count);
}

int javaProjSetClasspath(const char* const* items, int count) {
  // Writes the single-language key in either kind of project.
  return kdb_pSetStringList(kIdClasspath, "Java_Classpath", nullptr, items, count);
}

int javaProjGetLanguageVersion(int* value) {
  if (langProjIsMulti()) {
    *value = 3;
    return 1;
  }
  return langKeyGetByte(kIdLanguageVersion, "LanguageVersion", nullptr, value, 1);
}

int javaProjSetLanguageVersion(int value) {
  return kdb_pSetByte(kIdLanguageVersion, "LanguageVersion", nullptr, value);
}

// ---- the classpath ----

int javaProjInitClasspath() {
  // Tries "sdk" first and falls back to "jdk" only when that added nothing; 1 when either added an
  // entry.
  if (javaProjAddDefaultClasspath("sdk")) return 1;
  return javaProjAddDefaultClasspath("jdk");
}

int javaProjAddDefaultClasspath(const char* name) {
  const char* env = std::getenv("PATH");
  // No PATH, a null name or an empty name gives 0 with nothing added.
  if (!env || !name || !*name) return 0;
  const std::string path = env;
  bool found = false;
  std::string::size_type at = path.find(name);
  while (at != std::string::npos && !found) {
    // The element of "PATH" that holds the occurrence, without a final "/bin".
    std::string::size_type start = path.rfind(':', at);
    // Example: PATH "/usr/bin:/opt/jdk/bin" with name "jdk" finds it at 14. The colon at 8 gives
    // start 9 and the missing later colon gives end 21, so the element "/opt/jdk/bin" is cut to
    // "/opt/jdk".
    start = start == std::string::npos ? 0 : start + 1;
    std::string::size_type end = path.find(':', at);
    if (end == std::string::npos) end = path.size();
    // Elements longer than 1998 characters are cut to that length.
    std::string element = path.substr(start, std::min<std::string::size_type>(end - start, 1998));
    if (element.size() > 4 && langEndsWithBin(element)) element.resize(element.size() - 4);
    std::string dir = langWithoutTrailingSeparator(langTakeText(filMakeAbs(element.c_str())));
    if (!dir.empty()) {
      // src.zip is tried only when src.jar is absent, while rt.jar is always tried because its
      // call comes before the ||; any one hit sets found.
      found = addExisting(dir, "src.jar") || addExisting(dir, "src.zip");
      found = addExisting(dir, "jre/lib/rt.jar") || found;
    }
    // After a miss, the search moves on to the next "jdk" past this occurrence, whatever name was
    // asked for.
    if (!found) at = path.find("jdk", at + 3);
  }
  return found ? 1 : 0;
}

int javaProjClasspathAdd(const char* entry) {
  // Multi-language projects take the entry through AddClasspath and always report 0.
  if (langProjIsMulti()) return AddClasspath(entry), 0;
  return langKeyListAppend(kIdClasspath, "Java_Classpath", nullptr, entry);
}

// ---- databases, source files ----

int javaProjCreate(const char* path) {
  // The callback ignores its argument and runs only the classpath scan, whose result is not
  // checked.
  return langFurtherCreate(path, LANG_DIALECT_JAVA, [](const void*) { javaProjInitClasspath(); }, nullptr);
}

int javaProjGetSources(int all, const char* const** names, int* count, int absolute) {
  return langFurtherGetSources(gProfile, all, names, count, absolute);
}

int javaProjSourceStates(int all, const char* const** names, const int** states, int* count, int absolute) {
  return langFurtherSourceStates(gProfile, all, names, states, count, absolute);
}

int javaProjAddFile(const char* file, const char* library) { return langFurtherAddFile(file, library); }
