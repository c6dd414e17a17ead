/*
 * Holds the settings of a C# project. The CS_PROJ_KEYS rows expand once into accessor definitions
 * and once into the kKeys description table; comment style, defines and the standard directory are
 * written by hand. Each hand-written key checks langProjIsMulti first. In a multi-language project
 * it uses the shared multi-language store; otherwise it uses the project's own key by id. Creating
 * a database passes a callback that adds the standard directory's files under the library
 * "Standard", and the source and report calls go through the shared gProfile.
 */
#include "lang/proj/lang_cs_proj.h"

#include <iterator>
#include <string>

#include "kdb/objects/kdb_project.h"
#include "util/system/vlthome.h"

// ---- the plain keys ----
#define CS_PROJ_DEFINE(FORM, ID, NAME, S, DEF) LANG_KEY_DEFINE_##FORM(csProj, ID, NAME, S, DEF)
CS_PROJ_KEYS(CS_PROJ_DEFINE)
#undef CS_PROJ_DEFINE

namespace {

#define CS_PROJ_DESC(FORM, ID, NAME, S, DEF) LANG_KEY_DESC_##FORM(csProj, ID, NAME, S, DEF)
// Built from the same rows as the accessors above, so the table and the generated functions cover
// the same keys in the same order.
const LangProjKey kKeys[] = {CS_PROJ_KEYS(CS_PROJ_DESC)};
#undef CS_PROJ_DESC

constexpr int kLanguageBit = 4;
constexpr int kIdCommentStyle = 72;
constexpr int kIdStandardDir = 76;
constexpr int kIdDefines = 77;

const LangReportRow kReports[] = {
    {"Data Dictionary", 17, "Rep_Datad", 1},
    {"Program Unit Cross Reference", 28, "Rep_Progunit", 1},
    {"Object Cross Reference", 29, "Rep_Obj", 1},
    {"Class and Interface Type Cross Reference", 30, "Rep_Type", 1},
    {"Package and File Declaration Trees", 31, "Rep_DeclTree", 1},
    {"Class Extend Tree", 59, "Rep_ExtendTree", 1},
    {"Invocation Tree", 33, "Rep_Inv", 1},
    {"Simple Invocation Tree", 34, "Rep_InvSimp", 1},
    {"Import", 32, "Rep_Import", 1},
    {"Program Unit Complexity", 35, "Rep_MetCplx", 1},
    {"Project Metrics", 46, "Rep_MetProj", 1},
    {"Class Metrics", 60, "Rep_MetClass", 1},
    {"Class OO Metrics", 62, "Rep_MetClassOO", 1},
    {"Method Metrics", 36, "Rep_MetPU", 1},
    {"File Metrics", 37, "Rep_MetFile", 1},
    {"Unused Objects", 38, "Rep_UnusedObj", 1},
    {"Unused Types", 39, "Rep_UnusedType", 1},
    {"Unused Methods", 40, "Rep_UnusedMethod", 1},
};

LangFurtherProfile gProfile(kLanguageBit, 13, 53, kReports, static_cast<int>(std::size(kReports)));

// Backs the pointer handed out by cs_ProjGetDefaultStandardDir; each call overwrites it, so an
// earlier pointer holds only until the next call.
std::string gDefaultDir;

}  // namespace

const LangProjKey* csProjKeys(int* count) {
  *count = static_cast<int>(std::size(kKeys));
  return kKeys;
}

LANG_FURTHER_DEFINE_COMMON(csProj, gProfile)
LANG_FURTHER_DEFINE_LIBRARY(csProj)

// ---- keys written by hand ----

void csProjGetCommentStyle(int* style) {
  // The single-language form is the byte with id 72 and an empty key name, read as 1 when unset.
  if (langProjIsMulti())
    *style = langFurtherCommentStyleMulti(0);
  else
    *style = langKeyByte(kIdCommentStyle, "", nullptr, 1);
}

int csProjSetCommentStyle(int style) {
  // The comma expression stores the multi-language setting and then reports 0 regardless of that
  // call.
  if (langProjIsMulti()) return langProjSetCommentStyleMulti(style), 0;
  return kdb_pSetByte(kIdCommentStyle, "", nullptr, style);
}

int csProjGetDefines(const char* const** items, int* count) {
  return langMlListGet(kLangMlDefines, kIdDefines, "Defines", items, count);
}

int csProjSetDefines(const char* const* items, int count) {
  return langMlListSet(kLangMlDefines, kIdDefines, "Defines", items, count);
}

int csProjDefineAdd(const char* name) { return langMlListAdd(kLangMlDefines, kIdDefines, "Defines", name); }

void csProjGetStandardDir(const char** dir) {
  // Any non-zero status from the stored string, not only absence, falls back to the default
  // directory.
  if (kdb_pGetString(kIdStandardDir, "Cs_StandardDir", nullptr, dir) != 0) cs_ProjGetDefaultStandardDir(dir);
}

int csProjSetStandardDir(const char* dir) { return kdb_pSetString(kIdStandardDir, "Cs_StandardDir", nullptr, dir); }

void csProjGetStdDir(const char** dir) { csProjGetStandardDir(dir); }

int csProjSetStdDir(const char* dir) { return csProjSetStandardDir(dir); }

// ---- the standard library ----

void cs_ProjGetDefaultStandardDir(const char** dir) {
  gDefaultDir = langTakeText(vlthomeBuildDir("conf/kenwise/csharp/standard"));
  *dir = gDefaultDir.c_str();
}

void csproj_AddStandardFiles(const char* dir) {
  std::string directory;
  // A null directory means the default, which is used for the files but not written as
  // "Cs_StandardDir".
  if (dir) {
    directory = dir;
  } else {
    const char* def = nullptr;
    cs_ProjGetDefaultStandardDir(&def);
    directory = def;
  }
  // The trailing separator is dropped before listing; each regular file is resolved to its real
  // absolute path before being added.
  for (const std::string& file : langRegularFiles(langWithoutTrailingSeparator(directory))) {
    std::string name = langRealAbsolute(file);
    csProjAddFile(name.c_str(), "Standard");
  }
  // Only an explicit directory is recorded, and only after its files have been added.
  if (dir) csProjSetStandardDir(directory.c_str());
}

void csProjAddStandardLibrary(const char* dir) { csproj_AddStandardFiles(dir); }

// ---- databases, source files ----

int csProjCreate(const char* path, const char* standardDir) {
  // standardDir travels through the untyped callback argument back to csproj_AddStandardFiles,
  // where null selects the default directory.
  return langFurtherCreate(
      path, LANG_DIALECT_CS, [](const void* arg) { csproj_AddStandardFiles(static_cast<const char*>(arg)); },
      standardDir);
}

int csProjGetSources(int all, const char* const** names, int* count, int absolute) {
  return langFurtherGetSources(gProfile, all, names, count, absolute);
}

int csProjSourceStates(int all, const char* const** names, const int** states, int* count, int absolute) {
  return langFurtherSourceStates(gProfile, all, names, states, count, absolute);
}

int csProjAddFile(const char* file, const char* library) { return langFurtherAddFile(file, library); }
