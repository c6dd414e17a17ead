// The imported Visual C++ projects: the model that the readers of workspaces,
// project files and solutions fill, and that the synchronisation step and the
// programs' options read.
//
// An MsvcProject is one project file with its configurations, source files,
// per-configuration exclusions, and the macro definitions, include
// directories and forced-include files of each configuration, for the whole
// project and for single files. Settings are kept under a setting key made of
// the configuration, '@' and the file (the empty text for the whole project).
// Msvc is the list of every project read from one file named by the user.
//
// Paths written on Windows are read with backslashes as separators and come
// out in the host's style ('/'); a name is spelled as it is found on disk
// (matched ignoring case). A drive letter becomes a first directory component
// named by the drive, and a rooted entry (\sdk) stays rooted (/sdk).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "util/text/nocase.h"

struct Ls;
class Xml;

class MsvcProject {
 public:
  // The path is the project's name; its directory part the project directory.
  explicit MsvcProject(const std::string& path);
  virtual ~MsvcProject() = default;
  MsvcProject(const MsvcProject&) = delete;
  MsvcProject& operator=(const MsvcProject&) = delete;

  // The name under which this project stores the settings of a configuration
  // as the caller names it.
  virtual std::string MapConfiguration(const std::string& name) const { return name; }

  const std::string& Name() const { return name_; }
  const std::string& Directory() const { return directory_; }
  const char* DefaultConfiguration() const { return default_ ? default_->c_str() : nullptr; }
  void SetDefaultConfiguration(const char* name);

  // The stored name (the first one becomes the default unless one was set).
  const char* AddConfiguration(const char* name);
  // The file resolved against the project file, when it has a C or C++
  // extension: the stored path, else none and nothing stored.
  const char* AddFile(const char* path);
  // One value, added unless it is already an item of the setting.
  void AddDefine(const char* value, const char* configuration, const char* file);
  void AddInclude(const char* value, const char* configuration, const char* file);
  void AddAutoInclude(const char* value, const char* configuration, const char* file);
  // ','- or ';'-separated values at once: definitions go in front of those
  // stored, directories behind them.
  void AddDefines(const char* values, const char* configuration, const char* file);
  void AddIncludes(const char* values, const char* configuration, const char* file);
  void SetExclude(const char* configuration, const char* file);
  // 1 when excluded, or when either argument is none.
  int CheckExclude(const char* configuration, const char* file) const;

  // A configuration of none stands for the default one; without a default,
  // the lists are empty.
  std::vector<std::string> ListConfigurations() const;
  std::vector<std::string> ListDefines(const char* configuration, const char* file) const;
  std::vector<std::string> ListFiles(const char* configuration) const;
  std::vector<std::string> ListIncludes(const char* configuration, const char* file, int expand) const;
  std::vector<std::string> ListAutoIncludes(const char* configuration, const char* file) const;

 private:
  using Settings = std::map<std::string, std::string, NoCaseLess>;
  static std::string key(const char* configuration, const char* file);
  // The configuration the lists use: mapped (when asked), else the default.
  std::optional<std::string> listConfiguration(const char* configuration, bool map) const;
  std::vector<std::string> resolvedPaths(const Settings& table, const std::string& key,
                                         bool dropQuotes, int expand) const;

  std::string directory_;
  std::string name_;
  std::optional<std::string> default_;
  Settings autoIncludes_;
  std::set<std::string, NoCaseLess> configurations_;
  std::map<std::string, std::string> defines_;
  std::set<std::string, NoCaseLess> exclusions_;
  std::set<std::string, NoCaseLess> files_;
  Settings includes_;
};

using MsvcProjects = std::vector<std::unique_ptr<MsvcProject>>;

// What one import read: the workspaces and solutions read so far (each is
// read once, so that one that lists itself ends) and the files that could not
// be read.
struct MsvcParseContext {
  std::set<std::string, NoCaseLess> read;
  int depth = 0;  // of the workspaces and solutions being read
  std::vector<std::string> unreadable;
};

// A Visual C++ 6 project (".dsp", ".vcp"): configurations are stored by the
// text after the project name and " - ".
class Msvc6 : public MsvcProject {
 public:
  using MsvcProject::MsvcProject;
  std::string MapConfiguration(const std::string& name) const override;

  // The absolute paths of the projects a workspace text lists, in order.
  static std::vector<std::string> ParseProjects(const std::string& workspace, const std::string& text);
  // The default configuration named by the project's CFG= line.
  static std::optional<std::string> ParseDefaultTarget(const std::string& text);
  void ProjectGetTargets(const std::string& text);
  void ParseSources(const std::string& text, const std::string& projectPath);
  // The options of the stretch [start, end) for each configuration block in
  // it; file none for the project part.
  void ParseAutoIncludes(const std::string& text, size_t start, size_t end, const char* file);
  void ParseDefines(const std::string& text, size_t start, size_t end, const char* file);
  void ParseIncludes(const std::string& text, size_t start, size_t end, const char* file);

