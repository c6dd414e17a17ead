// The expression module of the Ada analyzer (prefix exp): the semantic
// actions that the parser's rules call, and the module's start, end, per-file
// and error entries that the analysis driver and the source-file module use.
//
// Until the semantic actions are written, the module is a placeholder: every
// entry succeeds and does nothing, the error code stays 0 until expErrSet
// sets it, and every handle it gives out is the null handle. The semantic
// actions that the parser calls are in exp_actions.h.
#pragma once

#include <string>

#include "ada/decl/handles.h"

namespace ada {

// Error callback: reports a fatal error text; returns the host's answer.
using ExpErrorCallback = int (*)(const char* text);
// File error callback: reports the current file after a fatal error.
using ExpFileErrorCallback = void (*)();

// Starts the module with the declaration store and the two callbacks.
void expInit(ALStore* store, ExpErrorCallback error, ExpFileErrorCallback fileError);
// Releases the module.
void exp_Finish();
// Creates the library declaration of that name; 0 or the EXP error code.
int exp_LibraryCreate(ALStore* store, const char* library);
// The compilation-context handle of the current library; 0 or the error code.
int exp_FileContextSet(ASYMHandle* out);
// Resets the per-file state after a file's parse.
void exp_FileStart(const ASYMHandle& handle);
// Creates the compilation context of a file from the application context;
// 0 and its handle in *out, or the error code.
int expCompilation(const ASYMHandle& application, const char* file, ASYMHandle* out);

// The module's current error: code (0 none), setting (a text longer than 256
// characters is cut to its first 254), clearing (the text stays), text,
// printer.
int expErrGet();
void expErrSet(int code, const char* text);
void expErrClear();
const char* expErrText();
// The prefix (may be null) followed by the message of the current code:
// "No current error in the  EXP module." for code 0.
std::string expErrPrint(const char* prefix);

}  // namespace ada
