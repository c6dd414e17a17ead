// The parts of the HTML report site below reporthtml.h: opening and closing
// report pages, the table of contents, page splitting, the link rules, the
// cache of existing annotated source pages and the syntax colours.
//
// Split modes: 0 one page per report, 1 one page per initial letter
// ("Non-Alpha", "A" .. "Z"), 2 pages of a fixed number of entries, each page
// named by its number. Everything here works on the one HTML state that
// reporthtmlBegin sets up and reporthtmlEnd ends.
//
// Process-wide state, one thread.
#pragma once

#include <string>
#include <vector>

#include "util/text/report_pages.h"

struct Ls;
struct KdbEntity;

// --- Site frame
// Makes report `base`'s page current (the current report's entity list, its
// letter marks or page-start table, a new current page -1) and, for a
// single-page report with entries, opens "<dir>/<base>.html". Nonzero when
// the report may write.
int reporthtml_Open(const char* base);
// Ends the current report's page(s).
void reporthtml_Close();
// One table-of-contents line: a link to page `page` unless the current
// report is empty; the title is kept for the titles of split pages.
void reporthtml_TOC_WriteEntry(const char* page, const char* title);
// The entity index (when the dictionary is enabled), the date line and the
// end of the table of contents.
void reporthtml_TOC_Close();
// Makes report `index` (0..18) current for the next reporthtml_Open.
void reporthtml_SetReport(int index, int split, int metricsTable);

// --- Splitting
// The page-start names of one report's sorted entity list (mode 2).
std::vector<std::string> SetEntCountIndex(Ls* entities);
void EntindexCleanup();
// The page of a display name in report `report` (mode 2: its page-start
// table, 1..15, else the current one; otherwise the letter index 0..26).
int reporthtml_PageOf(int report, const char* name);
// 0 stay, 1 a new page was opened, -1 the new page did not open.
int reporthtml_PageSwitch(const char* name);
// Writes the page index of the current split page (two pages or more).
void reporthtml_PageIndex();
// The letter of letter page i (0 "Non-Alpha", 1..26 "A".."Z").
const char* reporthtml_Letter(int page);

// --- Links. Every text in the results is escaped for HTML.
int reporthtml_Linkable(KdbEntity* entity);
std::string reporthtml_DictionaryLink(const char* text, KdbEntity* entity);
// The same link appended to `link`, for rows assembled in one buffer.
void reporthtml_AppendDictionaryLink(std::string& link, const char* text, KdbEntity* entity);
// 1 function, 2 macro, 3 object, 4 class/type cross reference; 0 none.
int reporthtml_LinkKind(KdbEntity* entity);
// The "[xref]" link line of the entity's cross reference entry, or "".
std::string reporthtml_XrefLink(KdbEntity* entity);
std::string reporthtml_FileLink(const char* name, const char* line, KdbEntity* entity);
void reporthtml_AppendFileLink(std::string& link, const char* name, const char* line, KdbEntity* entity);
// The file an entity's location line belongs to: where it is defined, else
// declared (a file is its own location).
KdbEntity* reporthtml_LocationFile(KdbEntity* entity);
// The annotated source page of a file entity: its name relative to the site
// ("<anchor>.html") and whether it exists.
std::string reporthtml_SourcePage(KdbEntity* file);
int reporthtml_SourcePageExists(KdbEntity* file);

// --- Found annotated source pages (sorted, at most one entry per file)
int FindIfFileAlreadyFoundOrAddtoList(const char* path);
void DeleteFilesLoadedList();
void reporthtml_SizeFilesLoadedList(int capacity);

// --- Syntax colours
// The name and the colour (six upper-case hexadecimal digits).
using annotatecolor = ReportColour;
// Appends one record per "name,flag,red,green,blue" line.
void SyntaxColors_Gethexcolorsfromformatlines(const char* const* lines, int count);
const std::vector<annotatecolor>& reporthtml_Colors();
void reporthtml_ColorsClear();
// The colour of the first record of that name, or null; its class (1-based
// position), or 0.
const char* reporthtml_ColorLookup(const char* name);
int reporthtml_ColorClass(const char* name);

// --- Annotated source
int reporthtmlSourceAnnotate(KdbEntity* file, const char* path);
int reporthtmlAsmAnnotate(KdbEntity* file, const char* path);
void reporthtml_create_htmlframe_file_for(KdbEntity* file);
// The frame page's directory below the output directory and its depth, from
// a relative file name: ':' becomes '_', "", "." and ".." components and a
// root are dropped so the page stays inside the output directory.
std::string reporthtml_FrameDir(const char* rel, int* depth);

// --- Escaping
std::string reporthtml_Escape(const char* text);
// Appends the character, escaped as reporthtml_Escape does.
void reporthtml_AppendEscaped(std::string& out, char c);
// Appends the text escaped (nothing for a null text).
void reporthtml_AppendEscapedText(std::string& out, const char* text);
