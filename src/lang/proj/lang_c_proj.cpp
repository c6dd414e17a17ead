/*
 * Reads and writes the settings of a C/C++ project: compiler, macro and include lists, language,
 * colours, report tables, graphics view choices and source files. Single-language projects go
 * through kdb_p* keys by attribute id, while multi-language projects forward most calls to ml*,
 * Add* and List helpers. While the Visual C++ sync setting is on, the getters for defines,
 * includes, auto-includes and sources drop entries also held in a twin key, unless raw is
 * requested. Lists from getters live in file-level holders replaced by the next call of that
 * getter. The graphics choices need the view services registered through cProjSetViewServices.
 */
#include "lang/proj/lang_c_proj.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kdb/model/kdb_metric.h"
#include "kdb/objects/kdb_platform.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"
#include "kdb/objects/kdb_resource.h"
#include "kdb/store/kdb_store.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

// ---- the plain keys ----
#define C_PROJ_DEFINE(FORM, ID, NAME, S, DEF) LANG_KEY_DEFINE_##FORM(cProj, ID, NAME, S, DEF)
C_PROJ_KEYS(C_PROJ_DEFINE)
#undef C_PROJ_DEFINE

namespace {

#define C_PROJ_DESC(FORM, ID, NAME, S, DEF) LANG_KEY_DESC_##FORM(cProj, ID, NAME, S, DEF)
// Table rows expanded into descriptors in table order; cProjKeys hands out this array.
const LangProjKey kKeys[] = {C_PROJ_KEYS(C_PROJ_DESC)};
#undef C_PROJ_DESC

// Selects C/C++ files when listing sources, source states and metric names; the Ada side passes 1.
constexpr int kLanguageBit = 2;

using ReportRow = LangReportRow;

// Each row holds a title, an attribute id, a stored key and a default flag; rows are found by
// title.
const ReportRow kReports[] = {
    {"Annotated Source", 111, "Rep_Source", 1},
    {"Data Dictionary", 21, "Rep_Datad", 1},
    {"File Contents", 54, "Rep_File", 1},
    {"Object Cross Reference", 22, "Rep_Obj", 1},
    {"Class/Type Cross Reference", 23, "Rep_Type", 1},
    {"Function Cross Reference", 24, "Rep_Func", 1},
    {"Macro Cross Reference", 25, "Rep_Macro", 1},
    {"Include File Cross Reference", 26, "Rep_Incl", 1},
    {"Invocation Tree", 27, "Rep_Inv", 1},
    {"Function Complexity", 28, "Rep_Cplx", 1},
    {"Function Metrics", 29, "Rep_FuncMet", 1},
    {"File Metrics", 30, "Rep_FileMet", 1},
    {"File Average Metrics", 31, "Rep_FileAvgMet", 1},
    {"Class Metrics", 57, "Rep_ClassMet", 1},
    {"Class OO Metrics", 58, "Rep_ClassOOMet", 1},
    {"Project Metrics", 32, "Rep_ProjMet", 1},
    {"Unused Functions", 33, "Rep_UnusedFunc", 1},
    {"Unused Objects", 34, "Rep_UnusedObj", 1},
    {"Unused Types", 110, "Rep_UnusedType", 1},
};

// Every row defaults to enabled except "Kenwise Reports and Analysis of Project", which defaults
// to 0.
const ReportRow kZpReports[] = {
    {"Navigational/Maintenance view of Project (HTML)", 231, "Zp_Rep_ZP", 1},
    {"Code Review (PDF)", 232, "Zp_Rep_CR", 1},
    {"Metrics", 240, "Zp_Rep_Metrics", 1},
    {"ApiDoc", 242, "Zp_Rep_Apidoc", 1},
    {"Kenwise Reports and Analysis of Project", 243, "Zp_Rep_Kenreports", 0},
    {"Globals Used", 244, "Zp_Rep_Ioreports", 1},
    {"Globals Report", 246, "Zp_Rep_Globalreports", 1},
};

// Built-in colour entries, each a name followed by four numbers. cProjGetCrColors hands these out
// when no list is stored or defaults are requested.
const char* const kCrColors[] = {"keyword,0,0,0,255",   "string,0,255,0,255",       "comment,0,255,0,0",
                                 "linenumber,0,0,0,0",  "preprocessor,0,34,139,34", "inactive,1,255,240,245",
                                 "superscript,0,255,0,0"};
const char* const kZpColors[] = {"keyword,0,0,0,0",          "string,0,255,0,255",  "comment,0,255,0,0",
                                 "identifier,0,0,0,128",     "inactive,1,255,240,245", "literal,0,0,100,0",
                                 "operator,0,0,0,0",         "preprocessor,0,34,139,34", "punctuation,0,0,0,0",
                                 "linenumber,0,0,0,0"};
// Evaluates to 7 and 10. cProjGetZpColors uses the second count to reject a stored list of any
// other length.
constexpr int kCrColorCount = static_cast<int>(sizeof kCrColors / sizeof kCrColors[0]);
constexpr int kZpColorCount = static_cast<int>(sizeof kZpColors / sizeof kZpColors[0]);

// Bits of the older "Zp_GraphicViews" set: Ada view, C/C++ view.
struct ViewBit {
  int bit;
  const char* ada;
  const char* c;
};
const ViewBit kViewBits[] = {
    {1, "Parent Declaration", "Declaration"}, {2, "Declaration", "Callby"},
    {4, "Invocation", "Include"},             {8, "Callby", "Includeby"},
    {16, "Declaration Tree", "Invocation"},   {32, "Declared In", "Return Type"},
    {64, "With", "Base Classes"},             {128, "Withby", "Derived Classes"},
    {256, "Instantiations", "Data Members"},  {512, "Instantiated From", nullptr},
    {1024, "Child Lib Units", nullptr},       {2048, "Parent Lib Units", nullptr},
    {4096, "Type Tree", nullptr},             {8192, "Type Derived From", nullptr},
};

// Empty until cProjSetViewServices fills it. A null viewListAll makes cProjGetZpGraphicsChoices
// return nothing.
LangViewServices gViews{};

// Getter-owned results, each replaced at the next call of its getter.
LangOwnedList gMerged, gSources, gMetrics, gZpMetrics, gSearches, gReplaces, gReportTitles, gZpReportTitles;
std::vector<int> gReportFlags, gZpReportFlags;

// The list a merging getter hands out: the stored items less those the
// Visual C++ twin also holds (while "C_MSVCSync" is on).
int mergeWithTwin(const char* const* stored, int count, int twinId, const char* twinName, const char* file,
                  const char* const** items, int* outCount) {
  // The stored items are copied first, and the kept pointers refer to that copy until gMerged
  // takes its own.
  LangOwnedList copy;
  copy.assign(stored, count);
  const char* const* twin = nullptr;
  int twinCount = 0;
  langKeyGetList(twinId, twinName, file, &twin, &twinCount);
  std::vector<const char*> kept;
  // Comparison is exact and keeps the stored order. For example, stored {"A","B","C"} with twin
  // {"B"} yields {"A","C"}, and the count 2 is returned in place of a status.
  for (int i = 0; i < count; ++i) {
    const char* item = copy.view()[i];
    bool inTwin = false;
    for (int j = 0; j < twinCount && !inTwin; ++j)
      inTwin = item && twin[j] && strcmp(item, twin[j]) == 0;
    if (!inTwin) kept.push_back(item);
  }
  *items = gMerged.assign(kept.data(), static_cast<int>(kept.size()));
  *outCount = static_cast<int>(kept.size());
  return *outCount;
}

int getMerged(int id, const char* name, int twinId, const char* twinName, const char* const** items, int* count,
              const char* file, int raw) {
  int status = langKeyGetList(id, name, file, items, count);
  // A failed read returns its status. A raw read, or one with sync off, returns the unfiltered
  // list and the read status. Otherwise the result is the filtered count.
  if (status != 0 || raw || !cProjGetMSVCSync()) return status;
  return mergeWithTwin(*items, *count, twinId, twinName, file, items, count);
}

int mlList(int (*get)(const char* const**), const char* const** items, int* count) {
  *count = get(items);
  return *count;
}

}  // namespace

