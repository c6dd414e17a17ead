// Fuzz target: the whole C/C++ analysis of one source file. The input is
// written to a file in a temporary directory and analysed as a project
// would be: preprocessor, lexer, parser and declaration layer, writing into
// a real database file created afresh for every input, so that no input
// depends on what an earlier one left behind. The first byte picks C or
// C++ and whether inactive code, macro expansion references and expansion
// texts are recorded; the rest is the file. Every run must end without a
// fault, a leak or a hang.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "analysis_modules.h"
#include "cfront/kenc_host.h"
#include "cfront/preprocessor/pp.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/store/kdb_store.h"
#include "lang/lang_profiles.h"

namespace {

int quietHost(int, const char*, int, float, const char*) { return 0; }

// Made once and removed when the fuzzer ends normally; the name is never
// destroyed, so that it outlives the exit handler.
const std::string& directory() {
  static const std::string* dir = [] {
    char tmpl[] = "/tmp/cfront_analysis_fuzz.XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (!made) std::abort();
    std::atexit([] { std::filesystem::remove_all(directory()); });
    return new std::string(made);
  }();
  return *dir;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    ready = true;
    langInstall();
    kdb_kInit();
  }
  if (size == 0) return 0;
  const int flags = data[0];
  const int language = (flags & 1) ? 2 : 1;  // 1 C, 2 C++
  const std::string dir = directory();
  const std::string source = dir + (language == 2 ? "/input.cpp" : "/input.c");
  const std::string db = dir + "/fuzz.kdc";
  writeFile(source, data + 1, size - 1);
  unlink(db.c_str());
  if (kdb_sDbCreateSL(db.c_str(), 0x130049, 5) != 0) std::abort();
  if (kdb_dbOpen(db.c_str(), 0, 0) != 0) std::abort();
  KdbFdb* fdb = kdb_dbCurrentState()->fdb;
  if (kdb_fDbLoadEntities(fdb) != 0) std::abort();

  kencSetCallback(quietHost, KENC_RUN_ANALYZE);
  analysis::startModules();
  ppSetStoreInactiveRefs((flags >> 1) & 1);
  ppSetStoreMacroExpansionRefs((flags >> 2) & 1);
  ppSetSaveMacroExpansionText((flags >> 3) & 1);
  if (kdb_fUpdateBegin(fdb) == 0) {
    ppAddFile(source.c_str(), language, 0, nullptr);
    pp_parseFileList();
    kdb_fUpdateEnd(fdb);
  }
  analysis::finishModules();
  analysis::closeDatabase();
  unlink(source.c_str());
  return 0;
}
