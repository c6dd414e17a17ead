// The "Configure: Navigational/Maintenance view of Source (HTML)" frame
// over a real project database, view definitions of its own and an option
// file: what its pages show, what Save stores, what it refuses, and the
// "Graphical Settings" dialog behind "Advanced...".
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <filesystem>

#include "gui/config/frame_host.h"
#include "gui/config/panel_host.h"
#include "gui/config/syntaxcolors.h"
#include "gui/config/tabstrip.h"
#include "gui/pages/reportspage.h"
#include "gui/project/colortables.h"
#include "gui/repcfg/graphsettings.h"
#include "gui/repcfg/navview.h"
#include "gui/widgets/colorlist.h"
#include "kdb/objects/kdb_filter.h"

namespace {

// Six views in title order and an alias, which gets no box.
const char* const kNavViews = R"(
Tree VIEW "Alpha" { StartEntity: c function; OPTION "Level" = "1 Level"; }
Tree VIEW "Beta" { StartEntity: c function; OPTION "Level" = "1 Level"; }
Alias VIEW "Bis" { StartEntity: c function; AliasView: Alpha; }
Tree VIEW "Delta" { StartEntity: c function; OPTION "Level" = "1 Level"; }
Tree VIEW "Epsilon" { StartEntity: c function; OPTION "Level" = "1 Level"; }
Tree VIEW "Gamma" { StartEntity: c function; OPTION "Level" = "1 Level"; }
Tree VIEW "Zeta" { StartEntity: c function; OPTION "Level" = "1 Level"; }
)";

// Reads an integer project key through a getter that fills an out-parameter. The getter's return
// code is ignored, so a result of -1 means the getter wrote nothing. For example, a getter that
// fails leaves -1, and a check against 0 or 1 then fails visibly.
int navInt(int (*get)(int*)) {
  int value = -1;
  get(&value);
  return value;
}

std::string navString(int (*get)(const char**)) {
  const char* value = nullptr;
  get(&value);
  return value ? value : "<none>";
}

// The stored graphics choices as "flag:name".
std::vector<std::string> storedChoices() {
  // The getter returns an array and its count. Each name is copied into a std::string before the
  // array is handed back to cProjFreeZpGraphicsChoices, so the returned rows hold no pointers into
  // that array.
  CProjGraphicsChoice* choices = nullptr;
  int count = 0;
  cProjGetZpGraphicsChoices(&choices, &count);
  std::vector<std::string> rows;
  // Each row is the stored flag, then the name. For example, {"Alpha", 0} becomes "0:Alpha" and
  // {"Delta", 1} becomes "1:Delta".
  for (int i = 0; i < count; ++i) rows.push_back((choices[i].selected ? "1:" : "0:") + std::string(choices[i].name));
  cProjFreeZpGraphicsChoices(choices, count);
  return rows;
}

// The tests use FrameHost's members: other, frame, project, ini and services. This fixture adds a
// home directory that holds its own view definitions.
class NavViewFrames : public FrameHost<NavViewConfigFrame> {
 protected:
  // The views file under this directory is what the Graphics page's boxes come from, as the label
  // check against kNavViews shows.
  TempDir home;

  void SetUp() override {
    ProjectDb::SetUp();
    // The configs directory and c.cfg are written, and the home is set, before openHost runs.
    // Whatever openHost builds therefore already sees the six views and the alias.
    std::filesystem::create_directories(home / "conf/kenwise/configs");
    writeFile(home / "conf/kenwise/configs/c.cfg", kNavViews);
    vlthomeSet(home.path().c_str());
    openHost();
  }
  // tab picks the page shown first: 1 is Options, 4 is Graphics and 5 is Colors. The frame is kept
  // in the fixture's frame, so a test can check after Save or Cancel whether the window was closed
  // and deleted.
  NavViewConfigFrame* open(int tab = 1) {
    frame = new NavViewConfigFrame(other, tab, &project, nullptr);
    return frame;
  }
  // A missing key gives "<absent>", so it cannot be mistaken for a key stored with an empty value.
  std::string iniValue(const char* section, const char* key) {
    std::string value;
    if (!ini->GetString(section, key, value)) return "<absent>";
    return value;
  }
};

}  // namespace

