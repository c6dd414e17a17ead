// The configuration frame shape on a real project database: the tab strip,
// the frame's layout, modality, Save and Cancel, the page-setup page and the
// colours page.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "gui/config/configframe.h"
#include "gui/config/frame_host.h"
#include "gui/config/pagesetup.h"
#include "gui/config/syntaxcolors.h"
#include "gui/config/tabstrip.h"
#include "gui/desktop.h"
#include "gui/project/guiproject.h"
#include "gui/widgets/colorlist.h"

namespace {

// A page that answers Save as told and counts the calls.
class FlagPage : public ConfigPage {
 public:
  // The page is built like any other page over the frame's view rectangle. It holds no controls.
  FlagPage(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font)
      : ConfigPage(parent, view, project, font) {}
  // Each call is counted, so tests can tell which pages Save reached and in what order it stopped.
  bool Save(GuiProject*) override {
    ++saves;
    return accept;
  }
  // Setting this to false makes Save refuse.
  bool accept = true;
  int saves = 0;
};

// A frame of the common shape: "Formatting" (page setup of a family),
// optionally "Colors" (code review table), then plain pages up to tabs.
class SampleFrame : public ConfigFrame {
 public:
  // Tab 1 always gets page setup of the given family. Tab 2 gets code review colours when there
  // are at least two tabs. Tabs 3 and 4 get FlagPages.
  SampleFrame(GuiProject* project, int tabs, PageKeyFamily family = PageKeyFamily::CodeReview,
              int initialTab = 1)
      : ConfigFrame(nullptr, "Configure: Sample", project, nullptr) {
    const char* labels[] = {"Formatting", "Colors", "Third", "Fourth"};
    // Labels are indexed by id - 1, so tabs must be between 1 and 4.
    for (int id = 1; id <= tabs; ++id) AddTab(id, labels[id - 1]);
    // Pages are built on the base panel inside ViewRect with the frame's font. That is why every
    // tab is added before any page.
    setup = new PageSetupPanel(BasePanel(), ViewRect(), project, &FrameFont(), family);
    AttachPage(1, setup);
    if (tabs >= 2) {
      colors = new SyntaxColorsPanel(BasePanel(), ViewRect(), project, &FrameFont(),
                                     ColorTable::CodeReview);
      AttachPage(2, colors);
    }
    for (int id = 3; id <= tabs; ++id) {
      flags.push_back(new FlagPage(BasePanel(), ViewRect(), project, &FrameFont()));
      AttachPage(id, flags.back());
    }
    // Finish runs last, after every tab has its page, and selects initialTab.
    Finish(initialTab, 640, 480, false);
  }

  PageSetupPanel* setup = nullptr;
  SyntaxColorsPanel* colors = nullptr;
  std::vector<FlagPage*> flags;
};

// This gives the height of the probe text in the window's font. The frame's tab height is this
// plus 5.
int probeHeight(wxWindow* window, const char* text) {
  int w = 0, h = 0;
  textExtentOf(window, text, &w, &h);
  return h;
}

// A null value returns "". A caller that needs to tell an absent key from an empty one reads
// status instead.
std::string key(int (*get)(const char**), int* status = nullptr) {
  const char* value = nullptr;
  const int s = get(&value);
  if (status) *status = s;
  return value ? value : "";
}

class ConfigFrames : public FrameHost<SampleFrame> {
 protected:
  SampleFrame* open(int tabs, PageKeyFamily family = PageKeyFamily::CodeReview) {
    // The fixture's frame reference lets tests check destruction. other is the window the frame
    // disables.
    frame = new SampleFrame(&project, tabs, family);
    return frame;
  }

