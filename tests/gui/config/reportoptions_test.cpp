// The "Configure: Kenwise Reports" frame on a real project database and
// option file: its report flags and colours, the choice of reports, the
// "Html" page, and what Save and Cancel leave behind.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "gui/config/frame_host.h"
#include "gui/config/tabstrip.h"
#include "gui/project/guiproject.h"
#include "gui/repcfg/htmloptions.h"
#include "gui/repcfg/reportoptions.h"
#include "gui/widgets/checktree.h"
#include "gui/widgets/colorlist.h"
#include "kdb/objects/kdb_project.h"

namespace {

// The nineteen report titles, in the order the selection tree lists them. Index 2, "File
// Contents", is the title the first test disables, so expected[2] is 0 there.
const char* const kTitles[] = {
    "Annotated Source",        "Data Dictionary",         "File Contents",
    "Object Cross Reference",  "Class/Type Cross Reference", "Function Cross Reference",
    "Macro Cross Reference",   "Include File Cross Reference", "Invocation Tree",
    "Function Complexity",     "Function Metrics",        "File Metrics",
    "File Average Metrics",    "Class Metrics",           "Class OO Metrics",
    "Project Metrics",         "Unused Functions",        "Unused Objects",
    "Unused Types"};

// cProjGetReports fills parallel arrays. Only the enable flags are copied, one per report, in
// stored order.
std::vector<int> enabledFlags() {
  const char* const* titles = nullptr;
  const int* flags = nullptr;
  int count = 0;
  cProjGetReports(&titles, &flags, &count);
  return std::vector<int>(flags, flags + count);
}

// Returns rows of the form "Keywords,0,0,0,255": a name followed by four numbers.
std::vector<std::string> storedRepColors(GuiProject& project) {
  std::vector<std::string> rows;
  project.GetRepColors(rows);
  return rows;
}

class ReportFrames : public FrameHost<ReportOptionsFrame> {
 protected:
  void SetUp() override {
    FrameHost::SetUp();
    project.language = GUI_LANG_CPP;
  }
  // tab 1 is the flags page, 2 is the report selection and 3 is "Html".
  ReportOptionsFrame* open(int tab = 1) {
    frame = new ReportOptionsFrame(other, tab, &project, ini.get(), nullptr);
    return frame;
  }
};

}  // namespace

TEST_F(ReportFrames, ShowsTheProjectAndUntouchedSaveRewritesEverything) {
  // Both keys are stored before the frame opens, so the page must show stored values rather than
  // defaults.
  cProjSetRepHideUnresolved(1);
  cProjSetReportEnabled("File Contents", 0);
  ReportOptionsFrame* f = open();
  EXPECT_EQ(f->GetTitle(), "Configure: Kenwise Reports");
  EXPECT_FALSE(other->IsEnabled());
  EXPECT_EQ(f->Tabs()->TabIds(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f->Tabs()->TabLabel(3), "Html");
  EXPECT_EQ(f->Tabs()->RowCount(), 1);
  EXPECT_TRUE(f->Options()->IsShown());

  // The five flags, one below the other, as stored or by default.
  const char* const labels[] = {"Write generation time on report", "Hide unresolved entities",
                                "Display full filenames", "Show empty invocations",
                                "Hide inactive references"};
  // "Hide unresolved entities" is shown because of the stored key, and "Display full filenames" is
  // off by default.
  const bool shown[] = {true, true, false, true, true};
  const std::vector<wxCheckBox*>& boxes = f->Options()->Boxes();
  ASSERT_EQ(boxes.size(), 5u);
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i]->GetLabel(), labels[i]);
    EXPECT_EQ(boxes[i]->GetValue(), shown[i]) << labels[i];
    EXPECT_EQ(boxes[i]->GetPosition().x, 10);
    if (i > 0) {
      // Each box starts 3 pixels below the bottom of the box above it.
      EXPECT_EQ(boxes[i]->GetPosition().y, boxes[i - 1]->GetRect().GetBottom() + 3);
    }
  }
  const std::vector<std::string> colors = f->Options()->Colors()->EntryText();
  EXPECT_FALSE(colors.empty());

  // The nineteen titles, checked when enabled.
  CheckTree* tree = f->Selection()->Tree();
  EXPECT_EQ(tree->AllEntries(), std::vector<std::string>(std::begin(kTitles), std::end(kTitles)));
  // Eighteen titles are checked: all nineteen except "File Contents".
  EXPECT_EQ(tree->CheckedEntries().size(), 18u);

  // Height: the options page is short, so 480 plus the tab row, the
  // button and 75.
  EXPECT_LT(f->Options()->TotalHeight(), 480);
  // Because the options page is shorter than 480, the height is computed from 480. For example,
  // with a 24-pixel tab row and a 30-pixel button, the frame is 480 + 24 + 10 + 30 + 75 = 619
  // pixels high.
  EXPECT_EQ(f->GetSize().y,
            480 + f->Tabs()->TabHeight() + 10 + f->CancelButton()->GetSize().y + 75);

  clickButton(f->SaveButton());
  deleteClosedWindows();
  EXPECT_FALSE(frame);
  EXPECT_TRUE(other->IsEnabled());
  std::vector<std::string> flagLabels;
  std::vector<int> values;
  project.GetReportFlags(flagLabels, values);
  // An untouched Save writes each flag as it was shown: 1, 1, 0, 1, 1.
  EXPECT_EQ(values, (std::vector<int>{1, 1, 0, 1, 1}));
  std::vector<int> expected(19, 1);
  expected[2] = 0;
  EXPECT_EQ(enabledFlags(), expected);
  // The colour list goes both to the project and to the option file's REPORTSYNTAX_COLORS section.
  EXPECT_EQ(storedRepColors(project), colors);
  EXPECT_EQ(readColorSection(*ini, "REPORTSYNTAX_COLORS"), colors);
}

