// Pascal metric classes and definitions.
#include "kdb/model/kdb_kind.h"
#include "lang/metrics/lang_metric_defs.h"
#include "lang/metrics/lang_metrics.h"

namespace {
// File-local handles. gFiles being non-null is the done flag checked before and after kdb_mInit.
KdbMetricClass* gFiles;
KdbMetricClass* gClassInterface;
KdbMetricClass* gCompunits;
KdbMetricClass* gSubroutines;
}  // namespace

void pasMetricsInit() {
  if (gFiles) return;
  kdb_mInit();
  // kdb_mInit runs the set-ups itself, so the Pascal classes may already exist once it returns.
  if (gFiles) return;
  // Pascal's own object metrics include the published, strict-private and strict-published method
  // counts that no other set-up defines. Unlike C and C#, there is no SumEssential, and the class
  // filter below does not list it.
  langDefineMetrics({"CountClassBase", "CountClassCoupled", "CountClassDerived",
                     "CountDeclClassMethod", "CountDeclClassVariable", "CountDeclInstanceMethod",
                     "CountDeclInstanceVariable", "CountDeclMethod", "CountDeclMethodAll",
                     "CountDeclMethodPrivate", "CountDeclMethodProtected", "CountDeclMethodPublic",
                     "CountDeclMethodPublished", "CountDeclMethodStrictPrivate",
                     "CountDeclMethodStrictPublished", "MaxCyclomatic", "MaxCyclomaticModified",
                     "MaxCyclomaticStrict", "MaxInheritanceTree", "PercentLackOfCohesion",
                     "SumCyclomatic", "SumCyclomaticModified", "SumCyclomaticStrict"});

  // Files store the class, module and subprogram declaration counts along with the line and
  // statement counts. CountStmt is added by class and the Max and Sum cyclomatic metrics by the
  // filter that follows.
  gFiles = langClass(KDB_LANG_PASCAL, "Files",
                     {"AvgCyclomatic", "AvgCyclomaticModified", "AvgCyclomaticStrict",
                      "CountDeclClass", "CountDeclModule", "CountDeclSubprogram", "CountLine",
                      "CountLineBlank", "CountLineCode", "CountLineCodeDecl", "CountLineCodeExe",
                      "CountLineComment", "CountStmtDecl", "CountStmtExe"});
  langByClass(gFiles, {"CountStmt"});
  langByText(KDB_LANG_PASCAL, "pascal file ~unknown ~unresolved",
             {"MaxCyclomatic", "MaxCyclomaticModified", "MaxCyclomaticStrict", "SumCyclomatic",
              "SumCyclomaticModified", "SumCyclomaticStrict"});

  // The class name contains a comma; it covers both classes and interfaces, and the filter below
  // lists both kinds.
  gClassInterface = langClass(KDB_LANG_PASCAL, "Class, Interface",
                              {"CountClassCoupled", "CountDeclMethodAll", "CountLine",
                               "CountLineBlank", "CountLineCode", "CountLineCodeDecl",
                               "CountLineCodeExe", "CountLineComment", "CountStmtDecl",
                               "CountStmtExe", "MaxInheritanceTree"});
  langByClass(gClassInterface, {"CountStmt"});
  // Every Pascal object metric that classes and interfaces do not store is registered here,
  // including the published and strict visibility counts.
  langByText(KDB_LANG_PASCAL,
             "pascal class ~unknown ~unresolved, pascal interface ~unknown ~unresolved",
             {"AvgCyclomatic", "AvgCyclomaticModified", "AvgCyclomaticStrict", "AvgLine",
              "AvgLineBlank", "AvgLineCode", "AvgLineComment", "CountClassBase",
              "CountClassDerived", "CountDeclClassMethod", "CountDeclClassVariable",
              "CountDeclInstanceMethod", "CountDeclInstanceVariable", "CountDeclMethod",
              "CountDeclMethodPrivate", "CountDeclMethodProtected", "CountDeclMethodPublic",
              "CountDeclMethodPublished", "CountDeclMethodStrictPrivate",
              "CountDeclMethodStrictPublished", "MaxCyclomatic", "MaxCyclomaticModified",
              "MaxCyclomaticStrict", "PercentLackOfCohesion", "SumCyclomatic",
              "SumCyclomaticModified", "SumCyclomaticStrict"});

  // Compunits store the cyclomatic averages and values but not CountStmtExe. Subroutines store
  // CountStmtExe and no averages.
  gCompunits = langClass(KDB_LANG_PASCAL, "Compunits",
                         {"AvgCyclomatic", "AvgCyclomaticModified", "AvgCyclomaticStrict",
                          "CountDeclSubprogram", "CountLine", "CountLineBlank", "CountLineCode",
                          "CountLineCodeDecl", "CountLineCodeExe", "CountLineComment",
                          "CountStmtDecl", "Cyclomatic", "CyclomaticModified",
                          "CyclomaticStrict", "MaxNesting"});
  gSubroutines = langClass(KDB_LANG_PASCAL, "Subroutines",
                           {"CountDeclSubprogram", "CountLine", "CountLineBlank", "CountLineCode",
                            "CountLineCodeDecl", "CountLineCodeExe", "CountLineComment",
                            "CountStmtDecl", "CountStmtExe", "Cyclomatic", "CyclomaticModified",
                            "CyclomaticStrict", "MaxNesting"});
  // The project list repeats the file-level declaration counts for classes, modules and
  // subprograms.
  langProject(KDB_LANG_PASCAL,
              {"CountDeclFile", "CountLine", "CountLineBlank", "CountLineCode",
               "CountLineCodeDecl", "CountLineCodeExe", "CountLineComment", "CountDeclClass",
               "CountDeclModule", "CountStmtDecl", "CountStmtExe", "CountStmt",
               "CountDeclSubprogram", "RatioCommentToCode"});
  // The ratio and statement count are registered by filter for compilation units, routines and
  // files.
  langByText(KDB_LANG_PASCAL, "pascal compunit,pascal function,pascal procedure,pascal file",
             {"RatioCommentToCode", "CountStmt"});
  // The same two metrics are registered again under a filter that adds classes and interfaces to
  // the kinds named just above.
  langByText(KDB_LANG_PASCAL,
             "pascal class,pascal interface,pascal compunit,pascal function,pascal procedure,"
             "pascal file",
             {"RatioCommentToCode", "CountStmt"});
  // The line averages apply to files only.
  langByText(KDB_LANG_PASCAL, "pascal file",
             {"AvgLine", "AvgLineBlank", "AvgLineCode", "AvgLineComment"});
}

// Each getter calls pasMetricsInit first, so any of the four classes may be asked for before the
// others.
KdbMetricClass* pasMetricClassFiles() {
  pasMetricsInit();
  return gFiles;
}

KdbMetricClass* pasMetricClassClassInterface() {
  pasMetricsInit();
  return gClassInterface;
}

KdbMetricClass* pasMetricClassCompunits() {
  pasMetricsInit();
  return gCompunits;
}

KdbMetricClass* pasMetricClassSubroutines() {
  pasMetricsInit();
  return gSubroutines;
}
