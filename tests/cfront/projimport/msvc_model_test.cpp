// The project model: setting keys, the adders and their merges, the lists of
// one project and the lists of all projects merged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfront/projimport/msvc.h"
#include "util/fil_tempdir.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace {

using Strings = std::vector<std::string>;

TEST(MsvcModel, AddersAndTheirMerges) {
  TempDir dir;
  MsvcProject p(dir / "app.dsp");
  // AddConfiguration returns the stored spelling, so debug serves as a configuration key below.
  const char* debug = p.AddConfiguration("Debug");
  ASSERT_STREQ(p.DefaultConfiguration(), "Debug");  // the first one added
  p.AddConfiguration("Release");
  EXPECT_STREQ(p.AddConfiguration("DEBUG"), "Debug");  // stored once, first spelling
  EXPECT_STREQ(p.DefaultConfiguration(), "Debug");

  p.AddDefine("A", debug, nullptr);
  // The repeated A is kept once, and a differs only in case and stays, so the list has two
  // entries.
  p.AddDefine("A", debug, nullptr);
  p.AddDefine("a", debug, nullptr);  // definitions are case-sensitive
  // A null configuration falls back to the default, which is Debug here.
  EXPECT_EQ(p.ListDefines(nullptr, nullptr), (Strings{"A", "a"}));

  p.AddDefine("C", "Release", nullptr);
  // AddDefines splits its value at commas, so "A,B" adds two definitions.
  p.AddDefines("A,B", "Release", nullptr);
  EXPECT_EQ(p.ListDefines("Release", nullptr), (Strings{"A", "B", "C"}));
  // Definitions come back as A, B, C although C was added first, while include directories keep
  // the order C, A, B and are made absolute against the project's folder.
  p.AddInclude("C", "Release", nullptr);
  p.AddIncludes("A,B", "Release", nullptr);
  EXPECT_EQ(p.ListIncludes("Release", nullptr, 0), (Strings{dir / "C", dir / "A", dir / "B"}));

  // Nothing without a value or a configuration; per-file keys are apart.
  p.AddDefine(nullptr, debug, nullptr);
  // Without a configuration the definition is dropped, not stored under the default, as the Debug
  // list below shows.
  p.AddDefine("X", nullptr, nullptr);
  // The file name keys a separate list that the project-wide Debug list never shows.
  p.AddDefines("Y", debug, "f.c");
  EXPECT_EQ(p.ListDefines(debug, nullptr), (Strings{"A", "a"}));
  EXPECT_EQ(p.ListDefines(debug, "f.c"), (Strings{"Y"}));
  EXPECT_TRUE(p.ListDefines("Other", nullptr).empty());

  // Changing the default sends null-configuration lookups to Release.
  p.SetDefaultConfiguration("Release");
  EXPECT_EQ(p.ListDefines(nullptr, nullptr), (Strings{"A", "B", "C"}));
}

TEST(MsvcModel, FilesExclusionsAndExtensions) {
  TempDir dir;
  dir.write("Main.C", "");
  MsvcProject p(dir / "app.vcproj");
  EXPECT_EQ(p.ListFiles(nullptr), Strings{});  // no configuration, no default
  p.AddConfiguration("Debug");
  p.AddConfiguration("Release");
  // Relative to the project file, spelled as on disk; only C and C++ names.
  const char* main = p.AddFile(".\\main.c");
  ASSERT_NE(main, nullptr);
  // The name matched Main.C on disk, so the returned path takes the disk's case inside the
  // project's folder.
  EXPECT_EQ(std::string(main), dir / "Main.C");
  // Names without a C or C++ extension, or with none at all, give nullptr.
  EXPECT_EQ(p.AddFile("readme.txt"), nullptr);
  EXPECT_EQ(p.AddFile("Makefile"), nullptr);
  // Extensions match regardless of case, as c.HPP shows, and headers and .inl count.
  for (const char* name : {"a.cpp", "b.h", "c.HPP", "d.hxx", "e.cc", "f.cxx", "g.inl"})
    EXPECT_NE(p.AddFile(name), nullptr) << name;
  const char* other = p.AddFile("sub\\x.cpp");
  // Backslashes become slashes, and the file need not exist on disk.
  EXPECT_EQ(std::string(other), dir / "sub/x.cpp");

  p.SetExclude("Release", other);
  EXPECT_EQ(p.CheckExclude("Release", other), 1);
  EXPECT_EQ(p.CheckExclude("Debug", other), 0);
  // With no configuration the exclusion set for Release still reports 1.
  EXPECT_EQ(p.CheckExclude(nullptr, other), 1);
  // Nine files: Main.C, the seven from the loop and sub/x.cpp; Release drops the excluded one,
  // leaving eight.
  EXPECT_EQ(p.ListFiles("Debug").size(), 9u);
  EXPECT_EQ(p.ListFiles("Release").size(), 8u);
  EXPECT_TRUE(p.ListFiles("Profile").empty());  // not one of its configurations
}