const LangProjKey* cProjKeys(int* count) {
  *count = static_cast<int>(sizeof kKeys / sizeof kKeys[0]);
  return kKeys;
}

// ---- compiler ----

void cProjGetCompiler(const char** name) {
  // cCompilerDefault() supplies the value when nothing is stored.
  langKeyGetString(CPROJ_ID_COMPILER, "C_Compiler", nullptr, name, cCompilerDefault());
}

int cProjSetCompiler(const char* name) {
  std::optional<std::string> copy;
  if (name) copy = name;
  // The name is stored from a local copy.
  int status = kdb_pSetString(CPROJ_ID_COMPILER, "C_Compiler", nullptr, copy ? copy->c_str() : nullptr);
  const char* include = copy ? cCompilerInclude(copy->c_str()) : nullptr;
  // Changing the compiler always overwrites "C_CompilerInclude" with that compiler's include, or
  // clears it. Only the first write's status is returned.
  kdb_pSetString(CPROJ_ID_COMPILERINCLUDE, "C_CompilerInclude", nullptr, include);
  return status;
}

void cProjGetCompilerInclude(const char** include) {
  // When no include is stored, the compiler is set again from a copy of its name to refill the
  // include key, and the key is read once more. The result is null when there is still none or no
  // compiler is set.
  if (kdb_pGetString(CPROJ_ID_COMPILERINCLUDE, "C_CompilerInclude", nullptr, include) == 0) return;
  const char* name = nullptr;
  cProjGetCompiler(&name);
  if (name) {
    std::string copy = name;
    cProjSetCompiler(copy.c_str());
    if (kdb_pGetString(CPROJ_ID_COMPILERINCLUDE, "C_CompilerInclude", nullptr, include) == 0) return;
  }
  *include = nullptr;
}

