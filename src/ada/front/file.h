// The source files of the Ada analyzer (module file, "FILE module" in its
// texts).
//
// fileOpen loads a file's text from the analysis database's view of it (the
// stored copy of the current snapshot, else the file on disk), hands it to
// the generic pre-scan and the scanner, and makes the file the current one
// with its compilation context. A name is opened at most once between
// file_Init and file_Finish (names compare exactly). While a file is current
// the module keeps the ranges of lines the preprocessor skipped.
//
// Error codes (file_ErrGet; every operation but the getters sets it):
//   0   "No current error in the  FILE module."
//   103 "Specified file could not be opened."
//   104 "fclose returned error for given file pointer in FILE module."
//       (a name opened before in this analysis)
//   107 "No file is currently open in the file module."
#pragma once

#include <string>

#include "ada/decl/handles.h"

namespace ada {

struct Pass1Table;  // the generic units of a file, from the generic pre-scan

int file_Init();
void file_Finish();
// 0 and the file's compilation-context handle in *out (when given); 104 for a
// name opened before, 103 when its text cannot be loaded.
int fileOpen(const ASYMHandle& application, const std::string& name, ASYMHandle* out = nullptr);
// 0, or 107 without a current file.
int fileClose();
// 0 and the text with every CR that stands before a LF removed; 1 when the
// file is unknown or unreadable.
int fileLoadText(const std::string& name, std::string& text);
int fileHandleCurrent(ASYMHandle* out);
int fileNameCurrent(std::string& out);
// The name itself when it begins with '/', else joined to the working
// directory and normalised ("." and ".." resolved, repeated '/' removed).
std::string fileNameAbsolute(const std::string& name);

// Skipped lines of the current file, joined into ranges in the order given.
void file_SkippedLineAdd(int line);
// The first or next range; 0 and 0 at the end or without a current file.
void file_SkippedFirst(int* first, int* last);
void file_SkippedNext(int* first, int* last);

Pass1Table* file_GenericTable();
// Asked by the scanner at the end of its input: 1, end of input (files are
// never stacked).
int file_InputEnd();

// The prefix (may be null) followed by the text of the current error.
std::string fileErrPrint(const char* prefix);
int file_ErrGet();

}  // namespace ada
