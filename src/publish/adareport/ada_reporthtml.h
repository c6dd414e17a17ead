// The HTML site of the Ada reports: the frameset, the table of contents, the
// title, glossary and entity index pages, the report pages split by initial
// letter (mode 1) or by a number of entities (mode 2), the index bar of split
// pages, the links into the data dictionary and to lines of the annotated
// source pages, and the annotated source pages with their frame pages.
//
// Kept apart from the C reports' site (namespace adarep): both are linked
// into the publisher. Every text from the database (names, types, titles,
// paths) is escaped for its place.
//
// Order: reporthtmlBegin, then each report (reporthtml_ReportOpen, its
// table-of-contents entry, its lines with reporthtml_PageSwitch before each
// entity, reporthtml_ReportClose), then reporthtmlEnd.
//
// Process-wide state, one site at a time, one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "publish/adareport/ada_report_shared.h"
#include "util/text/report_pages.h"

struct KdbEntity;

namespace adarep {

// --- Site
void reporthtmlBegin(const char* directory, int splitMode, int splitCount, int date);
void reporthtmlEnd();
// Makes the row the current report and prepares its split; when it is not
// split, opens "<dir>/<base>.html". Nonzero when the report can be written.
int reporthtml_ReportOpen(int row, const char* base);
// The report's table-of-contents entry: unlinked when its list is empty.
void reporthtml_TOC_WriteEntry(const char* page, const char* title);
// The table-of-contents page name of the current report.
std::string reporthtml_TOC_PageName(const char* base);
// Before the lines of an entity paged under `name`: 0 write on the current
// page, 1 a new page was opened, -1 the page did not open (skip the lines).
int reporthtml_PageSwitch(const char* name);
void reporthtml_ReportClose();
// The head of an unsplit report page with the title (escaped).
std::string reporthtml_GenericHead(const std::string& title);
// The current report is a metrics table (its pages end with "</table>").
void reporthtml_SetTableMode(bool on);
// Writes to the current report's open page (nothing when none is open).
void reporthtml_Put(std::string_view text);
bool reporthtml_SplitActive();
// The file name (without directory) of the open report page, or "" when no
// page is open.
std::string reporthtml_PageFileName();

// --- Splitting
// The page-start names of a row's list in split mode 2.
std::vector<std::string> SetEntCountIndex(int row, const EntityList& list, int splitCount);
// The page start names of a sorted list of names: a page is full after
// splitCount names; the next page starts at the first later name that differs
// from the last one on the full page; when only equal names remain, they make
// one last page of their own.
std::vector<std::string> pageStartNames(const std::vector<std::string>& names, int splitCount);
// The page of a name in a row's pages.
int reporthtml_PageOf(int row, const char* name);

// --- Links (HTML texts, escaped)
int reporthtml_InDictionary(KdbEntity* entity);
std::string reporthtml_DictionaryLink(const char* text, KdbEntity* entity);
std::string reporthtml_Print_FileLinkFromFileEntity(const char* fileName, const char* line, KdbEntity* file);
std::string reporthtml_Print_FileLinkFromEntity(const char* text, const char* line, KdbEntity* entity);
std::string reporthtml_Print_LineLink(const char* line);
// Whether a site file exists, through the cache of pages asked about.
int FindIfFileAlreadyFoundOrAddtoList(const char* path);

// --- Annotated source pages
// Writes the file's page and its frame page; the file's line count.
int reporthtmlSourceAnnotate(KdbEntity* file, const char* longName);
void reporthtml_create_htmlframe_file_for(KdbEntity* file);

// --- Annotation colours
using AnnotateColour = ReportColour;
void SyntaxColors_Gethexcolorsfromformatlines(const char* const* lines, int count);
const char* reporthtml_ColourOf(const char* name);
int reporthtml_ClassOf(const char* name);
// The colour list and the named colours from the project settings.
void reporthtml_ReadColours();
void reporthtml_FreeColours();
const std::vector<AnnotateColour>& reporthtml_Colours();

}  // namespace adarep