int cProjSetCompilerInclude(const char* include) {
  return kdb_pSetString(CPROJ_ID_COMPILERINCLUDE, "C_CompilerInclude", nullptr, include);
}

int cProjCompilerList(const char* const** names, int* count) {
  *count = cCompilerList(names);
  return *count;
}

int cProjCompilerInclude(const char* compiler, const char** include) {
  *include = cCompilerInclude(compiler);
  // Returns 0 when the compiler has an include and 1 otherwise.
  return *include ? 0 : 1;
}

// ---- lists with a Visual C++ twin ----

int cProjGetDefines(const char* const** items, int* count, const char* file, int raw) {
  // Multi-language projects ignore file and raw here.
  if (langProjIsMulti()) return mlList(mlProjGetDefines, items, count);
  // The ids 60, 61 and 109 are the raw attribute ids of the Visual C++ twin keys.
  return getMerged(CPROJ_ID_DEFINES, "Defines", 60, "C_MSVCDefines", items, count, file, raw);
}
int cProjSetDefines(const char* file, const char* const* items, int count) {
  if (langProjIsMulti()) return mlProjSetDefines(items, count), 0;
  return kdb_pSetStringList(CPROJ_ID_DEFINES, "Defines", file, items, count);
}
int cProjGetIncludes(const char* const** items, int* count, const char* file, int raw) {
  if (langProjIsMulti()) return mlList(mlProjGetIncludes, items, count);
  return getMerged(CPROJ_ID_INCLUDES, "Includes", 61, "C_MSVCIncludes", items, count, file, raw);
}
int cProjSetIncludes(const char* file, const char* const* items, int count) {
  if (langProjIsMulti()) return mlProjSetIncludes(items, count), 0;
  return kdb_pSetStringList(CPROJ_ID_INCLUDES, "Includes", file, items, count);
}
int cProjGetAutoIncludes(const char* const** items, int* count, const char* file, int raw) {
  if (langProjIsMulti()) return mlList(mlProjGetAutoIncludes, items, count);
  return getMerged(CPROJ_ID_AUTOINCLUDES, "AutoIncludes", 109, "C_MSVCAutoIncludes", items, count, file, raw);
}
int cProjSetAutoIncludes(const char* file, const char* const* items, int count) {
  if (langProjIsMulti()) return mlProjSetAutoIncludes(items, count), 0;
  return kdb_pSetStringList(CPROJ_ID_AUTOINCLUDES, "AutoIncludes", file, items, count);
}
int cProjGetUndefines(const char* const** items, int* count) {
  if (langProjIsMulti()) return mlList(mlProjGetUndefines, items, count);
  return langKeyGetList(CPROJ_ID_UNDEFINES, "Undefines", nullptr, items, count);
}
int cProjSetUndefines(const char* const* items, int count) {
  if (langProjIsMulti()) return mlProjSetUndefines(items, count), 0;
  return kdb_pSetStringList(CPROJ_ID_UNDEFINES, "Undefines", nullptr, items, count);
}