TEST_F(ReportFrames, NoneAndSaveDisablesTheNineteenReports) {
  ReportOptionsFrame* f = open(2);
  EXPECT_TRUE(f->Selection()->IsShown());
  EXPECT_EQ(f->Selection()->AllButton()->GetLabel(), "All");
  clickButton(f->Selection()->NoneButton());
  EXPECT_TRUE(f->Selection()->Tree()->CheckedEntries().empty());
  // "None" changes only the tree; the project's flags change at Save.
  EXPECT_EQ(enabledFlags(), std::vector<int>(19, 1)) << "stored before Save";
  clickButton(f->SaveButton());
  deleteClosedWindows();
  EXPECT_FALSE(frame);
  EXPECT_EQ(enabledFlags(), std::vector<int>(19, 0));

  // "All" brings every report back.
  f = open(2);
  clickButton(f->Selection()->AllButton());
  // SaveAndClose returns true when the pages accepted their values and the frame closed.
  EXPECT_TRUE(f->SaveAndClose());
  deleteClosedWindows();
  EXPECT_EQ(enabledFlags(), std::vector<int>(19, 1));
}

TEST_F(ReportFrames, CancelAfterChangesLeavesProjectAndOptionFile) {
  const std::vector<std::string> stored = {"Keywords,0,0,0,255", "Comments,0,0,128,0"};
  project.SetRepColors(stored);
  ini->SetString("REPORTSYNTAX_COLORS", "0", "Keywords,0,0,0,255");
  cProjSetHtmlOption(0);
  // Pass 0 uses the Cancel button and pass 1 uses the close box; both must discard the same edits.
  for (int viaCloseBox = 0; viaCloseBox < 2; ++viaCloseBox) {
    ReportOptionsFrame* f = open();
    ColorList* list = f->Options()->Colors();
    list->SelectRow(0);
    // The selected row keeps its name and first number, and its last three numbers take the
    // colour: "Keywords,0,0,0,255" becomes "Keywords,0,1,2,3".
    list->SetSelectedColour(1, 2, 3);
    EXPECT_EQ(list->EntryText()[0], "Keywords,0,1,2,3");
    f->Options()->Boxes()[0]->SetValue(false);
    clickButton(f->Selection()->NoneButton());
    f->Html()->Split()->SetSelection(2);
    if (viaCloseBox) {
      f->Close();
    } else {
      clickButton(f->CancelButton());
    }
    deleteClosedWindows();
    EXPECT_FALSE(frame);
    EXPECT_TRUE(other->IsEnabled());
    EXPECT_EQ(storedRepColors(project)[0], stored[0]);
    EXPECT_EQ(readColorSection(*ini, "REPORTSYNTAX_COLORS"),
              std::vector<std::string>{"Keywords,0,0,0,255"});
    EXPECT_EQ(enabledFlags(), std::vector<int>(19, 1));
    int option = -1;
    cProjGetHtmlOption(&option);
    EXPECT_EQ(option, 0);
  }
}

