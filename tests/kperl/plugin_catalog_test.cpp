// The plug-in catalogue on real directories: plug-in files written to
// temporary directories named by VLT_SCRIPT_DIR, loaded by the embedded
// interpreter, listed, shadowed, reloaded and forgotten.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kperl/plugin_catalog.h"
#include "kperl_test_support.h"

namespace {

// Every plug-in gets a package of its own: packages outlive the tests in
// the one interpreter of the process.
std::string catalogPackage() {
  // Serial numbers give CatalogTest::P1, CatalogTest::P2 and so on, one per source built.
  static int serial = 0;
  return "CatalogTest::P" + std::to_string(++serial);
}

// Each field is Perl text spliced as given: active "'1'" makes default_active return a string.
struct PluginText {
  std::string name = "Plug";
  std::string kind = "Test::Catalog";
  std::string base = "Test::CatalogBase";
  std::string description = "first";
  std::string active = "1";
  std::string extra;  // more Perl after the package line
};

// extra comes right after the package line, so its code runs as the file loads, before the subs
// below it are defined; a die there stops the load.
std::string pluginSource(const PluginText& p) {
  return "package " + catalogPackage() + ";\n" + p.extra + "sub name { '" + p.name + "' }\nsub kind { '" + p.kind +
         "' }\nsub base { '" + p.base + "' }\nsub description { '" + p.description +
         "' }\nsub default_active { " + p.active + " }\n1;\n";
}

class PluginCatalog : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(kperltest::perl(), nullptr) << kdbperl_error(); }
  void TearDown() override {
    ::unsetenv("VLT_SCRIPT_DIR");
    // The reset after unsetenv keeps this test's directories out of the next test's catalogue.
    pluginReset();
  }

  // Points the catalogue at the directories (';'-separated text).
  static void Search(const std::string& dirs) {
    ::setenv("VLT_SCRIPT_DIR", dirs.c_str(), 1);
    // The reset follows setenv so that the next listing searches the new directories.
    pluginReset();
  }
  std::string Plugin(const std::string& file, const PluginText& text) {
    // Nested names like "a/one.upl" need their directories first.
    std::filesystem::create_directories(std::filesystem::path(dir / file).parent_path());
    return dir.write(file, pluginSource(text));
  }
  // The paths listed for the kind, relative to the test directory, with a
  // '*' after shadowed ones.
  std::vector<std::string> Listed(const char* kind, int inactive, int shadowed) {
    std::vector<std::string> paths;
    // Starts at -1 so the check below sees that pluginList wrote it; it must equal the length of
    // the null-terminated list, installation plug-ins included.
    int count = -1;
    PluginHandle* const* list = pluginList(kind, inactive, shadowed, &count);
    int all = 0;
    for (; *list; ++list, ++all) {
      // The installation's own plug-ins are listed too: only this test's count.
      const std::string path = std::filesystem::relative((*list)->Path(), dir.path).string();
      // A path starting with ".." lies outside the test directory and is dropped; rfind at 0 is a
      // prefix test.
      if (path.rfind("..", 0) != 0) paths.push_back(path + ((*list)->Shadowed() ? "*" : ""));
    }
    EXPECT_EQ(count, all);
    return paths;
  }

  TempDir dir;
};

using CatalogPaths = std::vector<std::string>;

TEST_F(PluginCatalog, TheFirstActivePluginOfANameWinsWhateverTheCaseOfTheName) {
  PluginText calls;
  calls.name = "Calls";
  Plugin("a/one.upl", calls);
  calls.name = "CALLS";
  Plugin("b/two.upl", calls);
  Search(dir / "a" + ";" + dir / "b");
  // Both files name one plug-in in different case; a is searched first, so only a/one.upl is
  // listed, and b/two.upl shows up only among shadowed ones, marked '*'.
  EXPECT_EQ(Listed("Test::Catalog", 0, 0), CatalogPaths{"a/one.upl"});
  EXPECT_EQ(Listed("Test::Catalog", 0, 1), (CatalogPaths{"a/one.upl", "b/two.upl*"}));
  // The lookup ignores case and finds the first active one, and Name keeps that file's own
  // spelling.
  PluginHandle* found = pluginFindByName("Test::Catalog", "cAlLs");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Path(), dir / "a/one.upl");
  EXPECT_STREQ(found->Name(), "Calls");

  // The search order decides: the second directory first now.
  Search(dir / "b" + ";" + dir / "a");
  EXPECT_EQ(Listed("Test::Catalog", 0, 1), (CatalogPaths{"b/two.upl", "a/one.upl*"}));
  EXPECT_EQ(pluginFindByName("Test::Catalog", "calls")->Path(), dir / "b/two.upl");
}