// ---- adders ----

int cProjDefineAdd(const char* definition, const char* file) {
  // A null definition returns 0 without writing anything.
  if (!definition) return 0;
  if (langProjIsMulti()) return AddDefine(definition), 0;
  const char* const* stored = nullptr;
  int count = 0;
  langKeyGetList(CPROJ_ID_DEFINES, "Defines", file, &stored, &count);
  std::map<std::string, std::string> byName;  // one definition per macro name, sorted
  auto add = [&](const char* text) {
    if (!text) return;
    while (*text == ' ' || *text == '\t') ++text;
    const char* eq = strchr(text, '=');
    // Leading blanks and tabs are skipped, and the macro name is the text before '=', or the whole
    // text if there is none. The map keeps one entry per name, sorted, and the later text wins, so
    // the new definition replaces an older one.
    byName[eq ? std::string(text, eq) : std::string(text)] = text;
  };
  for (int i = 0; i < count; ++i) add(stored[i]);
  add(definition);
  std::vector<const char*> view;
  // Example: stored {"B=1", "A"} plus "A=2" is written back as {"A=2", "B=1"}. Duplicate names
  // already in the stored list collapse as well.
  for (const auto& [name, text] : byName) view.push_back(text.c_str());
  return kdb_pSetStringList(CPROJ_ID_DEFINES, "Defines", file, view.data(), static_cast<int>(view.size()));
}

int cProjIncludeAdd(const char* directory, const char* file) {
  if (langProjIsMulti()) return AddInclude(directory), 0;
  return langKeyListAppend(CPROJ_ID_INCLUDES, "Includes", file, directory);
}

int cProjAutoIncludeAdd(const char* name) {
  if (langProjIsMulti()) return AddAutoInclude(name), 0;
  return langKeyListAppend(CPROJ_ID_AUTOINCLUDES, "AutoIncludes", nullptr, name);
}

int cProjUndefineAdd(const char* name) {
  if (langProjIsMulti()) return AddUndefine(name), 0;
  const char* const* stored = nullptr;
  int count = 0;
  langKeyGetList(CPROJ_ID_UNDEFINES, "Undefines", nullptr, &stored, &count);
  // An exact match returns 0 without writing. A null name skips the check and is appended.
  for (int i = 0; i < count; ++i)
    if (name && stored[i] && strcmp(stored[i], name) == 0) return 0;
  return langKeyListAppend(CPROJ_ID_UNDEFINES, "Undefines", nullptr, name);
}

// Uses the raw attribute id 43.
int cProjIncludeignoreAdd(const char* name) { return langKeyListAppend(43, "C_IgnoredMissingIncludes", nullptr, name); }

int cProjIncludeReplaceAdd(const char* search, const char* replace) {
  // Multi-language projects keep no include replacements; this returns 0 and changes nothing.
  if (langProjIsMulti()) return 0;
  const char* const* searches = nullptr;
  const char* const* replaces = nullptr;
  int count = 0;
  cProjGetIncludeReplaces(&searches, &replaces, &count);
  // The getter already trimmed both lists to the same length, so a search or replace without a
  // partner is dropped when the lists are written back. For example, 3 searches and 2 replaces are
  // written as 3 pairs.
  std::vector<const char*> s(searches, searches + count), r(replaces, replaces + count);
  s.push_back(search);
  r.push_back(replace);
  return cProjSetIncludeReplaces(s.data(), r.data(), count + 1);
}

int cProjGetIncludeReplaces(const char* const** searches, const char* const** replaces, int* count) {
  *searches = *replaces = nullptr;
  *count = 0;
  // The outputs are cleared first, so multi-language callers receive empty lists and 0.
  if (langProjIsMulti()) return 0;
  const char* const* items = nullptr;
  int n = 0;
  langKeyGetList(CPROJ_ID_INCLUDESEARCHES, "IncludeSearches", nullptr, &items, &n);
  gSearches.assign(items, n);
  langKeyGetList(CPROJ_ID_INCLUDEREPLACES, "IncludeReplaces", nullptr, &items, &n);
  gReplaces.assign(items, n);
  // The two halves pair up by position; a pair lacking a half is dropped.
  int pairs = std::min(gSearches.size(), gReplaces.size());
  *searches = gSearches.view();
  *replaces = gReplaces.view();
  *count = pairs;
  return pairs;
}