  // The frame's layout for its client size, as the shape prescribes.
  void expectLayout(SampleFrame* f) {
    const wxSize client = f->GetClientSize();
    // Save is 180 px from the right edge and Cancel 90 px, both 30 px above the bottom and 70 px
    // wide. That leaves a 20 px gap between them and 20 px at the right edge.
    EXPECT_EQ(f->SaveButton()->GetPosition(), wxPoint(client.x - 180, client.y - 30));
    EXPECT_EQ(f->CancelButton()->GetPosition(), wxPoint(client.x - 90, client.y - 30));
    EXPECT_EQ(f->SaveButton()->GetSize().x, 70);
    EXPECT_EQ(f->CancelButton()->GetSize().x, 70);
    const wxRect view = f->ViewRect();
    EXPECT_EQ(view.x, 5);
    // The view starts 5 px in and never exceeds the client width minus 10. The next check bounds
    // how much it may be narrowed so the tabs fit.
    EXPECT_LE(view.width, client.x - 10);
    EXPECT_GT(view.width, client.x - 10 - f->Tabs()->TabCount() - TabStrip::kTabSpacing * 4);
    // 40 px are left below the view for the buttons.
    EXPECT_EQ(view.height, client.y - view.y - 40);
    // Every page, shown or hidden, fills the same page rectangle.
    for (ConfigPage* page : f->Pages()) EXPECT_EQ(page->GetRect(), f->PageRect());
  }
};

}  // namespace

TEST(TabStripTest, KeepsIdsLabelsOrderRowsAndPages) {
  auto* top = new wxFrame(nullptr, wxID_ANY, "strip");
  auto* strip = new TabStrip(top);
  strip->SetTabHeight(20);
  strip->SetViewRect(wxRect(5, 60, 300, 200));
  // AddTab keeps insertion order, not id order, as TabIds shows.
  EXPECT_TRUE(strip->AddTab(4, "Four"));
  EXPECT_TRUE(strip->AddTab(1, "One"));
  EXPECT_TRUE(strip->AddTab(7, "Seven"));
  EXPECT_TRUE(strip->AddTab(2, "Two"));
  EXPECT_TRUE(strip->AddTab(3, "Three"));
  // A duplicate id and id 0 are refused.
  EXPECT_FALSE(strip->AddTab(1, "Again"));
  EXPECT_FALSE(strip->AddTab(0, "Zero"));
  EXPECT_EQ(strip->TabIds(), (std::vector<int>{4, 1, 7, 2, 3}));
  EXPECT_EQ(strip->TabLabel(7), "Seven");
  // An unknown id has an empty label.
  EXPECT_EQ(strip->TabLabel(9), "");

  // Three to a row: (300 - 2 * 2) / 3 = 98 wide; the view is narrowed to
  // one row of tabs.
  strip->CalculateTabWidth(3, true);
  EXPECT_EQ(strip->TabWidth(), 98);
  EXPECT_EQ(strip->ViewRect().width, 3 * 98 + 2 * TabStrip::kTabSpacing);
  // Five tabs at three to a row need two rows: 4, 1, 7 in row 0, and 2, 3 in row 1.
  EXPECT_EQ(strip->RowCount(), 2);
  EXPECT_EQ(strip->RowOf(7), 0);
  EXPECT_EQ(strip->RowOf(2), 1);
  EXPECT_EQ(strip->RowOf(9), -1);
  // The last row stands on the view, the first above it.
  EXPECT_EQ(strip->TabRect(2), wxRect(5, 40, 98, 20));
  EXPECT_EQ(strip->TabRect(1), wxRect(5 + 100, 20, 98, 20));
  // The point (110, 45) falls in row 1 at x 105..203, which is the second tab of that row, 3.
  EXPECT_EQ(strip->TabAt(wxPoint(110, 45)), 3);
  // At y 70 the point is inside the view, below every tab.
  EXPECT_EQ(strip->TabAt(wxPoint(110, 70)), -1);
  strip->LayoutTabs();
  // The strip spans both rows, from y 20 with a height of 2 × 20.
  EXPECT_EQ(strip->GetRect(), wxRect(5, 20, strip->ViewRect().width, 40));

  // Pages: attaching hides; selecting shows one and hides the one before.
  auto* a = new wxPanel(top);
  auto* b = new wxPanel(top);
  EXPECT_TRUE(strip->AddTabWindow(4, a));
  EXPECT_TRUE(strip->AddTabWindow(2, b));
  // A window for an id that has no tab is refused.
  EXPECT_FALSE(strip->AddTabWindow(9, a));
  EXPECT_FALSE(a->IsShown());
  // Attaching pages selects none.
  EXPECT_EQ(strip->Selection(), -1);
  std::vector<int> clicked;
  strip->OnTabSelected([&clicked](int id) { clicked.push_back(id); });
  // The SetTabSelection calls are not reported to the callback. Only the click and the mouse press
  // reach clicked, as the end of the test shows.
  EXPECT_TRUE(strip->SetTabSelection(4));
  EXPECT_TRUE(a->IsShown());
  EXPECT_TRUE(strip->ClickTab(2));
  EXPECT_FALSE(a->IsShown());
  EXPECT_TRUE(b->IsShown());
  // An unknown id is refused and leaves tab 2 selected.
  EXPECT_FALSE(strip->SetTabSelection(9));
  EXPECT_EQ(strip->Selection(), 2);
  // A press of the mouse on a tab (the strip's own coordinates) selects it.
  wxMouseEvent press(wxEVT_LEFT_DOWN);
  // TabRect is in the parent's coordinates. Subtracting the strip's position and moving 3 px
  // inward gives a point inside tab 4 in the strip's own coordinates.
  press.SetPosition(strip->TabRect(4).GetPosition() - strip->GetPosition() + wxPoint(3, 3));
  press.SetEventObject(strip);
  strip->ProcessWindowEvent(press);
  EXPECT_EQ(strip->Selection(), 4);
  EXPECT_TRUE(a->IsShown());
  EXPECT_FALSE(b->IsShown());
  EXPECT_EQ(clicked, (std::vector<int>{2, 4}));
  top->Destroy();
  deleteClosedWindows();
}

