// The functions through which the GUI program reaches the analysis engine
// without knowing its modules: the paths of the HTML output and of the Ada
// standard library sources, opening a project's database with a result the
// GUI can act on, and closing a project.
//
// Texts returned as const char* live in a buffer of this module that the
// next call of the same function replaces.
#pragma once

#include <string>

// "<directory>/<name>_html", normalised; null when either is null.
const char* mainiAppendHtmlDir(const char* directory, const char* name);
// "<directory>/index.html", normalised; null for a null directory.
const char* mainiGetHtmlIndex(const char* directory);
// The directory of the Ada standard library sources in the home directory
// ("conf/kenwise/ada/ada83" or ".../ada95", after the project's Ada dialect)
// when the open database holds Ada alone; null otherwise.
const char* mainiGetLibrarySrcDir();

// What maini_OpenDatabase reports in *code.
enum MainiOpenCode : int {
  MAINI_OPEN_OK = 0,
  MAINI_OPEN_CORRUPT = 1,
  MAINI_OPEN_UNKNOWN_VERSION = 4,
  MAINI_OPEN_OLD_VERSION = 6,
  MAINI_OPEN_FAILED = 8,
};

// Opens the database at path as the current database. Returns 1 when a
// database is open afterwards, else 0. *code (see MainiOpenCode) and
// *message (empty for none) tell the GUI what to do: a database of an old
// or unknown version is open but needs rebuilding (codes 6 and 4). A null
// path gives 0, code 0 and no message. message and code may be null.
int maini_OpenDatabase(const char* path, std::string* message, int* code);

// Destroys every diagram and closes the current database.
void mainiCloseProject();
// At program start: makes the diagram layer's process-wide lists.
void mainiInit();