int cProjSetIncludeReplaces(const char* const* searches, const char* const* replaces, int count) {
  // Both lists are always written; the first nonzero status is returned.
  int status = kdb_pSetStringList(CPROJ_ID_INCLUDESEARCHES, "IncludeSearches", nullptr, searches, count);
  int second = kdb_pSetStringList(CPROJ_ID_INCLUDEREPLACES, "IncludeReplaces", nullptr, replaces, count);
  return status != 0 ? status : second;
}

// ---- language, comment style, open files ----

int cProjGetLanguage(const char* file) {
  if (langProjIsMulti()) {
    // A multi-language project reports 1 only for the C dialect and 0 for anything else.
    int dialect = file ? mlProjFileDialect(file) : mlProjLanguageDialect(kLanguageBit);
    return dialect == LANG_DIALECT_C ? 1 : 0;
  }
  int value = 0;
  // When nothing is stored, a file reads -1 and the project reads 2.
  return langKeyGetByte(CPROJ_ID_LANGUAGE, "Language", file, &value, file ? -1 : 2) == 0 ? value
                                                                                          : (file ? -1 : 2);
}

int cProjSetLanguage(int value, const char* file) {
  if (langProjIsMulti()) {
    // Only 1 maps to C; every other value is stored as C++.
    int dialect = value == 1 ? LANG_DIALECT_C : LANG_DIALECT_CPP;
    if (file) {
      mlProjSetFileDialect(file, dialect);
      return 0;
    }
    return mlProjSetDialect(dialect);
  }
  return kdb_pSetByte(CPROJ_ID_LANGUAGE, "Language", file, value);
}

int cProjGetCommentStyle() {
  if (langProjIsMulti()) return langProjCommentStyleMulti();
  // 2 is the default when no style is stored.
  return langKeyByte(CPROJ_ID_COMMENTSTYLE, "", nullptr, 2);
}

int cProjSetCommentStyle(int style) {
  if (langProjIsMulti()) return langProjSetCommentStyleMulti(style), 0;
  return kdb_pSetByte(CPROJ_ID_COMMENTSTYLE, "", nullptr, style);
}

int cProjGetOpenFiles(const char* const** names, const int* lists[6]) {
  return kdb_pGetOpenfiles(CPROJ_ID_OPENFILES, "OpenFiles", names, lists);
}

int cProjSetOpenFiles(const char* const* names, const int* const lists[6], int count) {
  return kdb_pSetOpenfiles(CPROJ_ID_OPENFILES, "OpenFiles", names, lists, count);
}

// ---- metrics ----

int cProjGetMetrics(const char* const** names, int* count) {
  return langProjMetricNames(CPROJ_ID_EXPORTMETRICS, "ExportMetrics", kLanguageBit, gMetrics, names, count);
}
int cProjSetExportMetrics(const char* const* names, int count) {
  return kdb_pSetStringList(CPROJ_ID_EXPORTMETRICS, "ExportMetrics", nullptr, names, count);
}
int cProjGetZpMetrics(const char* const** names, int* count) {
  return langProjMetricNames(CPROJ_ID_ZPMETRICS, "Zp_Metrics", kLanguageBit, gZpMetrics, names, count);
}
int cProjSetZpMetrics(const char* const* names, int count) {
  return kdb_pSetStringList(CPROJ_ID_ZPMETRICS, "Zp_Metrics", nullptr, names, count);
}

// ---- Visual C++ target, assembler, dependencies ----

void cProjGetMSVCTarget(const char** target) {
  *target = nullptr;
  const char* stored = nullptr;
  if (kdb_pGetString(CPROJ_ID_MSVCTARGET, "C_MSVCTarget", nullptr, &stored) != 0 || !stored) return;
  // When the text has no '|' but contains " - ", only the part after the first " - " is returned.
  // For example, "App - Win32 Debug" yields "Win32 Debug", while "Debug|Win32" is returned whole.
  // The pointer points into the stored text.
  const char* dash = strstr(stored, " - ");
  *target = !strchr(stored, '|') && dash ? dash + 3 : stored;
}

int cProjSetMSVCTarget(const char* target) {
  return kdb_pSetString(CPROJ_ID_MSVCTARGET, "C_MSVCTarget", nullptr, target);
}

