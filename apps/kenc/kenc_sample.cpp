#include "kenc/kenc_sample.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/store/kdb_status.h"
#include "lang/proj/lang_c_proj.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"
#include "util/system/vlthome.h"

namespace {

// The sample's sources: a small grep with its own pattern matcher.
const char* const kSources[] = {"egrep.c",  "regerror.c", "regexp.c", "regexp.h", "regmagic.h",
                                "regsub.c", "strpbrk.c",  "timer.c",  "try.c"};

// A sample source larger than this is not ours: the sample is not usable.
constexpr long kMaxSourceSize = 256 * 1024;

struct SamplePaths {
  std::string dir, html, db, text;
  std::vector<std::string> sources;
};

std::string homePath(char* text) {
  std::string out = text ? text : "";
  memFree(text, "kencSampleProject");
  return out;
}

const SamplePaths& paths() {
  static SamplePaths p;
  static bool built = false;
  if (!built) {
    built = true;
    p.dir = homePath(vlthomeBuildDir("sample/kenwise_c/fastgrep"));
    p.html = homePath(vlthomeBuildDir("sample/kenwise_c/fastgrep/html"));
    p.db = homePath(vlthomeBuildFile("sample/kenwise_c/fastgrep/fastgrep.kdc"));
    p.text = homePath(vlthomeBuildFile("sample/kenwise_c/fastgrep/fastgrep.txt"));
    for (const char* source : kSources) p.sources.push_back(p.dir + source);
  }
  return p;
}

bool sourcesUsable(const SamplePaths& p) {
  for (const std::string& source : p.sources) {
    long size = 0;
    if (filSize(source.c_str(), &size) != 0 || size > kMaxSourceSize) return false;
  }
  return true;
}

// Creates the sample database with its project settings, closed again.
int createSample(const SamplePaths& p) {
  if (kdbDbCreate(p.db.c_str(), 5) != Kdb_Okay) return Kdb_DemoInvalid;
  if (kdbDbOpenAnalyze(p.db.c_str(), nullptr) != Kdb_Okay) return Kdb_DemoInvalid;
  for (const std::string& source : p.sources) cProjAddFile(source.c_str());
  cProjSetWarnMissingInclude(0);
  cProjSetHtmlDir(p.html.c_str());
  cProjSetHtmlOption(1);
  cProjSetHtml(1);
  cProjSetReport(1);
  cProjSetTextFile(p.text.c_str());
  cProjSetText(1);
  cProjSetCommentStyle(2);
  int saved = cProjSave();
  kdbDbClose();
  return saved == Kdb_Okay ? Kdb_Okay : Kdb_DemoInvalid;
}

}  // namespace

int kencSampleProject(std::string& path) {
  const SamplePaths& p = paths();
  path = p.db;
  if (kdbDbIsOpen()) return Kdb_DemoAnotherDBOpen;
  if (!sourcesUsable(p)) return Kdb_DemoInvalid;
  if (filExists(p.db.c_str())) {
    int status = kdbDbOpenAnalyze(p.db.c_str(), nullptr);
    if (status == Kdb_Okay || status == Kdb_DBOldVersion || status == Kdb_DBUnknownVersion) {
      kdbDbClose();
      return Kdb_Okay;
    }
    kdbDbClose();
    // Only a damaged sample database is replaced by a new one: one another
    // process holds, or one this user may not open, stays as it is.
    if (status != Kdb_DBCorrupt) return status;
    if (::unlink(p.db.c_str()) != 0) return Kdb_DemoInvalid;
  }
  return createSample(p);
}
