// C# metric classes and definitions.
#include "kdb/model/kdb_kind.h"
#include "lang/metrics/lang_metric_defs.h"
#include "lang/metrics/lang_metrics.h"

namespace {
// File-local handles. gFiles being non-null is the done flag that csMetricsInit checks before and
// after kdb_mInit.
KdbMetricClass* gFiles;
KdbMetricClass* gTypes;
KdbMetricClass* gMethods;
}  // namespace

void csMetricsInit() {
  if (gFiles) return;
  kdb_mInit();
  // kdb_mInit may itself have run this set-up, so the check is repeated before anything is
  // defined.
  if (gFiles) return;
  // The object metrics and the project list come from constants that the Java set-up also passes,
  // so editing kObjectLanguageMetrics or kObjectProjectMetrics changes both languages.
  langDefineMetrics(kObjectLanguageMetrics);
  langProject(KDB_LANG_CS, kObjectProjectMetrics);

  gFiles = langClass(KDB_LANG_CS, "Files",
                     {"AvgCyclomatic", "AvgCyclomaticModified", "AvgCyclomaticStrict",
                      "AvgEssential", "AvgLine", "AvgLineBlank", "AvgLineCode", "AvgLineComment",
                      "CountDeclClass", "CountDeclFunction", "CountLine", "CountLineBlank",
                      "CountLineCode", "CountLineCodeDecl", "CountLineCodeExe",
                      "CountLineComment", "CountSemicolon", "CountStmtDecl", "CountStmtExe",
                      "RatioCommentToCode"});
  // CountStmt for files goes through langByClass on the Files class, not through the stored list
  // or the kind filter.
  langByClass(gFiles, {"CountStmt"});
  langByText(KDB_LANG_CS, "c# file ~unknown ~unresolved",
             {"MaxCyclomatic", "MaxCyclomaticModified", "MaxCyclomaticStrict", "SumCyclomatic",
              "SumCyclomaticModified", "SumCyclomaticStrict", "SumEssential"});

  // Of the object metrics, types store only CountDeclMethodAll and MaxInheritanceTree; the type
  // filter below registers the rest, CountClassCoupled included.
  gTypes = langClass(KDB_LANG_CS, "Types",
                     {"CountDeclMethodAll", "CountLine", "CountLineBlank", "CountLineCode",
                      "CountLineCodeDecl", "CountLineCodeExe", "CountLineComment",
                      "CountSemicolon", "CountStmtDecl", "CountStmtExe", "MaxInheritanceTree"});
  langByClass(gTypes, {"CountStmt"});
  langByText(KDB_LANG_CS, "c# type ~unknown ~unresolved",
             {"AvgCyclomatic", "AvgCyclomaticModified", "AvgCyclomaticStrict", "AvgEssential",
              "AvgLine", "AvgLineBlank", "AvgLineCode", "AvgLineComment", "CountClassBase",
              "CountClassCoupled", "CountClassDerived", "CountDeclClassMethod",
              "CountDeclClassVariable", "CountDeclInstanceMethod", "CountDeclInstanceVariable",
              "CountDeclMethod", "CountDeclMethodPrivate", "CountDeclMethodProtected",
              "CountDeclMethodPublic", "MaxCyclomatic", "MaxCyclomaticModified",
              "MaxCyclomaticStrict", "PercentLackOfCohesion", "SumCyclomatic",
              "SumCyclomaticModified", "SumCyclomaticStrict", "SumEssential"});

  // The stored list is the shared kObjectMethodsStored, the same one the Java Methods class is
  // built from.
  gMethods = langClass(KDB_LANG_CS, "Methods", kObjectMethodsStored);
  langClassRule(gMethods, {"CountLineComment"});
  langByClass(gMethods, {"CountStmt", "CountInput", "CountOutput"});
  // Added last, so consulted first: files and methods compute the ratio from
  // their line counts although "Files" also stores it.
  langByText(KDB_LANG_CS, "c# class,c# file,c# interface,c# method", {"RatioCommentToCode"});
}

// Getters run csMetricsInit before returning, so a class is built on first request.
KdbMetricClass* csMetricClassFiles() {
  csMetricsInit();
  return gFiles;
}

KdbMetricClass* csMetricClassTypes() {
  csMetricsInit();
  return gTypes;
}

KdbMetricClass* csMetricClassMethods() {
  csMetricsInit();
  return gMethods;
}
