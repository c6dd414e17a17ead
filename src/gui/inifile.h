// The per-user option file: named sections of "key = value" lines, read
// whole when the object is built, kept in memory, and written back whole
// when the object is destroyed, only when something changed.
//
// Sections are passed bare (OPTIONS) and stored bracketed ([OPTIONS]), as
// the file has them. Section and key names compare whole and with case.
// Lines beginning with ';' or a blank, and empty lines, are comment lines:
// kept in place and written back unchanged. Every operation that takes a
// section or key does nothing (and answers 0) when one of them is missing.
#pragma once

#include <string>
#include <vector>

class IniFile {
 public:
  // The file "<directory>/<name><ext>" (or "<name><ext>" with an empty
  // directory), ext being the part of the name from its first '.', else
  // ".ini". With no name or no directory the object is memory-only: it
  // starts empty and is never written.
  IniFile(const char* name, const char* directory);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // 1 and the value when section and key exist; else 0, value untouched.
  int GetString(const char* section, const char* key, std::string& value);
  // The value on entry is the default; the stored text is read as a
  // decimal integer (no digits give 0). 1 when found, else 0.
  int GetInt(const char* section, const char* key, int& value);
  void SetString(const char* section, const char* key, const std::string& value);
  void SetInt(const char* section, const char* key, int value);
  void RemoveKey(const char* section, const char* key);
  // Removes the whole section, its comment lines included.
  void ClearSection(const char* section);

  // Writes the file when it has a path and something changed: into a new
  // file beside it, which then replaces the old one, so that a failure
  // leaves the old file whole; the failure is shown in a message box
  // titled "Unable to Write a Option File" naming the path and the error.
  // 1 when the file is up to date afterwards (or memory-only), 0 on failure.
  // The destructor calls it.
  int Write();

  const std::string& Path() const { return path_; }
  bool HasPath() const { return hasPath_; }
  bool Dirty() const { return dirty_; }

 private:
  struct Entry {
    std::string key;  // a comment entry: the whole line
    std::string value;
    bool comment = false;
  };
  struct Section {
    std::string name;  // bracketed
    std::vector<Entry> entries;
    size_t cursor = 0;  // the entry of the last lookup
  };

  void Read();
  Section* FindSection(const std::string& bracketed);
  Section& AddSection(const std::string& bracketed);
  Entry* FindEntry(Section& section, const char* key);
  void AddString(const std::string& bracketed, Entry entry);

  std::string path_;
  bool hasPath_ = false;
  bool dirty_ = false;
  std::vector<Section> sections_;
  size_t cursor_ = 0;  // the section of the last lookup
};
