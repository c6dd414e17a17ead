/*
 * Keeps an INI-style option file in memory as sections of entries in file order. It loads the file
 * in the constructor and writes it back from the destructor only when something changed. Section
 * names are stored with their brackets, so the public calls bracket the name before looking it up.
 * Lookups start at the last hit and wrap around. Blank lines and lines starting with ';' or a
 * space are kept as comment entries, so Write reproduces them.
 */
#include "gui/inifile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/defs.h>

#include "gui/services.h"
#include "util/system/sysfile.h"

namespace {

std::string bracketed(const char* section) { return std::string("[") + section + "]"; }

}  // namespace

// The extension starts at the first dot. Example: "a.cfg" gives "<dir>/a.cfg", and "a" gives
// "<dir>/a.ini". An empty directory leaves the path relative. Without a name or directory there is
// no path, and Write does nothing.
IniFile::IniFile(const char* name, const char* directory) {
  if (name && directory) {
    std::string base = name;
    std::string ext = ".ini";
    size_t dot = base.find('.');
    if (dot != std::string::npos) {
      ext = base.substr(dot);
      base.resize(dot);
    }
    path_ = *directory ? std::string(directory) + "/" + base + ext : base + ext;
    hasPath_ = true;
    Read();
  }
  // Read adds entries through AddString, which marks the file dirty. The flag is reset here so
  // that an unchanged file is not rewritten.
  dirty_ = false;
}

IniFile::~IniFile() { Write(); }

void IniFile::Read() {
  std::ifstream in(path_);
  if (!in) return;
  std::string line;
  std::string current;  // empty: no current section
  while (std::getline(in, line)) {
    // A file written on a system with two-character line ends reads alike.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      // The whole header line, anything after ']' included, is the section name. A header without
      // ']' clears the current section, so the lines under it are dropped.
      current = line.find(']') != std::string::npos ? line : std::string();
      continue;
    }
    Entry entry;
    if (line.empty() || line[0] == ';' || line[0] == ' ') {
      entry.key = line;
      entry.comment = true;
    } else {
      size_t eq = line.find('=');
      // A line that is neither a comment nor has '=' is dropped and does not survive the next
      // Write.
      if (eq == std::string::npos) continue;
      entry.key = line.substr(0, eq);
      // Only one blank is removed on each side of '='. Example: "k  =  v" reads as key "k " and
      // value " v".
      if (!entry.key.empty() && entry.key.back() == ' ') entry.key.pop_back();
      entry.value = line.substr(eq + 1);
      if (!entry.value.empty() && entry.value[0] == ' ') entry.value.erase(0, 1);
    }
    // Lines before the first valid header are discarded.
    if (!current.empty()) AddString(current, std::move(entry));
  }
}

IniFile::Section* IniFile::FindSection(const std::string& name) {
  size_t n = sections_.size();
  if (n == 0) return nullptr;
  size_t start = cursor_ < n ? cursor_ : 0;
  for (size_t i = 0; i < n; ++i) {
    size_t at = (start + i) % n;
    if (sections_[at].name == name) {
      cursor_ = at;
      return &sections_[at];
    }
  }
  return nullptr;
}

IniFile::Section& IniFile::AddSection(const std::string& name) {
  sections_.push_back(Section{name, {}, 0});
  return sections_.back();
}

IniFile::Entry* IniFile::FindEntry(Section& section, const char* key) {
  size_t n = section.entries.size();
  if (n == 0) return nullptr;
  size_t start = section.cursor < n ? section.cursor : 0;
  for (size_t i = 0; i < n; ++i) {
    size_t at = (start + i) % n;
    Entry& e = section.entries[at];
    // Comment entries never match a key.
    if (!e.comment && e.key == key) {
      section.cursor = at;
      return &e;
    }
  }
  return nullptr;
}

void IniFile::AddString(const std::string& name, Entry entry) {
  Section* s = FindSection(name);
  if (!s) s = &AddSection(name);
  s->entries.push_back(std::move(entry));
  dirty_ = true;
}

int IniFile::GetString(const char* section, const char* key, std::string& value) {
  if (!section || !key) return 0;
  Section* s = FindSection(bracketed(section));
  if (!s) return 0;
  Entry* e = FindEntry(*s, key);
  if (!e) return 0;
  value = e->value;
  return 1;
}

int IniFile::GetInt(const char* section, const char* key, int& value) {
  std::string text;
  // A missing key returns 0 and leaves value unchanged. Text without digits yields 0 and still
  // returns 1.
  if (!GetString(section, key, text)) return 0;
  // Leading blanks, a sign, then digits up to the first other character;
  // a number beyond the range of int is clamped to it.
  long n = std::strtol(text.c_str(), nullptr, 10);
  if (n > INT_MAX) n = INT_MAX;
  if (n < INT_MIN) n = INT_MIN;
  value = static_cast<int>(n);
  return 1;
}

void IniFile::SetString(const char* section, const char* key, const std::string& value) {
  if (!section || !key) return;
  std::string name = bracketed(section);
  Section* s = FindSection(name);
  if (!s) s = &AddSection(name);
  if (Entry* e = FindEntry(*s, key)) {
    e->value = value;
  } else {
    // A new key is appended at the end of its section.
    s->entries.push_back(Entry{key, value, false});
  }
  dirty_ = true;
}

void IniFile::SetInt(const char* section, const char* key, int value) {
  SetString(section, key, std::to_string(value));
}

void IniFile::RemoveKey(const char* section, const char* key) {
  if (!section || !key) return;
  Section* s = FindSection(bracketed(section));
  if (!s) return;
  Entry* e = FindEntry(*s, key);
  if (!e) return;
  s->entries.erase(s->entries.begin() + (e - s->entries.data()));
  // Erasing shifts the indices, so the remembered position restarts at the first entry.
  s->cursor = 0;
  dirty_ = true;
}

void IniFile::ClearSection(const char* section) {
  if (!section) return;
  Section* s = FindSection(bracketed(section));
  if (!s) return;
  sections_.erase(sections_.begin() + (s - sections_.data()));
  cursor_ = 0;
  dirty_ = true;
}

int IniFile::Write() {
  // A file that is clean or has no path writes nothing and reports success.
  if (!dirty_ || !hasPath_) return 1;
  std::string text;
  for (const Section& s : sections_) {
    text += s.name + "\n";
    // Entries are written as "key = value", which Read's single-blank trim turns back into the
    // same key and value.
    for (const Entry& e : s.entries) text += e.comment ? e.key + "\n" : e.key + " = " + e.value + "\n";
  }

  // The new content goes to a file of its own in the same directory, which
  // then takes the old file's place in one step.
  std::string error;
  if (sysfileReplace(path_.c_str(), text.data(), text.size()) != SYSFILE_OK) error = std::strerror(errno);
  if (!error.empty()) {
    guiServices().MessageBox("Can not write user preference file " + path_ + "\n" + error +
                                 "\nThe changed preferences are lost.",
                             "Unable to Write a Option File", wxOK | wxICON_WARNING, nullptr);
    return 0;
  }
  // On failure dirty_ stays set, so a later Write, including the destructor's, tries again.
  dirty_ = false;
  return 1;
}
