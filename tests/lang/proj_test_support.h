// Helpers of the project-settings tests: a temporary directory per test and
// databases created, opened and closed through the real store on disk.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kdb/objects/kdb_project.h"
#include "kdb/store/kdb_store.h"
#include "lang/lang_profiles.h"
#include "lang/proj/lang_proj.h"

namespace projtest {

class ProjTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    unsetenv("VLT_KDB_PROJECT_DEBUG");
    langInstall();
  }
  void SetUp() override {
    char tmpl[] = "/tmp/langproj.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    langProjDbClose();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // Creates and opens a database: single-language of a dialect, or
  // multi-language (dialect 0) of language flags.
  void createSingle(const std::string& name, int dialect) {
    db_ = path(name);
    ASSERT_EQ(kdb_sDbCreateSL(db_.c_str(), 0, dialect), 0);
    ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  }
  void createMulti(const std::string& name, int flags) {
    db_ = path(name);
    ASSERT_EQ(kdb_sDbCreateML(db_.c_str(), 0, flags), 0);
    ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  }
  // Saves, closes and opens the database again from its file.
  void reopen() {
    int saved = kdb_pDbSave();
    ASSERT_TRUE(saved == 0 || saved == 2) << saved;  // 2: nothing to write
    langProjDbClose();
    ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  }
  void touch(const std::string& file) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << "-- fixture\n";
  }

  std::string dir_;
  std::string db_;
};

inline std::vector<std::string> texts(const char* const* items, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(items[i] ? items[i] : "<none>");
  return out;
}

}  // namespace projtest
