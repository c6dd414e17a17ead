// Fuzz target: the whole Ada analysis of a small project into a real
// database, as ada_analyze runs it: a new project database with the standard
// library files of its dialect, the input's files added, the compilation
// order, the parse with every semantic action, the database writer, and the
// database closed. Every input gets a database of its own, so that none
// depends on what an earlier one left behind.
//
// The first byte picks the dialect (bits 0-1: Ada 83, Ada 95, Ada 2005) and
// whether the project is analysed a second time after it was closed (bit 2:
// the database reopened, nothing changed, every file parsed again). The rest
// is up to four source files separated by NUL bytes. Every run must end
// without a fault, a leak or a hang; the analysis must end with 0 or 33 (a
// circular dependency between the files), and every message it sends must
// carry a known code and readable texts.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ada/front/kenada.h"
#include "lang/lang_profiles.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_proj.h"
#include "util/system/vlthome.h"
#include "fuzz_files.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// The host: codes 1 to 18 come from the analysis; a text and a file name,
// when given, must be readable to their end.
int host(int code, const char* file, int, float fraction, const char* text) {
  check(code >= 1 && code <= 18);
  check(std::isfinite(fraction));
  if (file) check(std::strlen(file) < (1u << 20));
  if (text) check(std::strlen(text) < (1u << 24));
  return 0;
}

int analyse(const std::string& db, int dialect, const std::vector<std::string>* files) {
  if (files) {
    unlink(db.c_str());
    check(adaProjCreate(db.c_str(), dialect, nullptr) == 0);
  }
  check(langProjDbOpen(db.c_str()) == 0);
  if (files) {
    for (const std::string& f : *files) adaProjAddFile(f.c_str(), nullptr);
    adaProjSave();
  }
  int status = ada::kenada_Analyze(host, 1, 0);
  langProjDbClose();
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    ready = true;
    vlthomeSet(KW_FUZZ_HOME);
    langInstall();
  }
  if (size == 0) return 0;
  const int flags = data[0];
  const int dialect = (flags & 3) == 0 ? 1 : (flags & 3) == 1 ? 2 : 3;
  const bool again = (flags >> 2) & 1;
  const std::string dir = fuzz::directory("ada_analysis_fuzz");

  std::vector<std::string> files;
  size_t start = 1;
  while (start <= size && files.size() < 4) {
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data + start, 0, size - start));
    size_t stop = end ? static_cast<size_t>(end - data) : size;
    std::string name = dir + "/u" + std::to_string(files.size()) + ".ada";
    fuzz::writeFile(name, data + start, stop - start);
    files.push_back(name);
    start = stop + 1;
  }

  const std::string db = dir + "/fuzz.kda";
  int status = analyse(db, dialect, &files);
  check(status == 0 || status == 33);
  if (again) {
    status = analyse(db, dialect, nullptr);
    check(status == 0 || status == 33);
  }
  for (const std::string& f : files) unlink(f.c_str());
  unlink(db.c_str());
  return 0;
}
