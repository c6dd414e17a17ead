// Visual C++ 6 workspaces and projects, read from the fixture workspace (two
// projects) and from small texts written by the tests.
#include <gtest/gtest.h>

#include "cfront/projimport/msvc.h"
#include "cfront/projimport/msvc_fixture.h"

namespace {

class Msvc6Read : public MsvcFixture {};

TEST_F(Msvc6Read, WorkspaceListsItsProjectsOnDisk) {
  Msvc msvc(at("vc6/app.dsw").c_str(), nullptr);
  ASSERT_TRUE(msvc.Built());
  EXPECT_TRUE(msvc.Unreadable().empty());
  // ".\LIB\lib.dsp" is found in the folder lib.
  EXPECT_EQ(msvc.ListProjects(), (Strings{at("vc6/app/app.dsp"), at("vc6/lib/lib.dsp")}));
  EXPECT_EQ(*msvc.ListConfigurations(nullptr), (Strings{"Win32 Debug", "Win32 Release"}));
}

TEST_F(Msvc6Read, ConfigurationsAndDefaults) {
  Msvc msvc(at("vc6/app.dsw").c_str(), nullptr);
  const std::string app = at("vc6/app/app.dsp"), lib = at("vc6/lib/lib.dsp");
  // app names its default on its CFG= line; lib has none and takes its first
  // "# Name" line.
  EXPECT_STREQ(msvc.DefaultConfiguration(app.c_str()), "Win32 Debug");
  EXPECT_STREQ(msvc.DefaultConfiguration(lib.c_str()), "Win32 Release");
  EXPECT_STREQ(msvc.DefaultConfiguration(nullptr), "Win32 Debug");  // the first project
  EXPECT_EQ(*msvc.ListConfigurations(app.c_str()), (Strings{"Win32 Debug", "Win32 Release"}));
  EXPECT_EQ(*msvc.ListConfigurations("/no/such.dsp"), Strings{});
}

TEST_F(Msvc6Read, OptionsOfEachConfiguration) {
  Msvc msvc(at("vc6/app.dsw").c_str(), nullptr);
  const std::string app = at("vc6/app/app.dsp"), lib = at("vc6/lib/lib.dsp");
  struct Case {
    const char* configuration;
    const std::string* project;
    Strings defines, includes, autoIncludes;
  } cases[] = {
      // The second _DEBUG equals a stored item and is not added again.
      {"Win32 Debug", &app, {"_DEBUG", "_DLL", "_MT", "_CPPUNWIND", "WIN32"}, {at("vc6/inc")}, {at("vc6/app/pch.h")}},
      // /GR adds _CPPRTTI; "# ADD BASE" lines count too; the resource
      // compiler's /d as well.
      {"Win32 Release", &app, {"_CPPUNWIND", "WIN32", "NDEBUG", "_DLL", "_MT", "_CPPRTTI"}, {at("vc6/inc")}, {}},
      // "/GX-" and "/GR-" add nothing; a rooted directory stays rooted.
      {"Win32 Debug", &lib, {"_DEBUG", "_MT", "WIN32"}, {"/sdk/include"}, {}},
      {"Win32 Release", &lib, {"_MT", "WIN32", "NDEBUG"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.configuration) + " " + *c.project);
    const char* p = c.project->c_str();
    EXPECT_EQ(*msvc.ListDefines(c.configuration, nullptr, p), c.defines);
    EXPECT_EQ(*msvc.ListIncludes(c.configuration, nullptr, p, 0), c.includes);
    EXPECT_EQ(*msvc.ListAutoIncludes(c.configuration, nullptr, p), c.autoIncludes);
  }
  // Both projects define _DEBUG under Win32 Debug: listed once, sorted.
  EXPECT_EQ(*msvc.ListDefines("Win32 Debug", nullptr, nullptr),
            (Strings{"WIN32", "_CPPUNWIND", "_DEBUG", "_DLL", "_MT"}));
}

TEST_F(Msvc6Read, SourcesPerFileOptionsAndExclusions) {
  Msvc msvc(at("vc6/app.dsw").c_str(), nullptr);
  const std::string app = at("vc6/app/app.dsp");
  const std::string main = at("vc6/app/main.c"), util = at("vc6/app/util.c");
  // MAIN.C is spelled as on disk; readme.txt is no source; util.c is left
  // out of Win32 Release only.
  EXPECT_EQ(*msvc.ListFiles("Win32 Debug", app.c_str()), (Strings{main, util}));
  EXPECT_EQ(*msvc.ListFiles("app - Win32 Release", app.c_str()), Strings{main});
  EXPECT_EQ(*msvc.ListFiles("Win32 Debug", nullptr), (Strings{main, util, at("vc6/lib/lib file.c")}));
  EXPECT_EQ(*msvc.ListDefines("Win32 Debug", util.c_str(), app.c_str()), Strings{"UTIL_TRACE"});
  EXPECT_TRUE(msvc.ListDefines("Win32 Debug", main.c_str(), app.c_str())->empty());
}

TEST_F(Msvc6Read, ProjectTexts) {
  struct Case {
    const char* text;
    Strings configurations;
    const char* defaultConfiguration;
  } cases[] = {
      {"# Project\nCFG=app - Win32 Debug\n# Begin Target\n\n# Name \"app - Win32 Release\"\n# Name \"app - Win32 Debug\"\n",
       {"Win32 Debug", "Win32 Release"}, "Win32 Debug"},
      {"# Begin Target\n\n# Name \"app - Win32 Release\"\n# Name \"app - Win32 Debug\"\n# Begin Group\n",
       {"Win32 Debug", "Win32 Release"}, "Win32 Release"},
      // A name without " - " is taken whole; a line that is no "# Name"
      // line ends the list.
      {"# Begin Target\n# Name \"Plain\"\n# Other\n# Name \"Late\"\n", {"Plain"}, "Plain"},
      {"", {}, nullptr},
      {"CFG=", {}, nullptr},
  };
  for (const Case& c : cases) {
    std::string path = dir.write("t.dsp", c.text);
    Msvc msvc(path.c_str(), nullptr);
    EXPECT_EQ(*msvc.ListConfigurations(nullptr), c.configurations) << c.text;
    const char* d = msvc.DefaultConfiguration(nullptr);
    EXPECT_EQ(d ? std::string(d) : "(none)", c.defaultConfiguration ? c.defaultConfiguration : "(none)");
  }
}

TEST_F(Msvc6Read, WorkspaceTexts) {
  dir.write("w/lib/lib.dsp", "");
  struct Case {
    const char* text;
    Strings projects;
  } cases[] = {
      {"Project: \"lib\"=.\\lib\\lib.dsp - Package Owner=<4>\n", {at("w/lib/lib.dsp")}},
      {"Project: \"lib\"=\"lib\\lib.dsp\" - Package Owner=<4>\n", {at("w/lib/lib.dsp")}},
      // Lines without the quoted name or the owner marker are skipped.
      {"Project: lib=lib\\lib.dsp - Package Owner=<4>\nProject: \"x\"=x.dsp\n - Package Owner=<4>\n", {}},
      {"Project: \"", {}},
  };
  for (const Case& c : cases) {
    std::filesystem::create_directories(at("w"));
    std::string path = dir.write("w/w.dsw", c.text);
    EXPECT_EQ(Msvc6::ParseProjects(path, c.text), c.projects) << c.text;
  }
}

TEST_F(Msvc6Read, FilesThatCannotBeRead) {
  // A workspace whose project is missing reads the others and names it.
  std::string text = "Project: \"gone\"=gone.dsp - Package Owner=<4>\n"
                     "Project: \"app\"=app\\app.dsp - Package Owner=<4>\n";
  std::string path = dir.write("vc6/two.dsw", text);
  Msvc msvc(path.c_str(), nullptr);
  EXPECT_EQ(msvc.ListProjects(), (Strings{at("vc6/gone.dsp"), at("vc6/app/app.dsp")}));
  EXPECT_EQ(msvc.Unreadable(), Strings{at("vc6/gone.dsp")});
  EXPECT_TRUE(msvc.ListConfigurations(at("vc6/gone.dsp").c_str())->empty());

  Msvc none(at("vc6/none.dsw").c_str(), nullptr);
  EXPECT_TRUE(none.ListProjects().empty());
  EXPECT_EQ(none.Unreadable(), Strings{at("vc6/none.dsw")});

  // An unknown extension builds nothing: no lists at all.
  Msvc unknown(at("vc6/app/main.c").c_str(), nullptr);
  EXPECT_FALSE(unknown.Built());
  EXPECT_FALSE(unknown.ListFiles(nullptr, nullptr).has_value());
  EXPECT_TRUE(unknown.ListProjects().empty());
}

TEST_F(Msvc6Read, WorkspaceListingItselfIsReadOnce) {
  std::string text = "Project: \"self\"=loop.dsw - Package Owner=<4>\n"
                     "Project: \"other\"=other.dsw - Package Owner=<4>\n"
                     "Project: \"app\"=app\\app.dsp - Package Owner=<4>\n";
  dir.write("vc6/loop.dsw", text);
  dir.write("vc6/other.dsw", "Project: \"back\"=loop.dsw - Package Owner=<4>\n");
  Msvc msvc(at("vc6/loop.dsw").c_str(), nullptr);
  EXPECT_EQ(msvc.ListProjects(), Strings{at("vc6/app/app.dsp")});
  EXPECT_TRUE(msvc.Unreadable().empty());
}

TEST_F(Msvc6Read, WorkspaceNestedThroughALinkToItsDirectoryEnds) {
  // sub is the workspace's own directory: sub\loop.dsw, sub\sub\loop.dsw ...
  // are new names of one file, each listing the next.
  dir.write("vc6/loop.dsw", "Project: \"again\"=sub\\loop.dsw - Package Owner=<4>\n"
                            "Project: \"app\"=app\\app.dsp - Package Owner=<4>\n");
  std::filesystem::create_directory_symlink(".", at("vc6/sub"));
  Msvc msvc(at("vc6/loop.dsw").c_str(), nullptr);
  Strings projects = msvc.ListProjects();
  ASSERT_FALSE(projects.empty());
  EXPECT_LE(projects.size(), 16u);
  EXPECT_EQ(projects.back(), at("vc6/app/app.dsp"));
}

}  // namespace
