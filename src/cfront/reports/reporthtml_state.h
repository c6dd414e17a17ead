// The HTML state shared by the files of the report site (not for callers
// outside the reporthtml_* sources).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "asm/asm_project.h"
#include "cfront/reports/reporthtml_site.h"

struct Ls;
struct KdbEntity;

namespace reporthtml {

// One output page. Opening goes through the site's page opener: a page that
// cannot be opened sends host code 18 with its path and cancels the run.
// A write error (full disk, failed flush) is found at close and reported the
// same way, so a truncated page never passes for a written one.
class Page {
 public:
  Page() = default;
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  bool open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  // false when the page was not open or did not reach the disk whole.
  bool close();
  void put(std::string_view text);
  void putEscaped(const char* text);
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  const std::string& path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

// A fixed format filled in, as a string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends the decimal text of the value right-aligned in at least `width`
// characters, as "%*ld" writes it: for the texts written most often, which
// are built by appending.
void appendNumber(std::string& out, long value, int width = 0);
// Appends the target of a data dictionary link to the entity:
// "dictionary[_<page>].html#<anchor>", the page of split mode 2 being the one
// of `name`.
void appendDictionaryTarget(std::string& out, KdbEntity* entity, const char* name);

struct ReportInfo {
  const char* base;
  const char* tocTitle;
  const char* pageTitle;
  bool metrics;
};
// Indexes 1..18 of the report table; 0 is the annotated source.
const ReportInfo& reportInfo(int report);

constexpr int kLetterPages = 27;

struct State {
  // Set by reporthtmlBegin.
  std::string dir;
  int mode = 0;
  int splitSize = 1000;
  int date = 0;
  int allowScripts = 1;
  int tabSize = 8;
  // Reports enabled in the project (they decide which links exist).
  int annotatedEnabled = 0;
  int dictionaryEnabled = 0;
  int functionXrefEnabled = 0;
  int objectXrefEnabled = 0;
  int typeXrefEnabled = 0;
  int macroXrefEnabled = 0;
  int split[19] = {};
  // The entities of this run's data dictionary and cross references, sorted
  // for a binary search: links go only to entries that exist.
  std::vector<KdbEntity*> listed[19];

  // The current report.
  int report = 0;
  int currentSplit = 0;
  bool metricsTable = false;  // the current report is a metrics table
  bool tableOpen = false;     // a metrics table is open on the page
  Ls* entities = nullptr;
  bool empty = true;
  std::string base;
  std::string title;  // the table-of-contents title, for split pages
  Page page;
  int currentPage = -1;
  bool letterPresent[kLetterPages] = {};
  // Page-start tables of mode 2, per report; the current report's.
  std::vector<std::string> starts[19];
  int currentStarts = 0;
  KdbEntity* unusedFile = nullptr;

  Page toc;

  // Found annotated source pages.
  struct Found {
    std::string path;
    int exists;
  };
  std::vector<Found> found;
  size_t foundCapacity = 0;
  // The answers of the found list by file entity.
  std::unordered_map<KdbEntity*, int> foundByFile;

  // Syntax colours and the named colours of the pages.
  std::vector<annotatecolor> colors;
  SourcePageColours named;

  // The assembler project of the project's dialect (its lexer colours the
  // pages of assembler files); none without a dialect.
  std::unique_ptr<Asm::Project> assembler;
};

State& state();

// Makes the report of state().report current: its entity list, the empty
// flag, its letter marks (mode 1) or its page-start table (mode 2).
void makeCurrent();
// "<dir>/<name>" normalised, as pages are opened.
std::string pagePath(const std::string& name);

// Loads the colours of the project and the named colours (begin).
void loadColors();

// The page count of the current split report (mode 1: 27 letters; mode 2:
// its page-start table).
int pageCount();

}  // namespace reporthtml