TEST(MsvcModel, IncludeResolution) {
  TempDir dir;
  const std::string app = dir.mkdir("work/app");
  dir.mkdir("work/app/Inc");
  MsvcProject p(app + "/app.vcproj");
  p.AddConfiguration("Debug");
  // Quotes and leading blanks go, D: becomes the folder /D, trailing separators and the empty item
  // vanish, and the macro stays as written.
  p.AddIncludes("\"inc\";  \\sdk\\include;$(VCInstallDir)include\\;D:\\lib\\;;..\\shared\\", "Debug", nullptr);
  EXPECT_EQ(p.ListIncludes("Debug", nullptr, 0),
            (Strings{app + "/Inc", "/sdk/include", "$(VCInstallDir)include", "/D/lib", dir / "work/shared"}));
  p.AddAutoInclude("\"pch.h\"", "Debug", nullptr);
  // This doubled-backslash path loses its first part and keeps /share/force.h.
  p.AddAutoInclude("\\\\server\\share\\force.h", "Debug", nullptr);
  // Forced includes keep their quotes.
  EXPECT_EQ(p.ListAutoIncludes("Debug", nullptr), (Strings{app + "/\"pch.h\"", "/share/force.h"}));

  setenv("KW_MSVC_TEST_ROOT", "/opt/root", 1);
  p.AddIncludes("$(KW_MSVC_TEST_ROOT)\\include", "Debug", "f.c");
  // The last argument selects expansion of environment macros: 0 keeps the macro text, 1
  // substitutes /opt/root and leaves the backslash.
  EXPECT_EQ(p.ListIncludes("Debug", "f.c", 0), Strings{"$(KW_MSVC_TEST_ROOT)\\include"});
  EXPECT_EQ(p.ListIncludes("Debug", "f.c", 1), Strings{"/opt/root\\include"});
  // Unset so the variable does not reach later tests in the same process.
  unsetenv("KW_MSVC_TEST_ROOT");
}

TEST(MsvcModel, ArrayFromList) {
  Ls* list = lsCBNew(lsCBFree);
  // Index -3 leaves the items in insertion order, as the b, a, c result shows.
  for (const char* item : {"b", "a", "c"}) lsInsert(list, -3, memString(item, "test"));
  EXPECT_EQ(msvc_ArrayFromList(list), (Strings{"b", "a", "c"}));
  EXPECT_TRUE(msvc_ArrayFromList(nullptr).empty());
}

TEST(MsvcModel, Msvc6MapsConfigurationNames) {
  Msvc6 p("/w/app.dsp");
  // The "app - " prefix is stripped, and a name without it passes through unchanged.
  EXPECT_EQ(p.MapConfiguration("app - Win32 Debug"), "Win32 Debug");
  EXPECT_EQ(p.MapConfiguration("Win32 Debug"), "Win32 Debug");
  p.AddConfiguration("Win32 Debug");
  p.AddDefine("D", "Win32 Debug", nullptr);
  // Lookups map the name first, so the long form finds definitions stored under the short one.
  EXPECT_EQ(p.ListDefines("app - Win32 Debug", nullptr), Strings{"D"});
}

}  // namespace
