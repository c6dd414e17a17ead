// Keeping a project in step with the Visual C++ workspace, project or
// solution it imports its files, macros, include directories and forced
// includes from.
//
// The synchronisation remembers what it imported last time in the project
// keys C_MSVCSources (the files) and, per file, C_MSVCDefines, C_MSVCIncludes
// and C_MSVCAutoIncludes, so that it takes out of the project's own lists
// exactly what disappeared from the Visual C++ files and adds what is new
// there; entries the user added by hand are never touched. Changes stay in
// memory until the caller saves the project.
//
// A file of the model that cannot be read (the named file, or a project that
// a workspace or solution lists) leaves the project unchanged: the
// synchronisation reports the file (host message 19 while a host callback
// is installed) and keeps every imported file and entry.
#pragma once

#include <string>

// kenc_msvcSync: 1 when a project setting changed, else 0.
int kencMsvcSync();
int kenc_msvcSync();
// Undoes the import; with keepFiles the imported files stay in the project's
// file list. Always 0.
int kencMsvcRemove(int keepFiles);
void kenc_msvcRemove(int keepFiles);
// The file that the last synchronisation could not read, empty when it read
// everything.
const std::string& kencMsvcUnreadable();