int cProjGetMSVCUseDefaultTarget() {
  int value = 0;
  // When nothing is stored, the value is 0 if a target is set and 1 if none is.
  if (kdb_pGetByte(CPROJ_ID_MSVCUSEDEFAULTTARGET, "C_MSVCUseDefaultTarget", nullptr, &value) == 0) return value;
  const char* target = nullptr;
  cProjGetMSVCTarget(&target);
  return target ? 0 : 1;
}

int cProjSetMSVCUseDefaultTarget(int value) {
  return kdb_pSetByte(CPROJ_ID_MSVCUSEDEFAULTTARGET, "C_MSVCUseDefaultTarget", nullptr, value);
}

const char* cProjGetAssembler() {
  const char* value = langKeyString(CPROJ_ID_ASSEMBLER, "Assembler", nullptr, nullptr);
  // A stored "none" reads as no assembler.
  return value && strcmp(value, "none") == 0 ? nullptr : value;
}

int cProjSetAssembler(const char* name) { return kdb_pSetString(CPROJ_ID_ASSEMBLER, "Assembler", nullptr, name); }

int cProjGetParseDepends(const char* file, const char* const** names) {
  if (langProjIsMulti()) {
    int count = mlProjGetParseDepends(file, names);
    // A negative count from the multi-language helper is returned as 0.
    return count < 0 ? 0 : count;
  }
  int count = 0;
  langKeyGetList(CPROJ_ID_PARSEDEPENDS, "Parse_Depends", file, names, &count);
  return count;
}

int cProjSetParseDepends(const char* file, const char* const* names, int count) {
  if (langProjIsMulti()) return SetDepends(file, names, count), 0;
  return kdb_pSetStringList(CPROJ_ID_PARSEDEPENDS, "Parse_Depends", file, names, count);
}

int cProjSetZpHomepage(const char* page) { return kdb_pSetString(CPROJ_ID_ZPHOMEPAGE, "Zp_Homepage", nullptr, page); }

int cProjSetZpGraphicViews(int bits) { return kdb_pSetInt(CPROJ_ID_ZPGRAPHICVIEWS, "Zp_GraphicViews", nullptr, bits); }

// ---- colour lists ----

int cProjGetCrColors(const char* const** items, int* count, int defaults) {
  // Returns 1 when the stored list is handed out. Returns 0 when the built-ins are used, either
  // because defaults is nonzero or because nothing is stored.
  if (!defaults && langKeyGetList(CPROJ_ID_CRCOLORS, "Cr_Colors", nullptr, items, count) == 0) return 1;
  *items = kCrColors;
  *count = kCrColorCount;
  return 0;
}

int cProjSetCrColors(const char* const* items, int count) {
  return kdb_pSetStringList(CPROJ_ID_CRCOLORS, "Cr_Colors", nullptr, items, count);
}

int cProjGetZpColors(const char* const** items, int* count, int defaults) {
  // A stored list is used only if its length is exactly kZpColorCount. For example, a stored list
  // of 9 entries is replaced by the 10 built-ins and 0 is returned.
  if (langKeyGetList(CPROJ_ID_ZPCOLORS, "Zp_Colors", nullptr, items, count) == 0 && !defaults &&
      *count == kZpColorCount)
    return 1;
  *items = kZpColors;
  *count = kZpColorCount;
  return 0;
}

int cProjSetZpColors(const char* const* items, int count) {
  return kdb_pSetStringList(CPROJ_ID_ZPCOLORS, "Zp_Colors", nullptr, items, count);
}

// ---- report tables ----

int cProjGetReports(const char* const** titles, const int** flags, int* count) {
  return langProjGetReports(kReports, static_cast<int>(std::size(kReports)), gReportTitles, gReportFlags, titles, flags,
                    count);
}

void cProjGetReportEnabled(const char* title, int* flag) {
  if (const ReportRow* row = langProjReportRow(kReports, static_cast<int>(std::size(kReports)), title))
    *flag = langKeyByte(row->id, row->key, nullptr, row->def);
}

void cProjSetReportEnabled(const char* title, int flag) {
  if (const ReportRow* row = langProjReportRow(kReports, static_cast<int>(std::size(kReports)), title))
    kdb_pSetByte(row->id, row->key, nullptr, flag);
}

