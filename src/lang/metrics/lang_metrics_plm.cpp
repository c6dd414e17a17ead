// PL/M metric classes and definitions.
#include "kdb/model/kdb_kind.h"
#include "lang/metrics/lang_metric_defs.h"
#include "lang/metrics/lang_metrics.h"

namespace {
KdbMetricClass* gFiles;
KdbMetricClass* gModules;
KdbMetricClass* gProcedures;
}  // namespace

// Uses gFiles as the "already built" flag. It is assigned before anything else, so every later
// call, including one made from inside the set-up, returns at once. The "Files" class is created
// with kdb_mClassCreate before kdb_mInit runs, and the other classes and definitions are
// registered after it.
void plmMetricsInit() {
  if (gFiles) return;
  gFiles = kdb_mClassCreate(KDB_LANG_PLM, "Files");
  kdb_mInit();
  langClassStore(gFiles, {"CountLine", "CountLineBlank", "CountLineCode", "CountLineComment",
                          "CountStmtDecl", "CountStmtExe"});
  gModules = langClass(KDB_LANG_PLM, "Modules",
                       {"CountLine", "CountLineBlank", "CountLineCode", "CountLineComment",
                        "CountStmtDecl", "CountStmtExe"});
  gProcedures = langClass(KDB_LANG_PLM, "Procedures",
                          {"CountLine", "CountLineBlank", "CountLineCode", "CountLineComment",
                           "CountStmtDecl", "CountStmtExe", "Cyclomatic", "CyclomaticModified"});
  langProject(KDB_LANG_PLM,
              {"CountDeclFile", "CountLine", "CountLineBlank", "CountLineCode",
               "CountLineComment", "CountDeclModule", "CountStmtDecl", "CountStmtExe",
               "CountStmt", "RatioCommentToCode"});
  langByText(KDB_LANG_PLM, "plm file, plm module, plm procedure",
             {"RatioCommentToCode", "CountStmt"});
  langByText(KDB_LANG_PLM, "plm file, plm module",
             {"AvgCyclomatic", "AvgCyclomaticModified", "AvgLine", "AvgLineBlank", "AvgLineCode",
              "AvgLineComment"});
}

// Each accessor runs plmMetricsInit first, so all three classes exist whichever accessor is called
// first.
KdbMetricClass* plmMetricClassFiles() {
  plmMetricsInit();
  return gFiles;
}

KdbMetricClass* plmMetricClassModules() {
  plmMetricsInit();
  return gModules;
}

KdbMetricClass* plmMetricClassProcedures() {
  plmMetricsInit();
  return gProcedures;
}
