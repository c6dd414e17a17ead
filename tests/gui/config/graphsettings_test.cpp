// The "Graphical Settings" dialog over a real project database, view
// definitions of its own and an option file: what the "View Options" page
// shows, what "&Okay" stores, what "&Cancel" and the close box put back.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "gui/config/panel_host.h"
#include "gui/config/tabstrip.h"
#include "gui/repcfg/graphfilters.h"
#include "gui/repcfg/graphsettings.h"

namespace {

// Views in title order: 1 Alpha, 2 Beta, 3 Gamma (an alias of Alpha).
// Alpha's options in view order: Mode, Level, colour.
const char* const kSettingsViews = R"(
Tree VIEW "Alpha" { StartEntity: c function;
  OPTION "Mode" = "Slow"; OPTION "Mode" = "Fast";
  OPTION "Level" = "2 Levels"; OPTION "Level" = "1 Level";
  OPTION "colour" = "red"; OPTION "colour" = "blue"; }
Tree VIEW "Beta" { StartEntity: c function; OPTION "Level" = "3 Levels"; OPTION "Level" = "2 Levels"; }
Alias VIEW "Gamma" { StartEntity: c function; AliasView: Alpha; }
)";

std::vector<std::string> settingsListRows(const wxListBox* list) {
  std::vector<std::string> rows;
  for (unsigned i = 0; i < list->GetCount(); ++i) rows.emplace_back(list->GetString(i).utf8_str());
  return rows;
}

std::string settingsSelectedRow(const wxListBox* list) {
  const int row = list->GetSelection();
  return row == wxNOT_FOUND ? std::string("<none>") : std::string(list->GetString(row).utf8_str());
}

class GraphSettings : public ProjectDb {
 protected:
  TempDir home;

  void SetUp() override {
    ProjectDb::SetUp();
    std::filesystem::create_directories(home / "conf/kenwise/configs");
    writeFile(home / "conf/kenwise/configs/c.cfg", kSettingsViews);
    vlthomeSet(home.path().c_str());
    create();
    ASSERT_STREQ(configLastError(), "");
    ini = optionFile("[Alpha]\nname0 = Mode\nvalu0 = Slow\n");
    project.optionFile = ini.get();
    opener = new wxFrame(nullptr, wxID_ANY, "Configure: Navigational View");
    opener->Show();
  }
  void TearDown() override {
    opener->Destroy();
    deleteClosedWindows();
    ProjectDb::TearDown();
  }

  // The dialog as "Advanced..." opens it on the tab, worked by the action
  // while it is modal.
  void run(int tab, const std::function<void(GraphicalSettingsDialog*)>& action) {
    bool ran = false;
    whenModal([&ran, &action](wxDialog* dialog) {
      ran = true;
      auto* d = dynamic_cast<GraphicalSettingsDialog*>(dialog);
      ASSERT_TRUE(d);
      action(d);
      if (d->IsModal()) d->EndModal(wxID_ABORT);
    });
    GraphicalSettingsDialog dialog(opener, &project, nullptr, ini.get(), tab);
    EXPECT_TRUE(ran);
  }

  // The current default of the view's option; "" when it has none.
  static std::string current(int view, const char* option) {
    const char* const* names = nullptr;
    const char* const* values = nullptr;
    int count = 0;
    configFileOptionNames(view, &names, &values, &count);
    for (int i = 0; i < count; ++i)
      if (std::strcmp(names[i], option) == 0) return values[i];
    return "";
  }

  // Picks the value of the option in the page's current view as the user does.
  static void pick(GraphViewOptionsPanel* page, const char* option, const char* value) {
    userSelect(page->OptionList(), page->OptionList()->FindString(option, true));
    userSelect(page->ChoicesList(), page->ChoicesList()->FindString(value, true));
  }

  std::string iniValue(const char* section, const char* key) {
    std::string value;
    if (!ini->GetString(section, key, value)) return "<absent>";
    return value;
  }
  static std::string projectText() {
    const char* text = nullptr;
    if (cProjGetGraphicsPreferenceString(&text) != 0 || !text) return "<absent>";
    return text;
  }

  RecordingServices services;
  std::unique_ptr<IniFile> ini;
  GuiProject project;
  wxFrame* opener = nullptr;
};

}  // namespace