void cProjSetReports(const char* const* titles, const int* flags, int count) {
  for (int i = 0; i < count && titles && flags; ++i) cProjSetReportEnabled(titles[i], flags[i]);
}

int cProjGetZpReports(const char* const** titles, const int** flags, int* count) {
  return langProjGetReports(kZpReports, static_cast<int>(std::size(kZpReports)), gZpReportTitles, gZpReportFlags, titles,
                    flags, count);
}

void cProjGetZpReportEnabled(int index, int* flag, const char** title) {
  // Selects by index rather than title; an index out of range leaves *flag and *title unchanged.
  if (index < 0 || index >= static_cast<int>(std::size(kZpReports))) return;
  const ReportRow& row = kZpReports[index];
  *flag = langKeyByte(row.id, row.key, nullptr, row.def);
  if (title) *title = row.title;
}

void cProjSetZpReportEnabled(const char* title, int flag) {
  if (const ReportRow* row = langProjReportRow(kZpReports, static_cast<int>(std::size(kZpReports)), title))
    kdb_pSetByte(row->id, row->key, nullptr, flag);
}

void cProjSetZpReports(const char* const* titles, const int* flags, int count) {
  for (int i = 0; i < count && titles && flags; ++i) cProjSetZpReportEnabled(titles[i], flags[i]);
}

// ---- graphics choices ----

void cProjSetViewServices(const LangViewServices* services) { gViews = services ? *services : LangViewServices{}; }

int cProjZpGraphicsChoiceSelected(const char* name) {
  // A null name counts as selected.
  if (!name) return 1;
  const char* const* items = nullptr;
  int count = 0;
  if (langKeyGetList(CPROJ_ID_ZPGRAPHICSCHOICES, "Zp_GraphicsChoices", nullptr, &items, &count) == 0) {
    for (int i = 0; i < count; ++i) {
      const char* item = items[i];
      // Each stored item is a digit, a separator and the view name. "1:Callby" yields 1 for
      // "Callby", and a non-digit first character yields 0.
      if (item && strlen(item) >= 2 && strcmp(item + 2, name) == 0)
        return item[0] >= '0' && item[0] <= '9' ? item[0] - '0' : 0;
    }
    return 1;  // a view the stored choices do not list yet is offered selected
  }
  int bits = 0;
  // Without stored choices, the older bit set decides. If that is also absent, or the database
  // language is neither 1 (Ada) nor 2 (C/C++), the view is selected.
  if (kdb_pGetInt(CPROJ_ID_ZPGRAPHICVIEWS, "Zp_GraphicViews", nullptr, &bits) != 0) return 1;
  int language = langProjDbLanguage();
  if (language != 1 && language != 2) return 1;
  for (const ViewBit& row : kViewBits) {
    const char* view = language == 1 ? row.ada : row.c;
    // For example, in a C/C++ project with bits 5, "Declaration" (bit 1) yields 1 and "Callby"
    // (bit 2) yields 0.
    if (view && strcmp(view, name) == 0) return (bits & row.bit) != 0 ? 1 : 0;
  }
  return 1;
}

int cProjGetZpGraphicsChoices(CProjGraphicsChoice** choices, int* count) {
  *choices = nullptr;
  *count = 0;
  if (!gViews.viewListAll) return 0;
  Ls* views = gViews.viewListAll();
  std::vector<std::string> names;
  // The view list is indexed from 1 to lsSize. Entries with no start entity, or whose start entity
  // has kind 1, are skipped.
  for (int i = 1; i <= lsSize(views); ++i) {
    void* start = gViews.viewStartEntity ? gViews.viewStartEntity(lsGet(views, i), nullptr) : nullptr;
    if (!start || (gViews.viewKind && gViews.viewKind(start) == 1)) continue;
    const char* name = gViews.viewLibraryName ? gViews.viewLibraryName(start) : nullptr;
    if (name) names.emplace_back(name);
  }
  // The list is destroyed once the names have been copied into strings.
  lsDestroy(views);
  if (names.empty()) return 0;
  // The array and each name are allocated with memAlloc and memString; release them with
  // cProjFreeZpGraphicsChoices using the same count.
  auto* result = static_cast<CProjGraphicsChoice*>(
      memAlloc(static_cast<int>(names.size() * sizeof(CProjGraphicsChoice)), "cProjGetZpGraphicsChoices"));
  for (size_t i = 0; i < names.size(); ++i) {
    result[i].name = memString(names[i].c_str(), "cProjGetZpGraphicsChoices");
    result[i].selected = cProjZpGraphicsChoiceSelected(names[i].c_str());
  }
  *choices = result;
  *count = static_cast<int>(names.size());
  return *count;
}

