// What the report run (report_run.cpp) needs of the table and the outputs
// kept in report.cpp. Not for other modules.
#pragma once

#include "cfront/reports/report_writers.h"

struct Ls;

int report_Enabled(int index);
ReportWriter report_RowWriter(int index);
// Replaces the entity list of the row (the row owns it from now on).
void report_SetEntities(int index, Ls* entities);
// The outputs as set: null when that output is off.
const char* report_HtmlDirectory();
int report_HtmlMode();
int report_HtmlSplit();
const char* report_TextFile();
const char* report_SeparateDirectory();
const char* report_SeparatePrefix();
// The longest short file name and the longest names of the three unused
// selections, for the paddings. The selection of an enabled unused report
// becomes its row's entity list.
void report_ComputeWidths();
// Frees the row lists, disables every row, clears the widths and the
// outputs; the options stay.
void report_ResetState();
