// The "MSVC" tab on a real project database and the Visual C++ project
// fixture of the import's tests.
#include <wx/button.h>
#include <wx/dialog.h>

#include "cfront/projimport/msvc_sync.h"
#include "gui/config/panel_host.h"
#include "gui/projcfg/msvcsync.h"
#include "lang/proj/lang_c_proj.h"

namespace {

// KW_SOURCE_DIR must be defined at build time. The fixture lives in the import tests' data.
const std::string kFixtureDir = std::string(KW_SOURCE_DIR) + "/tests/cfront/projimport/data/vs/app";
const std::string kVcproj = kFixtureDir + "/app.vcproj";

// The getter's return value is ignored. The text is "(none)" when the getter leaves the pointer
// null.
std::string storedText(int (*get)(const char**)) {
  const char* value = nullptr;
  get(&value);
  return value ? value : "(none)";
}

std::string target() {
  const char* value = nullptr;
  cProjGetMSVCTarget(&value);
  return value ? value : "(none)";
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool listsSource(const std::vector<std::string>& sources, const char* name) {
  // Matching on "/name" makes a path ending in, for example, "xgen.c" not count as "gen.c".
  const std::string suffix = std::string("/") + name;
  for (const std::string& source : sources)
    if (source.size() >= suffix.size() && source.compare(source.size() - suffix.size(), suffix.size(), suffix) == 0)
      return true;
  return false;
}

class MsvcSync : public PanelHost {
 protected:
  // The project is loaded only once per test. Any earlier panel is destroyed so that a single
  // panel exists at a time. The two hooks record their order in `hooks`.
  MsvcSyncPanel* open() {
    if (!project) load();
    if (panel) panel->Destroy();
    panel = new MsvcSyncPanel(host(), view(), project.get(), nullptr);
    panel->SetApplyHooks([this] { hooks += "before "; }, [this] { hooks += "after"; });
    return panel;
  }
  // Sync on with the fixture's file and the configuration, applied.
  void follow(const char* configuration) {
    MsvcSyncPanel* p = open();
    userCheck(p->SyncBox(), true);
    userCheck(p->DefaultBox(), false);
    p->FileText()->SetValue(kVcproj);
    userEnter(p->FileText());
    // Turning sync on, unchecking the default box, entering the file and then choosing the
    // configuration follows the order the panel needs. The choice is filled only after Enter, and
    // it stays disabled while the default box is checked.
    userChoose(p->ConfigurationChoice(), p->ConfigurationChoice()->FindString(configuration));
    clickButton(p->ApplyButton());
  }
  std::string listing() const { return std::string(panel->Listing()->GetValue().utf8_str()); }

  MsvcSyncPanel* panel = nullptr;
  std::string hooks;
};

TEST_F(MsvcSync, ListsTheProjectFileForTheConfiguration) {
  MsvcSyncPanel* p = open();
  EXPECT_FALSE(p->SyncBox()->GetValue());
  EXPECT_FALSE(p->FileText()->IsEnabled());
  EXPECT_FALSE(p->ApplyButton()->IsEnabled());
  // Without a stored configuration the default one is used.
  EXPECT_TRUE(p->DefaultBox()->GetValue());
  userCheck(p->SyncBox(), true);
  EXPECT_TRUE(p->FileText()->IsEnabled());
  EXPECT_TRUE(p->ApplyButton()->IsEnabled());
  EXPECT_FALSE(p->ConfigurationChoice()->IsEnabled());
  userCheck(p->DefaultBox(), false);

  p->FileText()->SetValue(kVcproj);
  userEnter(p->FileText());
  EXPECT_TRUE(services.boxes.empty());
  // The fixture has two configurations, and the first is selected once the file is entered.
  ASSERT_EQ(p->ConfigurationChoice()->GetCount(), 2u);
  EXPECT_EQ(p->ConfigurationChoice()->GetSelection(), 0);
  EXPECT_TRUE(p->ConfigurationChoice()->IsEnabled());
  const std::string debug = listing();
  // An rfind at position 0 equal to 0 means the listing starts with the DEFINES block. A single
  // project file lists no "Project Files" heading and no Tool line.
  EXPECT_EQ(debug.rfind("DEFINES\n================================\n", 0), 0u) << debug;
  EXPECT_TRUE(contains(debug, "WIN32\n_DEBUG\n")) << debug;
  EXPECT_TRUE(contains(debug, "\nSOURCES\n================================\n")) << debug;
  EXPECT_TRUE(contains(debug, "gen.c\n")) << debug;
  EXPECT_FALSE(contains(debug, "Project Files")) << debug;
  EXPECT_FALSE(contains(debug, "Tool=")) << debug;

  userChoose(p->ConfigurationChoice(), 1);
  EXPECT_TRUE(contains(listing(), "NDEBUG\n")) << listing();
  // Release adds file-level defines, indented by two tabs under their file.
  EXPECT_TRUE(contains(listing(), "\t\tFILE DEFINES\n\t\t================================\n\t\tOLD_old\n"))
      << listing();
  // The default configuration: the choice is disabled, the listing is the
  // first configuration's.
  userCheck(p->DefaultBox(), true);
  EXPECT_FALSE(p->ConfigurationChoice()->IsEnabled());
  EXPECT_EQ(listing(), debug);
}

TEST_F(MsvcSync, ListsEveryProjectOfAWorkspaceWithTheTool) {
  // The Tool value set beforehand is shown on the first line of a workspace listing. Each
  // project's block then follows, indented by one tab, in the workspace's order.
  cProjSetMSVCTool("VCCLCompilerTool");
  const std::string vc6 = std::string(KW_SOURCE_DIR) + "/tests/cfront/projimport/data/vc6";
  MsvcSyncPanel* p = open();
  userCheck(p->SyncBox(), true);
  p->FileText()->SetValue(vc6 + "/app.dsw");
  userEnter(p->FileText());
  const std::string text = listing();
  EXPECT_EQ(text.rfind("Tool=VCCLCompilerTool\n\nProject Files\n================================\n" + vc6 +
                           "/app/app.dsp\n\tDEFINES\n\t================================\n",
                       0),
            0u)
      << text;
  EXPECT_TRUE(contains(text, "\t\n\tINCLUDES\n\t================================\n")) << text;
  EXPECT_TRUE(contains(text, "\n\tSOURCES\n\t================================\n\t" + vc6)) << text;
  // Every project's block follows, in the workspace's order.
  const size_t app = text.find("\n" + vc6 + "/app/app.dsp\n"), lib = text.find("\n" + vc6 + "/lib/lib.dsp\n");
  EXPECT_NE(app, std::string::npos);
  EXPECT_NE(lib, std::string::npos);
  EXPECT_LT(app, lib);
}

TEST_F(MsvcSync, EnterChecksTheFileName) {
  MsvcSyncPanel* p = open();
  userCheck(p->SyncBox(), true);
  struct Case {
    std::string name, message;
  };
  // A relative name, a file that is not a project file, and a missing file each give one warning.
  // All three leave the choice and the listing empty.
  const std::vector<Case> cases = {
      {"app.vcproj", "File app.vcproj is not an absolute file name.\n" + std::string(kMsvcValidFile)},
      {kFixtureDir + "/ReadMe.txt", kMsvcValidFile},
      {dir / "gone.SLN", "File " + dir / "gone.SLN" + ", was not found.\n" + kMsvcValidFile},
  };
  for (const Case& c : cases) {
    services.boxes.clear();
    p->FileText()->SetValue(c.name);
    userEnter(p->FileText());
    ASSERT_EQ(services.boxes.size(), 1u) << c.name;
    EXPECT_EQ(services.boxes[0].text, c.message);
    EXPECT_EQ(services.boxes[0].title, "Warning");
    EXPECT_EQ(services.boxes[0].style & wxICON_EXCLAMATION, wxICON_EXCLAMATION);
    EXPECT_EQ(p->ConfigurationChoice()->GetCount(), 0u);
    EXPECT_EQ(listing(), "");
  }
}

TEST_F(MsvcSync, ApplyStoresSynchronisesAndAsksOnChanges) {
  follow("Release|Win32");
  // Apply runs the before hook, stores the file, the target and the sync flag, imports the sources
  // into both msvcSources and sources, and then runs the after hook.
  EXPECT_EQ(hooks, "before after");
  EXPECT_EQ(storedText(cProjGetMSVCProject), kVcproj);
  EXPECT_EQ(target(), "Release|Win32");
  EXPECT_EQ(cProjGetMSVCSync(), 1);
  EXPECT_FALSE(panel->ApplyButton()->IsEnabled());
  EXPECT_TRUE(panel->Changed());
  EXPECT_TRUE(listsSource(project->msvcSources, "gen.c"));
  EXPECT_TRUE(listsSource(project->sources, "gen.c"));

  // Reopened: the stored file and configuration are shown.
  MsvcSyncPanel* p = open();
  EXPECT_EQ(p->FileText()->GetValue(), kVcproj);
  EXPECT_EQ(p->ConfigurationChoice()->GetStringSelection(), "Release|Win32");
  EXPECT_FALSE(p->Changed());

  // Another configuration, then only the default box: "Target changed".
  std::vector<std::string> titles;
  // Each call queues a handler for the next modal question, which presses the named button and
  // records the dialog's title.
  auto answer = [&titles](const char* button) {
    whenModal([&titles, button](wxDialog* dialog) {
      titles.emplace_back(dialog->GetTitle().utf8_str());
      clickButton(findControl<wxButton>(dialog, button));
    });
  };
  answer("leave settings");
  userChoose(p->ConfigurationChoice(), p->ConfigurationChoice()->FindString("Debug|Win32"));
  p->Apply();
  answer("leave settings");
  userCheck(p->DefaultBox(), true);
  p->Apply();
  // Both the other configuration and a switch to the default box count as a target change. With
  // "leave settings", the new target and the default flag are stored anyway.
  EXPECT_EQ(titles, std::vector<std::string>(2, "MSVC options: Project Target changed"));
  EXPECT_EQ(target(), "Debug|Win32");
  EXPECT_EQ(cProjGetMSVCUseDefaultTarget(), 1);

  // An emptied file field: "Project setting changed", no file stored.
  answer("leave settings");
  p->FileText()->SetValue("");
  p->Apply();
  // An empty file field counts as a change of project, and the stored project file is removed.
  EXPECT_EQ(titles.back(), "MSVC options: Project setting changed");
  EXPECT_EQ(storedText(cProjGetMSVCProject), "(none)");
}

TEST_F(MsvcSync, TurningSyncOffKeepsOrRemovesTheImportedFiles) {
  struct Case {
    const char* answer;  // a button, or none: the question is closed
    bool kept;
  };
  // Each case runs follow again, so the sources are imported before sync is turned off. A null
  // answer closes the question without pressing any button.
  for (const Case& c : {Case{"remove", false}, Case{"leave settings", true}, Case{nullptr, true}}) {
    follow("Debug|Win32");
    ASSERT_TRUE(listsSource(project->sources, "main.cpp") || listsSource(project->sources, "Main.cpp"));
    MsvcSyncPanel* p = open();
    std::string title;
    whenModal([&title, c](wxDialog* dialog) {
      title = dialog->GetTitle().utf8_str();
      if (c.answer)
        clickButton(findControl<wxButton>(dialog, c.answer));
      else
        dialog->Close();
    });
    userCheck(p->SyncBox(), false);
    EXPECT_TRUE(p->Save(project.get()));
    const char* label = c.answer ? c.answer : "closed";
    EXPECT_EQ(title, "MSVC options: Syncing to the set Project has been disabled") << label;
    EXPECT_EQ(cProjGetMSVCSync(), 0) << label;
    // msvcSources is emptied whatever the answer. Only "remove" also takes the imported files out
    // of the project's sources.
    EXPECT_TRUE(project->msvcSources.empty()) << label;
    EXPECT_EQ(listsSource(project->sources, "gen.c"), c.kept) << label;
  }
}

}  // namespace
