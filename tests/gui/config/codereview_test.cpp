// The Code Review and Globals Used configuration frames over a real project
// database and option file: what a project without keys shows and stores,
// the cover image remembered in the option file, the structure bars and
// their numbers, and that a refused or cancelled frame stores nothing.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "gui/config/frame_host.h"
#include "gui/config/pagesetup.h"
#include "gui/config/syntaxcolors.h"
#include "gui/config/tabstrip.h"
#include "gui/pages/reportspage.h"
#include "gui/project/guiproject.h"
#include "gui/page_host.h"
#include "gui/project_db.h"
#include "gui/repcfg/codereview.h"
#include "gui/repcfg/globals.h"
#include "lang/proj/lang_c_proj.h"

namespace {

// A key's text, "<absent>" when the project has none.
std::string reviewStored(int (*get)(const char**)) {
  // A nonzero return from the getter and a null text both read as "<absent>", so these tests
  // cannot tell a failed read from a key that was never stored.
  const char* value = nullptr;
  if (get(&value) != 0 || !value) return "<absent>";
  return value;
}

class ReviewFrames : public ProjectDb {
 protected:
  void SetUp() override {
    ProjectDb::SetUp();
    // The project database is created before the option file and the project are loaded, because
    // LoadDefaults reads the database at db.
    create();
    ini = optionFile("");
    // The project gets the option file's pointer, so ini has to exist first and has to outlive the
    // project.
    project = GuiProject::LoadDefaults(db.c_str(), ini.get());
  }
  void TearDown() override {
    // The weak reference is null once a test has already destroyed its frame, so only a frame that
    // is still alive is forced closed here.
    if (frame) frame->Close(true);
    // Closed windows are destroyed here, before the database goes away, because a frame may still
    // touch the project while it is being destroyed.
    deleteClosedWindows();
    ProjectDb::TearDown();
  }

  CodeReviewConfigFrame* open(int tab = 1) {
    // There is no font, so the frame uses its default font. The weak reference lets a test see
    // whether Save or Cancel really destroyed the frame.
    auto* f = new CodeReviewConfigFrame(nullptr, tab, project.get(), nullptr);
    frame = f;
    return f;
  }
  std::string cover() {
    std::string value = "<absent>";
    // The preset "<absent>" is what the tests expect back when the option file holds no cover
    // entry.
    ini->GetString("CRDEFUALTS", "cover", value);
    return value;
  }

