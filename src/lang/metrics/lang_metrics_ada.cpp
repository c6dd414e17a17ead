// Ada metric classes and definitions.
#include "kdb/model/kdb_kind.h"
#include "lang/metrics/lang_metric_defs.h"
#include "lang/metrics/lang_metrics.h"

namespace {
// File-local handles that adaMetricsInit fills in. gFiles is assigned first, before kdb_mInit, and
// its being non-null is the only sign that the set-up has already run.
KdbMetricClass* gFiles;
// Assigned only by langClass inside adaMetricsInit, so it stays null until the set-up has finished
// past the Files store list.
KdbMetricClass* gSubprograms;
}  // namespace

void adaMetricsInit() {
  // Guarded by the first class: when this set-up is entered first (from the
  // Ada kind table) its metric lookups start the metric table, whose own call
  // of this set-up must return at once.
  if (gFiles) return;
  // Created with no slots at this point. Its stored metrics are attached by langClassStore only
  // after kdb_mInit, whereas the other classes are created and filled in one langClass call.
  gFiles = kdb_mClassCreate(KDB_LANG_ADA, "Files");
  kdb_mInit();
  langClassStore(gFiles, {"CountLine", "CountLineBlank", "CountLineCode", "CountLineCodeDecl",
                          "CountLineCodeExe", "CountLineComment", "CountStmtDecl", "CountStmtExe"});
  gSubprograms = langClass(KDB_LANG_ADA, "Subprograms",
                           {"CountLine", "CountLineBlank", "CountLineCode", "CountLineCodeDecl",
                            "CountLineCodeExe", "CountLineComment", "CountPath", "CountStmtDecl",
                            "CountStmtExe", "Cyclomatic", "CyclomaticModified", "CyclomaticStrict",
                            "Essential", "Knots", "MaxEssentialKnots", "MaxNesting",
                            "MinEssentialKnots"});
  langClassRule(gSubprograms, {"CountLineComment"});
  langByText(KDB_LANG_ADA, "ada file",
             {"AvgCyclomatic", "AvgCyclomaticModified", "AvgCyclomaticStrict", "AvgEssential",
              "AvgLine", "AvgLineBlank", "AvgLineCode", "AvgLineComment"});
  langProject(KDB_LANG_ADA,
              {"CountDeclFile", "CountDeclLibunit", "CountLine", "CountLineBlank", "CountLineCode",
               "CountLineCodeDecl", "CountLineCodeExe", "CountLineComment", "CountStmtDecl",
               "CountStmtExe", "CountStmt", "CountSemicolon", "RatioCommentToCode"});
  // langProject above lists CountDeclLibunit among the Ada project metrics; this binds its Ada
  // project value to adaMetric_CountLibunit.
  kdb_mAddProjectFunction(kdbMetricLookupName("CountDeclLibunit"), KDB_LANG_ADA,
                          adaMetric_CountLibunit);
  // The statement counts and the comment ratio apply by kind filter to files and every Ada
  // program-unit kind, each written with the ~unresolved ~unknown terms.
  langByText(KDB_LANG_ADA,
             "ada file ~unresolved ~unknown,ada package ~unresolved ~unknown,"
             "ada task ~unresolved ~unknown,ada protected ~unresolved ~unknown,"
             "ada entry body ~unresolved ~unknown,ada function ~unresolved ~unknown,"
             "ada procedure ~unresolved ~unknown",
             {"CountSemicolon", "CountStmt", "RatioCommentToCode"});
}

// Each getter runs the set-up first, so a kind table may ask for a class before kdb_mInit has run;
// once set-up is done, the getter only returns the stored pointer.
KdbMetricClass* adaMetricClassFiles() {
  adaMetricsInit();
  return gFiles;
}

KdbMetricClass* adaMetricClassSubprograms() {
  adaMetricsInit();
  return gSubprograms;
}