TEST_F(GraphSettings, ShowsTheViewsWithTheirOptionsSortedAndEachOptionsOwnDefault) {
  run(2, [](GraphicalSettingsDialog* d) {
    EXPECT_EQ(d->GetTitle(), "Graphical Settings");
    EXPECT_EQ(d->Tabs()->TabIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(d->Tabs()->TabLabel(1), "View Options");
    EXPECT_EQ(d->Tabs()->TabLabel(2), "Filters");
    EXPECT_EQ(d->Tabs()->Selection(), 2);
    EXPECT_TRUE(d->Filters()->IsShown());
    EXPECT_FALSE(d->ViewOptions()->IsShown());
    EXPECT_LT(d->OkayButton()->GetPosition().x, d->CancelButton()->GetPosition().x);
    EXPECT_EQ(d->OkayButton()->GetLabel(), "&Okay");

    GraphViewOptionsPanel* page = d->ViewOptions();
    EXPECT_TRUE(page->ResetBox()->GetValue());
    ASSERT_EQ(page->ViewChoice()->GetCount(), 3u);
    EXPECT_EQ(page->ViewChoice()->GetString(2), "Gamma");
    EXPECT_EQ(page->ViewChoice()->GetSelection(), 0);
    EXPECT_EQ(settingsListRows(page->OptionList()), (std::vector<std::string>{"colour", "Level", "Mode"}));

    // The defaults keep the view's order: each option shows its own.
    struct Case {
      const char* option;
      std::vector<std::string> choices;
      const char* selected;
    };
    for (const Case& c : {Case{"colour", {"red", "blue"}, "red"}, Case{"Level", {"2 Levels", "1 Level"}, "2 Levels"},
                          Case{"Mode", {"Slow", "Fast"}, "Slow"}}) {
      userSelect(page->OptionList(), page->OptionList()->FindString(c.option, true));
      EXPECT_EQ(settingsListRows(page->ChoicesList()), c.choices) << c.option;
      EXPECT_EQ(settingsSelectedRow(page->ChoicesList()), c.selected) << c.option;
    }

    // An alias view shows two empty lists; switching without a pick
    // changes nothing.
    userChoose(page->ViewChoice(), 2);
    EXPECT_EQ(page->CurrentView(), 3);
    EXPECT_EQ(page->OptionList()->GetCount(), 0u);
    EXPECT_EQ(page->ChoicesList()->GetCount(), 0u);
    EXPECT_FALSE(page->Changed());
  });
}

TEST_F(GraphSettings, OkayWithoutAPickStoresOnlyTheResetSwitchAndTheTab) {
  run(1, [](GraphicalSettingsDialog* d) {
    userCheck(d->ViewOptions()->ResetBox(), false);
    clickButton(d->OkayButton());
    EXPECT_FALSE(d->IsModal());
  });
  EXPECT_EQ(iniValue("GRAPHICS", "resetonchange"), "0");
  EXPECT_EQ(iniValue("GRAPHICS_SETTINGS", "tab"), "1");
  EXPECT_EQ(iniValue("Alpha", "name1"), "<absent>");
  EXPECT_EQ(iniValue("Beta", "name0"), "<absent>");
  EXPECT_EQ(projectText(), "<absent>");
  // The next opening shows the switch off.
  run(1, [](GraphicalSettingsDialog* d) { EXPECT_FALSE(d->ViewOptions()->ResetBox()->GetValue()); });
}

TEST_F(GraphSettings, OkayAfterAPickStoresEveryViewsDefaults) {
  run(1, [](GraphicalSettingsDialog* d) {
    GraphViewOptionsPanel* page = d->ViewOptions();
    userChoose(page->ViewChoice(), 1);
    pick(page, "Level", "2 Levels");
    EXPECT_TRUE(page->Changed());
    d->Tabs()->ClickTab(2);
    clickButton(d->OkayButton());
  });
  EXPECT_EQ(current(2, "Level"), "2 Levels");
  EXPECT_EQ(iniValue("Beta", "name0"), "Level");
  EXPECT_EQ(iniValue("Beta", "valu0"), "2 Levels");
  EXPECT_EQ(iniValue("GRAPHICS", "resetonchange"), "1");
  EXPECT_EQ(iniValue("GRAPHICS_SETTINGS", "tab"), "2");
  EXPECT_EQ(projectText(), "[Alpha]Mode=Slow;[Alpha]Level=2 Levels;[Alpha]colour=red;[Beta]Level=2 Levels;");
}

// "&Cancel" and the window's close box put the option file's defaults back;
// an option the option file holds no pair for keeps the picked value.
TEST_F(GraphSettings, CancelAndTheCloseBoxReapplyTheOptionFilesDefaults) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "cancel");
    run(1, [closeBox](GraphicalSettingsDialog* d) {
      GraphViewOptionsPanel* page = d->ViewOptions();
      pick(page, "Mode", "Fast");
      pick(page, "colour", "blue");
      userChoose(page->ViewChoice(), 1);  // commits Alpha's picks to the views
      EXPECT_EQ(current(1, "Mode"), "Fast");
      if (closeBox) {
        d->Close();
      } else {
        clickButton(d->CancelButton());
      }
      EXPECT_FALSE(d->IsModal());
    });
    EXPECT_EQ(current(1, "Mode"), "Slow");
    EXPECT_EQ(current(1, "Level"), "1 Level");
    EXPECT_EQ(current(1, "colour"), "blue");
    EXPECT_EQ(iniValue("Alpha", "name1"), "<absent>");
    EXPECT_EQ(projectText(), "<absent>");
    EXPECT_EQ(iniValue("GRAPHICS_SETTINGS", "tab"), "1");
  }
}