TEST_F(PluginCatalog, InactivePluginsNeitherShadowNorShowUnlessAskedFor) {
  PluginText lone;
  lone.name = "Lone";
  lone.active = "0";
  Plugin("a/off.upl", lone);
  lone.name = "lone";
  lone.active = "'1'";
  Plugin("b/on.upl", lone);
  Search(dir / "a" + ";" + dir / "b");
  // off.upl is found first but is inactive, so it shadows nothing; on.upl's string answer '1'
  // counts as active.
  EXPECT_EQ(Listed("Test::Catalog", 0, 1), CatalogPaths{"b/on.upl"});
  const CatalogPaths all = Listed("Test::Catalog", 1, 1);
  EXPECT_EQ(all.size(), 2u);
  // b/on.upl is never marked '*', even with the inactive one listed.
  EXPECT_EQ(std::count(all.begin(), all.end(), "b/on.upl"), 1);  // never shadowed
  PluginHandle* off = pluginFindByPath((dir / "a/off.upl").c_str());
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->Active(), 0);
  // Inactive by its own answer, not by a failure, so there is no load error.
  EXPECT_EQ(off->LoadError(), nullptr);
  EXPECT_EQ(pluginFindByPath((dir / "a/none.upl").c_str()), nullptr);
}

TEST_F(PluginCatalog, TheKindFilterMatchesKindOrBaseExactly) {
  PluginText p;
  p.name = "ByBase";
  p.kind = "Something::Else";
  Plugin("a/base.upl", p);
  Search(dir / "a");
  // The plug-in is found both by its base and by its kind, but the kind in other case matches
  // nothing, nor does the default kind it no longer has.
  EXPECT_EQ(Listed("Test::CatalogBase", 0, 0), CatalogPaths{"a/base.upl"});
  EXPECT_EQ(Listed("Something::Else", 0, 0), CatalogPaths{"a/base.upl"});
  EXPECT_EQ(Listed("something::else", 0, 0), CatalogPaths{});
  EXPECT_EQ(pluginFindByName("Test::Catalog", "ByBase"), nullptr);
}

TEST_F(PluginCatalog, AFileIsLoadedAgainOnlyWhenItsSizeChangesAndForgottenWhenItGoes) {
  PluginText p;
  p.name = "Sized";
  p.description = "one";
  const std::string path = Plugin("a/sized.upl", p);
  Search(dir / "a");
  ASSERT_STREQ(pluginFindByName("Test::Catalog", "Sized")->Description(), "one");

  // The same size: the cached description stays.
  p.description = "two";
  Plugin("a/sized.upl", p);
  EXPECT_STREQ(pluginFindByName("Test::Catalog", "Sized")->Description(), "one");

  // One byte more: loaded again.
  p.description = "four";
  const auto before = std::filesystem::file_size(path);
  Plugin("a/sized.upl", p);
  // "four" is one byte longer, so the size grows by 1 and the file is read again.
  ASSERT_EQ(std::filesystem::file_size(path), before + 1);
  EXPECT_STREQ(pluginFindByName("Test::Catalog", "Sized")->Description(), "four");

  std::filesystem::remove(path);
  // A null kind lists every kind, and the removed file is no longer among them.
  EXPECT_EQ(Listed(nullptr, 1, 1), CatalogPaths{});
}

