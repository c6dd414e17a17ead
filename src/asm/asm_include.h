// The include locator of an assembler project: turns the name of an
// include directive into the path of an existing file.
//
// A name is first rewritten by the search/replace pairs; then, for a user
// include, it is looked for in the including file's directory, then in the
// user directories, then in the system directories, and at last (lazy
// lookup) among the project's files by the end of their paths. With the
// no-case flag a candidate that does not exist as written is looked up
// again ignoring letter case.
//
// Directory texts are ';'-separated lists with environment references
// ($(NAME), ${NAME}, $NAME, %NAME%); an entry "@file" reads more entries from
// a list file, one line each ('#' lines skipped). Only directories that
// exist are kept.
//
// Debug flag: kenasm:include traces every lookup on standard output.
#pragma once

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace Asm {

class Include {
 public:
  Include();
  virtual ~Include();

  // A project file for the lazy lookup and for IsProjectFile.
  void AddProjectFile(const char* path);
  // Directories for the user and for the system list, from a path text.
  void AddPath(const char* text);
  void AddSystemPath(const char* text);
  // Appends count search/replace pairs after those given before.
  void SetSearchReplace(int count, const char* const* search, const char* const* replace);

  void SetLazy(int flag) { lazy_ = flag; }
  void SetNoCase(int flag) { noCase_ = flag; }
  void SetSystemAsUser(int flag) { systemAsUser_ = flag; }

  // The path of the included file, in its on-disk letter case, as a new
  // tagged text (memFree), or null when nothing is found. includer: the
  // path of the including file; system: an include the caller treats as a
  // system include (searched like a user one while system-as-user is set).
  char* Lookup(const char* name, const char* includer, int system) const;
  // 1 when the path is absolute and one of the project files (ignoring
  // letter case).
  int IsProjectFile(const char* path) const;
  int UserPathCount() const { return static_cast<int>(userPaths_.size()); }

  const std::vector<std::string>& UserPaths() const { return userPaths_; }
  const std::vector<std::string>& SystemPaths() const { return systemPaths_; }

  // The text with its environment references replaced. Each name is
  // replaced once, in the form met first (every occurrence of that form);
  // %NAME% looks the name up in lower case. A name is looked up exactly,
  // then ignoring letter case. An unset variable stays as written.
  static std::string ExpandEnvironment(const char* text);

 private:
  struct NoCaseOrder {
    bool operator()(const std::string& a, const std::string& b) const;
  };

  void AddPathTo(const char* text, std::vector<std::string>& list);
  void AddListFile(const std::string& name, std::vector<std::string>& list);
  std::string Locate(const std::string& name, const char* includer, int system) const;
  std::string Existing(const std::string& candidate) const;

  int lazy_ = 1;
  int noCase_ = 0;
  int systemAsUser_ = 1;
  // Ordered ignoring case; paths that differ only in case are both kept
  // (file names compare exactly here).
  std::set<std::string, NoCaseOrder> projectFiles_;
  std::unordered_set<std::string> projectFilesLower_;  // for IsProjectFile
  std::vector<std::string> search_;
  std::vector<std::string> replace_;
  std::vector<std::string> systemPaths_;
  std::vector<std::string> userPaths_;
  // List files being read: one that names itself, directly or through
  // others, is not read again.
  std::set<std::string> openLists_;
};

}  // namespace Asm
