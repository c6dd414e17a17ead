// The class documentation report: one page per C/C++ class, struct and
// union of the database, built from the entity's information view.
//
// The HTML output is a small site: a frame index (index.html) with a contents
// page (contents.html) beside one page per class under cl/, a style sheet,
// and the contents and project files (htmlhelp.hhc, htmlhelp.hhp, with
// absolute paths) from which the HTML Help compiler can build htmlhelp.chm;
// the compiler is not run here. The text output is one file per class, the
// view's whole field tree indented by depth.
//
// Classes are keyed by their short name: of several whose names are equal
// ignoring case, only the first of the entity list gets a page. Progress
// goes to the host callback with code 2 (the class's name and the fraction
// done); every directory or file that cannot be created or written goes to
// it with code 18 and stops the report. Module state, one report at a time.
#pragma once

#include <string>

struct InfoView;
struct KdbEntity;

// Writes the text pages into textDir and the HTML site into htmlDir; a null
// directory leaves that output out. 0 done, 1 stopped by a failure or a
// cancellation.
int repcClassesReport(const char* textDir, const char* htmlDir);

// Stops the running report before its next class.
void repcCancel();

// The text with every '&', '<', '>' and '"' replaced by "&amp;", "&lt;",
// "&gt;" and "&quot;". The result lives in one of two slots: each call
// replaces the older one, so the two newest results stay valid together.
const char* repc_htmlText(const char* text);

// The page writers of the report, for one class and its view: the HTML page
// cl/<name>.html and the text page <name>.txt. Failures are reported (code
// 18) and stop the report.
void repc_html(const std::string& htmlDir, KdbEntity* entity, InfoView* view);
void repc_text(const std::string& textDir, KdbEntity* entity, InfoView* view);
