/*
 * Holds the fixed registry of known project resource names, each with a protected flag, an
 * optional list of allowed values and a description. The registry is built on first use into a
 * name-sorted map. The Check functions run every ordinary and privileged project call against it,
 * and any breach goes to Kdb_Project. Kdb_Project prints nothing unless VLT_KDB_PROJECT_DEBUG
 * gives a level of 1 or more, and ends the program at 2 or more. kdbProjectDebugLevelInit must run
 * first, or the level stays 0.
 */
#include "kdb/objects/kdb_resource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "util/system/sys.h"

namespace {

struct Row {
  const char* name;
  bool isProtected;
  const char* allowed;  // comma-separated, or null
  const char* description;
};

// This is the shared allowed list of boolean resources: values must be exactly "0" or "1".
const char* const kBool = "0,1";

// clang-format off
const Row kRows[] = {
  {"Ada_CplxCountForLoops", false, kBool, "Boolean; if true, count for loops in complexity measurements."},
  {"Ada_CplxCountConditions", false, kBool, "Boolean; if true, count conditions in complexity measurements."},
  {"Ada_CplxCountExcpHandlers", false, kBool, "Boolean; if true, count exception handlers in complexity measurements."},
  {"Ada_FreeUnneededProgUnits", false, kBool, "Boolean; if true, free program units that are no longer needed during analysis."},
  {"Ada_LinkParams", false, kBool, "Boolean; if true, link parameters of renames and instances."},
  {"Ada_Language", true, "Ada83,Ada95", "The Ada dialect of the project."},
  {"Ada_StandardDir", false, nullptr, "The directory of the Ada standard library."},
  {"Assembler", false, nullptr, "The assembler dialect of the project."},
  {"Bookmarks", false, nullptr, "List of encoded bookmarks"},
  {"AutoIncludes", true, nullptr, "Files included before every source file."},
  {"C_AddFoundInclude", false, kBool, "Boolean; if true, add found include files to the project."},
  {"C_AddFoundSysInclude", false, kBool, "Boolean; if true, add found system include files to the project."},
  {"C_CacheInclude", false, kBool, "Boolean; if true, cache include files during analysis."},
  {"C_LazyInclude", false, kBool, "Boolean; if true, analyze include files lazily."},
  {"C_MetricOldCountLineCode", false, kBool, "Boolean; if true, count code lines the old way."},
  {"C_MSVCSync", false, kBool, "Boolean; if true, synchronise with the Visual C++ project."},
  {"C_NestedComment", false, kBool, "Boolean; if true, comments nest."},
  {"C_NoCaseInclude", false, kBool, "Boolean; if true, include file names ignore case."},
  {"C_SaveMacroExpansionText", false, kBool, "Boolean; if true, store the text of macro expansions."},
  {"C_StoreInactiveRefs", false, kBool, "Boolean; if true, store references in inactive code."},
  {"C_StoreLocalObjectRefs", false, kBool, "Boolean; if true, store references to local objects."},
  {"C_StoreMacroExpansionRefs", false, kBool, "Boolean; if true, store references inside macro expansions."},
  {"C_StoreParameterRefs", false, kBool, "Boolean; if true, store references to parameters."},
  {"C_SystemAsUserInclude", false, kBool, "Boolean; if true, search system includes like user includes."},
  {"C_WarnMissingInclude", false, kBool, "Boolean; if true, warn about missing include files."},
  {"C_WarnUndefinedMacro", false, kBool, "Boolean; if true, warn about undefined macros."},
  {"C_Compiler", false, nullptr, "The compiler whose predefined settings the analysis imitates."},
  {"C_CompilerInclude", false, nullptr, "The include path of the compiler."},
  {"C_IgnoredMissingIncludes", false, nullptr, "Include files whose absence is not reported."},
  {"C_MSVCAutoIncludes", false, nullptr, "Auto includes taken from the Visual C++ project."},
  {"C_MSVCDefines", false, nullptr, "Macro definitions taken from the Visual C++ project."},
  {"C_MSVCImportDefines", false, nullptr, ""},
  {"C_MSVCImportIncludes", false, nullptr, ""},
  {"C_MSVCImportSources", false, nullptr, ""},
  {"C_MSVCIncludes", false, nullptr, "Include directories taken from the Visual C++ project."},
  {"C_MSVCProject", false, nullptr, "The Visual C++ project file."},
  {"C_MSVCSources", false, nullptr, "Source files taken from the Visual C++ project."},
  {"C_MSVCTarget", false, nullptr, "The target of the Visual C++ project."},
  {"Collections", true, nullptr, "Code sets, each value a set name, a ';' and a member."},
  {"Defines", true, nullptr, "Macro definitions."},
  {"ExportMetrics", true, nullptr, "The metrics to export."},
  {"ExportMetricsFilename", true, nullptr, "The file that exported metrics go to."},
  {"Includes", true, nullptr, "Include directories."},
  {"Library", true, nullptr, "Per file only; the library name associated with a source file."},
  {"Parse_Depends", true, nullptr, "Per file; the files this file depends on."},
  {"Reports", true, nullptr, "The reports, each value a report name, marked off by a leading '-'."},
  {"ReportHtmlDirectory", true, nullptr, "The directory of the HTML reports."},
  {"ReportHtmlMode", true, nullptr, "The mode of the HTML reports."},
  {"ReportHtmlSyntaxColors", true, nullptr, "The syntax colours of the HTML reports."},
  {"ReportHtmlTitlepage", true, nullptr, "The title page of the HTML reports."},
  {"ReportSeparateDirectory", true, nullptr, "The directory of the separate reports."},
  {"ReportTextFilename", true, nullptr, "The file of the text report."},
  {"Scripts", true, nullptr, "The report scripts."},
  {"ScriptOptions", true, nullptr, "The options of the report scripts."},
  {"Sources", true, nullptr, "The source files of the project."},
  {"Tabsize", true, nullptr, "The tabsize for parsing and report generation."},
  {"Undefines", true, nullptr, "Macros to undefine."},
  {"CommentCollect", false, kBool, "Boolean; if true, associate comments with entities."},
  {"CommentStyle", false, "after,before", "Where comments are looked for: after or before an entity."},
  {"DisplayCase", false, "Original,Upper,Lower,First,Mixed", "The letter case in which names are shown."},
  {"ExportMetricsFullFilenames", true, kBool, "Boolean; if true, exported metrics show full file names."},
  {"ExportMetricsFuncFilenames", true, kBool, "Boolean; if true, exported function metrics show file names."},
  {"ExportMetricsTitles", true, kBool, "Boolean; if true, exported metrics have a title line."},
  {"ReportDateStamping", true, kBool, "Boolean; if true, reports carry a date stamp."},
  {"ReportFullFilenames", true, kBool, "Boolean; if true, reports show full file names."},
  {"ReportFullnames", true, kBool, "Boolean; if true, reports show full entity names."},
  {"ReportHtml", true, kBool, "Boolean; if true, write HTML reports."},
  {"ReportIntrinsics", true, kBool, "Boolean; if true, reports include intrinsic entities."},
  {"ReportSeparate", true, kBool, "Boolean; if true, write separate reports."},
  {"ReportText", true, kBool, "Boolean; if true, write the text report."},
  {"Extensions", false, nullptr, "File extensions and their languages, each value an extension, '=' and a language."},
  {"Fortran_IntrinsicsFile", false, nullptr, "The file of Fortran intrinsics."},
  {"Fortran_TruncateColumn", false, nullptr, "The column after which fixed-format Fortran lines are cut."},
  {"Java_Classpath", false, nullptr, "The Java class path."},
  {"Parse_DeclaresEntities", false, nullptr, "Entities that a file declares."},
  {"Parse_DependsEntities", false, nullptr, "Entities that a file depends on."},
  {"Parse_DependsIncludes", false, nullptr, "Include files that a file depends on."},
  {"ReportAnnotationColors", false, nullptr, "The colours of annotated source."},
  {"Fortran_ExtColonInIdents", false, kBool, "Boolean; if true, identifiers may contain colons."},
  {"Fortran_ExtDblQuoteOctals", false, kBool, "Boolean; if true, double-quoted octal constants are allowed."},
  {"Fortran_ExtPreprocessor", false, kBool, "Boolean; if true, run the preprocessor."},
  {"Fortran_Format", true, "Fixed,Free,Auto", "The source format of Fortran files."},
  {"Fortran_Language", true, "Fortran77,Fortran90,Fortran95", "The Fortran dialect of the project."},
  {"Language", true, "Ada83,Ada95,C,C++,C#,Fortran77,Fortran90,Fortran95,Java", "Per file; the language of a source file."},
};
// clang-format on

struct Registry {
  // byName owns the definitions and sorts them by name.
  std::map<std::string, KdbResourceDef> byName;
  // all holds pointers into byName in the same name order, for callers that list every resource.
  std::vector<const KdbResourceDef*> all;
};

const Registry& registry() {
  // Built once, on first use.
  static const Registry reg = [] {
    Registry r;
    // Row order does not matter because the map sorts. If a name appeared twice, emplace would
    // keep the first row.
    for (const Row& row : kRows) {
      KdbResourceDef def;
      def.name = row.name;
      def.description = row.description;
      def.isProtected = row.isProtected;
      // "after,before" splits into "after" and "before". A row with null allowed keeps an empty
      // list, which accepts any value.
      if (row.allowed) {
        std::string list = row.allowed;
        size_t start = 0;
        for (;;) {
          size_t comma = list.find(',', start);
          // Once no comma is left, comma - start runs past the end and substr takes the rest of
          // the string.
          def.allowed.push_back(list.substr(start, comma - start));
          if (comma == std::string::npos) break;
          start = comma + 1;
        }
      }
      r.byName.emplace(def.name, std::move(def));
    }
    // Pointers are taken only after every insert. Map nodes do not move, and the static registry
    // never changes afterwards.
    for (const auto& [name, def] : r.byName) r.all.push_back(&def);
    return r;
  }();
  return reg;
}

// While this is 0, every report is silent.
int gDebugLevel = 0;
bool gDebugLevelRead = false;

}  // namespace

