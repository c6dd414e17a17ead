// The synchronisation of a real database's project settings with the
// fixture solution and workspace: what is imported, what a second run
// changes, what the user's own entries keep, and what a file that cannot be
// read leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cfront/host_recorder.h"
#include "cfront/projimport/msvc_fixture.h"
#include "cfront/projimport/msvc_sync.h"
#include "kdb/kdb.h"
#include "kdb/objects/kdb_project.h"
#include "lang/proj/lang_c_proj.h"
#include "lang/lang_profiles.h"

namespace {

Strings strings(const char* const* items, int count) {
  Strings out;
  for (int i = 0; i < count; ++i) out.emplace_back(items[i] ? items[i] : "(null)");
  return out;
}

class MsvcSync : public MsvcFixture {
 protected:
  void SetUp() override {
    MsvcFixture::SetUp();
    langInstall();
  }
  void TearDown() override { kdbDbClose(); }

  // A new database in the folder, synchronised with the project file (named
  // relative to the database) and target.
  void open(const std::string& folder, const char* project, const char* target) {
    const std::string db = at(folder + "/s.kdc");
    ASSERT_EQ(kdbDbCreate(db.c_str(), 5), 0);
    ASSERT_EQ(kdbDbOpen(db.c_str()), 0);
    cProjSetMSVCProject(project);
    cProjSetMSVCTarget(target);
    cProjSetMSVCSync(1);
  }

  static Strings files() {
    const char* const* names = nullptr;
    int count = 0;
    cProjGetSources(&names, &count, 1, 1);
    Strings out = strings(names, count);
    std::sort(out.begin(), out.end());
    return out;
  }
  static Strings defines(const std::string& file) {
    const char* const* items = nullptr;
    int count = 0;
    cProjGetDefines(&items, &count, file.c_str(), 1);
    return strings(items, count);
  }
  static Strings includes(const std::string& file) {
    const char* const* items = nullptr;
    int count = 0;
    cProjGetIncludes(&items, &count, file.c_str(), 1);
    return strings(items, count);
  }
  static Strings imported() {
    const char* const* items = nullptr;
    int count = 0;
    cProjGetMSVCSources(&items, &count);
    return strings(items, count);
  }
  static std::string library(const std::string& file) {
    const char* l = kdb_pGetLibrary(file.c_str());
    return l ? l : "(none)";
  }

