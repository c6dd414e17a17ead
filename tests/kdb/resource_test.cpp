// The resource registry, its checks and the strictness levels of the reporter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kdb/objects/kdb_resource.h"

namespace {

// Checks ten sample entries of the registry. Each entry's allowed values are joined with commas
// and compared as one string, so Fortran_Format must give "Fixed,Free,Auto" and a resource with no
// values must give "".
TEST(ResourceRegistry, HoldsTheNamesWithFlagsAndAllowedValues) {
  // The total count of registered resources, so adding or removing any definition changes this
  // number.
  EXPECT_EQ(kdbResourceAll().size(), 84u);
  struct Case {
    const char* name;
    bool isProtected;
    const char* allowed;  // joined with ',', "" for none
  } cases[] = {
      {"Ada_Language", true, "Ada83,Ada95"},
      {"Bookmarks", false, ""},
      {"C_CacheInclude", false, "0,1"},
      {"CommentStyle", false, "after,before"},
      {"DisplayCase", false, "Original,Upper,Lower,First,Mixed"},
      {"Reports", true, ""},
      {"ReportText", true, "0,1"},
      {"Fortran_Format", true, "Fixed,Free,Auto"},
      {"Language", true, "Ada83,Ada95,C,C++,C#,Fortran77,Fortran90,Fortran95,Java"},
      {"Extensions", false, ""},
  };
  for (const Case& c : cases) {
    const KdbResourceDef* def = kdbResourceFind(c.name);
    ASSERT_NE(def, nullptr) << c.name;
    EXPECT_EQ(def->isProtected, c.isProtected) << c.name;
    std::string joined;
    // A comma goes before every value but the first: for {"0","1"}, joined goes "" then "0" then
    // "0,1".
    for (const auto& a : def->allowed) joined += (joined.empty() ? "" : ",") + a;
    EXPECT_EQ(joined, c.allowed) << c.name;
  }
  EXPECT_EQ(kdbResourceFind("NoSuchResource"), nullptr);
  // A null name must answer null, the same as an unknown name.
  EXPECT_EQ(kdbResourceFind(nullptr), nullptr);
  // A resource may carry no description, and then it reads as an empty string.
  EXPECT_EQ(kdbResourceFind("C_MSVCImportDefines")->description, "");
  EXPECT_EQ(kdbResourceFind("Bookmarks")->description, "List of encoded bookmarks");
}

// The checks print only at level 1 or more; at level 2 they end the program.
// Each death test runs in a fresh process that reads the level anew.
struct ResourceChecks : ::testing::Test {
  // The threadsafe style re-executes the test binary for each death statement, so the child starts
  // from a new process rather than a copy of this one.
  static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Runs in the death-test child: the checks at level 1, output compared.
void levelOneChild() {
  // Reads the level from VLT_KDB_PROJECT_DEBUG, which the parent set before starting this child.
  kdbProjectDebugLevelInit();
  testing::internal::CaptureStdout();
  KdbResource::CheckLookup("NoSuch", 0, nullptr);
  // With 0 as the second argument, a protected resource is reported. The same lookup with 1 on the
  // next line adds nothing to the expected text.
  KdbResource::CheckLookup("Reports", 0, nullptr);
  KdbResource::CheckLookup("Reports", 1, nullptr);
  const char* values[] = {"middle", nullptr, "after"};
  // Only 'middle' is reported: the null entry is passed over, and 'after' is allowed for
  // CommentStyle.
  KdbResource::CheckSet("CommentStyle", 0, 3, values);
  // An unknown name passed with -1 adds no line to the expected text.
  KdbResource::CheckSet("NoSuch", -1, 3, values);
  std::string out = testing::internal::GetCapturedStdout();
  bool ok = out ==
            "Kdb::Project - undefined resource 'NoSuch'\n"
            "Kdb::Project - access to protected resource 'Reports'\n"
            "Kdb::Project - non-allowed value 'middle' for resource 'CommentStyle'\n";
  // The parent learns the verdict only from the exit code, so the captured text goes to stderr to
  // show what a failing run printed.
  if (!ok) fprintf(stderr, "got [%s]", out.c_str());
  exit(ok ? 0 : 1);
}

void silentChild() {
  kdbProjectDebugLevelInit();
  testing::internal::CaptureStdout();
  KdbResource::CheckLookup("NoSuch", 0, nullptr);
  // With the variable unset the level is 0, and a lookup of an unknown name must print nothing.
  exit(testing::internal::GetCapturedStdout().empty() ? 0 : 1);
}

void fatalChild() {
  kdbProjectDebugLevelInit();
  // At level 2 the failed lookup must end the process, which is what EXPECT_DEATH requires.
  KdbResource::CheckLookup("NoSuch", 0, nullptr);
}

TEST_F(ResourceChecks, LevelsZeroOneAndTwo) {
  // The child inherits the environment, so each level is set here just before its death test.
  setenv("VLT_KDB_PROJECT_DEBUG", "1", 1);
  EXPECT_EXIT(levelOneChild(), testing::ExitedWithCode(0), "");
  setenv("VLT_KDB_PROJECT_DEBUG", "2", 1);
  EXPECT_DEATH(fatalChild(), "");
  unsetenv("VLT_KDB_PROJECT_DEBUG");
  EXPECT_EXIT(silentChild(), testing::ExitedWithCode(0), "");
}

}  // namespace