const KdbResourceDef* kdbResourceFind(const char* name) {
  if (!name) return nullptr;
  const auto& byName = registry().byName;
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : &it->second;
}

const std::vector<const KdbResourceDef*>& kdbResourceAll() { return registry().all; }

// The environment is read only once per process. A non-numeric value gives 0, which silences
// reports.
void kdbProjectDebugLevelInit() {
  if (gDebugLevelRead) return;
  gDebugLevelRead = true;
  const char* env = std::getenv("VLT_KDB_PROJECT_DEBUG");
  gDebugLevel = env ? std::atoi(env) : 0;
}

void Kdb_Project(const char* format, const char* text, int number) {
  // A null format or a level of 0 or below prints nothing. A null text is printed as empty, and
  // number is passed for formats that use it.
  if (gDebugLevel <= 0 || !format) return;
  std::printf("Kdb::Project - ");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::printf(format, text ? text : "", number);
#pragma GCC diagnostic pop
  std::printf("\n");
  std::fflush(stdout);
  // At level 2 or above, the program ends after the message is flushed.
  if (gDebugLevel >= 2) sysFatal();
}

namespace KdbResource {

void CheckValue(const KdbResourceDef& entry, const char* value) {
  // An empty allowed list or a null value passes. Otherwise the value must match an allowed entry
  // exactly, including case.
  if (entry.allowed.empty() || !value) return;
  for (const auto& allowed : entry.allowed)
    if (allowed == value) return;
  // The value and name are spliced into the single %s. Value "Up" for DisplayCase prints
  // "non-allowed value 'Up' for resource 'DisplayCase'".
  std::string text = std::string(value) + "' for resource '" + entry.name;
  Kdb_Project("non-allowed value '%s'", text.c_str(), 0);
}

static const KdbResourceDef* checkKey(const char* key, int access) {
  const KdbResourceDef* entry = kdbResourceFind(key);
  if (!entry) {
    Kdb_Project("undefined resource '%s'", key, 0);
    return nullptr;
  }
  // Ordinary access to a protected resource is reported, but the entry is still returned so its
  // values are checked too. Privileged access passes without a report.
  if (entry->isProtected && access == KDB_ACCESS_ORDINARY) Kdb_Project("access to protected resource '%s'", key, 0);
  return entry;
}

void CheckLookup(const char* key, int access, const char* value) {
  // Levels below ordinary, as internal calls are, skip every check.
  if (access < KDB_ACCESS_ORDINARY) return;
  const KdbResourceDef* entry = checkKey(key, access);
  // The value is checked only when one is given; the project lookups pass none, so only the key is
  // checked.
  if (entry && value) CheckValue(*entry, value);
}

void CheckSet(const char* key, int access, int count, const char* const* values) {
  if (access < KDB_ACCESS_ORDINARY) return;
  const KdbResourceDef* entry = checkKey(key, access);
  // A null values array checks only the key, and null entries within it are skipped by CheckValue.
  if (!entry || !values) return;
  for (int i = 0; i < count; ++i) CheckValue(*entry, values[i]);
}

}  // namespace KdbResource
