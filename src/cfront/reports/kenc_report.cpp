/*
 * Copies the project's report settings into the report module and runs one report with the host
 * callback set for that run. kenc_reportSettings calls reportSelect(0, nullptr) before enabling
 * each flagged report, then sets the HTML output, text output, comment style and display options.
 * kencReport clears the callback after report_Run and passes its status through.
 */
#include "cfront/reports/kenc_report.h"

#include "cfront/reports/report.h"
#include "lang/proj/lang_c_proj.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"

namespace {

// The HTML split mode of the HtmlOption key: 0, 1 and 2 as they are, any
// other value one page per report.
int htmlMode(int option) { return option >= 0 && option <= 2 ? option : 0; }

void htmlSettings() {
  int html = 1;
  // The defaults (HTML on, option 1, split 250) stand when a getter leaves its output unchanged.
  cProjGetHtml(&html);
  if (!html) return;
  const char* directory = nullptr;
  int option = 1;
  int split = 250;
  cProjGetHtmlDir(&directory);
  cProjGetHtmlOption(&option);
  cProjGetHtmlSplit(&split);
  reportSetHtml(directory, htmlMode(option), split);
}

void textSettings() {
  int report = 0;
  cProjGetReport(&report);
  if (!report) return;
  int separate = 0;
  cProjGetSep(&separate);
  const char* prefix = nullptr;
  // Separate files need a prefix: it is split into a directory and a name, and a missing directory
  // becomes the empty string.
  if (separate && cProjGetSepPrefix(&prefix) == 0 && prefix) {
    char* directory = nullptr;
    char* name = nullptr;
    filNameSplit(prefix, &directory, &name);
    reportSetSeparate(directory ? directory : "", name);
    // Both parts from filNameSplit are released once the report module has been given them.
    memFree(directory, "kencReport");
    memFree(name, "kencReport");
  }
  int text = 1;
  cProjGetText(&text);
  // Text output defaults to on, with the file named by the project.
  if (text) reportSetText(cProjGetTextFile());
}

// The project's comment association (1 before, 2 after) is the reverse of
// the comment lookup's style numbers (1 after, 2 before).
void commentStyle() {
  switch (cProjGetCommentStyle()) {
    case 0: reportSetCommentStyle(0); break;
    case 1: reportSetCommentStyle(2); break;
    case 2: reportSetCommentStyle(1); break;
    // Any other project value leaves the lookup style as it was.
    default: break;
  }
}

}  // namespace

void kenc_reportSettings() {
  reportSelect(0, nullptr);
  const char* const* titles = nullptr;
  const int* flags = nullptr;
  int count = 0;
  cProjGetReports(&titles, &flags, &count);
  // The loop does not run when either array is null.
  for (int i = 0; i < count && titles && flags; i++)
    if (flags[i]) reportEnable(titles[i]);
  htmlSettings();
  textSettings();
  commentStyle();
  int date = 1;
  cProjGetRepDate(&date);
  reportSetDate(date);
  reportSetEmptyInvocations(cProjGetRepEmptyInv());
  reportSetFullFileNames(cProjGetRepFullFilenames());
  reportSetHideInactive(cProjGetRepHideInactive());
  reportSetHideUnresolved(cProjGetRepHideUnresolved());
}

int kencReport(KencHostCallback callback) {
  kencSetCallback(callback, KENC_RUN_REPORT);
  kenc_reportSettings();
  const int status = report_Run();
  // Cleared after report_Run whatever status it returned.
  kencClearCallback();
  return status;
}