TEST_F(GraphSettings, CancelWithoutAPickReappliesNothing) {
  const char* name = "Mode";
  const char* value = "Fast";
  configSetOptionDefault(1, &name, &value, 1);
  run(1, [](GraphicalSettingsDialog* d) {
    userChoose(d->ViewOptions()->ViewChoice(), 1);
    userChoose(d->ViewOptions()->ViewChoice(), 0);
    clickButton(d->CancelButton());
  });
  EXPECT_EQ(current(1, "Mode"), "Fast");
}

namespace {

// The project's filters in list order.
std::vector<GraphicFilterSpec> settingsFilterSpecs() {
  GraphicFilterList list;
  const int* criteria = nullptr;
  const char* const* texts = nullptr;
  const int* actions = nullptr;
  const int count = list.List(&criteria, &texts, &actions);
  std::vector<GraphicFilterSpec> out;
  for (int i = 0; i < count; ++i) out.push_back(GraphicFilterSpec{criteria[i], texts[i], actions[i]});
  return out;
}

// The same, "text criterion action" each.
std::vector<std::string> settingsFilterRows() {
  std::vector<std::string> out;
  for (const GraphicFilterSpec& f : settingsFilterSpecs())
    out.push_back(f.text + " " + std::to_string(f.criterion) + " " + std::to_string(f.action));
  return out;
}

}  // namespace

// Filter edits reach the project at once; "&Cancel" and the close box put
// the filters back in their order and leave the switch as stored, "&Okay"
// keeps them and stores the switch.
TEST_F(GraphSettings, FilterEditsAreKeptOnlyByOkay) {
  const std::vector<std::string> before{"a* 1 1", "b* 2 2", "c* 3 3"};
  struct Case {
    const char* name;
    void (*close)(GraphicalSettingsDialog*);
    std::vector<std::string> filters;
    int enabled;
  };
  const Case cases[] = {
      {"cancel", [](GraphicalSettingsDialog* d) { clickButton(d->CancelButton()); }, before, 1},
      {"close box", [](GraphicalSettingsDialog* d) { d->Close(); }, before, 1},
      {"okay", [](GraphicalSettingsDialog* d) { clickButton(d->OkayButton()); }, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayGraphicFilterList filters;
    filters.Enable(1);
    for (const GraphicFilterSpec& f : settingsFilterSpecs()) filters.Remove(f.criterion, f.text.c_str(), f.action);
    filters.Add(1, "a*", 1);
    filters.Add(2, "b*", 2);
    filters.Add(3, "c*", 3);
    run(2, [&c](GraphicalSettingsDialog* d) {
      GraphicFiltersPanel* page = d->Filters();
      page->RemoveAll();
      userCheck(page->EnableBox(), false);
      EXPECT_TRUE(settingsFilterRows().empty());
      c.close(d);
      EXPECT_FALSE(d->IsModal());
    });
    EXPECT_EQ(settingsFilterRows(), c.filters);
    EXPECT_EQ(filters.IsEnabled(), c.enabled);
  }
}
