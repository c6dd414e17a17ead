// The C reports as plain text: one file broken into pages of 80 columns by
// 60 lines with a page header per page, or one file per report (named by a
// prefix and the report's suffix) without paging.
//
// The report run starts and ends the text output; the report writers call
// the per-report operations of reporttextPages() with the values to print.
// Write errors are not ignored: a report's end answers 1 when its output
// could not be written, and reporttextEnd answers 1 when closing the one
// file failed.
//
// Process-wide state, one thread.
#pragma once

class ReportPages;

// One-file mode when path is set (returns 1 when it cannot be opened, else
// 0); otherwise one file per report under directory with prefix. date: the
// first page header carries the generation date.
int reporttextBegin(const char* path, const char* directory, const char* prefix, int date);
// Closes the open file and leaves no mode set: 0, or 1 when the file could
// not be written or closed.
int reporttextEnd();
// The text page writer of reports 1 to 18, valid between begin and end.
ReportPages* reporttextPages();

// --- The module's own steps, also used by its tests.
// Page width and length.
enum : int { REPORTTEXT_WIDTH = 80, REPORTTEXT_LENGTH = 60 };
// The suffix naming report `report`'s file in the per-report mode, and the
// title of its page header; null outside 1..18.
const char* reporttextSuffix(int report);
const char* reporttextTitle(int report);
// One-file mode: a page header when n more lines do not fit on the page.
void reporttext_need(int n);
// Counts n lines as used on the page; returns n.
int reporttext_used(int n);
// Writes the page header of the current title; the number of lines counted.
int reporttext_pageHeader();
// Makes the title current and writes a page header; its line count.
int reporttext_title(const char* title);
// Per-report mode: opens the report's file; 1 (after host code 18 with the
// name) when it cannot be opened or its name is too long.
int reporttext_sepOpen(const char* suffix);
// Per-report mode: closes the report's file; 1 when writing it failed.
int reporttext_sepClose();
int reporttext_declaredAs(const char* text);
int reporttext_refLine(const char* kind, const char* file, const char* line, const char* entity,
                       int pad);
int reporttextDD(const char* name, const char* kind, const char* file, const char* line,
                 const char* comment);