  // Queued file choices are handed to the "..." dialog. The titles of file dialogs and the message
  // boxes raised are recorded here for the tests to check.
  RecordingServices services;
  std::unique_ptr<IniFile> ini;
  std::unique_ptr<GuiProject> project;
  // wxWeakRef turns null when the window is destroyed, so EXPECT_FALSE(frame) proves the frame
  // closed.
  wxWeakRef<ConfigFrame> frame;
};

TEST_F(ReviewFrames, CodeReviewShowsAndStoresTheDefaults) {
  CodeReviewConfigFrame* f = open();
  EXPECT_EQ(f->GetTitle(), "Configure: Code Review");
  EXPECT_EQ(f->Tabs()->TabIds(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(f->Tabs()->TabLabel(4), "Structure bars");
  EXPECT_EQ(f->GetSize().x, 640);
  EXPECT_EQ(f->Colors()->Table(), ColorTable::CodeReview);
  EXPECT_EQ(f->Options()->Cover()->GetValue(), "");
  EXPECT_FALSE(f->Options()->HeadersFirst()->GetValue());
  EXPECT_EQ(f->Formatting()->Orientation()->GetStringSelection(), "Landscape");
  StructureBarsPanel* bars = f->StructureBars();
  EXPECT_TRUE(bars->ShowBars()->GetValue());
  EXPECT_EQ(bars->Horizontal()->GetStringSelection(), "wide");
  EXPECT_EQ(bars->ColorType()->GetStringSelection(), "black");
  EXPECT_EQ(bars->Width()->GetValue(), "0.2");
  EXPECT_EQ(bars->Separation()->GetValue(), "3");
  EXPECT_TRUE(bars->Gutter()->GetValue());
  EXPECT_TRUE(bars->Width()->IsEnabled());
  // Off: the five controls below are disabled, and still saved as shown.
  bars->ShowBars()->SetValue(false);
  // wxCheckBox::SetValue sends no event, so the enabling rule is run by hand here.
  bars->ApplyEnabling();
  EXPECT_FALSE(bars->Width()->IsEnabled());
  EXPECT_FALSE(bars->Gutter()->IsEnabled());
  bars->Horizontal()->SetStringSelection("narrow");
  f->Options()->HeadersFirst()->SetValue(true);
  // Headers-first is checked on the Options page while the bars are edited on tab 4. One Save
  // stores every page.
  clickButton(f->SaveButton());
  // The weak reference only turns null after the closed frame is actually deleted.
  deleteClosedWindows();
  EXPECT_FALSE(frame);
  // "0" is the unchecked bars box. The disabled Horizontal choice is still stored as "narrow" on
  // the next line.
  EXPECT_EQ(reviewStored(cProjGetCrStructureBars), "0");
  EXPECT_EQ(reviewStored(cProjGetCrStructureBarHoriz), "narrow");
  EXPECT_EQ(reviewStored(cProjGetCrStructureBarWidth), "0.2");
  EXPECT_EQ(reviewStored(cProjGetCrStructureBarGutter), "1");
  EXPECT_EQ(reviewStored(cProjGetCrHeadersFirst), "1");
  // This key was never touched, so its "0" comes from the default the frame showed.
  EXPECT_EQ(reviewStored(cProjGetCrPdfPerFile), "0");
  EXPECT_EQ(reviewStored(cProjGetCrPageOrientation), "Landscape");
  // The empty Cover and Classification fields leave their keys absent rather than storing empty
  // text.
  EXPECT_EQ(reviewStored(cProjGetCrCoverSheetImage), "<absent>");
  EXPECT_EQ(reviewStored(cProjGetCrClassification), "<absent>");
}

TEST_F(ReviewFrames, CoverImageIsRememberedAndAnEmptiedCoverClearsIt) {
  const std::string image = dir / "cover.png";
  writeFile(image, "png");
  CodeReviewConfigFrame* f = open();
  // "..." starts in the directory of the field's path.
  f->Options()->Cover()->ChangeValue(dir / "old/x.png");
  // This queued path is what the file dialog returns when the "..." button is clicked.
  services.files.push_back(image);
  clickButton(f->Options()->CoverButton());
  // The button raises exactly one file dialog.
  ASSERT_EQ(services.fileTitles.size(), 1u);
  EXPECT_EQ(services.fileTitles[0], "Cover sheet image");
  EXPECT_EQ(f->Options()->Cover()->GetValue(), image);
  f->Options()->Classification()->ChangeValue("SECRET");
  clickButton(f->SaveButton());
  deleteClosedWindows();
  EXPECT_EQ(reviewStored(cProjGetCrCoverSheetImage), image);
  EXPECT_EQ(reviewStored(cProjGetCrClassification), "SECRET");
  // Save writes the cover both into the project key and into the option file.
  EXPECT_EQ(cover(), image);

  f = open();
  // The reopened frame shows the cover that was just saved.
  EXPECT_EQ(f->Options()->Cover()->GetValue(), image);
  f->Options()->Cover()->ChangeValue("");
  clickButton(f->SaveButton());
  deleteClosedWindows();
  EXPECT_EQ(reviewStored(cProjGetCrCoverSheetImage), "<absent>");
  // Saving an empty Cover removes the project key and the option file entry alike.
  EXPECT_EQ(cover(), "<absent>");
}

TEST_F(ReviewFrames, RefusedEntriesKeepTheFrameOpenAndStoreNothing) {
  struct Case {
    const char* what;
    const char* cover;  // relative to the test directory; "" none
    const char* width;
    const char* separation;
    int tab;             // the tab shown after the refusal; 0: accepted
    const char* named;   // what the message names
    const char* widthStored;
  };
  // The order of the cases matters. The last case expects "0.5" because the case before it stored
  // "0.5", and an empty Width leaves the key as it was.
  const Case cases[] = {
      {"letters in Width", "", "abc", "3", 4, "Width", ""},
      {"zero Width", "", "0", "3", 4, "Width", ""},
      {"negative Width", "", "-1", "3", 4, "Width", ""},
      {"letters in Separation", "", "2", "x", 4, "Separation", ""},
      {"a cover that is not there", "none.png", "2", "3", 1, "none.png", ""},
      {"blanks around Width", "", " 2 ", "3", 0, "", "2"},
      {"a fraction", "", "0.5", "4", 0, "", "0.5"},
      {"an empty Width keeps the key", "", "", "3", 0, "", "0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The boxes are cleared for each case, so the size check counts only this case's refusal.
    services.boxes.clear();
    CodeReviewConfigFrame* f = open(1);
    // The Width key is read before Save so a refusal can be shown to leave it untouched.
    const std::string widthBefore = reviewStored(cProjGetCrStructureBarWidth);
    // Classification is edited on a different page from the faulty entry. Its key staying absent
    // shows that a refusal stores no page at all.
    f->Options()->Classification()->ChangeValue("changed");
    // An empty cover field means no cover. Otherwise the name is taken under the test directory,
    // where "none.png" does not exist.
    f->Options()->Cover()->ChangeValue(*c.cover ? dir / c.cover : "");
    f->StructureBars()->Width()->ChangeValue(c.width);
    f->StructureBars()->Separation()->ChangeValue(c.separation);
    clickButton(f->SaveButton());
    deleteClosedWindows();
    if (c.tab) {
      ASSERT_TRUE(frame);
      // Faults in Width or Separation bring back tab 4, "Structure bars". A missing cover file
      // brings back tab 1.
      EXPECT_EQ(f->Tabs()->Selection(), c.tab);
      ASSERT_EQ(services.boxes.size(), 1u);
      EXPECT_NE(services.boxes[0].text.find(c.named), std::string::npos) << services.boxes[0].text;
      // The refused entries stay in the fields as typed, for example "abc".
      EXPECT_EQ(f->StructureBars()->Width()->GetValue(), c.width);  // entries stay
      EXPECT_EQ(reviewStored(cProjGetCrClassification), "<absent>");
      EXPECT_EQ(reviewStored(cProjGetCrStructureBarWidth), widthBefore);
      // Cancelling ends this case's frame so the next case opens a fresh one.
      f->CancelAndClose();
      deleteClosedWindows();
    } else {
      EXPECT_FALSE(frame);
      EXPECT_TRUE(services.boxes.empty());
      // Accepted widths are stored trimmed: " 2 " is stored as "2", and "0.5" is stored unchanged.
      EXPECT_EQ(reviewStored(cProjGetCrStructureBarWidth), c.widthStored);
      EXPECT_EQ(reviewStored(cProjGetCrClassification), "changed");
      // The classification key is cleared so the next refused case can expect it to be "<absent>"
      // again.
      cProjSetCrClassification(nullptr);
    }
  }
}

TEST_F(ReviewFrames, PageSetupRefusalStoresNoOtherPage) {
  CodeReviewConfigFrame* f = open();
  f->Options()->Classification()->ChangeValue("changed");
  // "wide" is refused as a top margin on Formatting, tab 2, even though the Options page's
  // Classification edit is valid.
  f->Formatting()->Top()->ChangeValue("wide");
  clickButton(f->SaveButton());
  // The frame stays open after a refusal, so TearDown is the one that closes it.
  ASSERT_TRUE(frame);
  EXPECT_EQ(f->Tabs()->Selection(), 2);
  EXPECT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(reviewStored(cProjGetCrClassification), "<absent>");
  EXPECT_EQ(reviewStored(cProjGetCrMarginTop), "<absent>");
}

TEST_F(ReviewFrames, CancelAfterAColourResetLeavesKeyAndOptionFile) {
  // A width and one custom colour row are stored before the frame opens, so Cancel can be shown to
  // keep both.
  cProjSetCrStructureBarWidth("5");
  const char* custom[] = {"Comment,0,1,2,3"};
  cProjSetCrColors(custom, 1);
  CodeReviewConfigFrame* f = open(3);
  // The reset changes only the colour list in the frame. Nothing is written until Save.
  f->Colors()->ResetToDefaults();
  f->StructureBars()->Width()->ChangeValue("7");
  f->Options()->Cover()->ChangeValue("");
  clickButton(f->CancelButton());
  deleteClosedWindows();
  EXPECT_FALSE(frame);
  EXPECT_EQ(reviewStored(cProjGetCrStructureBarWidth), "5");
  std::string any;
  // GetString returning 0 means the option file gained no CRSYNTAX_COLORS entry from the discarded
  // reset.
  EXPECT_EQ(ini->GetString("CRSYNTAX_COLORS", "0", any), 0);
  const char* const* rows = nullptr;
  int count = -1;
  cProjGetCrColors(&rows, &count, 0);
  ASSERT_EQ(count, 1);
  // The stored colours are still the single custom row.
  EXPECT_STREQ(rows[0], custom[0]);
}

TEST_F(ReviewFrames, TheFrameGrowsWithItsFont) {
  int heights[2] = {0, 0};
  const int points[2] = {10, 16};
  for (int i = 0; i < 2; ++i) {
    const wxFont font(points[i], wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    // The frame is opened on tab 2 with an explicit Roman font at ten points and then at sixteen.
    auto* f = new CodeReviewConfigFrame(nullptr, 2, project.get(), &font);
    frame = f;
    heights[i] = f->GetSize().y;
    // Content, buttons, the tab strip and a margin of 75.
    EXPECT_GT(heights[i], f->Formatting()->ContentHeight() + 75);
    f->CancelAndClose();
    deleteClosedWindows();
  }
  // The larger font gives a taller frame.
  EXPECT_GT(heights[1], heights[0]);
}

TEST_F(ReviewFrames, GlobalsUsedWithoutItsKeyStoresZero) {
  struct Case {
    bool check;
    int expected;
  };
  for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
    // The Globals frame takes the option file as well as the project and keeps its pointer, as the
    // check after next confirms.
    auto* f = new GlobalsConfigFrame(nullptr, ini.get(), project.get(), nullptr);
    frame = f;
    EXPECT_EQ(f->GetTitle(), "Configure: Globals Used");
    EXPECT_EQ(f->GetSize(), wxSize(440, 380));
    EXPECT_EQ(f->Options()->OptionFile(), ini.get());
    EXPECT_FALSE(f->Options()->ShowComments()->GetValue());  // absent, then 0
    if (c.check) f->Options()->ShowComments()->SetValue(true);
    // Unchecked, the box is still saved: the absent key becomes 0 rather than staying absent.
    clickButton(f->SaveButton());
    deleteClosedWindows();
    EXPECT_FALSE(frame);
    int value = -1;
    // The getter returns 0 when it succeeds, and the key's value comes back through value.
    EXPECT_EQ(cProjGetZpIoreportsShowComments(&value), 0);
    EXPECT_EQ(value, c.expected);
  }
}

// The report rows' "Configure..." buttons reach the frames through the
// openers the program installs.
class ReviewOpeners : public OpenerHost {
 protected:
  void installOpeners() override {
    // Both openers are installed, so each report row has a frame to open.
    installCodeReviewConfigOpener();
    installGlobalsConfigOpener();
  }
};

TEST_F(ReviewOpeners, ReportRowsOpenTheirFrames) {
  // The frames are built over the host's project, so the project must exist first.
  ASSERT_NE(host->Project(), nullptr);
  struct Row {
    int row;
    const char* title;
  };
  for (const Row& r : {Row{kReportCodeReview, "Configure: Code Review"},
                       Row{kReportGlobalsUsed, "Configure: Globals Used"}}) {
    SCOPED_TRACE(r.title);
    host->reportsPage->OpenReportConfiguration(r.row);
    ConfigFrame* opened = nullptr;
    // Every top-level window is scanned, and the last shown ConfigFrame found is taken as the one
    // the row opened.
    for (wxWindow* top : wxTopLevelWindows)
      if (auto* cf = dynamic_cast<ConfigFrame*>(top); cf && cf->IsShown()) opened = cf;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetTitle(), r.title);
    EXPECT_EQ(opened->GetParent(), host);
    // The host is disabled while the frame is open.
    EXPECT_FALSE(host->IsEnabled());
    opened->CancelAndClose();
    deleteClosedWindows();
    // Closing the frame enables the host again.
    EXPECT_TRUE(host->IsEnabled());
  }
}

}  // namespace