// Only digits, with blanks around them, are accepted; every other text gives -1. For example, "
// 12\t" gives 12 and "007" gives 7. Signs, a decimal point, an inner blank and "99999999999",
// which is too large for an int, all give -1.
TEST(NavFieldNumberTest, DigitsOnlyWithBlanksAround) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"8", 8},       {" 12\t", 12}, {"007", 7},     {"0", 0},      {"", -1},
               {"   ", -1},    {"a", -1},     {"12abc", -1},  {"8.0000", -1}, {"-3", -1},
               {"+3", -1},     {"1 2", -1},   {"99999999999", -1}};
  // The quoted text is streamed into the failure message, so a failing empty or blank case still
  // shows its input.
  for (const Case& c : cases) EXPECT_EQ(navFieldNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(NavViewFrames, NewProjectShowsTheDefaultsAndSaveStoresThem) {
  NavViewConfigFrame* f = open();
  EXPECT_EQ(f->GetTitle(), "Configure: Navigational/Maintenance view of Source (HTML)");
  // OpenNavViewFrame returns the one open frame. While it is open, the other window is disabled.
  EXPECT_EQ(OpenNavViewFrame(), f);
  EXPECT_FALSE(other->IsEnabled());
  // The ids are not consecutive: tabs 2 and 3 do not exist in this frame.
  EXPECT_EQ(f->Tabs()->TabIds(), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(f->Tabs()->TabLabel(1), "Options");
  EXPECT_EQ(f->Tabs()->TabLabel(4), "Graphics");
  EXPECT_EQ(f->Tabs()->TabLabel(5), "Colors");
  EXPECT_EQ(f->GetSize().x, 640);
  // The height must hold the whole Graphics page plus the button row. The width is fixed at 640.
  EXPECT_GE(f->GetSize().y, f->Graphics()->ContentHeight() + f->CancelButton()->GetSize().y);
  EXPECT_EQ(f->Colors()->Table(), ColorTable::Navigational);

  OptionsPanel* o = f->Options();
  EXPECT_TRUE(o->IsShown());
  EXPECT_FALSE(o->LocalVars()->GetValue());
  EXPECT_TRUE(o->Colorize()->GetValue());
  EXPECT_EQ(o->Colorize()->GetLabel(), "Colorize source files ");
  EXPECT_TRUE(o->LineNumbers()->GetValue());
  EXPECT_EQ(o->TabSize()->GetValue(), "8");
  // RowUnit is the Options page's row step. With u = 20, the line-number box sits at y = 75: three
  // row steps and 10 pixels below the first box at y = 5.
  const int u = o->RowUnit();
  EXPECT_EQ(o->LocalVars()->GetPosition(), wxPoint(5, 5));
  EXPECT_EQ(o->LineNumbers()->GetPosition(), wxPoint(5, 3 * u + 15));
  EXPECT_GT(o->TabSize()->GetPosition().x, 5);
  // "All entities", then the database's filters; the default selects the
  // first filter.
  std::vector<std::string> items;
  for (unsigned i = 0; i < o->FilterChoice()->GetCount(); ++i)
    items.emplace_back(o->FilterChoice()->GetString(i).utf8_str());
  // The choice holds exactly the list createFilterChoices builds. Index 0 is "All entities", so
  // selection 1 is the database's first filter.
  EXPECT_EQ(items, OptionsPanel::createFilterChoices());
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0], "All entities");
  EXPECT_EQ(o->FilterChoice()->GetSelection(), 1);

  GraphicsPanel* g = f->Graphics();
  EXPECT_TRUE(g->Generate()->GetValue());
  EXPECT_EQ(g->FileType()->GetStringSelection(), "png");
  EXPECT_EQ(g->FileType()->GetCount(), 2u);
  EXPECT_EQ(g->LimitX()->GetValue(), "8000");
  EXPECT_EQ(g->LimitY()->GetValue(), "6000");
  EXPECT_EQ(g->LimitArea()->GetValue(), "0");
  EXPECT_EQ(g->LimitX()->GetSize().x, 75);
  EXPECT_EQ(g->Advanced()->GetLabel(), "Advanced...");
  // One box per view that is no alias, four to a row.
  std::vector<std::string> labels;
  for (wxCheckBox* box : g->ViewBoxes()) labels.emplace_back(box->GetLabel().utf8_str());
  EXPECT_EQ(labels, (std::vector<std::string>{"Alpha", "Beta", "Delta", "Epsilon", "Gamma", "Zeta"}));
  const auto& boxes = g->ViewBoxes();
  // Boxes 0 to 3 share one row, starting at x = 15. Box 4 starts the second row at x = 15, lower
  // by 5 plus RowUnit.
  EXPECT_EQ(boxes[0]->GetPosition().x, 15);
  EXPECT_EQ(boxes[0]->GetPosition().y, boxes[3]->GetPosition().y);
  EXPECT_LT(boxes[2]->GetPosition().x, boxes[3]->GetPosition().x);
  EXPECT_EQ(boxes[4]->GetPosition().x, 15);
  EXPECT_EQ(boxes[4]->GetPosition().y, boxes[0]->GetPosition().y + 5 + g->RowUnit());
  // "Advanced..." lies below the last limit field.
  EXPECT_GT(g->Advanced()->GetPosition().y, g->LimitArea()->GetPosition().y);

  // Save closes and deletes the frame, enables the other window again and shows no message box.
  clickButton(f->SaveButton());
  deleteClosedWindows();
  EXPECT_FALSE(frame);
  EXPECT_EQ(OpenNavViewFrame(), nullptr);
  EXPECT_TRUE(other->IsEnabled());
  EXPECT_TRUE(services.boxes.empty());
  // Every stored key equals what the untouched pages showed.
  EXPECT_EQ(navInt(cProjGetZpLocalVars), 0);
  EXPECT_EQ(navInt(cProjGetZpColor), 1);
  EXPECT_EQ(navInt(cProjGetZpLinenum), 1);
  EXPECT_EQ(navInt(cProjGetZpTabsize), 8);
  EXPECT_EQ(navInt(cProjGetZpStartOpen), 1);
  EXPECT_EQ(navInt(cProjGetZpGraphics), 1);
  EXPECT_EQ(navString(cProjGetZpGraphicsFileType), "png");
  EXPECT_EQ(navInt(cProjGetZpGraphicsLimitX), 8000);
  EXPECT_EQ(navInt(cProjGetZpGraphicsLimitY), 6000);
  EXPECT_EQ(navInt(cProjGetZpGraphicsLimitArea), 0);
  // Each view that is not an alias is stored as selected. The alias "Bis" gets no entry.
  EXPECT_EQ(storedChoices(), (std::vector<std::string>{"1:Alpha", "1:Beta", "1:Delta", "1:Epsilon", "1:Gamma",
                                                       "1:Zeta"}));
  // The colours went to the project and the option file.
  EXPECT_EQ(readColorSection(*ini, "ZPSYNTAX_COLORS"), navigationalColorsForEditing(false));
}

