// The table of contents: the entry pages of a publishing run's output root.
//
// index.html is a frame set of header.html (a banner, or a copy of the
// project's Zp_TocHeader page), toc.html and footer.html. toc.html has one
// section for the project and, when Zp_CollectionsAll is off, one per
// selected code set; each lists the reports the run wrote for it, linked
// when the report is enabled and named without a link otherwise, and a
// summary of its size metrics. The images the pages show (the logo, the
// banner and the explanation of the code review output of the database's
// language) are copied from the installation's templates.
//
// A code set's outputs are linked through the same safe name under which
// they are written (metricsSetName), so a name with '/' or ".." stays inside
// its directory.
#pragma once

#include <string>

class Toc {
 public:
  // Copies the images, then writes index.html, header.html, footer.html and
  // toc.html. A page that cannot be opened is skipped.
  Toc(const char* projectName, const std::string& outputRoot, const std::string& templateDir);
  Toc(const Toc&) = delete;
  Toc& operator=(const Toc&) = delete;

 private:
  bool CustomHeader() const;
  void CopyImages() const;
  void WriteIndex() const;
  void WriteHeader() const;
  void WriteFooter() const;
  void WriteToc() const;

  std::string project_;
  std::string root_;
  std::string templates_;
  int language_ = 0;
};

// The summary label of a project-level metric ("Total lines" for CountLine),
// its own name for a metric without one, null for one never shown.
const char* tocMetricLabel(const char* metric);
