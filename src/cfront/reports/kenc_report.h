// The C report entry of the analyzer: the project's report settings pushed
// into the report module (report.h), then one report run under the host
// callback in the report run mode.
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
