// The benchmark's report run: opens an analysed C database and writes every
// C report once, as HTML pages into HTML-DIRECTORY (one page per report) and
// as one text file, the way the analyzer's demonstration writes the sample's
// reports. The project settings are changed in memory only; nothing is saved.
//
//   kenc_report_run DATABASE HTML-DIRECTORY TEXT-FILE
#include <cstdio>

#include "cfront/reports/kenc_report.h"
#include "cfront/kenc_dbproject.h"
#include "kdb/kdb.h"
#include "kdb/store/kdb_status.h"
#include "lang/proj/lang_c_proj.h"
#include "util/memory/heap.h"
#include "util/system/vlthome.h"

namespace {

int quiet(int, const char*, int, float, const char*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DATABASE HTML-DIRECTORY TEXT-FILE\n", argv[0]);
    return 2;
  }
  heapPreferLargePages(64u << 20);
  vlthomeInit(argv[0]);
  kencDbProjectInstall();
  int status = kdbDbOpen(argv[1]);
  if (status != Kdb_Okay && status != Kdb_DBOldVersion && status != Kdb_DBUnknownVersion) {
    std::fprintf(stderr, "%s: cannot open %s (status %d)\n", argv[0], argv[1], status);
    return 1;
  }
  cProjSetHtmlDir(argv[2]);
  cProjSetHtmlOption(1);
  cProjSetHtml(1);
  cProjSetReport(1);
  cProjSetTextFile(argv[3]);
  cProjSetText(1);
  cProjSetCommentStyle(2);
  status = kencReport(quiet);
  kdbDbClose();
  if (status != 0) std::fprintf(stderr, "%s: report run failed (status %d)\n", argv[0], status);
  return status == 0 ? 0 : 1;
}
