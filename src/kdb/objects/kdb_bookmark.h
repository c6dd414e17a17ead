// Bookmarks: bookmarked line numbers of source files, kept with the project.
//
// The bookmarks belong to the current database: per file (keyed by its
// absolute name, compared ignoring case) an ascending list of lines without
// duplicates. They are saved with the project settings under the key
// "Bookmarks" (attribute 501 in single-language databases) as texts of a file
// name, '@' and a line, loaded after every read of the settings and stored
// before every write when they changed. Listeners hear every change.
#pragma once

using BookmarkListener = void (*)();

// Once per process: hooks the loading and saving into the project settings.
void bookmarkInit();
void bookmarkAdd(int count, const char* file, const int* lines);
int bookmarkAddList(int count, const char* const* files, const int* lines);
// Removes one file's bookmarks, or all of them for no file.
void bookmarkDelete(const char* file);
void bookmarkSet(int count, const char* file, const int* lines);
void bookmarkSetList(int count, const char* const* files, const int* lines);
// The number of lines of a file and its list (ascending, ended by -1).
int bookmarkLines(const char* file, const int** lines);
// All bookmarks as parallel lists; module-owned until the next call.
int bookmarkList(const char* const** files, const int** lines);
void bookmarkAddListener(BookmarkListener listener);
void bookmarkNotify();

// The project settings' read and write hooks.
void MsgProjectRead();
void MsgProjectWrite();
