// The text output of the Ada reports: all reports one after the other in one
// file of pages of 80 by 60 with form feeds, page numbers and the date once;
// or each report in a file of its own in a directory (named by the prefix
// and the report's extension), each with the date.
//
// Order: reporttextBegin, then per report reporttext_ReportBegin, its lines
// (each group announced with reporttext_Need and counted with
// reporttext_Count), reporttext_ReportEnd; finally reporttextEnd.
//
// Process-wide state, one output at a time, one thread.
#pragma once

#include <string>
#include <string_view>

namespace adarep {

constexpr int kTextPageWidth = 80;
constexpr int kTextPageLength = 60;

// With a file: the single-file form, 1 when it cannot be opened. Without a
// file but with a directory: the separate-files form. 0 otherwise.
int reporttextBegin(const char* file, const char* directory, const char* prefix, int date);
// Opens the report's file (separate form), keeps the heading and writes it;
// the lines of the heading.
int reporttext_ReportBegin(const char* extension, const char* title, const char* subtitle);
// A new page when n more lines do not fit on the page (single-file form).
void reporttext_Need(int n);
// Counts n lines on the page; returns n.
int reporttext_Count(int n);
void reporttext_ReportEnd();
int reporttext_PageNumber();
// Whether each report goes to a file of its own (no page numbers).
bool reporttext_SeparateFiles();
// The date and time of now: "05 Mar 2007 09:07:03".
std::string reportDateText();
// Writes "Generated on: <date> <time>"; 1.
int reporttext_Date();
void reporttextEnd();
// Writes text to the open file (nothing when none is open).
void reporttext_Put(std::string_view text);

// The file of a report in the separate form: the prefix with its first "%s"
// replaced by the extension (as text), else "<prefix>.<extension>"; below
// the directory, normalised.
std::string reporttext_ReportPath(const std::string& directory, const std::string& prefix,
                                  const std::string& extension);

}  // namespace adarep
