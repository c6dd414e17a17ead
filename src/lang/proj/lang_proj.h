// The project settings model shared by every language profile.
//
// A project's settings are keys kept inside its database (kdb/kdb_project.h):
// a single-language database stores each key under its attribute id, a
// multi-language database under its name, a version-3 database not at all.
// Each language profile offers one getter and one setter per key; the
// getters supply the key's default when it is absent, so defaults are never
// stored and a project that never set a key reads the default of the program
// that reads it.
//
// This module holds what the profiles share: the dialect vocabulary, the
// typed key helpers the profiles' key tables expand into (lang_proj_keys.h),
// and what only a multi-language project has: the table of its source files,
// their dialects and libraries, the mapping of file extensions to languages,
// per-file dependencies, the analysis states of the files and the
// propagation of staleness along dependencies.
//
// Names, arrays and lists handed out live in buffers owned by the function
// that made them, replaced by its next call: callers copy what they keep.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lang/scan/lang_scan.h"

// ---- dialects ----
// LanguageDialect (lang/lang_scan.h, shared with the scanners of stored
// files): 0 none, 1 Ada83, 2 Ada95, 3 Ada05, 4 C, 5 C++, 6 C#, 7 Fortran77,
// 8 Fortran90, 9 Fortran95, 10 Java, 11 Jovial, 12 Pascal. The codes above
// 12 are lexer variants of Pascal that projects do not name.

// The dialect's name ("Ada83" ... "Pascal"); null for other codes.
const char* languageDialectName(int code);
// The dialect of a name, ignoring case ("ada_95", "cpp", "ftn_90", "delphi"
// ...); "ada" and "fortran"/"ftn" give the project's dialect of the language;
// anything else, and null, 0.
int languageDialectParse(const char* text);
// The KdbLanguage bit of a dialect (1 Ada, 2 C/C++, 4 C#, 8 Fortran,
// 16 Java, 32 Jovial, 64 Pascal); 0 for other codes.
int languageDialectBit(int code);
// The project's dialect of a language bit: "Ada_Language" for Ada and
// "Fortran_Language" for Fortran when set, else the bit's default dialect.
int mlProjLanguageDialect(int languageBit);
// Codes 1-3 set "Ada_Language", 7-9 "Fortran_Language"; others do nothing.
int mlProjSetDialect(int code);

// ---- the database the settings are read from ----
// 1 when the current database is multi-language / single-language.
int langProjIsMulti();
int langProjIsSingle();
// The language bits of the current database (0 when none is open).
int langProjDbLanguage();

// ---- typed key helpers (the profiles' generated getters use these) ----
// Status form: the store's answer (0 present); the default written on absence.
int langKeyGetByte(int id, const char* key, const char* file, int* value, int def);
int langKeyGetInt(int id, const char* key, const char* file, int* value, int def);
int langKeyGetString(int id, const char* key, const char* file, const char** value, const char* def);
// Lists: items null and count 0 on absence; the store's answer.
int langKeyGetList(int id, const char* key, const char* file, const char* const** items, int* count);
// Value form: the stored value or the default.
int langKeyByte(int id, const char* key, const char* file, int def);
const char* langKeyString(int id, const char* key, const char* file, const char* def);
// Appends one item to a stored list (no duplicate check); the setter's result.
int langKeyListAppend(int id, const char* key, const char* file, const char* item);

// A list of texts (a text may be none) that a getter owns and hands out as
// a null-terminated array until its next call.
class LangOwnedList {
 public:
  const char* const* assign(const char* const* items, int count);
  const char* const* view() const { return view_.data(); }
  int size() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<std::optional<std::string>> items_;
  std::vector<const char*> view_{nullptr};
};

// Comment style of a multi-language project ("CommentCollect" and
// "CommentStyle"): 1 before, 2 after or none.
int langProjCommentStyleMulti();
void langProjSetCommentStyleMulti(int style);

// Report tables: one byte key per report, reached by its title.
struct LangReportRow {
  const char* title;
  int id;
  const char* key;
  int def;
};
// Titles and flags of every row, in arrays the caller's buffers own.
int langProjGetReports(const LangReportRow* rows, int rowCount, LangOwnedList& titles, std::vector<int>& flags,
                       const char* const** outTitles, const int** outFlags, int* count);
// The row of a title (exact compare), or null.
const LangReportRow* langProjReportRow(const LangReportRow* rows, int rowCount, const char* title);

// The metric names of a stored list key that name a metric of the language
// bit, or every metric of the language when the key is absent; the count.
int langProjMetricNames(int id, const char* key, int languageBit, LangOwnedList& owned, const char* const** names,
                        int* count);

// Opens a database file with its file records and makes its settings current
// (0, or the status of the open or of loading the settings, and then nothing
// is left open) / closes the current one. They stand in for the database open
// and close of the database interface, which builds the full open path.
int langProjDbOpen(const char* path);
void langProjDbClose();