 private:
  template <typename Option>
  void forEachOptionLine(const std::string& text, size_t start, size_t end, Option option);
  // A quoted path value of an option, resolved against the project directory.
  std::string resolveValue(const std::string& value) const;
  // Each quoted path value after the option prefix (compared ignoring case),
  // resolved and added; unquoted values are skipped.
  using AddPath = void (MsvcProject::*)(const char*, const char*, const char*);
  void readPathOption(const std::string& text, size_t start, size_t end, const char* file, const char* prefix,
                      AddPath add);

  // The last "!ELSEIF" of the text the option readers last read.
  const std::string* lastElseifText_ = nullptr;
  size_t lastElseifSize_ = 0;
  size_t lastElseif_ = std::string::npos;
};

// A Visual Studio project file (".vcproj"), read through the XML reader.
class Msvc7 : public MsvcProject {
 public:
  Msvc7(const std::string& project, const char* solution, const char* tools);
  ~Msvc7() override;

  // Whether the project file could be loaded.
  bool Loaded() const;
  // Reads the top-level items of the project file.
  void ParseDocument();

  const std::string& ProjectFile() const { return project_; }
  // The solution's path when one is set and not empty, else the project's.
  const std::string& SolutionFile() const { return solution_.empty() ? project_ : solution_; }
  // The value with the Visual Studio macros of the input (the file, else the
  // project), the project, the configuration and the solution replaced, and
  // double quotes removed.
  std::string Expand(const std::string& value, const char* configuration, const char* file) const;

  void ParseProjectElement();
  void ParseConfigurations();
  void ParseConfiguration();
  void ParseFiles();
  void ParseFilter(int depth);
  void ParseFile();
  void ParseFileConfiguration(const char* file);
  void ParseTool(const char* configuration, const char* file);
  void ParsePropertySheets(const char* configuration, const std::string& sheets);
  void ParsePropertySheet(const char* configuration);

 private:
  std::unique_ptr<Xml> xml_;
  std::string project_;
  std::string solution_;
  std::optional<std::string> tools_;
};

class Msvc {
 public:
  // Reads the workspace, project or solution file with the tool names (the
  // comma-separated names of the Visual Studio tools whose settings count, or
  // none for all).
  Msvc(const char* file, const char* tools);

  // Whether the file was of a known kind (else every list but ListProjects
  // is absent).
  bool Built() const { return built_; }
  // The files of the model that could not be read: the named file, or a
  // project that a workspace or solution lists.
  const std::vector<std::string>& Unreadable() const { return context_.unreadable; }

  std::vector<std::string> ListProjects() const;
  // With a project name, the lists of that project (empty when no project
  // has the name); with none, the lists of all projects merged.
  std::optional<std::vector<std::string>> ListConfigurations(const char* project) const;
  std::optional<std::vector<std::string>> ListDefines(const char* configuration, const char* file,
                                                      const char* project) const;
  std::optional<std::vector<std::string>> ListFiles(const char* configuration, const char* project) const;
  std::optional<std::vector<std::string>> ListIncludes(const char* configuration, const char* file,
                                                       const char* project, int expand) const;
  std::optional<std::vector<std::string>> ListAutoIncludes(const char* configuration, const char* file,
                                                           const char* project) const;
  // None for a missing or empty list; the first project for no name; else
  // the first whose name equals it ignoring case.
  const MsvcProject* FindProject(const char* name) const;
  const char* DefaultConfiguration(const char* project) const;

 private:
  MsvcParseContext context_;
  MsvcProjects projects_;
  bool built_ = false;
};

// The projects of a workspace, project or solution file chosen by its
// extension; none for an unknown extension.
std::optional<MsvcProjects> Parse(const char* file, const char* solution, const char* tools);
std::optional<MsvcProjects> Parse(const char* file, const char* solution, const char* tools,
                                  MsvcParseContext& context);
MsvcProjects ParseWorkspace(const std::string& path, MsvcParseContext& context);
MsvcProjects ParseProject(const std::string& path, MsvcParseContext& context);
MsvcProjects ParseSolution(const std::string& path, const char* tools, MsvcParseContext& context);
MsvcProjects ParseVcproj(const std::string& path, const char* solution, const char* tools,
                         MsvcParseContext& context);

// The path with environment references expanded, made absolute (against the
// directory of the base when one is given, else against the current
// directory), normalised and spelled as on disk.
std::string CleanFilename(const std::string& path, const char* base);
// The name with environment references expanded; a relative one is taken
// against the open database's directory.
std::string msvc_ConvertProjectName(const std::string& name);
// The items of a list of tagged texts, in order; the list is destroyed.
std::vector<std::string> msvc_ArrayFromList(Ls* list);
