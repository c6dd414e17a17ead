// The GUI's model of the one open project: working copies of the project
// keys that the configuration dialogs edit (texts, flags, lists), names
// derived from the project's path, the project's language, and the
// accessors through which every window reads and writes the project keys
// of the open analysis database (over the C/C++ profile's getters and
// setters). Dialogs change the copies; WriteSettings puts them back into the
// project keys in memory; CheckSaveState writes the database file.
//
// Both constructors (CreateDefaults, LoadDefaults) expect the project's
// database to be open: they read its language and its keys.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IniFile;
class wxWindow;

namespace Asm {
class Project;
}

// Language codes of GuiProject::language.
enum GuiLanguage {
  GUI_LANG_UNKNOWN = 0,
  GUI_LANG_CPP = 1,
  GUI_LANG_ADA = 2,
  GUI_LANG_FORTRAN = 3,
  GUI_LANG_JAVA = 4,
  GUI_LANG_JOVIAL = 5,
  GUI_LANG_PASCAL = 6,
};

class GuiProject {
 public:
  // ---- construction ----
  // The model of a project just created at path; with saveNow its working
  // copies are written to the project keys at once (WriteSettings).
  static std::unique_ptr<GuiProject> CreateDefaults(const char* path, int saveNow, IniFile* optionFile);
  // The model of an existing project opened from path.
  static std::unique_ptr<GuiProject> LoadDefaults(const char* path, IniFile* optionFile);
  // An empty model: the fields' starting values, nothing read.
  GuiProject();
  ~GuiProject();
  GuiProject(const GuiProject&) = delete;
  GuiProject& operator=(const GuiProject&) = delete;

  // ---- language ----
  // language and languageName from the open database's language flags:
  // exactly one of C/C++, Ada, Fortran, Java, Jovial, Pascal, else unknown.
  void SetLanguage();
  int IsCpp() const { return language == GUI_LANG_CPP; }
  int IsAda() const { return language == GUI_LANG_ADA; }
  int IsFortran() const { return language == GUI_LANG_FORTRAN; }
  int IsJava() const { return language == GUI_LANG_JAVA; }
  int IsJovial() const { return language == GUI_LANG_JOVIAL; }
  int IsPascal() const { return language == GUI_LANG_PASCAL; }
  int IsUnknown() const { return language == GUI_LANG_UNKNOWN; }
  // The open database was opened read-only.
  int IsReadOnly() const;
  // tab := key Tab, -1 when absent.
  void ReadTab();
  // The names and paths steps of both constructors: the language, the
  // option file, and name, path, directory from the given path (name
  // without ".kdc" in any letter case; loading also drops a ".kdr" left
  // before it), then version from key Version. Answers the full name: the
  // path without its ".kdc".
  std::string SetNames(const char* path, IniFile* optionFile, bool loading);

  // ---- working copies ----
  // Writes the working copies back into the project keys (in memory).
  void WriteSettings();
  // Appends the directory to searchPaths unless empty or already there
  // (compared without regard to case).
  void AddSearchPath(const char* directory);
  // searchPaths, in order, to key Search.
  void WriteSearchPaths();
  // Rebuilds filterList, excludeList and excludeDirs from the two texts: an
  // exclude entry ending in '/' or '\\' names a directory.
  void SetFilters(const char* filter, const char* exclude);
  // Sorts sources into those that exist as files and the others; a status
  // window shows the progress when threshold is above 0 and below the
  // number of sources.
  void Verify(std::vector<std::string>* existing, std::vector<std::string>* missing, int threshold);
  // 1 when the names are not the same set as sources (none: 1 when the
  // project has sources).
  int SourcesDiffer(const std::vector<std::string>* names) const;
  // 1 when some source is not among the names.
  int SourcesMissingFrom(const std::vector<std::string>* names) const;
  // "@name" as a path: absolute names as they are, others in directory;
  // none for a text without the leading '@'.
  std::optional<std::string> ResolveAtPath(const char* text) const;
  // A project without report colours gets the user's default table
  // (option-file section REPORTSYNTAX_COLORS).
  void InitReportColours();

  // ---- defaults kept in the option file ----
  void InitKenDefaults();
  void SaveKenDefaults();
  void InitZpDefaults();
  void SaveZpDefaults();

  // The text of a database or run status, or none (code 1 and unknown
  // codes). The texts are constant.
  static void StatusMessage(int status, const char** text);

