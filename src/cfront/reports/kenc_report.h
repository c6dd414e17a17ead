// The report entries of the analyzer: the C reports (report.h), the metrics
// export (metricscsv.h) and the class documentation (repc.h). Each reads its
// settings from the project keys, pushes them into the module that does the
// work and runs it under the host callback in its own run mode, clearing the
// callback on every way out.
#pragma once

#include "cfront/kenc_host.h"

// 0, or the run's status: 30 an output cannot be created, 32 a writer
// failed, 33 cancelled by the host.
int kencReport(KencHostCallback callback);

// The settings step of kencReport: which reports (the project's report
// table), the HTML output (Html, HtmlDir, HtmlOption, HtmlSplit), the text
// output (Report, Sep, SepPrefix, Text, TextFile), the comment style and
// the options RepDate, RepEmptyInv, RepFullFilenames, RepHideInactive and
// RepHideUnresolved.
void kenc_reportSettings();

// The metrics export into ExportMetricsFile (standard output when absent),
// with the options ExportMetricsFullFilenames, ExportMetricsFuncFilenames and
// ExportMetricsTitles. While it runs, a stop asked for through the
// database's time callback cancels it. 0, 30 the file cannot be opened, 32 a
// write failed, 33 cancelled.
int kencExportMetrics(KencHostCallback callback);

// The class documentation: text pages into ClassesText when
// ClassesTextStatus is on, the HTML site into ClassesHtml when
// ClassesHtmlStatus is on. 0, or 30 when the report failed or was cancelled.
int kencClassesReport(KencHostCallback callback);
