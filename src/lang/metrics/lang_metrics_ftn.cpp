// Fortran metric classes and definitions.
#include "kdb/model/kdb_kind.h"
#include "lang/metrics/lang_metric_defs.h"
#include "lang/metrics/lang_metrics.h"

namespace {
// File-local handles; gFiles is the done flag checked before and after kdb_mInit.
KdbMetricClass* gFiles;
KdbMetricClass* gProgramUnits;
}  // namespace

void ftnMetricsInit() {
  if (gFiles) return;
  kdb_mInit();
  // kdb_mInit runs the set-ups itself, so the Fortran classes may already exist at this point.
  if (gFiles) return;
  // CountDeclProgunit is the one metric only Fortran defines. The project list and the file filter
  // below both name it.
  langDefineMetrics({"CountDeclProgunit"});
  // Both classes store the module and subprogram declaration counts. Only Program Units store
  // CountPath, the cyclomatic values, Essential and MaxNesting.
  gFiles = langClass(KDB_LANG_FORTRAN, "Files",
                     {"AvgCyclomatic", "AvgCyclomaticModified", "AvgEssential", "CountDeclModule",
                      "CountDeclSubprogram", "CountLine", "CountLineBlank", "CountLineCode",
                      "CountLineCodeDecl", "CountLineCodeExe", "CountLineComment",
                      "CountStmtDecl", "CountStmtExe"});
  gProgramUnits = langClass(KDB_LANG_FORTRAN, "Program Units",
                            {"CountDeclModule", "CountDeclSubprogram", "CountLine",
                             "CountLineBlank", "CountLineCode", "CountLineCodeDecl",
                             "CountLineCodeExe", "CountLineComment", "CountPath", "CountStmtDecl",
                             "CountStmtExe", "Cyclomatic", "CyclomaticModified", "Essential",
                             "MaxNesting"});
  langProject(KDB_LANG_FORTRAN,
              {"CountDeclFile", "CountLine", "CountLineBlank", "CountLineCode",
               "CountLineCodeDecl", "CountLineCodeExe", "CountLineComment", "CountDeclModule",
               "CountStmtDecl", "CountStmtExe", "CountStmt", "CountDeclSubprogram",
               "RatioCommentToCode", "CountDeclProgunit"});
  // The ratio and statement count apply by filter to files and every program-unit kind. This
  // filter has no ~unresolved or ~unknown terms.
  langByText(KDB_LANG_FORTRAN,
             "fortran block data,fortran entry,fortran file,fortran function,fortran main,"
             "fortran subroutine",
             {"RatioCommentToCode", "CountStmt"});
  // The line averages and the program-unit count are registered for files only.
  langByText(KDB_LANG_FORTRAN, "fortran file",
             {"AvgLine", "AvgLineBlank", "AvgLineCode", "AvgLineComment", "CountDeclProgunit"});
}

// Getters call ftnMetricsInit first, so a class exists on first request.
KdbMetricClass* ftnMetricClassFiles() {
  ftnMetricsInit();
  return gFiles;
}

KdbMetricClass* ftnMetricClassProgramUnits() {
  ftnMetricsInit();
  return gProgramUnits;
}
