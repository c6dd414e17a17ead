// The Ada profile: dialect, standard library files (from a small fixture
// home directory), display case, tree limits and the per-file lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kdb/objects/kdb_project2.h"
#include "kdb/objects/kdb_resource.h"
#include "lang/proj/lang_ada_proj.h"
#include "proj_test_support.h"
#include "util/memory/mem.h"
#include "util/system/vlthome.h"

namespace {

using projtest::texts;

// Tests the Ada project profile against a fixture home whose conf/kenwise/ada holds two standard
// files each for ada83 and ada95, plus an empty ada95 subdirectory that must not be listed.
// Helpers list the project's sources and filter those whose library is "Standard". With them the
// tests check that creating a project, changing the dialect or the standard directory, and marking
// files add or replace the right standard files. They also cover computed defaults for tree
// limits, comment style and display case, per-file renamed-entity lists, mains, reports, and how a
// multi-language database stores dialect and display case names. vlthomeSet points the default
// standard directories at the fixture home, so every test depends on SetUp running before it.
class AdaProjTest : public projtest::ProjTest {
 protected:
  void SetUp() override {
    ProjTest::SetUp();
    home_ = path("home");
    for (const char* file : {"ada83/standard.ads", "ada83/text_io.ads", "ada95/ada.ads", "ada95/system.ads"})
      touch(home_ + "/conf/kenwise/ada/" + file);
    std::filesystem::create_directories(home_ + "/conf/kenwise/ada/ada95/subdir");
    vlthomeSet(home_.c_str());
  }
  std::string stdDir(const char* which) const { return home_ + "/conf/kenwise/ada/" + which; }
  std::vector<std::string> sources() {
    const char* const* names = nullptr;
    int count = 0;
    adaProjGetSources(&names, &count, 1);
    return texts(names, count);
  }
  std::vector<std::string> standardSources() {
    std::vector<std::string> out;
    for (const std::string& name : sources()) {
      const char* library = adaProjGetLibrary(name.c_str(), nullptr);
      if (library && std::string(library) == "Standard") out.push_back(name);
    }
    return out;
  }
  std::string home_;
};

TEST_F(AdaProjTest, CreateAddsTheDialectsStandardFiles) {
  db_ = path("p83.kda");
  ASSERT_EQ(adaProjCreate(db_.c_str(), 1, nullptr), 0);
  ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  EXPECT_EQ(adaProjGetLanguage(nullptr), 1);
  EXPECT_EQ(standardSources(),
            (std::vector<std::string>{stdDir("ada83") + "/standard.ads", stdDir("ada83") + "/text_io.ads"}));
  EXPECT_EQ(adaProjStandardDirIsDefault(), 1);
  EXPECT_EQ(adaProjStandardFilesExist(), 1);
  // The directory text is allocated for the caller and must be released with memFree.
  char* dir = adaProjStandardFileDir();
  EXPECT_STREQ(dir, stdDir("ada83").c_str());
  memFree(dir, "test");
  langProjDbClose();

  db_ = path("p05.kda");
  ASSERT_EQ(adaProjCreate(db_.c_str(), 3, nullptr), 0);
  ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  EXPECT_EQ(adaProjGetLanguage(nullptr), 3);
  EXPECT_EQ(standardSources(),
            (std::vector<std::string>{stdDir("ada95") + "/ada.ads", stdDir("ada95") + "/system.ads"}));
  std::filesystem::remove(stdDir("ada95") + "/ada.ads");
  // Removing one listed file is enough for the existence check to report 0.
  EXPECT_EQ(adaProjStandardFilesExist(), 0);
}

TEST_F(AdaProjTest, CreateFailsOnAnUnwritablePath) {
  EXPECT_NE(adaProjCreate(path("no/such/dir/p.kda").c_str(), 2, nullptr), 0);
}

TEST_F(AdaProjTest, DialectChangeFollowsTheDefaultDirectoryOnly) {
  createSingle("p.kda", LANG_DIALECT_ADA83);
  const char* def = nullptr;
  adaProjGetDefaultStandardDir(1, &def);
  EXPECT_STREQ(def, stdDir("ada83").c_str());
  adaProjSetStandardDir(def);
  adaProjSetLanguage(2);
  EXPECT_EQ(adaProjGetLanguage(nullptr), 2);
  // "x" is a sentinel, so the null result shows that the getter did write through the pointer.
  const char* dir = "x";
  adaProjStandardDir(&dir);
  // The stored directory matched the old dialect's default, so the dialect change clears it, and
  // adding the library then takes the ada95 default files.
  EXPECT_EQ(dir, nullptr);  // cleared: the files now come from the new default
  adaProjAddStandardLibrary(nullptr);
  EXPECT_EQ(standardSources().size(), 2u);
  EXPECT_EQ(standardSources()[0], stdDir("ada95") + "/ada.ads");

  std::string own = path("mystd");
  touch(own + "/mine.ads");
  adaProjSetStandardDir(own.c_str());
  adaProjSetLanguage(1);
  adaProjStandardDir(&dir);
  // A directory that is not a dialect default survives a dialect change.
  EXPECT_STREQ(dir, own.c_str());  // a directory of the user's own stays
}

TEST_F(AdaProjTest, UpdateReplacesStandardFilesOnlyWhenTheDirectoryChanged) {
  createSingle("p.kda", LANG_DIALECT_ADA95);
  adaProjAddStandardLibrary(nullptr);
  adaProjAddFile("main.adb", nullptr);
  // This differs from the default only in case and the trailing separator, and the update treats
  // it as the same directory, so the two standard files stay.
  std::string same = stdDir("ADA95") + "/";  // other case, trailing separator
  std::filesystem::create_directories(same);
  adaProjSetStandardDir(same.c_str());
  adaProjUpdateStandardFiles();
  EXPECT_EQ(standardSources().size(), 2u);

  std::string own = path("mystd");
  touch(own + "/mine.ads");
  adaProjSetStandardDir(own.c_str());
  adaProjUpdateStandardFiles();
  reopen();
  EXPECT_EQ(standardSources(), (std::vector<std::string>{own + "/mine.ads"}));
  // The new directory replaces only the Standard entries; main.adb remains alongside mine.ads.
  EXPECT_EQ(sources().size(), 2u);  // main.adb stays
}

TEST_F(AdaProjTest, MarkStandardFilesMarksOnlyProjectFiles) {
  createSingle("p.kda", LANG_DIALECT_ADA95);
  std::string file = stdDir("ada95") + "/system.ads";
  adaProjAddFile(file.c_str(), nullptr);
  adaProjMarkStandardFiles();
  // Only the file already in the project is marked; ada.ads in the same directory is not added.
  EXPECT_EQ(standardSources(), (std::vector<std::string>{file}));
  EXPECT_EQ(sources().size(), 1u);
}

TEST_F(AdaProjTest, SharedIdIsGoneAndTreeLimits) {
  createSingle("p.kda", LANG_DIALECT_ADA95);
  adaProjSetExportMetricsFuncFilenames(1);
  EXPECT_EQ(adaProjGetAssociatedCommentsCountMetric(), 0);
  int value = 0;
  // Nonzero here goes with the unset default of 1. Once repeat is set, the limit reads 100. The
  // with-subtrees getter returns 0 once a value has been stored.
  EXPECT_NE(adaProjGetRepMaxInvSubtrees(&value), 0);
  EXPECT_EQ(value, 1);
  adaProjSetRepRepeatInvSubtrees(1);
  adaProjGetRepMaxInvSubtrees(&value);
  EXPECT_EQ(value, 100);
  adaProjGetRepMaxWithSubtrees(&value);
  EXPECT_EQ(value, 1);
  adaProjSetRepMaxWithSubtrees(7);
  EXPECT_EQ(adaProjGetRepMaxWithSubtrees(&value), 0);
  EXPECT_EQ(value, 7);

  int style = -1;
  adaProjGetCommentStyle(&style);
  EXPECT_EQ(style, 2);
  EXPECT_NE(adaProjGetDisplayCase(&value), 0);
  EXPECT_EQ(value, 0);
  adaProjSetDisplayCase(3);
  reopen();
  adaProjGetDisplayCase(&value);
  EXPECT_EQ(value, 3);

  adaProjAddFile("a.adb", nullptr);
  const char* const* items = nullptr;
  int count = -1, present = -1;
  // Before any value is set, the file reports 0 entries, present 0 and a null list.
  EXPECT_EQ(adaProjGetParseRenamedEntities("a.adb", &items, &count, &present), 0);
  EXPECT_EQ(present, 0);
  EXPECT_EQ(items, nullptr);
  const char* renamed[] = {"x", "y"};
  adaProjSetParseRenamedEntities("a.adb", renamed, 2);
  EXPECT_EQ(adaProjGetParseRenamedEntities("a.adb", &items, &count, &present), 2);
  EXPECT_EQ(present, 1);

  adaProjDefineAdd("DEBUG");
  adaProjMainAdd("main");
  // Adding the same main twice keeps both, so the count is 2.
  adaProjMainAdd("main");
  adaProjGetMains(&items, &count);
  EXPECT_EQ(count, 2);

  const char* const* titles = nullptr;
  const int* flags = nullptr;
  EXPECT_EQ(adaProjGetReports(&titles, &flags, &count), 21);
  EXPECT_STREQ(titles[20], "Uses Not Needed");
  adaProjSetReportEnabled("With Tree", 0);
  int flag = -1;
  adaProjGetReportEnabled("With Tree", &flag);
  EXPECT_EQ(flag, 0);
}

TEST_F(AdaProjTest, MultiLanguageDialectAndDisplayCaseNames) {
  createMulti("m.kdb", 1);
  adaProjSetLanguage(3);
  // In a multi-language database dialect 3 is stored as "Ada83" and reads back as 1, while dialect
  // 2 round-trips.
  EXPECT_STREQ(kdbProjectLookup("Ada_Language", KDB_ACCESS_PRIVILEGED), "Ada83");
  EXPECT_EQ(adaProjGetLanguage(nullptr), 1);
  adaProjSetLanguage(2);
  EXPECT_EQ(adaProjGetLanguage(nullptr), 2);

  int value = -1;
  kdbProjectSet("DisplayCase", "upper", nullptr, KDB_ACCESS_INTERNAL);
  adaProjGetDisplayCase(&value);
  // Lowercase "upper" does not match a stored name, so the value falls back to 0.
  EXPECT_EQ(value, 0);  // names compare exactly
  adaProjSetDisplayCase(1);
  EXPECT_STREQ(kdbProjectLookup("DisplayCase", KDB_ACCESS_ORDINARY), "Upper");
  adaProjGetDisplayCase(&value);
  EXPECT_EQ(value, 1);
  // Out-of-range display case 9 is written as "Original".
  adaProjSetDisplayCase(9);
  EXPECT_STREQ(kdbProjectLookup("DisplayCase", KDB_ACCESS_ORDINARY), "Original");

  adaProjAddStandardLibrary(nullptr);
  EXPECT_EQ(standardSources().size(), 2u);
  reopen();
  EXPECT_EQ(standardSources().size(), 2u);
}

}  // namespace
