// Host platform and the compiler configuration files of a home directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kdb/objects/kdb_platform.h"
#include "kdb_test_support.h"
#include "util/system/vlthome.h"

namespace {

// A module-owned list as strings, checking its terminator.
template <typename Lister>
std::vector<std::string> listOf(Lister lister) {
  const char* const* items = nullptr;
  int count = lister(&items);
  EXPECT_EQ(items[count], nullptr);
  return std::vector<std::string>(items, items + count);
}

TEST(CompilerConfigurations, TheInstalledHomeDefinesTheHostCompiler) {
  vlthomeSet(KW_SOURCE_DIR "/home");
  EXPECT_STREQ(cCompilerDefault(), "Linux");
  std::vector<std::string> compilers = listOf(cCompilerList);
  EXPECT_NE(std::find(compilers.begin(), compilers.end(), "Linux"), compilers.end());
  EXPECT_STREQ(cCompilerFile("linux"), KW_SOURCE_DIR "/home/conf/kenwise/compilers/linux.cfg");
  // The installed gcc's include directories are asked of gcc at analysis
  // time; the definition holds no fixed path.
  EXPECT_EQ(cCompilerInclude("Linux"), nullptr);
  vlthomeReset();
}

struct CompilerFixtures : kdbtest::TempDirTest {
  std::string compilers;
  void SetUp() override {
    kdbtest::TempDirTest::SetUp();
    compilers = path("conf/kenwise/compilers");
    std::filesystem::create_directories(compilers);
    vlthomeSet(dir_.c_str());
  }
  void TearDown() override {
    vlthomeReset();
    kdbtest::TempDirTest::TearDown();
  }
  void write(const std::string& name, const std::string& text) { kdbtest::writeFile(compilers + "/" + name, text); }
};

TEST_F(CompilerFixtures, ListsSortedFilesAndDistinctNames) {
  write("b.CFG", "Compiler:  Beta\nInclude:   /b/include\n");
  write("a.cfg", "# first\nCompiler:Alpha\n");
  write("c.cfg", "Compiler:beta\nInclude:/c\n");
  write("d.cfg.bak", "Compiler:Backup\n");
  write("e.cfg", "Include:/e\n");
  std::filesystem::create_directories(compilers + "/sub.cfg.d");

  EXPECT_EQ(listOf(cCompilerFileList),
            (std::vector<std::string>{compilers + "/a.cfg", compilers + "/b.CFG", compilers + "/c.cfg",
                                      compilers + "/e.cfg"}));
  EXPECT_EQ(listOf(cCompilerList), (std::vector<std::string>{"Alpha", "Beta", "beta"}));
  // Leading blanks do not count; the first file in listing order wins.
  EXPECT_EQ(std::string(cCompilerFile("BETA")), compilers + "/b.CFG");
  EXPECT_STREQ(cCompilerInclude("beta"), "/b/include");
  EXPECT_EQ(cCompilerInclude("Alpha"), nullptr);  // no Include key
  EXPECT_EQ(cCompilerFile("Gamma"), nullptr);
  EXPECT_EQ(cCompilerFile(nullptr), nullptr);
}

TEST_F(CompilerFixtures, NoDirectoryGivesEmptyLists) {
  std::filesystem::remove_all(path("conf/kenwise"));
  const char* const* items = nullptr;
  EXPECT_EQ(cCompilerFileList(&items), 0);
  EXPECT_EQ(items[0], nullptr);
  EXPECT_EQ(cCompilerList(&items), 0);
  EXPECT_EQ(cCompilerInclude("Linux"), nullptr);
}

}  // namespace