  // ---- single keys: getters answer the key's status (0 stored; else the
  // default is given); GetLanguageMode and GetRepEmptyInv answer 0 ----
  int GetVersion(std::optional<std::string>& value);
  void GetCompiler(std::optional<std::string>& value);
  // Also stores C_CompilerInclude from the compiler definitions.
  int SetCompiler(const char* value);
  void GetCompilerInclude(std::optional<std::string>& value);
  int SetCompilerInclude(const char* value);
  int GetReparseAll(int& value);
  // Also keeps the flag in reparseAll.
  int SetReparseAll(int value);
  int GetGraphicsPreferenceString(std::optional<std::string>& value);
  int SetGraphicsPreferenceString(const char* value);
  int GetEditorReadonly(int& value);
  int GetRepEmptyInv(int& value);
  int SetRepEmptyInv(int value);
  int GetWarnMissingInclude(int& value);
  int SetWarnMissingInclude(int value);
  int GetTextFile(std::optional<std::string>& value);
  int SetTextFile(const char* value);
  int GetSepPrefix(std::optional<std::string>& value);
  int SetSepPrefix(const char* value);
  int GetHtmlDir(std::optional<std::string>& value);
  int SetHtmlDir(const char* value);
  int SetTabsize(int value);
  int GetLanguageMode(int& value);
  int SetLanguageMode(int value);
  int GetWildcard(std::optional<std::string>& value);
  int SetWildcard(const char* value);
  int GetWildcardExclude(std::optional<std::string>& value);
  int SetWildcardExclude(const char* value);
  int GetSubdirs(int& value);
  int SetSubdirs(int value);
  int GetZpMetricFuncFilenames(int& value);
  int SetZpMetricFuncFilenames(int value);
  int GetZpMetricFuncFullFilenames(int& value);
  int SetZpMetricFuncFullFilenames(int value);
  int GetZpMetricFuncParameters(int& value);
  int SetZpMetricFuncParameters(int value);

  // ---- groups of keys, in argument order ----
  void GetZpMetricFileOptions(int& fullFilenames, int& titles);
  void SetZpMetricFileOptions(int fullFilenames, int titles);
  void GetReportFormats(int& reportOut, int& htmlOut, int& textOut, int& sepOut);
  void SetReportFormats(int reportOut, int htmlOut, int textOut, int sepOut);
  void GetStoreOptions(int& cache, int& localObjectRefs, int& parameterRefs);
  void SetStoreOptions(int cache, int localObjectRefs, int parameterRefs);
  void GetIncludeOptions(int& lazy, int& systemAsUser, int& addFound, int& addFoundSys);
  void SetIncludeOptions(int lazy, int systemAsUser, int addFound, int addFoundSys);
  void GetHtmlOptions(int& option, int& split, int& allowScripts);
  void SetHtmlOptions(int option, int split, int allowScripts);

  // ---- lists (an absent key gives an empty list) ----
  int GetZpMetrics(std::vector<std::string>& items);
  int SetZpMetrics(const std::vector<std::string>& items);
  int GetSearch(std::vector<std::string>& items);
  int SetSearch(const std::vector<std::string>& items);
  // Includes, Defines and the source list: the project's own list, joined
  // with the Visual C++ list while the project follows its Visual C++
  // project and the matching import flag is 0.
  int GetIncludes(std::vector<std::string>& items);
  int SetIncludes(const std::vector<std::string>& items);
  int GetDefines(std::vector<std::string>& items);
  int SetDefines(const std::vector<std::string>& items);
  int GetUndefines(std::vector<std::string>& items);
  int SetUndefines(const std::vector<std::string>& items);
  int GetIgnoredMissingIncludes(std::vector<std::string>& items);
  int SetIgnoredMissingIncludes(const std::vector<std::string>& items);
  // The project's own list (no Visual C++ entries).
  std::vector<std::string> GetAutoIncludes();
  int SetAutoIncludes(const std::vector<std::string>& items);
  int GetDirEnabled(std::vector<std::string>& items);
  int SetDirEnabled(const std::vector<std::string>& items);
  int GetDirDisabled(std::vector<std::string>& items);
  int SetDirDisabled(const std::vector<std::string>& items);
  int GetSourcesDisabled(std::vector<std::string>& items);
  int SetSourcesDisabled(const std::vector<std::string>& items);
  int GetRepColors(std::vector<std::string>& items);
  int SetRepColors(const std::vector<std::string>& items);
  int GetSources(std::vector<std::string>& names);
  // Writes the project's file list; with relative, absolute names the
  // project does not hold yet become relative to the database's directory.
  void SetSources(const std::vector<std::string>& names, int relative);
  // includeSearches and includeReplaces from their keys.
  void LoadIncludeReplaces();
  int SetIncludeReplaces(const std::vector<std::string>& searches, const std::vector<std::string>& replaces);

