// ada_analyze: runs the Ada analyzer over an Ada project database and prints
// every message the analyzer sends to its host, one line each:
//   code TAB file TAB line TAB fraction TAB text   ("-" for no file or text)
//
//   ada_analyze DB [-create] [-lang 83|95|2005] [-rebuild] [-xref] [FILE | @LIST]...
//
// -create makes a new project (Ada 95 unless -lang says otherwise) with the
// standard library files of its dialect; otherwise the project is opened and
// -lang changes its dialect. The files (or the entries of list files: one a
// line, blank lines and lines beginning with '#' skipped) are added to the
// project. -rebuild parses every file instead of the changed ones and what
// they need. -xref adds, for each file as it goes to the database writer,
// its declarations, relations and failing semantic actions as
// tab-separated rows (xref.h). The exit status is the analysis status.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ada/front/file.h"
#include "ada/front/kenada.h"
#include "ada/front/pp.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/lang_profiles.h"
#include "lang/proj/lang_proj.h"
#include "util/system/vlthome.h"
#include "xref.h"

namespace {

struct Options {
  std::string db;
  bool create = false;
  int dialect = 0;  // 1 Ada 83, 2 Ada 95, 3 Ada 2005; 0 not given
  bool rebuild = false;
  bool xref = false;
  std::vector<std::string> files;
};

[[noreturn]] void usage() {
  std::fputs("usage: ada_analyze DB [-create] [-lang 83|95|2005] [-rebuild] [-xref] [FILE | @LIST]...\n", stderr);
  std::exit(2);
}

// A file argument, or the entries of a list file given as "@LIST".
void addEntry(const std::string& entry, Options& o, int depth) {
  if (entry.empty() || entry[0] != '@') {
    if (!entry.empty()) o.files.push_back(ada::fileNameAbsolute(entry));
    return;
  }
  std::string text;
  if (depth > 16 || ada::fileLoadText(ada::fileNameAbsolute(entry.substr(1)), text) != 0) {
    std::fprintf(stderr, "ada_analyze: cannot read list file %s\n", entry.c_str() + 1);
    std::exit(2);
  }
  ada::ppEachLine(text, [&](std::string_view line) {
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#' || line[first] == '\n') return;
    size_t last = line.find_last_not_of(" \t\r\n");
    addEntry(std::string(line.substr(first, last - first + 1)), o, depth + 1);
  });
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-create") {
      o.create = true;
    } else if (a == "-rebuild") {
      o.rebuild = true;
    } else if (a == "-xref") {
      o.xref = true;
    } else if (a == "-lang") {
      if (++i >= argc) usage();
      std::string v = argv[i];
      o.dialect = v == "83" ? 1 : v == "95" ? 2 : v == "2005" ? 3 : 0;
      if (!o.dialect) usage();
    } else if (a.size() > 1 && a[0] == '-') {
      usage();
    } else if (o.db.empty()) {
      o.db = a;
    } else {
      addEntry(a, o, 0);
    }
  }
  if (o.db.empty()) usage();
  return o;
}

int printMessage(int code, const char* file, int line, float fraction, const char* text) {
  std::printf("%d\t%s\t%d\t%g\t%s\n", code, file && *file ? file : "-", line, static_cast<double>(fraction),
              text && *text ? text : "-");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vlthomeInit(argc > 0 ? argv[0] : nullptr);
  langInstall();
  Options o = parse(argc, argv);
  if (o.create) {
    int status = adaProjCreate(o.db.c_str(), o.dialect ? o.dialect : 2, nullptr);
    if (status != 0) {
      std::fprintf(stderr, "ada_analyze: cannot create %s (status %d)\n", o.db.c_str(), status);
      return status;
    }
  }
  int status = langProjDbOpen(o.db.c_str());
  if (status != 0) {
    std::fprintf(stderr, "ada_analyze: cannot open %s (status %d)\n", o.db.c_str(), status);
    return status;
  }
  if (o.dialect && !o.create) adaProjSetLanguage(o.dialect);
  for (const std::string& f : o.files) adaProjAddFile(f.c_str(), nullptr);
  adaProjSave();
  if (o.xref) ada_analyze::xrefInstall();
  status = ada::kenada_Analyze(printMessage, o.rebuild ? 1 : 0, 0);
  if (o.xref) ada_analyze::xrefFinish();
  std::fflush(stdout);
  langProjDbClose();
  return status;
}
