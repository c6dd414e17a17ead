/*
 * Writes the plain-text reports through one process-wide TextState. reporttextBegin picks the
 * form: a single file opened at once, or a directory in which reporttext_ReportBegin opens one
 * file per report. Each report starts with heading, and in the single file reporttext_Need starts
 * a new page with a form feed when the announced lines would pass the page length, counting from
 * linesOnPage. Every write goes through the open stream and writes nothing when none is open. A
 * close that fails is reported to the host with the file's path.
 */
#include "publish/adareport/ada_reporttext.h"

#include <cstdio>
#include <ctime>

#include "publish/adareport/ada_report_shared.h"
#include "util/memory/mem.h"
#include "util/system/fil.h"
#include "util/system/sysfile.h"

namespace adarep {
namespace {

struct TextState {
  std::FILE* out = nullptr;
  std::string path;  // of the open file
  bool separate = false;
  std::string directory;
  std::string prefix;
  int date = 0;
  bool firstHeading = false;
  int page = 0;
  int linesOnPage = 0;
  std::string title;
  std::string subtitle;
};

// Reset to a fresh TextState by reporttextBegin and reporttextEnd.
TextState g_text;

void closeOutput() {
  if (!g_text.out) return;
  std::FILE* out = g_text.out;
  // Cleared before closing, so later writes find no stream even when the close fails.
  g_text.out = nullptr;
  // A file that did not reach the disk whole is reported like one that
  // could not be opened.
  if (sysfileCloseStream(out) != SYSFILE_OK) sendFileError(g_text.path.c_str());
}

std::string normalised(const std::string& path) {
  // The normalised name is freed here; the path is kept as given when normalising yields null.
  char* normal = filNameStd(path.c_str(), 1, nullptr);
  std::string out = normal ? normal : path;
  memFree(normal, "reporttext normalised");
  return out;
}

void printfOut(const char* format, int width, const char* text) {
  if (g_text.out) std::fprintf(g_text.out, format, width, text);
}

// A new page: the date (once in the single file, on every report file in
// the separate form), the page number, the centred title, the rule and the
// subtitle. Returns the lines of the heading.
int heading() {
  // The title and the rule are always counted, plus the subtitle when there is one. The date is
  // written only on the first heading of the single file.
  int count = g_text.subtitle.empty() ? 2 : 3;
  g_text.linesOnPage = 1;
  if (!g_text.separate) {
    if (g_text.date && g_text.firstHeading) count += reporttext_Date();
    ++g_text.page;
    if (g_text.page > 1) reporttext_Put("\f");
    // "Page" is right-aligned to column 73 and followed by the number.
    if (g_text.out) std::fprintf(g_text.out, "%*s %d\n", kTextPageWidth - 7, "Page", g_text.page);
    ++count;
  } else if (g_text.date) {
    count += reporttext_Date();
  }
  const int length = static_cast<int>(g_text.title.size());
  // Right-aligning in this width centres the title: a 20-character title gets width 50, so 30
  // blanks come first. A title wider than the page is not cut.
  printfOut("%*s\n", (kTextPageWidth - length) / 2 + length, g_text.title.c_str());
  reporttext_Put(std::string(kTextPageWidth - 1, '='));
  reporttext_Put("\n");
  if (!g_text.subtitle.empty()) {
    reporttext_Put(g_text.subtitle);
    reporttext_Put("\n");
  }
  g_text.linesOnPage += count;
  g_text.firstHeading = false;
  return count;
}

}  // namespace

std::string reporttext_ReportPath(const std::string& directory, const std::string& prefix,
                                  const std::string& extension) {
  // Only the first "%s" is replaced: the prefix "ada_%s" with the extension "xref" gives
  // "<directory>/ada_xref".
  const size_t slot = prefix.find("%s");
  if (slot != std::string::npos) {
    std::string name = prefix;
    name.replace(slot, 2, extension);
    return normalised(directory + "/" + name);
  }
  return normalised(directory + "/" + prefix + "." + extension);
}

void reporttext_Put(std::string_view text) {
  if (g_text.out && !text.empty()) std::fwrite(text.data(), 1, text.size(), g_text.out);
}

// Closes any previous output and resets all state. With a file, an open failure returns 1 and is
// not sent to the host.
int reporttextBegin(const char* file, const char* directory, const char* prefix, int date) {
  closeOutput();
  g_text = TextState{};
  g_text.date = date;
  g_text.firstHeading = true;
  if (file && *file) {
    g_text.page = 0;
    g_text.path = file;
    g_text.out = sysfileOpenOutputStream(file);
    return g_text.out ? 0 : 1;
  }
  if (directory && *directory) {
    g_text.separate = true;
    g_text.directory = directory;
    g_text.prefix = prefix ? prefix : "";
  }
  return 0;
}

int reporttext_ReportBegin(const char* extension, const char* title, const char* subtitle) {
  if (g_text.separate) {
    closeOutput();
    const std::string path = reporttext_ReportPath(g_text.directory, g_text.prefix, extension ? extension : "");
    g_text.path = path;
    // On failure the heading is still counted, but nothing is written.
    g_text.out = sysfileOpenOutputStream(path.c_str());
    if (!g_text.out) sendFileError(path.c_str());
  }
  g_text.title = title ? title : "";
  g_text.subtitle = subtitle ? subtitle : "";
  return heading();
}

void reporttext_Need(int n) {
  // The separate form never starts new pages.
  if (!g_text.separate && g_text.linesOnPage + n > kTextPageLength) heading();
}

int reporttext_Count(int n) {
  g_text.linesOnPage += n;
  return n;
}

void reporttext_ReportEnd() {
  // The single file stays open until reporttextEnd.
  if (g_text.separate) closeOutput();
}

int reporttext_PageNumber() { return g_text.page; }

bool reporttext_SeparateFiles() { return g_text.separate; }

std::string reportDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%d %b %Y %H:%M:%S", &local);
  return text;
}

int reporttext_Date() {
  reporttext_Put("Generated on: ");
  reporttext_Put(reportDateText());
  reporttext_Put("\n");
  return 1;
}

void reporttextEnd() {
  closeOutput();
  g_text = TextState{};
}

}  // namespace adarep