  // ---- other accessors ----
  void ListCompilers(std::vector<std::string>& names);
  void ListExportMetrics(std::vector<std::string>& names);
  void GetReports(std::vector<std::string>& titles, std::vector<int>& enabled);
  void SetReportEnabled(const char* title, int flag);
  // The five report flags: labels and values in their fixed order.
  void GetReportFlags(std::vector<std::string>& labels, std::vector<int>& values);
  // Nothing for a label that no flag has.
  void SetReportFlag(const char* label, int value);
  void GetSourceStates(std::vector<std::string>& names, std::vector<int>& states);
  // Saves the project settings into the database: 0, or the database's
  // status (3: another application modified the database).
  int CheckSaveState();
  // assemblerProject anew from key Assembler.
  void RefreshAssembler();
  void SetMsvcSync(int flag);
  // Decides msvcSync from the keys (by version) and synchronises with the
  // Visual C++ project when it is on.
  void UpdateMsvcSync();
  // Reloads the Visual C++ lists and refreshes sources, includes, defines.
  void LoadMsvcLists();
  int IsMsvcSource(const char* name) const;
  int IsMsvcInclude(const char* text) const;
  int IsMsvcDefine(const char* text) const;
  void ReloadIncludes();
  int HasInclude(const char* directory) const;
  void ReloadIgnoredMissingIncludes();
  int IsIgnoredMissingInclude(const char* name) const;
  // Settings this system does not store: the value stays, nothing is kept.
  void GetShowDeclaredFileLine(int& value) const;
  void SetShowDeclaredFileLine(int value);

  // ---- fields ----
  int language = GUI_LANG_UNKNOWN;
  std::string languageName = "Unknown";
  IniFile* optionFile = nullptr;  // not owned; may be none
  std::string path;       // as given, "/" kept
  std::string name;       // file name without directory and ".kdc"
  std::string directory;  // directory part of path
  std::optional<std::string> version;
  int closedByConflict = 0;
  int reparseAll = 0;
  int msvcSync = 0;
  int report = 0, text = 1, sep = 0, html = 1;
  std::string textFile;
  std::string sepPrefix;
  std::string htmlDir;
  int htmlOption = 1, htmlSplit = 250, htmlAllowScripts = 1;
  std::string fileFilter;
  std::string excludeFilter;
  int searchSubdirs = 1;
  std::vector<std::string> filterList;
  std::vector<std::string> excludeList;
  std::vector<std::string> excludeDirs;
  std::vector<std::string> sources;
  std::vector<std::string> searchPaths;
  std::string compiler;
  std::optional<std::string> compilerInclude;
  int languageMode = 2;
  std::string extC, extCpp, extHeader;
  std::vector<std::string> includes;
  std::vector<std::string> ignoredMissingIncludes;  // sorted by byte order
  std::vector<std::string> autoIncludes;
  std::vector<std::string> defines, undefines;
  std::vector<std::string> includeSearches, includeReplaces;  // parallel
  int cacheInclude = 1, lazyInclude = 1, systemAsUserInclude = 0, addFoundInclude = 0,
      addFoundSysInclude = 0, warnMissingInclude = 1, storeLocalObjectRefs = 1, storeParameterRefs = 1;
  std::vector<std::string> msvcSources, msvcIncludes, msvcDefines;
  std::unique_ptr<Asm::Project> assemblerProject;
  std::vector<std::string> javaClasspath;
  int editorReadonly = 0;
  int tab = -1;
  time_t lastAnalysisTime = -1;
  int upToDate = 0;
  int reportsCurrent = 0;
};

// The language code and name of database language flags (exactly one
// language, else unknown).
int guiLanguageOfFlags(int flags, const char** name);

// Compares two analyzer version texts ("1.3 b62", "1.4 (Build 109)") by
// their numbers, left to right; a text with fewer numbers sorts first when
// the numbers it has are equal. <0, 0 or >0.
int guiVersionCompare(const char* a, const char* b);

// An option-file text where a value of one blank (written for an empty
// value) reads as empty: 1 with the value when the key exists, else 0.
int guiOptionText(IniFile* file, const char* section, const char* key, std::string& value);

// The texts of a list handed out by the database layer (null entries left
// out), and the pointers of texts to hand to it.
std::vector<std::string> guiStrings(const char* const* items, int count);
std::vector<const char*> guiPointers(const std::vector<std::string>& texts);

// Asks for the file of a new project ("New Project", filter "*.kdc");
// ".kdc" is appended unless the name already ends in it (any letter case);
// an existing file is deleted after the user agreed. None when cancelled,
// refused or the old file cannot be deleted.
std::optional<std::string> NewProjectDialog(wxWindow* parent);
