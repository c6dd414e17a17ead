// Fuzz target: the whole C/C++ analysis of one source file. The input is
// written to a file in a temporary directory and analysed as a project
// would be: preprocessor, lexer, parser and declaration layer, writing into
// a real database file created afresh for every input, so that no input
// depends on what an earlier one left behind. The first byte picks C or
// C++ and whether inactive code, macro expansion references and expansion
// texts are recorded; the rest is the file. Every run must end without a
// fault, a leak or a hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analysis_modules.h"
#include "cfront/kenc_host.h"
#include "cfront/preprocessor/pp.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/store/kdb_store.h"
#include "lang/lang_profiles.h"
#include "fuzz_files.h"

namespace {

int quietHost(int, const char*, int, float, const char*) { return 0; }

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
  const std::string dir = fuzz::directory("cfront_analysis_fuzz");
  const std::string source = dir + (language == 2 ? "/input.cpp" : "/input.c");
  const std::string db = dir + "/fuzz.kdc";
  fuzz::writeFile(source, data + 1, size - 1);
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