TEST_F(ConfigFrames, ShapeTabsLayoutAndModality) {
  SampleFrame* f = open(4);
  EXPECT_EQ(f->GetTitle(), "Configure: Sample");
  EXPECT_TRUE(f->IsShown());
  // While the frame is open, the other window is disabled.
  EXPECT_TRUE(f->Constructed());
  EXPECT_FALSE(other->IsEnabled());
  EXPECT_EQ(f->Tabs()->TabIds(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(f->Tabs()->TabLabel(2), "Colors");
  EXPECT_EQ(f->Tabs()->RowCount(), 1);
  EXPECT_EQ(f->Tabs()->Selection(), 1);
  EXPECT_TRUE(f->setup->IsShown());
  EXPECT_FALSE(f->colors->IsShown());
  EXPECT_FALSE(f->flags[0]->IsShown());
  // With no font given, the frame falls back to a 10-point Roman font, and the selected tab is
  // drawn in bold.
  EXPECT_TRUE(f->FrameFont().GetFamily() == wxFONTFAMILY_ROMAN);
  EXPECT_EQ(f->FrameFont().GetPointSize(), 10);
  EXPECT_EQ(f->Tabs()->SelectedTabFont().GetWeight(), wxFONTWEIGHT_BOLD);

  // Four tabs in one row: the view starts h * 5 / 4 + 7 down.
  const int h = probeHeight(f->BasePanel(), "AaBbCcGgYyqQZj") + 5;
  EXPECT_EQ(f->Tabs()->TabHeight(), h);
  // With h = 20, for example, the view starts at 20 × 5 / 4 + 7 = 32.
  EXPECT_EQ(f->ViewRect().y, h * 5 / 4 + 7);
  expectLayout(f);

  // A resize moves the buttons and every page with the edges.
  f->SetSize(820, 610);
  // The layout is run explicitly after SetSize, and is then expected to match the new client size.
  f->LayoutFrame();
  expectLayout(f);
  EXPECT_TRUE(f->setup->IsShown());

  // A click on a tab shows its page.
  EXPECT_TRUE(f->Tabs()->ClickTab(2));
  EXPECT_TRUE(f->colors->IsShown());
  EXPECT_FALSE(f->setup->IsShown());

  f->CancelAndClose();
  deleteClosedWindows();
  EXPECT_FALSE(frame);
  // Closing the frame enables the other window again.
  EXPECT_TRUE(other->IsEnabled());
}

TEST_F(ConfigFrames, ViewTopByNumberOfTabs) {
  struct Case {
    int tabs, numerator, denominator, add;
  } cases[] = {{1, 2, 1, 0}, {2, 3, 2, 7}, {3, 4, 3, 7}, {4, 5, 4, 7}};
  for (const Case& c : cases) {
    SampleFrame* f = open(c.tabs);
    const int h = f->Tabs()->TabHeight();
    EXPECT_EQ(f->ViewRect().y, h * c.numerator / c.denominator + c.add) << c.tabs << " tabs";
    // The frame is forced closed so each case starts from a fresh frame.
    f->Close(true);
    deleteClosedWindows();
  }
}

TEST_F(ConfigFrames, PageSetupDefaultsAndSaveWritesThem) {
  SampleFrame* f = open(1);
  PageSetupPanel* p = f->setup;
  // Nineteen page sizes, from "a0" to "us-e-size", with "letter" selected by default.
  EXPECT_EQ(p->PageSize()->GetCount(), 19u);
  EXPECT_EQ(p->PageSize()->GetString(0), "a0");
  EXPECT_EQ(p->PageSize()->GetString(18), "us-e-size");
  EXPECT_EQ(p->PageSize()->GetStringSelection(), "letter");
  EXPECT_EQ(p->Orientation()->GetStringSelection(), "Landscape");
  for (wxTextCtrl* margin : {p->Top(), p->Bottom(), p->Left(), p->Right()})
    EXPECT_EQ(margin->GetValue(), "0.5");
  EXPECT_EQ(p->TabSize()->GetValue(), "8");
  EXPECT_TRUE(p->TabSize()->IsShown());
  // The content height reaches below the tab-size field. The frame tests use it to size the frame.
  EXPECT_GT(p->ContentHeight(), p->TabSize()->GetPosition().y);

  int status = -1;
  key(cProjGetCrMarginTop, &status);
  // A nonzero status shows the key is absent before Save.
  EXPECT_NE(status, 0);
  EXPECT_TRUE(f->SaveAndClose());
  deleteClosedWindows();
  EXPECT_FALSE(frame);
  const std::pair<int (*)(const char**), const char*> written[] = {
      {cProjGetCrPageSize, "letter"},   {cProjGetCrPageOrientation, "Landscape"},
      {cProjGetCrMarginTop, "0.5"},     {cProjGetCrMarginBottom, "0.5"},
      {cProjGetCrMarginLeft, "0.5"},    {cProjGetCrMarginRight, "0.5"},
      {cProjGetCrTabsize, "8"}};
  // Every default shown is written, and each read succeeds with status 0.
  for (const auto& [get, value] : written) {
    EXPECT_EQ(key(get, &status), value);
    EXPECT_EQ(status, 0) << value;
  }
}

TEST_F(ConfigFrames, CancelAndCloseBoxChangeNoKey) {
  // A stored top margin that the frame edits must survive both ways of closing.
  cProjSetCrMarginTop("1.25");
  for (int viaCloseBox = 0; viaCloseBox < 2; ++viaCloseBox) {
    SampleFrame* f = open(2);
    f->setup->Top()->SetValue("3");
    f->setup->PageSize()->SetStringSelection("a4");
    f->colors->ResetToDefaults();
    if (viaCloseBox) {
      // Close without force is the close box path, the same path the Cancel button takes.
      f->Close();
    } else {
      clickButton(f->CancelButton());
    }
    deleteClosedWindows();
    EXPECT_FALSE(frame);
    EXPECT_TRUE(other->IsEnabled());
    int status = 0;
    EXPECT_EQ(key(cProjGetCrMarginTop), "1.25");
    // The page size key was absent and stays absent, despite the "a4" selection.
    key(cProjGetCrPageSize, &status);
    EXPECT_NE(status, 0);
    const char* const* rows = nullptr;
    int count = 0;
    EXPECT_NE(cProjGetCrColors(&rows, &count, 0), 1);
  }
}

TEST_F(ConfigFrames, MarginsAndTabSizeTakeNonNegativeNumbersOnly) {
  struct Case {
    const char* text;
    bool number;
  } cases[] = {{"0.5", true}, {"8", true},   {" 2 ", true}, {".75", true}, {"3.", true},
               {"", false},   {" ", false},  {"abc", false}, {"-1", false}, {"1.2.3", false},
               {"1e3", false}, {".", false}, {"+4", false}};
  // A number may have blanks around it or a leading or trailing dot. Empty text, blanks alone,
  // signs, exponents, a lone dot and two dots are refused.
  for (const Case& c : cases) EXPECT_EQ(isNonNegativeNumber(c.text), c.number) << c.text;

  // Letters in a margin: a box names the field, nothing is written, the
  // frame stays open on the page with what was typed.
  SampleFrame* f = open(3);
  // Moving to tab 3 first makes the refusal's jump back to tab 1 visible.
  f->Tabs()->ClickTab(3);
  f->setup->Left()->SetValue("wide");
  // Both fields are wrong, but only the first one checked, the left margin, is reported.
  f->setup->TabSize()->SetValue("-2");
  clickButton(f->SaveButton());
  deleteClosedWindows();
  ASSERT_TRUE(frame);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_NE(services.boxes[0].text.find("Left margin"), std::string::npos);
  EXPECT_NE(services.boxes[0].text.find("\"wide\""), std::string::npos);
  EXPECT_EQ(f->Tabs()->Selection(), 1);
  EXPECT_TRUE(f->setup->IsShown());
  EXPECT_EQ(f->setup->Left()->GetValue(), "wide");
  // The page on tab 3 is not saved after tab 1 refuses.
  EXPECT_EQ(f->flags[0]->saves, 0);
  EXPECT_FALSE(other->IsEnabled());
  int status = 0;
  key(cProjGetCrMarginLeft, &status);
  EXPECT_NE(status, 0);

  // Corrected, the next field's fault is said; then Save goes through.
  f->setup->Left()->SetValue("1");
  // SaveAndClose returns false on refusal and leaves the frame open.
  EXPECT_FALSE(f->SaveAndClose());
  ASSERT_EQ(services.boxes.size(), 2u);
  EXPECT_NE(services.boxes[1].text.find("Tab size"), std::string::npos);
  f->setup->TabSize()->SetValue("4");
  EXPECT_TRUE(f->SaveAndClose());
  deleteClosedWindows();
  EXPECT_FALSE(frame);
  EXPECT_EQ(key(cProjGetCrMarginLeft), "1");
  EXPECT_EQ(key(cProjGetCrTabsize), "4");
  EXPECT_TRUE(other->IsEnabled());
}

TEST_F(ConfigFrames, ApiDocPageIsEmptyAndCarriesItsValuesBack) {
  // Stored values, including a non-number, are placed before opening to show the hidden page
  // writes them back as they were.
  cProjSetApidocPageSize("A4-custom");
  cProjSetApidocMarginRight("abc");
  cProjSetApidocTabsize("3");
  SampleFrame* f = open(1, PageKeyFamily::ApiDoc);
  // For the ApiDoc family every child control of the page is hidden.
  for (wxWindow* w : f->setup->GetChildren()) EXPECT_FALSE(w->IsShown()) << w->GetName();
  EXPECT_EQ(f->setup->Orientation()->GetStringSelection(), "Portrait");
  EXPECT_TRUE(f->SaveAndClose());
  deleteClosedWindows();
  // No box is raised for "abc", even though it is not a number.
  EXPECT_TRUE(services.boxes.empty());
  const std::pair<int (*)(const char**), const char*> written[] = {
      {cProjGetApidocPageSize, "A4-custom"}, {cProjGetApidocPageOrientation, "Portrait"},
      {cProjGetApidocMarginTop, "0.5"},      {cProjGetApidocMarginBottom, "0.5"},
      {cProjGetApidocMarginLeft, "0.5"},     {cProjGetApidocMarginRight, "abc"},
      {cProjGetApidocTabsize, "3"}};
  int status = 0;
  for (const auto& [get, value] : written) {
    EXPECT_EQ(key(get, &status), value);
    EXPECT_EQ(status, 0) << value;
  }
}

TEST_F(ConfigFrames, RefusingPageKeepsTheFrameOpenOnItsTab) {
  SampleFrame* f = open(4);
  // The page on tab 3 refuses, so Save stops there.
  f->flags[0]->accept = false;
  clickButton(f->SaveButton());
  deleteClosedWindows();
  ASSERT_TRUE(frame);
  // The refusing page's tab is selected and shown.
  EXPECT_EQ(f->Tabs()->Selection(), 3);
  EXPECT_TRUE(f->flags[0]->IsShown());
  EXPECT_EQ(f->flags[0]->saves, 1);
  // The page on tab 4 is never asked once tab 3 refuses.
  EXPECT_EQ(f->flags[1]->saves, 0);
  f->flags[0]->accept = true;
  EXPECT_TRUE(f->SaveAndClose());
  deleteClosedWindows();
  EXPECT_FALSE(frame);
}

TEST_F(ConfigFrames, ColorsPageResetsAndSavesItsTable) {
  const std::vector<std::string> stored = {"keyword,0,1,2,3", "string,0,4,5,6"};
  // The pointers point into stored, which must outlive them until the call that stores the
  // colours.
  auto pointers = guiPointers(stored);
  cProjSetCrColors(pointers.data(), static_cast<int>(pointers.size()));
  SampleFrame* f = open(2);
  ColorList* list = f->colors->List();
  EXPECT_EQ(list->EntryText(), stored);
  EXPECT_EQ(f->colors->ChangeButton()->GetLabel(), "Change Color");
  EXPECT_EQ(f->colors->ResetButton()->GetLabel(), "Reset to Defaults");

  // Row 1 is selected so the reset can be seen moving the selection back to row 0 and the scroll
  // bar back to the top.
  list->SelectRow(1);
  clickButton(f->colors->ResetButton());
  // With true this gives the default rows. With false it gives the stored rows, as the check after
  // this shows.
  const std::vector<std::string> defaults = codeReviewColorsForEditing(true);
  EXPECT_EQ(list->EntryText(), defaults);
  EXPECT_EQ(list->SelectedRow(), 0);
  EXPECT_EQ(list->VerticalScrollBar()->GetThumbPosition(), 0);
  // Nothing stored before Save.
  EXPECT_EQ(codeReviewColorsForEditing(false), stored);

  // The buttons stand right of the list.
  f->Tabs()->ClickTab(2);
  // The page is grown by one pixel so it lays itself out again at the page rectangle's width.
  f->colors->SetSize(f->PageRect().GetSize() + wxSize(0, 1));
  // The Change button sits 40 px right of the list and 40 px down.
  EXPECT_EQ(f->colors->ChangeButton()->GetPosition(), wxPoint(list->GetSize().x + 40, 40));

  EXPECT_TRUE(f->SaveAndClose());
  deleteClosedWindows();
  EXPECT_EQ(codeReviewColorsForEditing(false), defaults);
  // Save writes the defaults to the project and to the option file's CRSYNTAX_COLORS section.
  EXPECT_EQ(readColorSection(*ini, "CRSYNTAX_COLORS"), defaults);
}