TEST_F(NavViewFrames, StoredKeysAreShownAndEditsSavedAsTheyShow) {
  cProjSetZpLocalVars(1);
  cProjSetZpColor(0);
  cProjSetZpTabsize(4);
  cProjSetZpStartOpen(0);
  cProjSetZpGraphicsFileType("jpg");
  cProjSetZpGraphicsLimitArea(500);
  // Only two choices are stored: Alpha off and Delta on.
  const CProjGraphicsChoice some[] = {{"Alpha", 0}, {"Delta", 1}};
  cProjSetZpGraphicsChoices(some, 2);
  NavViewConfigFrame* f = open(4);
  EXPECT_TRUE(f->Graphics()->IsShown());
  EXPECT_TRUE(f->Options()->LocalVars()->GetValue());
  EXPECT_FALSE(f->Options()->Colorize()->GetValue());
  EXPECT_EQ(f->Options()->TabSize()->GetValue(), "4");
  // With these keys stored, the choice shows "All entities" rather than the first filter, as a new
  // project does.
  EXPECT_EQ(f->Options()->FilterChoice()->GetSelection(), 0);
  GraphicsPanel* g = f->Graphics();
  EXPECT_EQ(g->FileType()->GetStringSelection(), "jpg");
  EXPECT_EQ(g->LimitArea()->GetValue(), "500");
  // Box 0 is Alpha, stored off; box 2 is Delta, stored on.
  EXPECT_FALSE(g->ViewBoxes()[0]->GetValue());
  EXPECT_TRUE(g->ViewBoxes()[2]->GetValue());

  // "Generate graphics" off greys everything else; Save stores it all as shown.
  userCheck(g->Generate(), false);
  // With "Generate graphics" off, the view boxes, the file type, the limits and "Advanced..." are
  // disabled. Generate itself stays enabled so it can be turned back on.
  for (wxWindow* control : {static_cast<wxWindow*>(g->ViewBoxes()[1]), static_cast<wxWindow*>(g->FileType()),
                            static_cast<wxWindow*>(g->LimitX()), static_cast<wxWindow*>(g->LimitArea()),
                            static_cast<wxWindow*>(g->Advanced())})
    EXPECT_FALSE(control->IsEnabled()) << control->GetName();
  EXPECT_TRUE(g->Generate()->IsEnabled());
  // These controls are disabled but still changed through SetValue, and Save stores what they
  // show.
  g->ViewBoxes()[1]->SetValue(false);
  // The blanks around the number are dropped, so " 1200 " is stored as 1200.
  g->LimitX()->SetValue(" 1200 ");
  f->Options()->TabSize()->SetValue("");  // empty stands for 8
  userChoose(g->FileType(), g->FileType()->FindString("png"));
  clickButton(f->SaveButton());
  deleteClosedWindows();
  ASSERT_FALSE(frame);
  EXPECT_EQ(navInt(cProjGetZpGraphics), 0);
  EXPECT_EQ(navInt(cProjGetZpTabsize), 8);
  EXPECT_EQ(navInt(cProjGetZpGraphicsLimitX), 1200);
  EXPECT_EQ(navString(cProjGetZpGraphicsFileType), "png");
  // Beta was unchecked above. Epsilon, Gamma and Zeta had no stored choice, were shown checked,
  // and are now stored as 1.
  EXPECT_EQ(storedChoices(), (std::vector<std::string>{"0:Alpha", "0:Beta", "1:Delta", "1:Epsilon", "1:Gamma",
                                                       "1:Zeta"}));

  // Turned on again, the controls follow.
  f = open(4);
  // When the stored flag is off, the frame opens with the graphics controls already disabled.
  EXPECT_FALSE(f->Graphics()->FileType()->IsEnabled());
  userCheck(f->Graphics()->Generate(), true);
  EXPECT_TRUE(f->Graphics()->FileType()->IsEnabled());
  EXPECT_TRUE(f->Graphics()->Advanced()->IsEnabled());
}

