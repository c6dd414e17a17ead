// The engine reports step of the publishing run: the analysis engine's own
// HTML and text reports (the C analyzer's for a C/C++ database, the Ada
// reports for an Ada database) written into the run's kenreports directory.
//
// The reports say what they work on through their message callback (the
// text in the file-name argument, with a progress fraction). Each text
// reaches the run's step callback indented by two blanks; a text equal to
// the one passed on just before is dropped, so a report that repeats its
// title while it progresses shows it once. Once the run has failed (an
// error or a cancel), the callback stops the reports through the engine's
// cancel entry.
#pragma once

#include <string>

// The step callback of the run: text and fraction; nonzero once the run
// failed.
using EngineStepCallback = int (*)(const char* text, float fraction);

// Points the engine's HTML output at directory (the project key HtmlDir;
// for Ada also Html on) and runs the reports. True when the report entry
// answered a non-zero status (or there is none, for an Ada database in a
// program without the Ada reports).
bool runEngineReports(EngineStepCallback step, const std::string& directory);

// The message callbacks handed to the C and the Ada report entries. Each
// keeps the last text it passed on.
int myKenCMsgFunc(int code, const char* file, int line, float fraction, const char* text);
int myKenAdaMsgFunc(int code, const char* file, int line, float fraction, const char* text);
