// Java metric classes and definitions.
#include "kdb/model/kdb_kind.h"
#include "lang/metrics/lang_metric_defs.h"
#include "lang/metrics/lang_metrics.h"

namespace {
// File-local handles; gFiles is the done flag checked before and after kdb_mInit.
KdbMetricClass* gFiles;
KdbMetricClass* gTypes;
KdbMetricClass* gMethods;
}  // namespace

void javaMetricsInit() {
  if (gFiles) return;
  kdb_mInit();
  // kdb_mInit may already have run this set-up through its own call, so the check is made again.
  if (gFiles) return;
  langDefineMetrics(kObjectLanguageMetrics);
  // CountDeclMethodDefault is Java's one addition to the shared object metrics; among the filters
  // below, only the type filter names it.
  langDefineMetrics({"CountDeclMethodDefault"});
  langProject(KDB_LANG_JAVA, kObjectProjectMetrics);

  // Java Files store the same list as C# Files apart from the four line averages, which no Java
  // registration below names.
  gFiles = langClass(KDB_LANG_JAVA, "Files",
                     {"AvgCyclomatic", "AvgCyclomaticModified", "AvgCyclomaticStrict",
                      "AvgEssential", "CountDeclClass", "CountDeclFunction", "CountLine",
                      "CountLineBlank", "CountLineCode", "CountLineCodeDecl", "CountLineCodeExe",
                      "CountLineComment", "CountSemicolon", "CountStmtDecl", "CountStmtExe",
                      "RatioCommentToCode"});
  langByClass(gFiles, {"CountStmt"});
  langByText(KDB_LANG_JAVA, "java file ~unknown ~unresolved",
             {"MaxCyclomatic", "MaxCyclomaticModified", "MaxCyclomaticStrict", "SumCyclomatic",
              "SumCyclomaticModified", "SumCyclomaticStrict", "SumEssential"});

  // Unlike C# types, Java types store CountClassCoupled, and so it is missing from the Java type
  // filter below.
  gTypes = langClass(KDB_LANG_JAVA, "Types",
                     {"CountClassCoupled", "CountDeclMethodAll", "CountLine", "CountLineBlank",
                      "CountLineCode", "CountLineCodeDecl", "CountLineCodeExe",
                      "CountLineComment", "CountSemicolon", "CountStmtDecl", "CountStmtExe",
                      "MaxInheritanceTree"});
  langByClass(gTypes, {"CountStmt"});
  langByText(KDB_LANG_JAVA, "java type ~unknown ~unresolved",
             {"AvgCyclomatic", "AvgCyclomaticModified", "AvgCyclomaticStrict", "AvgEssential",
              "AvgLine", "AvgLineBlank", "AvgLineCode", "AvgLineComment", "CountClassBase",
              "CountClassDerived", "CountDeclClassMethod", "CountDeclClassVariable",
              "CountDeclInstanceMethod", "CountDeclInstanceVariable", "CountDeclMethod",
              "CountDeclMethodDefault", "CountDeclMethodPrivate", "CountDeclMethodProtected",
              "CountDeclMethodPublic", "MaxCyclomatic", "MaxCyclomaticModified",
              "MaxCyclomaticStrict", "PercentLackOfCohesion", "SumCyclomatic",
              "SumCyclomaticModified", "SumCyclomaticStrict", "SumEssential"});

  // Methods store the shared kObjectMethodsStored list and take the same rule, by-class and ratio
  // registrations as the C# Methods class.
  gMethods = langClass(KDB_LANG_JAVA, "Methods", kObjectMethodsStored);
  langClassRule(gMethods, {"CountLineComment"});
  langByClass(gMethods, {"CountStmt", "CountInput", "CountOutput"});
  // Registered last and naming files and methods, as in the C# set-up, so RatioCommentToCode is
  // both stored in Files and listed for files here.
  langByText(KDB_LANG_JAVA, "java class,java file,java interface,java method",
             {"RatioCommentToCode"});
}

// Getters run javaMetricsInit before returning, so the pointer is set on first use.
KdbMetricClass* javaMetricClassFiles() {
  javaMetricsInit();
  return gFiles;
}

KdbMetricClass* javaMetricClassTypes() {
  javaMetricsInit();
  return gTypes;
}

KdbMetricClass* javaMetricClassMethods() {
  javaMetricsInit();
  return gMethods;
}