// A tab size or a limit that is not a plain number is refused with a
// message naming its field; the frame stays open on that tab with what was
// typed, and no page stores anything.
TEST_F(NavViewFrames, NumbersThatAreNotPlainAreRefusedNamingTheField) {
  // refusedTab is the page holding the bad field: 1 for Options, 4 for Graphics. The three stored
  // values are read only when named is null.
  struct Case {
    const char* tab;
    const char* limitX;
    const char* area;
    const char* named;  // none: stored
    int refusedTab;
    int tabStored, xStored, areaStored;
  } cases[] = {
      {" 12 ", "12", " 0", nullptr, 0, 12, 12, 0},
      {"x", "8000", "0", "Tab Size in source annotation:", 1, 0, 0, 0},
      {"0", "8000", "0", "Tab Size in source annotation:", 1, 0, 0, 0},
      {"8.0000", "8000", "0", "Tab Size in source annotation:", 1, 0, 0, 0},
      {"-2", "8000", "0", "Tab Size in source annotation:", 1, 0, 0, 0},
      {"8", "12abc", "0", "Maximum X:", 4, 0, 0, 0},
      {"8", "8000", "", "Maximum Area:", 4, 0, 0, 0},
      {"8", "8000", "1e3", "Maximum Area:", 4, 0, 0, 0},
  };
  // Each case first stores 3, 0, 77 and 7, so a refused Save can be shown to have left all four
  // unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tab << " / " << c.limitX << " / " << c.area);
    cProjSetZpTabsize(3);
    cProjSetZpLocalVars(0);
    cProjSetZpGraphicsLimitX(77);
    cProjSetZpGraphicsLimitArea(7);
    services.boxes.clear();
    // The frame opens on Colors (tab 5). Finding it on tab 1 or 4 afterwards proves that the
    // refusal switched to the failing field's page.
    NavViewConfigFrame* f = open(5);
    // Local variables is turned on through a real event. Since a refused Save must still leave it
    // at 0, this shows that no page stores anything on its own.
    userCheck(f->Options()->LocalVars(), true);
    f->Options()->TabSize()->SetValue(c.tab);
    f->Graphics()->LimitX()->SetValue(c.limitX);
    f->Graphics()->LimitArea()->SetValue(c.area);
    clickButton(f->SaveButton());
    deleteClosedWindows();
    if (!c.named) {
      EXPECT_FALSE(frame);
      EXPECT_TRUE(services.boxes.empty());
      EXPECT_EQ(navInt(cProjGetZpTabsize), c.tabStored);
      EXPECT_EQ(navInt(cProjGetZpGraphicsLimitX), c.xStored);
      EXPECT_EQ(navInt(cProjGetZpGraphicsLimitArea), c.areaStored);
      EXPECT_EQ(navInt(cProjGetZpLocalVars), 1);
      continue;
    }
    ASSERT_TRUE(frame);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_NE(services.boxes[0].text.find(c.named), std::string::npos) << services.boxes[0].text;
    EXPECT_EQ(f->Tabs()->Selection(), c.refusedTab);
    EXPECT_EQ(f->Options()->TabSize()->GetValue(), c.tab);
    EXPECT_EQ(f->Graphics()->LimitX()->GetValue(), c.limitX);
    EXPECT_EQ(f->Graphics()->LimitArea()->GetValue(), c.area);
    EXPECT_FALSE(other->IsEnabled());
    EXPECT_EQ(navInt(cProjGetZpTabsize), 3);
    EXPECT_EQ(navInt(cProjGetZpLocalVars), 0);
    EXPECT_EQ(navInt(cProjGetZpGraphicsLimitX), 77);
    EXPECT_EQ(navInt(cProjGetZpGraphicsLimitArea), 7);
    // The refused frame is closed so that the next case opens a fresh one.
    f->CancelAndClose();
    deleteClosedWindows();
    EXPECT_FALSE(frame);
  }
}

