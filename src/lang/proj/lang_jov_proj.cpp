/*
 * Defines the Jovial project's plain keys from JOV_PROJ_KEYS, builds their descriptor table and a
 * report profile, and passes database creation, source listing and the common operations to the
 * shared langFurther helpers. kKeys and gProfile are built once at namespace scope. Every exported
 * function either reads them or writes through the project store, so no call order is needed
 * between them.
 */
#include "lang/proj/lang_jov_proj.h"

#include <iterator>

#include "kdb/objects/kdb_project.h"

// ---- the plain keys ----
#define JOV_PROJ_DEFINE(FORM, ID, NAME, S, DEF) LANG_KEY_DEFINE_##FORM(jovProj, ID, NAME, S, DEF)
JOV_PROJ_KEYS(JOV_PROJ_DEFINE)
#undef JOV_PROJ_DEFINE

namespace {

#define JOV_PROJ_DESC(FORM, ID, NAME, S, DEF) LANG_KEY_DESC_##FORM(jovProj, ID, NAME, S, DEF)
const LangProjKey kKeys[] = {JOV_PROJ_KEYS(JOV_PROJ_DESC)};
#undef JOV_PROJ_DESC

// 32 is the bit the Jovial row carries in the dialect table of lang_proj.cpp.
constexpr int kLanguageBit = 32;

const LangReportRow kReports[] = {
    {"Data Dictionary", 15, "Rep_Datad", 1},
    {"Program Unit Cross Reference", 25, "Rep_Progunit", 1},
    {"Object Cross Reference", 26, "Rep_Obj", 1},
    {"Type Cross Reference", 27, "Rep_Type", 1},
    {"File Declaration Trees", 28, "Rep_DeclTree", 1},
    {"Invocation Tree", 29, "Rep_Inv", 1},
    {"Simple Invocation Tree", 30, "Rep_InvSimp", 1},
    {"Copy Directive", 61, "Rep_Copy", 1},
    {"Macro Cross Reference", 59, "Rep_Macro", 1},
    {"Program Unit Complexity", 31, "Rep_MetCplx", 1},
    {"Project Metrics", 41, "Rep_MetProj", 1},
    {"Program Unit Metrics", 32, "Rep_MetPU", 1},
    {"File Metrics", 33, "Rep_MetFile", 1},
    {"Unused Objects", 34, "Rep_UnusedObj", 1},
    {"Unused Types", 35, "Rep_UnusedType", 1},
    {"Unused Program Units", 37, "Rep_UnusedProgUnit", 1},
};

// Joins the language bit with the report rows; the count comes from the array itself, so adding a
// row needs no other change.
LangFurtherProfile gProfile(kLanguageBit, 11, 46, kReports, static_cast<int>(std::size(kReports)));

}  // namespace

const LangProjKey* jovProjKeys(int* count) {
  *count = static_cast<int>(std::size(kKeys));
  return kKeys;
}

LANG_FURTHER_DEFINE_COMMON(jovProj, gProfile)

int jovProjCopypathAdd(const char* directory) { return langKeyListAppend(60, "CopyPaths", nullptr, directory); }

// Like the "CopyPaths" adder above, this appends to the id-76 list with no duplicate check, so a
// file added twice is listed twice.
int jovProjUCompAdd(const char* file) { return langKeyListAppend(76, "UCompFiles", nullptr, file); }

int jovProjCreate(const char* path) { return langFurtherCreate(path, LANG_DIALECT_JOVIAL, nullptr, nullptr); }

int jovProjGetSources(const char* const** names, int* count, int absolute) {
  return langFurtherGetSources(gProfile, 1, names, count, absolute);
}

int jovProjSourceStates(const char* const** names, const int** states, int* count, int absolute) {
  return langFurtherSourceStates(gProfile, 1, names, states, count, absolute);
}

// Goes straight to the store with no library argument, since Jovial has no library operations.
int jovProjAddFile(const char* file) { return kdb_pSourceAdd(file); }
