// Paths, directory listings and patterns of the GUI: splitting filter
// lists, listing files and sub-directories, the on-disk letter case of a
// path, file times, the folder chooser, and the compiled patterns behind
// the text marking and the type-ahead search of the list dialogs.
#pragma once

#include <ctime>
#include <optional>
#include <regex.h>
#include <string>
#include <vector>

class wxWindow;

// The items of a list separated by ',', ';', '|' or blanks; empty items
// are dropped. None or "" gives an empty list.
std::vector<std::string> splitPathList(const char* text);
// The number of separators ('/' or '\\') in the path.
int pathDepth(const char* path);

// Appends "<directory>/<file>" for every file (not directory) of the
// directory whose name matches one of the names; a name may hold '*' and
// '?', and letters compare without regard to case. A trailing separator of
// the directory is ignored; the caller's text is not changed.
void listDirectoryFiles(const std::string& directory, std::vector<std::string>& out,
                        const std::vector<std::string>& names);
// 1 when the directory exists and can be read.
int listDirectory(const std::string& directory);
// Appends "<directory>/<name>" for every sub-directory whose name does not
// begin with '.'; one level only.
void listDirectoryTree(const std::string& directory, std::vector<std::string>& out);

// The on-disk name of the path's last component when it differs only in
// letter case (an entry of exactly the given name wins): 1 with the name.
int realCaseName(const std::string& path, std::string& name);
// The path with every existing component in its on-disk letter case, "/"
// between components, "." steps left out and ".." steps kept, a trailing
// separator dropped. 1 with the new text when it differs from the path.
int guiPathRealCase(const char* path, std::string& result);

// 1 with the last modification time when the file exists; else 0.
int fileModTime(const char* path, time_t* time);
// The 26-character text of the time ("Thu Jan  1 00:00:00 1970\n").
std::string timeText(time_t time);

// The folder chooser titled "Select a folder": the chosen folder, or none.
std::optional<std::string> SelectFolderDialog(wxWindow* parent, const char* start);

// Compiles "(<text>)" as a case-sensitive extended expression: 1 when compiled.
int compileGroupPattern(const char* text, regex_t* pattern);
// The end offset of the first match (its start in *start when given), or 0.
int firstMatch(const char* text, const regex_t* pattern, int* start);

// The process's search pattern: the text with '*' and '?' as wildcards and
// every other character literal, ignoring case when asked. 1 when compiled.
int setSearchPattern(const char* text, int ignoreCase);
// 1 when the whole text matches the search pattern; for none, 1 when the
// pattern's text is missing or empty.
int matchesSearchPattern(const char* text);