TEST_F(NavViewFrames, CancelStoresNothing) {
  NavViewConfigFrame* f = open();
  userCheck(f->Options()->LocalVars(), true);
  f->Options()->TabSize()->SetValue("3");
  f->Graphics()->LimitY()->SetValue("10");
  // The colour change is made as well, so the empty colour section below shows that Cancel drops
  // colour edits too.
  f->Colors()->ResetToDefaults();
  clickButton(f->CancelButton());
  deleteClosedWindows();
  EXPECT_FALSE(frame);
  EXPECT_EQ(OpenNavViewFrame(), nullptr);
  EXPECT_TRUE(other->IsEnabled());
  EXPECT_EQ(navInt(cProjGetZpLocalVars), 0);
  EXPECT_EQ(navInt(cProjGetZpTabsize), 8);
  EXPECT_EQ(navInt(cProjGetZpGraphicsLimitY), 6000);
  EXPECT_TRUE(readColorSection(*ini, "ZPSYNTAX_COLORS").empty());
}

// "Advanced..." runs the "Graphical Settings" dialog over the frame on its
// first tab with the project's option file; "&Okay" stores its switches.
TEST_F(NavViewFrames, AdvancedOpensGraphicalSettingsOverTheFrame) {
  // The frame opens on Graphics, the page that holds "Advanced...".
  NavViewConfigFrame* f = open(4);
  bool ran = false;
  // The handler runs while the dialog is modal and presses "&Okay" from inside, so the click at
  // the end of the test returns.
  whenModal([&](wxDialog* dialog) {
    ran = true;
    auto* d = dynamic_cast<GraphicalSettingsDialog*>(dialog);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetTitle(), "Graphical Settings");
    EXPECT_EQ(d->GetParent(), f);
    EXPECT_EQ(d->Tabs()->Selection(), 1);
    ASSERT_TRUE(d->ViewOptions()->ResetBox());
    d->ViewOptions()->ResetBox()->SetValue(true);
    clickButton(d->OkayButton());
  });
  clickButton(f->Graphics()->Advanced());
  EXPECT_TRUE(ran);
  ASSERT_TRUE(frame);
  // After the dialog ends, the frame is still open and enabled, and the other window stays
  // disabled.
  EXPECT_TRUE(f->IsEnabled());
  EXPECT_FALSE(other->IsEnabled());
  // Okay wrote the reset switch and the dialog's tab to the option file.
  EXPECT_EQ(iniValue("GRAPHICS", "resetonchange"), "1");
  EXPECT_EQ(iniValue("GRAPHICS_SETTINGS", "tab"), "1");
}

