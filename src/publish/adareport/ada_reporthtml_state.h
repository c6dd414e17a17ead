// The state of the Ada HTML report site shared by its sources (not for
// callers outside the ada_reporthtml_* files).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "publish/adareport/ada_reporthtml.h"
#include "util/text/report_pages.h"

namespace adarep {

// One file of the site. A file that cannot be opened, or that does not reach
// the disk whole, is reported to the host with its path.
class HtmlPage {
 public:
  HtmlPage() = default;
  ~HtmlPage();
  HtmlPage(const HtmlPage&) = delete;
  HtmlPage& operator=(const HtmlPage&) = delete;

  // Opens the path, normalised.
  bool open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  void close();
  void put(std::string_view text);
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

struct SiteState {
  std::string dir;
  int mode = 0;
  int splitCount = 1000;
  int date = 0;
  bool allowScripts = true;
  bool dotRefLinks = true;
  int tabSize = 8;
  bool dictionaryEnabled = false;
  bool xrefEnabled[4] = {};  // program unit, object, type, exception

  HtmlPage toc;

  // The current report.
  int row = -1;
  std::string base;
  std::string title;
  const EntityList* list = nullptr;
  bool empty = true;
  HtmlPage page;
  bool splitActive = false;
  bool savedSplit = false;
  bool tableMode = false;
  std::vector<std::string> starts;  // the page start names of the current report
  bool letterFlags[kLetterPageCount] = {};
  int currentPage = -1;

  // Split mode 2: the page start names of every row.
  std::vector<std::string> countIndex[kReportRows];

  // Site files already asked about, sorted, with whether they exist.
  struct Found {
    std::string path;
    int exists;
  };
  std::vector<Found> found;
  size_t foundCapacity = 0;

  // Annotation colours and the named colours of the source pages.
  std::vector<AnnotateColour> colours;
  SourcePageColours named;
};

SiteState& site();
// "<dir>/<name>".
std::string sitePath(const std::string& name);
// The dictionary page (with ".html") that holds the entity under the paging
// name, and the entity's anchor.
std::string dictionaryTarget(KdbEntity* entity, const char* pagingName);

}  // namespace adarep