TEST_F(PluginCatalog, APluginThatFailsToDescribeItselfIsKeptInactiveWithItsError) {
  PluginText dies;
  dies.name = "Dies";
  dies.extra = "die \"cannot start here\\n\";\n";
  Plugin("a/dies.upl", dies);
  PluginText badName;
  badName.name = "Unused";
  badName.extra = "sub active_probe { 1 }\n";
  std::string source = pluginSource(badName);
  // 21 is the length of "sub name { 'Unused' }", replaced by a name that dies.
  source.replace(source.find("sub name { 'Unused' }"), 21, "sub name { die \"no name\\n\" }");
  dir.write("a/noname.upl", source);
  dir.write("a/nopackage.upl", "1;\n");
  // Not a .upl file, so never loaded: three entries in all, none of them active.
  dir.write("a/notes.txt", "package Ignored; 1;\n");
  Search(dir / "a");
  EXPECT_EQ(Listed(nullptr, 0, 1), CatalogPaths{});
  EXPECT_EQ(Listed(nullptr, 1, 1).size(), 3u);
  const char* expected[][2] = {{"a/dies.upl", "cannot start here"},
                               {"a/noname.upl", "no name"},
                               {"a/nopackage.upl", "declares no package"}};
  for (const auto& [file, error] : expected) {
    PluginHandle* plugin = pluginFindByPath((dir / file).c_str());
    ASSERT_NE(plugin, nullptr) << file;
    EXPECT_EQ(plugin->Active(), 0) << file;
    ASSERT_NE(plugin->LoadError(), nullptr) << file;
    EXPECT_NE(std::string(plugin->LoadError()).find(error), std::string::npos) << plugin->LoadError();
  }
  // The methods after the one that died are not asked.
  EXPECT_EQ(pluginFindByPath((dir / "a/noname.upl").c_str())->Kind(), nullptr);
}

TEST_F(PluginCatalog, DirectoriesAreSearchedDepthFirstWithoutFollowingLinks) {
  PluginText p;
  p.name = "Deep";
  Plugin("root/b/x.upl", p);
  p.name = "deep";
  Plugin("root/A/y.upl", p);
  p.name = "DEEP";
  Plugin("root/A/sub/z.upl", p);
  // Links back up the tree: followed, they would make the walk endless.
  std::filesystem::create_directory_symlink(dir / "root", dir / "root/loop");
  std::filesystem::create_directory_symlink(dir / "root", dir / "root/A/sub/up");
  Search(dir / "root");
  // A is walked before b, its file before its subdirectory; the first found, root/A/y.upl, is the
  // one not shadowed.
  EXPECT_EQ(Listed("Test::Catalog", 0, 1), (CatalogPaths{"root/A/y.upl", "root/A/sub/z.upl*", "root/b/x.upl*"}));
}

TEST_F(PluginCatalog, AnEmptyDirectoryEntryNeverMeansTheWorkingDirectory) {
  PluginText p;
  p.name = "Here";
  p.extra = "open my $mark, '>', '" + dir / "work/loaded" + "'; close $mark;\n";
  Plugin("work/here.upl", p);
  PluginText q;
  q.name = "There";
  Plugin("plugins/there.upl", q);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir / "work");
  // A leading, a doubled and a lone ';' each make an empty entry, and with the working directory
  // set to work none of them lists work/here.upl.
  for (const std::string& setting : {";" + dir / "plugins", dir / "plugins" + ";;", std::string(";")}) {
    Search(setting);
    const CatalogPaths listed = Listed(nullptr, 1, 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "work/here.upl"), 0) << setting;
  }
  // The directory is restored before the check; the missing marker shows here.upl was never even
  // loaded.
  std::filesystem::current_path(before);
  EXPECT_FALSE(std::filesystem::exists(dir / "work/loaded"));
  Search(";" + dir / "plugins");
  // A leading empty entry does not stop the directory after it from being searched.
  EXPECT_NE(pluginFindByName("Test::Catalog", "There"), nullptr);
}

}  // namespace
