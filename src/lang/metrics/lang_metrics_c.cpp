// C/C++ metric classes and definitions.
#include "kdb/model/kdb_kind.h"
#include "lang/metrics/lang_metric_defs.h"
#include "lang/metrics/lang_metrics.h"

namespace {
// File-local handles, null until cMetricsInit fills them. gFiles doubles as the done flag, which
// the set-up checks both before and after kdb_mInit.
KdbMetricClass* gFiles;
KdbMetricClass* gClasses;
KdbMetricClass* gFunctions;
}  // namespace

void cMetricsInit() {
  if (gFiles) return;
  kdb_mInit();  // the indexed metrics first, so that they keep their index
  // kdb_mInit runs the language set-ups itself, so by the time it returns this whole function may
  // already have completed through that nested call. This second check keeps the C metrics and
  // classes from being defined twice.
  if (gFiles) return;
  // These metrics are known only to C/C++. They are defined ahead of the project list, classes and
  // kind filters below that name them.
  langDefineMetrics({"CountClassBase", "CountClassCoupled", "CountClassDerived",
                     "CountDeclClassMethod", "CountDeclClassVariable", "CountDeclInstanceMethod",
                     "CountDeclInstanceVariable", "CountDeclInstanceVariablePrivate",
                     "CountDeclInstanceVariableProtected", "CountDeclInstanceVariablePublic",
                     "CountDeclMethod", "CountDeclMethodAll", "CountDeclMethodConst",
                     "CountDeclMethodFriend", "CountDeclMethodPrivate", "CountDeclMethodProtected",
                     "CountDeclMethodPublic", "CountInput", "CountOutput", "MaxCyclomatic",
                     "MaxCyclomaticModified", "MaxCyclomaticStrict", "MaxInheritanceTree",
                     "PercentLackOfCohesion", "SumCyclomatic", "SumCyclomaticModified",
                     "SumCyclomaticStrict", "SumEssential"});
  // The C project list ends with the two declaration counts whose project values are bound just
  // below to cMetric_ProjCount.
  langProject(KDB_LANG_C,
              {"CountDeclFile", "CountDeclFileCode", "CountDeclFileHeader", "CountLine",
               "CountLineBlank", "CountLineCode", "CountLineCodeDecl", "CountLineCodeExe",
               "CountLineComment", "CountLineInactive", "CountLinePreprocessor", "CountSemicolon",
               "CountStmt", "CountStmtDecl", "CountStmtEmpty", "CountStmtExe",
               "RatioCommentToCode", "CountDeclClass", "CountDeclFunction"});
  // The same function serves both counts. It receives the KdbMetric being asked for, so it gets
  // the information it needs to tell CountDeclClass from CountDeclFunction.
  kdb_mAddProjectFunction(kdbMetricLookupName("CountDeclClass"), KDB_LANG_C, cMetric_ProjCount);
  kdb_mAddProjectFunction(kdbMetricLookupName("CountDeclFunction"), KDB_LANG_C, cMetric_ProjCount);

  // Files store plain line and statement counts plus the class and function declaration counts.
  // AvgEssential, CountStmt, the comment ratio and the Max and Sum cyclomatic metrics are not
  // stored; the file filter that follows registers them instead.
  gFiles = langClass(KDB_LANG_C, "Files",
                     {"AvgCyclomatic", "AvgCyclomaticModified", "AvgCyclomaticStrict", "AvgLine",
                      "AvgLineBlank", "AvgLineCode", "AvgLineComment", "CountDeclClass",
                      "CountDeclFunction", "CountLine", "CountLineBlank", "CountLineCode",
                      "CountLineCodeDecl", "CountLineCodeExe", "CountLineComment",
                      "CountLineInactive", "CountLinePreprocessor", "CountSemicolon",
                      "CountStmtDecl", "CountStmtEmpty", "CountStmtExe"});
  langByText(KDB_LANG_C, "c file ~unresolved ~unknown",
             {"AvgEssential", "CountStmt", "RatioCommentToCode", "MaxCyclomatic",
              "MaxCyclomaticModified", "MaxCyclomaticStrict", "SumCyclomatic",
              "SumCyclomaticModified", "SumCyclomaticStrict", "SumEssential"});

  // Classes store only line and statement-declaration counts. The same list is then handed to
  // langClassRule, whereas Functions pass it only CountLineComment.
  gClasses = langClass(KDB_LANG_C, "Classes",
                       {"CountLine", "CountLineBlank", "CountLineCode", "CountLineCodeDecl",
                        "CountLineCodeExe", "CountLineComment", "CountLineInactive",
                        "CountLinePreprocessor", "CountStmtDecl", "CountStmtEmpty"});
  langClassRule(gClasses, {"CountLine", "CountLineBlank", "CountLineCode", "CountLineCodeDecl",
                           "CountLineCodeExe", "CountLineComment", "CountLineInactive",
                           "CountLinePreprocessor", "CountStmtDecl", "CountStmtEmpty"});
  // Every object metric, including the C-only ones defined above, applies to classes, structs and
  // unions through this filter rather than a stored slot.
  langByText(KDB_LANG_C,
             "c class ~unresolved ~unknown,c struct ~unresolved ~unknown,"
             "c union ~unresolved ~unknown",
             {"AvgCyclomatic", "AvgCyclomaticModified", "AvgCyclomaticStrict", "AvgEssential",
              "AvgLine", "AvgLineBlank", "AvgLineCode", "AvgLineComment", "CountStmt",
              "CountStmtExe", "RatioCommentToCode", "CountClassBase", "CountClassCoupled",
              "CountDeclClassMethod", "CountDeclClassVariable", "CountDeclInstanceMethod",
              "CountDeclInstanceVariable", "CountDeclInstanceVariablePrivate",
              "CountDeclInstanceVariableProtected", "CountDeclInstanceVariablePublic",
              "CountDeclMethod", "CountDeclMethodConst", "CountDeclMethodAll",
              "CountDeclMethodFriend", "CountDeclMethodPrivate", "CountDeclMethodProtected",
              "CountDeclMethodPublic", "MaxCyclomatic", "MaxCyclomaticModified",
              "MaxCyclomaticStrict", "MaxInheritanceTree", "PercentLackOfCohesion",
              "SumCyclomatic", "SumCyclomaticModified", "SumCyclomaticStrict", "SumEssential"});
  // Unlike the filter above, this one has no ~unresolved term, so CountClassDerived is registered
  // for a wider set of class, struct and union kinds than the other class metrics.
  langByText(KDB_LANG_C, "c class ~unknown,c struct ~unknown,c union ~unknown",
             {"CountClassDerived"});

  // Functions store the per-routine complexity metrics (paths, the cyclomatic variants, Essential,
  // knots and nesting) together with the line and statement counts.
  gFunctions = langClass(KDB_LANG_C, "Functions",
                         {"CountLine", "CountLineBlank", "CountLineCode", "CountLineCodeDecl",
                          "CountLineCodeExe", "CountLineComment", "CountLineInactive",
                          "CountLinePreprocessor", "CountPath", "CountSemicolon", "CountStmtDecl",
                          "CountStmtEmpty", "CountStmtExe", "Cyclomatic", "CyclomaticModified",
                          "CyclomaticStrict", "Essential", "Knots", "MaxEssentialKnots",
                          "MaxNesting", "MinEssentialKnots"});
  langClassRule(gFunctions, {"CountLineComment"});
  // This filter carries only ~unresolved, while the file and class filters also carry ~unknown.
  langByText(KDB_LANG_C, "c function ~unresolved",
             {"CountStmt", "CountInput", "CountOutput", "RatioCommentToCode"});
}

// Each getter runs cMetricsInit first, so the kind tables can call them in any order and still
// receive a built class.
KdbMetricClass* cMetricClassFiles() {
  cMetricsInit();
  return gFiles;
}

KdbMetricClass* cMetricClassClasses() {
  cMetricsInit();
  return gClasses;
}

KdbMetricClass* cMetricClassFunctions() {
  cMetricsInit();
  return gFunctions;
}