TEST_F(ReportFrames, HtmlPageShowsTheModeAndStoresIt) {
  project.htmlOption = 2;
  project.htmlSplit = 40;
  project.htmlAllowScripts = 0;
  kdb_pSetKenHtmlReportLogo("/tmp/title.html");
  ReportOptionsFrame* f = open(3);
  HtmlOptionsPanel* h = f->Html();
  EXPECT_TRUE(h->IsShown());
  EXPECT_EQ(h->Split()->GetSelection(), 2);
  EXPECT_EQ(h->Split()->GetString(2), "Every n Entities");
  // "n" is enabled only in mode 2, "Every n Entities".
  EXPECT_TRUE(h->PerPage()->IsEnabled());
  EXPECT_EQ(h->PerPage()->GetValue(), "40");
  EXPECT_FALSE(h->AllowScripts()->GetValue());
  EXPECT_EQ(h->TitlePage()->GetValue(), "/tmp/title.html");
  // Another mode greys "n".
  h->Split()->SetSelection(0);
  // SetSelection sends no event in wxWidgets, so ApplyRule is called to enable or disable the
  // field.
  h->ApplyRule();
  EXPECT_FALSE(h->PerPage()->IsEnabled());
  h->Split()->SetSelection(2);
  h->ApplyRule();

  // "..." puts the chosen file into "Title Page:".
  services.files.push_back(std::string("/tmp/other.html"));
  clickButton(h->Browse());
  EXPECT_EQ(services.fileTitles, std::vector<std::string>{"Select a title page"});
  EXPECT_EQ(h->TitlePage()->GetValue(), "/tmp/other.html");

  h->PerPage()->SetValue(" 75 ");
  h->AllowScripts()->SetValue(true);
  // An empty title page is stored as a null or empty logo.
  h->TitlePage()->SetValue("");
  EXPECT_TRUE(f->SaveAndClose());
  deleteClosedWindows();
  int option = -1, split = -1, scripts = -1;
  cProjGetHtmlOption(&option);
  cProjGetHtmlSplit(&split);
  cProjGetHtmlAllowScripts(&scripts);
  EXPECT_EQ(option, 2);
  EXPECT_EQ(split, 75);
  EXPECT_EQ(scripts, 1);
  const char* logo = "unset";
  kdb_pGetKenHtmlReportLogo(&logo);
  EXPECT_TRUE(!logo || !*logo) << logo;
}

TEST_F(ReportFrames, EntitiesPerPageTakesPositiveWholeNumbersOnly) {
  struct Case {
    const char* typed;
    bool accepted;
  } cases[] = {{"abc", false}, {"12abc", false}, {"0", false}, {"-3", false}, {"", false},
               {"9999999999", false}, {" 120 ", true}, {"007", true}};
  for (const Case& c : cases) {
    cProjSetHtmlSplit(250);
    project.htmlOption = 2;
    project.htmlSplit = 250;
    services.boxes.clear();
    ReportOptionsFrame* f = open();
    f->Html()->PerPage()->SetValue(c.typed);
    // Pressing "None" before a refused Save lets the test show that the report flags stayed all
    // on.
    clickButton(f->Selection()->NoneButton());
    clickButton(f->SaveButton());
    deleteClosedWindows();
    int split = -1;
    cProjGetHtmlSplit(&split);
    if (c.accepted) {
      EXPECT_FALSE(frame) << c.typed;
      // std::stoi skips the leading blank, so " 120 " is compared with 120.
      EXPECT_EQ(split, std::stoi(c.typed)) << c.typed;
      continue;
    }
    // Refused: a box names the field, the frame stays open on "Html" with
    // what was typed, and no page stored anything.
    ASSERT_TRUE(frame) << c.typed;
    ASSERT_EQ(services.boxes.size(), 1u) << c.typed;
    EXPECT_NE(services.boxes[0].text.find("entities per page"), std::string::npos);
    EXPECT_EQ(f->Tabs()->Selection(), 3);
    EXPECT_EQ(f->Html()->PerPage()->GetValue(), c.typed);
    EXPECT_EQ(split, 250) << c.typed;
    EXPECT_EQ(enabledFlags(), std::vector<int>(19, 1)) << c.typed;
    f->CancelAndClose();
    deleteClosedWindows();
  }
  // With another mode the greyed field is not checked; a text that is no
  // number keeps the stored value.
  project.htmlOption = 1;
  project.htmlSplit = 250;
  ReportOptionsFrame* f = open();
  f->Html()->PerPage()->SetValue("abc");
  EXPECT_TRUE(f->SaveAndClose());
  deleteClosedWindows();
  int split = -1;
  cProjGetHtmlSplit(&split);
  EXPECT_EQ(split, 250);
}
