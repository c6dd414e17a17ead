// The C reports as plain text: one file broken into pages of 80 columns by
// 60 lines with a page header per page, or one file per report (named by a
// prefix and the report's suffix) without paging.
//
// Process-wide state, one thread.
#pragma once

class ReportPages;

// One-file mode when path is set (returns 1 when it cannot be opened, else
// 0); otherwise one file per report under directory with prefix. date: the
// first page header carries the generation date.
int reporttextBegin(const char* path, const char* directory, const char* prefix, int date);
void reporttextEnd();
// The text page writer of reports 1 to 18, valid between begin and end.
ReportPages* reporttextPages();
