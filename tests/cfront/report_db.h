// A real C/C++ analysis database for the report tests: small source files
// in a temporary directory, analysed through the preprocessor, the parser
// and the declaration layer inside the database's analysis pass, then read
// through the public database interface.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cfront/analysis_modules.h"
#include "cfront/host_recorder.h"
#include "cfront/kenc_host.h"
#include "cfront/reports/report.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "lang/lang_profiles.h"
#include "util/fil_tempdir.h"
#include "util/containers/ls.h"

struct ReportSource {
  std::string name;
  std::string text;
  int language;  // 1 C, 2 C++
  int header;
};

class ReportDb : public ::testing::Test {
 protected:
  TempDir dir;
  std::string db;

  void SetUp() override {
    langInstall();
    kdb_kInit();
    // The table starts with every report enabled; each test enables its own.
    report_InitOnce();
    reportSelect(0, nullptr);
    // The options are kept across runs: every test starts from their
    // defaults, whatever test ran before it in the same process.
    reportSetCommentStyle(0);
    reportSetDate(0);
    reportSetEmptyInvocations(1);
    reportSetFullFileNames(0);
    reportSetHideUnresolved(0);
    reportSetHideInactive(1);
  }
  void TearDown() override {
    report_Reset();
    kencClearCallback();
    kdbDbClose();
  }

  // Creates the database and analyses the files into it; the database stays
  // open and current.
  void analyse(const std::vector<ReportSource>& sources) {
    db = dir / "r.kdc";
    ASSERT_EQ(kdbDbCreate(db.c_str(), 5), 0);
    ASSERT_EQ(kdbDbOpen(db.c_str()), 0);
    kencSetCallback(quiet, KENC_RUN_ANALYZE);
    ASSERT_EQ(kdbAnalyzeBegin(), 0);
    analysis::startModules();
    ppSetStoreInactiveRefs(1);  // the project default
    for (const ReportSource& s : sources) {
      const std::string path = dir.write(s.name, s.text);
      ppAddFile(path.c_str(), s.language, s.header, nullptr);
    }
    const int parsed = pp_parseFileList();
    analysis::finishModules();
    kencClearCallback();
    ASSERT_EQ(parsed, 0);
    ASSERT_EQ(kdbAnalyzeEnd(), 0);
  }

  static int quiet(int, const char*, int, float, const char*) { return 0; }

  // The first entity of that long name whose kind matches the kind-filter text.
  static KdbEntity* entity(const char* name, const char* kinds) {
    KdbEntity** all = nullptr;
    int count = 0;
    kdbListEntity(&all, &count);
    for (int i = 0; i < count; i++)
      if (std::strcmp(kdbEntityLongname(all[i]), name) == 0 && kdbIsKind(kdbEntityKind(all[i]), kinds))
        return all[i];
    return nullptr;
  }

  // The display names of a list, which is freed.
  static std::vector<std::string> names(Ls* list) {
    std::vector<std::string> out;
    for (int i = 1; i <= lsSize(list); i++)
      out.emplace_back(reportEntityName(static_cast<KdbEntity*>(lsGet(list, i))));
    lsDestroy(list);
    return out;
  }
};
