// The HTML report site of the C reports: the frame of the site (frameset,
// table of contents, title, glossary, entity index), page splitting and the
// link rules, the report pages and the annotated source pages.
//
// The report run (report.h) starts the set with reporthtmlBegin after its
// selections and ends it with reporthtmlEnd, also after a failed writer.
// Between them the report writers write through reporthtmlPages(). A page
// that cannot be opened sends host code 18 with its path and cancels the run.
//
// Process-wide state, one thread.
#pragma once

struct KdbEntity;
class ReportPages;

void reporthtmlBegin(const char* directory, int mode, int splitSize, int date);
void reporthtmlEnd();
// The HTML page writer of reports 1 to 18, valid between begin and end.
ReportPages* reporthtmlPages();
// The annotated source page of one file (and its frame page): the C/C++
// page for a file of language C or C++, the assembler page otherwise.
// Returns the number of lines written.
int reporthtmlAnnotatedSource(KdbEntity* file, const char* path);