void cProjFreeZpGraphicsChoices(CProjGraphicsChoice* choices, int count) {
  if (!choices) return;
  for (int i = 0; i < count; ++i) memFree(const_cast<char*>(choices[i].name), "cProjFreeZpGraphicsChoices");
  memFree(choices, "cProjFreeZpGraphicsChoices");
}

int cProjSetZpGraphicsChoices(const CProjGraphicsChoice* choices, int count) {
  std::vector<std::string> items;
  for (int i = 0; i < count && choices; ++i)
    items.push_back(std::string(choices[i].selected ? "1" : "0") + ":" + (choices[i].name ? choices[i].name : ""));
  std::vector<const char*> view;
  for (const auto& item : items) view.push_back(item.c_str());
  return kdb_pSetStringList(CPROJ_ID_ZPGRAPHICSCHOICES, "Zp_GraphicsChoices", nullptr, view.data(),
                            static_cast<int>(view.size()));
}

// ---- databases and source files ----

int cProjCreate(const char* path) { return kdb_sDbCreateSL(path, 0, LANG_DIALECT_C); }

int cProjSave() { return kdb_pDbSave(); }

int cProjAddFile(const char* name) { return kdb_pSourceAdd(name); }

int cProjDeleteFile(const char* name) { return kdb_pSourceDelete(name); }

int cProjFileState(const char* name, int* state) { return kdb_pSourceState(nullptr, name, state, nullptr); }

int cProjSourceStates(const char* const** names, const int** states, int* count, int absolute) {
  // The states array handed out lives here and is overwritten by the next call.
  static std::vector<int> propagated;
  const char* const* listed = nullptr;
  const int* found = nullptr;
  int n = kdb_pSourceStates(&listed, &found, kLanguageBit, nullptr, count, absolute);
  // The states are copied so they can be raised to stale without changing the array
  // kdb_pSourceStates returned.
  propagated.assign(found, found + n);
  if (langProjIsSingle()) {
    // A file whose last analysis read a changed file outside the project
    // (a header found on the include path) is stale too; changed project
    // files make their dependents stale through cProjDependsStates.
    for (int i = 0; i < n; ++i) {
      // Only files currently up to date and with a name are checked; the first changed dependency
      // is enough to mark one stale.
      if (propagated[i] != KDB_SOURCE_CURRENT || !listed[i]) continue;
      const char* const* depends = nullptr;
      const int m = cProjGetParseDepends(listed[i], &depends);
      std::vector<std::string> names(depends, depends + m);  // the list is replaced by later reads
      for (const std::string& d : names)
        if (kdb_pDependencyChanged(d.c_str(), listed[i])) {
          propagated[i] = KDB_SOURCE_STALE;
          break;
        }
    }
    // Runs after the pass above, so files just marked stale also make their dependents stale.
    cProjDependsStates(listed, propagated.data(), n);
  }
  if (names) *names = listed;
  if (states) *states = propagated.data();
  return n;
}

int cProjCheckStates() { return kdb_pPurgeFiles(); }

int cProjGetSources(const char* const** names, int* count, int absolute, int raw) {
  if (langProjIsMulti()) {
    *count = List(names, kLanguageBit, absolute);
    return *count;
  }
  kdb_pGetFileList(names, count, kLanguageBit, absolute);
  // A raw listing, or one with sync off, returns the unfiltered count. Otherwise entries also in
  // the twin key (raw id 63) are dropped.
  if (raw || !cProjGetMSVCSync()) return *count;
  gSources.assign(*names, *count);
  return mergeWithTwin(gSources.view(), *count, 63, "C_MSVCSources", nullptr, names, count);
}

void cProjSetFileList(const char* const* names, int count) { kdb_pSetFileList(names, count); }

void cProjDependsStates(const char* const* names, int* states, int count) {
  // Reads each file's dependencies through cProjGetParseDepends.
  langProjDependsStates(names, states, count, 1, 3, cProjGetParseDepends);
}
