// Console progress and error reporting of the project run.
//
// Everything goes to standard output. kencProgressCB is the host callback
// the C analyzer reports through; kencError and kencDbError end a project
// run (after closing the database), kencWarning only tells.
#pragma once

// The analyzer host callback: prints what the output switches of the run
// ask for; always 0 (never cancels).
int kencProgressCB(int code, const char* file, int line, float fraction, const char* text);

// "Error: ", the message (a constant format with up to two texts), the help
// hint; closes the database; exit status 1.
[[noreturn]] void kencError(const char* format, const char* a = nullptr, const char* b = nullptr);
// Returns for status 0; else "Error: " and the status's text, closes the
// database, exit status 1.
void kencDbError(int status);
// The text kencDbError prints for a status.
const char* kencDbErrorText(int status, char* buffer, int size);
// "Warning: " and the message.
void kencWarning(const char* format, const char* a = nullptr, const char* b = nullptr);

// Whether the analysis refused a file (too large to analyse).
bool kencFilesRefused();

// Resets the remembered name and the last percentage (a new run).
void kencProgressReset();
// Sources that the analysis since the last reset could not load (code 19).
int kencOpenFailures();
