// Operations that the Java, Pascal, Jovial, Fortran and C# profiles share:
// creating a project database, its source files and their states, the
// report switches, the metric names selected for export, adding and removing
// files, libraries and saving.
//
// Each profile describes itself once in a LangFurtherProfile (language bit,
// dialect, key ids, report rows) and its public operations forward to these
// functions. The profile record also owns the results the operations hand
// out: they stay valid until the next call of the same operation.
#pragma once

#include <string>
#include <vector>

#include "lang/proj/lang_proj.h"

struct LangFurtherProfile {
  LangFurtherProfile(int bit, int openFiles, int exportMetrics, const LangReportRow* rows, int rowCount)
      : languageBit(bit), openFilesId(openFiles), exportMetricsId(exportMetrics), reports(rows), reportCount(rowCount) {}

  int languageBit;
  int openFilesId;
  int exportMetricsId;
  const LangReportRow* reports;
  int reportCount;

  // Results handed out by the operations.
  LangOwnedList metrics;
  LangOwnedList reportTitles;
  std::vector<int> reportFlags;
  LangOwnedList sources;
  LangOwnedList stateNames;
  std::vector<int> states;
};

// Creates the database with the dialect, opens it, applies the new-project
// defaults (may be null), saves and closes it: 0 or the first failing status.
int langFurtherCreate(const char* path, int dialect, void (*defaults)(const void* arg), const void* arg);

// Source files of the language as copies owned by the profile. With all 0
// the files that belong to a library are left out. Returns the count.
int langFurtherGetSources(LangFurtherProfile& profile, int all, const char* const** names, int* count,
                          int absolute);
// Source files with their analysis states, copies owned by the profile; with
// all 0 the library files are left out. Returns the count.
int langFurtherSourceStates(LangFurtherProfile& profile, int all, const char* const** names, const int** states,
                            int* count, int absolute);

// The report rows' titles and switches (absent switches read as the row's
// default), in table order without a terminator.
int langFurtherGetReports(LangFurtherProfile& profile, const char* const** titles, const int** flags, int* count);
// The switch of the row of the title (exact compare); a title not in the
// table leaves *flag as it was / writes nothing.
void langFurtherGetReportEnabled(const LangFurtherProfile& profile, const char* title, int* flag);
void langFurtherSetReportEnabled(const LangFurtherProfile& profile, const char* title, int flag);
void langFurtherSetReports(const LangFurtherProfile& profile, const char* const* titles, const int* flags,
                           int count);

// The stored export selection limited to the language's metrics, or every
// metric of the language when none is stored. Returns the count.
int langFurtherGetMetrics(LangFurtherProfile& profile, const char* const** names, int* count);

int langFurtherGetOpenFiles(const LangFurtherProfile& profile, const char* const** names, const int* lists[6]);
int langFurtherSetOpenFiles(const LangFurtherProfile& profile, const char* const* names,
                            const int* const lists[6], int count);

// Adds a source file and, when a library is given, sets it: the library
// setter's result then, else the add's.
int langFurtherAddFile(const char* file, const char* library);
// The file's library (null when none), also written to *library when given.
const char* langFurtherGetLibrary(const char* file, const char** library);

// The comment-association style of a multi-language project: `uncollected`
// when "CommentCollect" is absent or reads 0, else 2 when "CommentStyle" is
// "after" (any case) and 1 otherwise.
int langFurtherCommentStyleMulti(int uncollected);

// Whether the text ends in "/bin" or "\\bin", in any mix of case (an entry of
// "PATH" naming an installation's program directory).
bool langEndsWithBin(const std::string& text);

// ---- the operations every further profile offers in the same shape ----
// Declared and defined per profile prefix P; PROFILE is the profile's
// LangFurtherProfile record.
#define LANG_FURTHER_DECLARE_COMMON(P)                                                  \
  int P##Save();                                                                        \
  int P##GetReports(const char* const** titles, const int** flags, int* count);         \
  void P##GetReportEnabled(const char* title, int* flag);                               \
  void P##SetReportEnabled(const char* title, int flag);                                \
  void P##SetReports(const char* const* titles, const int* flags, int count);           \
  int P##GetMetrics(const char* const** names, int* count);                             \
  int P##SetExportMetrics(const char* const* names, int count);                         \
  int P##DeleteFile(const char* file);                                                  \
  int P##FileState(const char* file, int* state);                                       \
  void P##SetFileList(const char* const* names, int count);                             \
  int P##CheckStates();                                                                 \
  int P##GetOpenFiles(const char* const** names, const int* lists[6]);                  \
  int P##SetOpenFiles(const char* const* names, const int* const lists[6], int count);

#define LANG_FURTHER_DEFINE_COMMON(P, PROFILE)                                                             \
  int P##Save() { return kdb_pDbSave(); }                                                                  \
  int P##GetReports(const char* const** titles, const int** flags, int* count) {                           \
    return langFurtherGetReports(PROFILE, titles, flags, count);                                           \
  }                                                                                                        \
  void P##GetReportEnabled(const char* title, int* flag) { langFurtherGetReportEnabled(PROFILE, title, flag); } \
  void P##SetReportEnabled(const char* title, int flag) { langFurtherSetReportEnabled(PROFILE, title, flag); } \
  void P##SetReports(const char* const* titles, const int* flags, int count) {                             \
    langFurtherSetReports(PROFILE, titles, flags, count);                                                  \
  }                                                                                                        \
  int P##GetMetrics(const char* const** names, int* count) { return langFurtherGetMetrics(PROFILE, names, count); } \
  int P##SetExportMetrics(const char* const* names, int count) {                                           \
    return kdb_pSetStringList((PROFILE).exportMetricsId, "ExportMetrics", nullptr, names, count);          \
  }                                                                                                        \
  int P##DeleteFile(const char* file) { return kdb_pSourceDelete(file); }                                  \
  int P##FileState(const char* file, int* state) { return kdb_pSourceState(nullptr, file, state, nullptr); } \
  void P##SetFileList(const char* const* names, int count) { kdb_pSetFileList(names, count); }             \
  int P##CheckStates() { return kdb_pPurgeFiles(); }                                                       \
  int P##GetOpenFiles(const char* const** names, const int* lists[6]) {                                    \
    return langFurtherGetOpenFiles(PROFILE, names, lists);                                                 \
  }                                                                                                        \
  int P##SetOpenFiles(const char* const* names, const int* const lists[6], int count) {                    \
    return langFurtherSetOpenFiles(PROFILE, names, lists, count);                                          \
  }

// The per-file library pair (every further profile but Jovial's).
#define LANG_FURTHER_DECLARE_LIBRARY(P)                              \
  const char* P##GetLibrary(const char* file, const char** library); \
  int P##SetLibrary(const char* file, const char* library);
#define LANG_FURTHER_DEFINE_LIBRARY(P)                                                                     \
  const char* P##GetLibrary(const char* file, const char** library) { return langFurtherGetLibrary(file, library); } \
  int P##SetLibrary(const char* file, const char* library) { return kdb_pSetLibrary(file, library); }