  // Replaces a text in a fixture file.
  void edit(const std::string& relative, const std::string& from, const std::string& to) {
    std::string text = slurp(at(relative));
    size_t found = text.find(from);
    ASSERT_NE(found, std::string::npos) << from;
    text.replace(found, from.size(), to);
    std::ofstream(at(relative), std::ios::binary) << text;
  }
};

TEST_F(MsvcSync, ImportsFilesDefinesIncludesAndLibraries) {
  open("vs", "app.sln", "Debug|Win32");
  EXPECT_EQ(kenc_msvcSync(), 1);
  const Strings expected{at("vs/app/app.h"), at("vs/app/gen.c"), at("vs/app/main.cpp"), at("vs/app/nested/deep.c")};
  EXPECT_EQ(files(), expected);
  EXPECT_EQ(imported(), expected);
  const std::string main = at("vs/app/main.cpp");
  EXPECT_EQ(defines(main), (Strings{"MIDL_ONLY", "RC_ONLY", "WIN32", "_DEBUG", "CONFIG_Debug", "PLATFORM_Win32", "SHEET_DEF"}));
  EXPECT_EQ(includes(main), (Strings{at("vs/app/sheetinc"), at("vs/inc"), at("vs/lib")}));
  EXPECT_EQ(library(main), at("vs/app/app.vcproj"));
  // Nothing changed in the project files: nothing to do.
  EXPECT_EQ(kenc_msvcSync(), 0);
  EXPECT_TRUE(kencMsvcUnreadable().empty());
}

TEST_F(MsvcSync, FollowsChangesAndKeepsTheUsersEntries) {
  open("vs", "app.sln", "Debug|Win32");
  ASSERT_EQ(kenc_msvcSync(), 1);
  const std::string main = at("vs/app/main.cpp");
  cProjDefineAdd("USER=1", main.c_str());
  cProjIncludeAdd("/user/inc", main.c_str());

  // A changed definition replaces the old one; the user's stays.
  edit("vs/app/app.vcproj", "WIN32;_DEBUG;", "WIN32;_DEBUG=2;");
  EXPECT_EQ(kenc_msvcSync(), 1);
  Strings d = defines(main);
  EXPECT_EQ(std::count(d.begin(), d.end(), "_DEBUG=2"), 1);
  EXPECT_EQ(std::count(d.begin(), d.end(), "_DEBUG"), 0);
  EXPECT_EQ(std::count(d.begin(), d.end(), "USER=1"), 1);

  // Directories differing only in case are the same directory.
  edit("vs/app/common.vsprops", "sheetinc", "gone");
  ASSERT_EQ(kenc_msvcSync(), 1);
  edit("vs/app/common.vsprops", "gone", "GONE");
  EXPECT_EQ(kenc_msvcSync(), 0);

  // A file that left the project leaves the file list; a new one joins it.
  edit("vs/app/app.vcproj", "nested\\deep.c", "old.c\"/><File RelativePath=\"extra.cpp");
  std::ofstream(at("vs/app/extra.cpp")) << "int extra;\n";
  EXPECT_EQ(kenc_msvcSync(), 1);
  EXPECT_EQ(files(), (Strings{at("vs/app/app.h"), at("vs/app/extra.cpp"), at("vs/app/gen.c"), at("vs/app/main.cpp")}));

  // Without the import of definitions every imported one goes.
  cProjSetMSVCImportDefines(0);
  EXPECT_EQ(kenc_msvcSync(), 1);
  EXPECT_EQ(defines(main), Strings{"USER=1"});
  Strings i = includes(main);
  EXPECT_NE(std::find(i.begin(), i.end(), "/user/inc"), i.end());
}

TEST_F(MsvcSync, UnreadableFileChangesNothing) {
  open("vs", "app.sln", "Debug|Win32");
  ASSERT_EQ(kenc_msvcSync(), 1);
  const std::string main = at("vs/app/main.cpp");
  const Strings before = files(), definesBefore = defines(main);
  struct Case {
    std::string remove, unreadable;
  } cases[] = {
      // A project the solution lists, named as the solution spells it (no
      // file on disk gives it another case), then the named file itself.
      {"vs/app/app.vcproj", at("vs/app/App.vcproj")},
      {"vs/app.sln", at("vs/app.sln")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remove);
    std::filesystem::remove(at(c.remove));
    HostRecorder host;
    kencSetCallback(HostRecorder::callback, KENC_RUN_ANALYZE);
    EXPECT_EQ(kenc_msvcSync(), 0);
    EXPECT_EQ(kencMsvcUnreadable(), c.unreadable);
    ASSERT_EQ(host.codes(), std::vector<int>{19});
    EXPECT_EQ(host.msgs[0].file, c.unreadable);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(imported(), before);
    EXPECT_EQ(defines(main), definesBefore);
    EXPECT_EQ(library(main), at("vs/app/app.vcproj"));
  }
}

TEST_F(MsvcSync, RemoveThenSyncAgainLeavesEachEntryOnce) {
  open("vc6", "app.dsw", nullptr);  // each project's default configuration
  ASSERT_EQ(kenc_msvcSync(), 1);
  const std::string util = at("vc6/app/util.c"), lib = at("vc6/lib/lib file.c");
  EXPECT_EQ(defines(util), (Strings{"UTIL_TRACE", "_DEBUG", "_DLL", "_MT", "_CPPUNWIND", "WIN32"}));
  EXPECT_EQ(defines(lib), (Strings{"_MT", "WIN32", "NDEBUG"}));  // lib's default: Win32 Release
  const Strings before = files();
  const Strings utilDefines = defines(util), utilIncludes = includes(util);

  kenc_msvcRemove(1);
  EXPECT_EQ(cProjGetMSVCSync(), 0);
  EXPECT_TRUE(imported().empty());
  EXPECT_EQ(files(), before);  // kept
  EXPECT_EQ(library(util), "(none)");
  EXPECT_EQ(defines(util), utilDefines);  // the files' own lists stay

  cProjSetMSVCSync(1);
  EXPECT_EQ(kenc_msvcSync(), 1);
  EXPECT_EQ(files(), before);
  EXPECT_EQ(defines(util), utilDefines);
  EXPECT_EQ(includes(util), utilIncludes);
  EXPECT_EQ(library(util), at("vc6/app/app.dsp"));
  EXPECT_EQ(kenc_msvcSync(), 0);

  kenc_msvcRemove(0);
  EXPECT_TRUE(files().empty());
}

TEST_F(MsvcSync, FileMovedBetweenProjectsChangesLibrary) {
  open("vc6", "app.dsw", "Win32 Debug");
  ASSERT_EQ(kenc_msvcSync(), 1);
  const std::string util = at("vc6/app/util.c");
  ASSERT_EQ(library(util), at("vc6/app/app.dsp"));
  edit("vc6/app/app.dsp", "SOURCE=.\\util.c", "SOURCE=.\\util.txt");
  edit("vc6/lib/lib.dsp", "# End Target", "# Begin Source File\r\n\r\nSOURCE=..\\app\\util.c\r\n# End Source File\r\n# End Target");
  EXPECT_EQ(kenc_msvcSync(), 1);
  EXPECT_EQ(library(util), at("vc6/lib/lib.dsp"));
  EXPECT_EQ(defines(util), (Strings{"_DEBUG", "_MT", "WIN32"}));  // lib's, not app's any more
}

TEST_F(MsvcSync, NothingWithoutSyncOrProject) {
  open("vs", "", "Debug|Win32");
  EXPECT_EQ(kenc_msvcSync(), 0);
  cProjSetMSVCProject("app.sln");
  cProjSetMSVCSync(0);
  EXPECT_EQ(kenc_msvcSync(), 0);
  EXPECT_TRUE(files().empty());
}

}  // namespace
