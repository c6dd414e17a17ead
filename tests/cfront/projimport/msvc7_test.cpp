// Visual Studio solutions and project files, read from the fixture solution
// (one project file inheriting a property sheet, a folder, a project of
// another kind and an entry of the wrong shape).
#include <gtest/gtest.h>

#include "cfront/projimport/msvc.h"
#include "cfront/projimport/msvc_fixture.h"

namespace {

class Msvc7Read : public MsvcFixture {
 protected:
  std::string project() const { return at("vs/app/app.vcproj"); }
};

TEST_F(Msvc7Read, SolutionListsItsVisualCppProjects) {
  Msvc msvc(at("vs/app.sln").c_str(), nullptr);
  // "App\App.vcproj" is found as app/app.vcproj; the folder, the project of
  // another kind and the entry without the blanks add nothing.
  EXPECT_EQ(msvc.ListProjects(), Strings{project()});
  EXPECT_TRUE(msvc.Unreadable().empty());
  EXPECT_EQ(*msvc.ListConfigurations(nullptr), (Strings{"Debug|Win32", "Release|Win32"}));
  EXPECT_STREQ(msvc.DefaultConfiguration(nullptr), "Debug|Win32");
}

TEST_F(Msvc7Read, SettingsWithAndWithoutToolFilter) {
  struct Case {
    const char* tools;
    const char* configuration;
    Strings defines, files;
  } cases[] = {
      // Macros expanded; the property sheet's definition comes behind the
      // configuration's own (later definitions go in front).
      {nullptr,
       "Debug|Win32",
       {"MIDL_ONLY", "RC_ONLY", "WIN32", "_DEBUG", "CONFIG_Debug", "PLATFORM_Win32", "SHEET_DEF"},
       {"app.h", "gen.c", "main.cpp", "nested/deep.c"}},
      {nullptr, "Release|Win32", {"WIN32", "NDEBUG", "NAME=app"}, {"app.h", "gen.c", "main.cpp", "nested/deep.c", "old.c"}},
      // Only the compiler counts: resource compiler and MIDL definitions stay
      // out, and gen.c, built by a custom tool in Release, leaves Release.
      {"VCCLCompilerTool",
       "Debug|Win32",
       {"WIN32", "_DEBUG", "CONFIG_Debug", "PLATFORM_Win32", "SHEET_DEF"},
       {"app.h", "gen.c", "main.cpp", "nested/deep.c"}},
      {"vcclcompilertool,VCCustomBuildTool", "Release|Win32", {"WIN32", "NDEBUG", "NAME=app"},
       {"app.h", "gen.c", "main.cpp", "nested/deep.c", "old.c"}},
      {"VCCLCompilerTool", "Release|Win32", {"WIN32", "NDEBUG", "NAME=app"}, {"app.h", "main.cpp", "nested/deep.c", "old.c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tools ? c.tools : "(all tools)") + " " + c.configuration);
    Msvc msvc(at("vs/app.sln").c_str(), c.tools);
    EXPECT_EQ(*msvc.ListDefines(c.configuration, nullptr, project().c_str()), c.defines);
    Strings files;
    const Strings listed = *msvc.ListFiles(c.configuration, nullptr);
    for (const std::string& f : listed) files.push_back(f.substr(at("vs/app/").size()));
    EXPECT_EQ(files, c.files);
  }
}

TEST_F(Msvc7Read, IncludeDirectoriesAndPerFileSettings) {
  Msvc msvc(at("vs/app.sln").c_str(), nullptr);
  const std::string path = project();
  const char* p = path.c_str();
  // The sheet (read first, at the configuration's attribute) gives a
  // directory relative to the project; the compiler tool's quoted
  // $(ProjectDir)..\inc and $(SolutionDir)lib, joined by a comma, go behind.
  EXPECT_EQ(*msvc.ListIncludes("Debug|Win32", nullptr, p, 0), (Strings{at("vs/app/sheetinc"), at("vs/inc"), at("vs/lib")}));
  EXPECT_TRUE(msvc.ListIncludes("Release|Win32", nullptr, p, 0)->empty());
  // $(InputName) of a file is its name; ExcludedFromBuild false keeps it.
  const std::string old = at("vs/app/old.c");
  EXPECT_EQ(*msvc.ListDefines("Release|Win32", old.c_str(), p), Strings{"OLD_old"});
}

TEST_F(Msvc7Read, ExpandMacros) {
  Msvc7 p(project(), at("vs/app.sln").c_str(), nullptr);
  const std::string dirOf = at("vs/app/");
  struct Case {
    const char* value;
    const char* configuration;
    const char* file;
    std::string expanded;
  } cases[] = {
      {"$(ConfigurationName)|$(PlatformName)", "Debug|Win32", nullptr, "Debug|Win32"},
      {"$(ConfigurationName)-$(PlatformName)-", "Plain", nullptr, "Plain--"},
      {"$(ProjectDir)$(ProjectName).$(ProjectExt)", nullptr, nullptr, dirOf + "app.vcproj"},
      {"$(SolutionDir)$(SolutionName) $(SolutionFileName) $(SolutionExt)", nullptr, nullptr,
       at("vs/") + "app app.sln sln"},
      {"$(InputDir)|$(InputName)|$(InputFileName)|$(InputExt)", nullptr, "/src/x.y.c", "/src/|x.y|x.y.c|c"},
      {"$(InputPath) \"$(Other)\"", nullptr, nullptr, project() + " $(Other)"},
      {"no \"macros\"", nullptr, nullptr, "no \"macros\""},
  };
  for (const Case& c : cases) EXPECT_EQ(p.Expand(c.value, c.configuration, c.file), c.expanded) << c.value;
  // Without a solution the project stands in for it.
  Msvc7 alone(project(), nullptr, nullptr);
  EXPECT_EQ(alone.Expand("$(SolutionPath)", nullptr, nullptr), project());
}

TEST_F(Msvc7Read, SolutionListingItselfIsReadOnce) {
  std::string text =
      "Project(\"{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}\") = \"self\", \"loop.sln\", \"{1}\"\n"
      "Project(\"{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}\") = \"app\", \"app\\app.vcproj\", \"{2}\"\n"
      "Project(\"{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}\") = \"other\", \"OTHER.SLN\", \"{3}\"\n";
  dir.write("vs/loop.sln", text);
  dir.write("vs/other.sln", "Project(\"{x}\") = \"back\", \"loop.sln\", \"{4}\"\n");
  Msvc msvc(at("vs/loop.sln").c_str(), nullptr);
  EXPECT_EQ(msvc.ListProjects(), Strings{project()});
  EXPECT_TRUE(msvc.Unreadable().empty());
}

TEST_F(Msvc7Read, BrokenInputGivesPartialModels) {
  struct Case {
    const char* text;
    Strings configurations;
  } cases[] = {
      {"", {}},
      {"<VisualStudioProject><Configurations><Configuration Name=\"A\"", {"A"}},
      {"<VisualStudioProject><Configurations><Configuration InheritedPropertySheets=\"x.vsprops\" Name=\"B\">"
       "</Configuration></Configurations></VisualStudioProject>",
       {"B"}},
      {"</x></y><VisualStudioProject><Files><File RelativePath=\"a.c\"><FileConfiguration Name=\"F\"/>",
       {"F"}},
      {"<visualstudioproject><configurations><configuration name=\"lower\"/>", {"lower"}},
  };
  for (const Case& c : cases) {
    std::string path = dir.write("broken.vcproj", c.text);
    Msvc msvc(path.c_str(), nullptr);
    EXPECT_EQ(*msvc.ListConfigurations(nullptr), c.configurations) << c.text;
  }
  // A project that cannot be loaded: a project with nothing in it, named.
  Msvc missing(at("vs/none.vcproj").c_str(), nullptr);
  EXPECT_EQ(missing.ListProjects(), Strings{at("vs/none.vcproj")});
  EXPECT_EQ(missing.Unreadable(), Strings{at("vs/none.vcproj")});
}

}  // namespace