TEST_F(NavViewFrames, WithoutFiltersOnlyAllEntitiesIsOffered) {
  EXPECT_EQ(OptionsPanel::createFilterChoices().front(), "All entities");
  KdbFilter** filters = nullptr;
  int count = 0;
  // filterList gives the count of database filters; the choices are that count plus "All
  // entities".
  filterList(&filters, &count, 0);
  EXPECT_EQ(OptionsPanel::createFilterChoices().size(), static_cast<size_t>(count) + 1);
  // With the database closed, only "All entities" remains, and the frame is still built in that
  // state.
  kdbDbClose();
  EXPECT_EQ(OptionsPanel::createFilterChoices(), std::vector<std::string>{"All entities"});
  open();
}

// The report row's "Configure..." opens the frame over the main window; a
// second press brings the open one forward.
class NavViewOpener : public OpenerHost {
 protected:
  // Only the navigational view's opener is installed for these tests.
  void installOpeners() override { installNavViewConfigOpener(); }
};

TEST_F(NavViewOpener, ReportRowOpensOneFrame) {
  ASSERT_NE(host->Project(), nullptr);
  host->reportsPage->OpenReportConfiguration(kReportNavView);
  NavViewConfigFrame* opened = OpenNavViewFrame();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetParent(), host);
  EXPECT_TRUE(opened->IsShown());
  EXPECT_TRUE(opened->Options()->IsShown());
  EXPECT_FALSE(host->IsEnabled());
  // A second press returns the frame that is already open and does not build another, as the count
  // of top-level frames shows.
  host->reportsPage->OpenReportConfiguration(kReportNavView);
  EXPECT_EQ(OpenNavViewFrame(), opened);
  int frames = 0;
  for (wxWindow* top : wxTopLevelWindows)
    if (dynamic_cast<NavViewConfigFrame*>(top)) ++frames;
  EXPECT_EQ(frames, 1);
  opened->CancelAndClose();
  deleteClosedWindows();
  EXPECT_EQ(OpenNavViewFrame(), nullptr);
  EXPECT_TRUE(host->IsEnabled());
}
