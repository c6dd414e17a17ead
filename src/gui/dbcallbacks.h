// The callbacks through which the analysis database reaches the GUI from
// inside its long operations, on the GUI thread: the progress window shown
// while it resolves entities, the time callback that keeps the windows
// alive and carries a Cancel, and the handler of database input/output
// errors.
#pragma once

#include <string>

#include "kdb/kdb.h"

class StatusWindow;
class wxFont;

// The status window of the running generation, kept by the main window
// while a run goes on; none otherwise. dbTimeCallback reads its Cancel.
extern StatusWindow* generationStatusWindow;

// Keeps the font of the database's progress window and registers
// databaseProgressCallback, the time callback and the error callback with
// the database.
void installDatabaseCallbacks(const wxFont& font, KdbTimeCallback timeCallback,
                              KdbErrorCallback errorCallback);
// The database's progress: a fraction below 1 opens the progress window
// (no parent, a Cancel button, modal) when none is open; fractions in
// (0, 1] move its gauge; a negative one closes it. Pending events are
// processed each time. The answer is the window's cancel flag (0 without a
// window): nonzero asks the database to stop.
int databaseProgressCallback(const char* text, float fraction);
// The progress window while it is open, else none.
StatusWindow* databaseProgressWindow();
// Keeps the progress window's cancel flag and closes it, when it is open.
void closeDbProgressWindow();

// Dispatches the pending window events and answers 1 once the running
// generation's Cancel was pressed, else 0.
int dbTimeCallback(long seconds);
// The text of a database error of the kind (0 read, 1 write, 2 changed by
// another process, 3 corrupt) as dbErrorCallback shows it.
std::string dbErrorMessage(int kind, int retryAllowed);
// Asks "Retry" or "Exit" when a retry is allowed, else tells that the
// program must exit. Returns only for Retry; Exit and the end after the
// message end the process with status 1.
void dbErrorCallback(int kind, int retryAllowed);