// ---- multi-language list keys (protected resources, privileged access) ----
int mlProjGetAutoIncludes(const char* const** items);
void mlProjSetAutoIncludes(const char* const* items, int count);
void AddAutoInclude(const char* item);
int mlProjGetClasspath(const char* const** items);
void mlProjSetClasspath(const char* const* items, int count);
void AddClasspath(const char* item);
int mlProjGetDefines(const char* const** items);
void mlProjSetDefines(const char* const* items, int count);
void AddDefine(const char* item);
int mlProjGetIncludes(const char* const** items);
void mlProjSetIncludes(const char* const* items, int count);
void AddInclude(const char* item);
int mlProjGetUndefines(const char* const** items);
void mlProjSetUndefines(const char* const* items, int count);
void AddUndefine(const char* item);
int mlProjGetExtensions(const char* const** items);

// A list key that a multi-language project keeps in one of the protected
// resources above and a single-language project under the profile's id:
// Get answers 0 when the list is present, Set and Add 0 when written.
struct LangMlList {
  int (*get)(const char* const** items);
  void (*set)(const char* const* items, int count);
  void (*add)(const char* item);
};
extern const LangMlList kLangMlDefines;
extern const LangMlList kLangMlIncludes;
int langMlListGet(const LangMlList& list, int id, const char* key, const char* const** items, int* count);
int langMlListSet(const LangMlList& list, int id, const char* key, const char* const* items, int count);
// Appends without a duplicate check.
int langMlListAdd(const LangMlList& list, int id, const char* key, const char* item);

// ---- source files of a multi-language project ----
struct MlProjFile {
  std::string name;     // as written in the project
  std::string absName;  // ConvertRELtoABS of the name
};

// Rebuilds the file table from "Sources"; clears the dirty flag.
void mlProjGetSources();
// Writes the written names, in table order, as "Sources" when dirty.
void Write();
MlProjFile* mlProjFileAdd(const char* name);
MlProjFile* mlProjFileLookup(const char* name);
const char* mlProjFileName(const char* name, int absolute);
void mlProjFileRemove(const char* name);
// 1 when the file table is dirty (Sources must be rewritten).
int mlProjFilesDirty();
int mlProjAddFile(const char* name);
int mlProjFileReset(const char* name);
void mlProjDeleteFile(const char* name);
const char* ConvertRELtoABS(const char* name);
const char* mlProjFileNameRel(const char* path);
// Counts (names null) or lists the files whose dialect's bit is in the mask
// (63: every file).
int List(const char* const** names, int languageMask, int absolute);
int CheckStates(const char* const** names, const int** states, int languageMask, int absolute);
// 5 analysed and unchanged, 0 changed, 1 stale (propagation only), 2 no
// database record, 4 not on disk, 3 not in the project.
int mlProjFileState(const char* name);
int mlProjGetParseDepends(const char* file, const char* const** names);
void SetDepends(const char* file, const char* const* names, int count);
const char* mlProjGetLibrary(const char* file);
void mlProjSetLibrary(const char* file, const char* library);
int mlProjFileIsStandard(const char* file);
// While an analysis pass runs: refreshes the data version, then deletes the
// database records of files not in the project and of non-system files gone
// from disk. 0 or a store status.
int mlProjPurgeFiles();

// The database file records the states are measured against: by default the
// records of the current database state's file database. Another source may
// be installed (null restores the default): the time word of the record of a
// name (0 when there is none, with *time set), and setting that time word to
// 0 (the call's result).
using MlProjFileTimeFn = int (*)(const char* name, long* time);
using MlProjFileResetFn = int (*)(const char* name);
void mlProjSetFileRecordHooks(MlProjFileTimeFn time, MlProjFileResetFn reset);

// ---- dialects of files, extensions ----
int mlProjFileDialect(const char* file);
void mlProjSetFileDialect(const char* file, int code);
void AddExtension(const char* extension, int code);
void mlProjAddExtensionByName(const char* extension, const char* name);
void mlProjSetExtensions(const char* const* extensions, const int* codes, int count);
void mlProjSetExtensionsByName(const char* const* extensions, const char* const* names, int count);

// ---- staleness ----
// Marks every file that depends, directly or through others, on a file whose
// state is not `unchanged` with `stale` (when it was unchanged). The
// dependencies of a file come from `depends` (count, names).
using LangProjDependsFn = int (*)(const char* file, const char* const** names);
void langProjDependsStates(const char* const* names, int* states, int count, int unchanged, int stale,
                           LangProjDependsFn depends);
void mlProjDependsStates(const char* const* names, int* states, int count);

// ---- file helpers of the profiles ----
// The text of a tagged allocation (util/mem.h), which is freed; "" for null.
std::string langTakeText(char* text);
// The regular files of a directory (full paths, in name order); none when it
// cannot be read. Subdirectories are not descended.
std::vector<std::string> langRegularFiles(const std::string& dir);
// The absolute path of a file with each component in its on-disk case.
std::string langRealAbsolute(const std::string& path);
// A directory without one trailing separator.
std::string langWithoutTrailingSeparator(std::string dir);

// ---- installation ----
// Registers the multi-language file table with the project store (read and
// write hooks, the file-name resolver). Called by langInstall.
void langProjInstall();
