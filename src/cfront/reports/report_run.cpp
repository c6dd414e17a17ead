// The report run: selections, the outputs, the writers in table order, the
// progress messages to the host and the reset that ends every run.
#include <string>

#include "cfront/kenc_host.h"
#include "cfront/reports/report.h"
#include "cfront/reports/report_internal.h"
#include "cfront/reports/reporthtml.h"
#include "cfront/reports/reporttext.h"
#include "util/containers/ls.h"
#include "util/system/sysfile.h"

namespace {

struct RunState {
  bool cancelled = false;
  int steps = 0;
  int done = 0;
  const char* title = nullptr;  // the current report's title, none for the first
  long lines = 0;               // lines the page writers reported
  long mark = 0;                // line mark of the progress messages
  float fraction = 0.0f;
  // Outputs started by this run (the writers may use them).
  bool text = false;
  bool html = false;
};

RunState g_run;
// The last fraction sent; kept across runs.
float g_lastSent = 0.0f;

// The fraction after the k-th of n items of the current step. A step without
// items counts as complete.
float stepFraction(int k, int n) {
  if (g_run.steps <= 0) return 1.0f;
  const float s = static_cast<float>(g_run.steps);
  const float d = static_cast<float>(g_run.done);
  const float part = n > 0 ? static_cast<float>(k) / static_cast<float>(n) : 1.0f;
  return d / s + ((d + 1) / s - d / s) * part;
}

// Ends the outputs this run started; false when the text could not be
// written completely.
bool endOutputs() {
  bool clean = true;
  if (g_run.text) clean = reporttextEnd() == 0;
  if (g_run.html) reporthtmlEnd();
  g_run.text = g_run.html = false;
  return clean;
}

int finish(int status) {
  report_Reset();
  return status;
}

}  // namespace

int report_Run() {
  report_InitOnce();
  report_ComputeWidths();
  const float lastSent = g_lastSent;
  g_run = RunState{};
  g_lastSent = lastSent;

  const char* htmlDirectory = report_HtmlDirectory();
  if (htmlDirectory && sysfileMkdirs(htmlDirectory) != 0) {
    kencMsgReportFileError(htmlDirectory);
    return finish(REPORT_OUTPUT_FAILED);
  }

  // Rows whose list the width step already selected keep it.
  for (int i = 0; i < REPORT_COUNT && !g_run.cancelled; i++)
    if (!reportEntities(i)) report_SetEntities(i, report_Enabled(i) ? report_Select(i) : lsNew());

  if (reportTextOn()) {
    if (reporttextBegin(report_TextFile(), report_SeparateDirectory(), report_SeparatePrefix(),
                        reportDate())) {
      kencMsgReportFileError(report_TextFile());
      return finish(REPORT_OUTPUT_FAILED);
    }
    g_run.text = true;
  }
  if (htmlDirectory) {
    reporthtmlBegin(htmlDirectory, report_HtmlMode(), report_HtmlSplit(), reportDate());
    g_run.html = true;
  }

  for (int i = 0; i < REPORT_COUNT; i++) g_run.steps += report_Enabled(i);
  if (htmlDirectory) g_run.steps++;

  for (int i = 0; i < REPORT_COUNT && !g_run.cancelled; i++) {
    if (!report_Enabled(i)) continue;
    if (i > 0) {
      g_run.title = reportTitle(i);
      report_Progress(1, 0, 1);
    }
    ReportWriter writer = report_RowWriter(i);
    if (writer && writer(reportEntities(i)) != 0) {
      endOutputs();
      return finish(REPORT_WRITER_FAILED);
    }
    g_run.done++;
  }

  g_run.title = nullptr;
  g_run.done = g_run.steps;
  report_Progress(1, 0, 1);
  const bool clean = endOutputs();
  kencMsgReportProgress(nullptr, 0, -1.0f);
  if (g_run.cancelled) return finish(REPORT_CANCELLED);
  return finish(clean ? REPORT_OK : REPORT_WRITER_FAILED);
}

void reportCancel() { g_run.cancelled = true; }

int reportCancelled() { return g_run.cancelled ? 1 : 0; }

void report_Reset() {
  report_ResetState();
  g_run.lines = 0;
  g_run.text = g_run.html = false;
}

ReportPages* reportTextPages() { return g_run.text ? reporttextPages() : nullptr; }

ReportPages* reportHtmlPages() { return g_run.html ? reporthtmlPages() : nullptr; }

void report_AddLines(int lines) { g_run.lines += lines; }

void report_Progress(int force, int k, int n) {
  const float fraction = stepFraction(k, n);
  g_run.fraction = fraction;
  bool due;
  if (g_run.lines > g_run.mark + 1000) {
    g_run.mark += 1000;
    due = true;
  } else {
    due = force || fraction < g_lastSent;
  }
  if (!due) return;
  kencMsgReportProgress(g_run.title, static_cast<int>(g_run.mark), fraction);
  g_lastSent = fraction;
}

void report_ItemProgress(const char* fileName, int k, int n) {
  const float fraction = stepFraction(k, n);
  g_run.fraction = fraction;
  g_run.mark = g_run.lines / 1000 * 1000;
  kencMsgReportItem(fileName, static_cast<int>(g_run.mark), fraction);
  // The closing message (no name) ends the step's file walk.
  if (!fileName) g_run.done++;
}
