// Jovial metric classes and definitions.
#include "kdb/model/kdb_kind.h"
#include "lang/metrics/lang_metric_defs.h"
#include "lang/metrics/lang_metrics.h"

namespace {
// File-local handles. gFiles is set before kdb_mInit and is the only done flag.
KdbMetricClass* gFiles;
KdbMetricClass* gCompools;
KdbMetricClass* gSubroutines;
}  // namespace

void jovMetricsInit() {
  if (gFiles) return;
  // Creating Files before kdb_mInit is what guards re-entry here: the set-up called from the
  // start-up finds gFiles set and returns at the first check, so no second check follows
  // kdb_mInit.
  gFiles = kdb_mClassCreate(KDB_LANG_JOVIAL, "Files");
  kdb_mInit();
  // As in the Ada set-up, the store list is attached only after kdb_mInit has run.
  langClassStore(gFiles, {"AvgCyclomatic", "AvgCyclomaticModified", "CountDeclModule",
                          "CountDeclSubprogram", "CountLine", "CountLineBlank", "CountLineCode",
                          "CountLineComment", "CountStmtDecl", "CountStmtExe"});
  // Compools store no CountStmtExe and no cyclomatic values; Subroutines store both.
  gCompools = langClass(KDB_LANG_JOVIAL, "Compools",
                        {"CountDeclSubprogram", "CountLine", "CountLineBlank", "CountLineCode",
                         "CountLineComment", "CountStmtDecl"});
  gSubroutines = langClass(KDB_LANG_JOVIAL, "Subroutines",
                           {"CountDeclSubprogram", "CountLine", "CountLineBlank", "CountLineCode",
                            "CountLineComment", "CountStmtDecl", "CountStmtExe", "Cyclomatic",
                            "CyclomaticModified", "CyclomaticStrict", "MaxNesting"});
  // Jovial defines no metrics of its own, so this project list uses only metrics defined
  // elsewhere.
  langProject(KDB_LANG_JOVIAL,
              {"CountDeclFile", "CountLine", "CountLineBlank", "CountLineCode",
               "CountLineComment", "CountDeclModule", "CountStmtDecl", "CountStmtExe",
               "CountStmt", "CountDeclSubprogram", "RatioCommentToCode"});
  // The ratio and statement count apply by filter to compools, subroutines and files.
  langByText(KDB_LANG_JOVIAL, "jovial compool,jovial subroutine,jovial file",
             {"RatioCommentToCode", "CountStmt"});
  // The line averages apply to files only.
  langByText(KDB_LANG_JOVIAL, "jovial file",
             {"AvgLine", "AvgLineBlank", "AvgLineCode", "AvgLineComment"});
}

// Getters run jovMetricsInit before returning the handle.
KdbMetricClass* jovMetricClassFiles() {
  jovMetricsInit();
  return gFiles;
}

KdbMetricClass* jovMetricClassCompools() {
  jovMetricsInit();
  return gCompools;
}

KdbMetricClass* jovMetricClassSubroutines() {
  jovMetricsInit();
  return gSubroutines;
}
