// The "Configure: Table Of Contents" frame on a real project database and
// option file: what it shows, what Save stores, and what it refuses.
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "gui/config/frame_host.h"
#include "gui/config/tabstrip.h"
#include "gui/project/guiproject.h"
#include "gui/repcfg/toc.h"

namespace {

// Calls a getter that fills a const char* out-parameter and ignores its int result; a null value
// becomes "", so a key that was never set and an empty key compare the same here.
std::string tocKey(int (*get)(const char**)) {
  const char* value = nullptr;
  get(&value);
  return value ? value : "";
}

// Each test opens one TocConfigFrame over the fixture's project and option file; the tests expect
// frame to read as empty once deleteClosedWindows has destroyed a closed frame.
class TocFrames : public FrameHost<TocConfigFrame> {
 protected:
  void SetUp() override {
    FrameHost::SetUp();
    // The header file really exists, so a save naming it is accepted; only a path with no file
    // behind it is refused.
    writeFile(header, "<p>head</p>\n");
  }
  TocConfigFrame* open() {
    // Passes other as the first argument; the tests expect other disabled while this frame is open
    // and enabled again after Save or Cancel closes it.
    frame = new TocConfigFrame(other, ini.get(), &project, nullptr);
    return frame;
  }
  // Returns nullopt only when TOC/lastheaderfile is absent, so "never stored or removed" differs
  // from "stored as empty".
  std::optional<std::string> lastHeader() {
    std::string value;
    if (!ini->GetString("TOC", "lastheaderfile", value)) return std::nullopt;
    return value;
  }

  std::string header = dir / "head.html";
};

}  // namespace

// trimBlanks strips spaces, tabs and newlines at both ends only, so "a b" keeps its inner blank.
// isDigits accepts only non-empty, all-digit text: leading zeros pass, while signs, points,
// letters and inner blanks fail.
TEST(TocTextTest, TrimsBlanksAndKnowsDigits) {
  EXPECT_EQ(trimBlanks("  120\t\n"), "120");
  EXPECT_EQ(trimBlanks("   "), "");
  EXPECT_EQ(trimBlanks("a b"), "a b");
  struct Case {
    const char* text;
    bool digits;
  } cases[] = {{"0", true}, {"007", true}, {"120", true}, {"", false}, {"-1", false},
               {"1.5", false}, {"abc", false}, {"12abc", false}, {"+3", false}, {"1 2", false}};
  for (const Case& c : cases) EXPECT_EQ(isDigits(c.text), c.digits) << c.text;
}

TEST_F(TocFrames, NewProjectShowsDefaultsAndSaveStoresThem) {
  TocConfigFrame* f = open();
  EXPECT_EQ(f->GetTitle(), "Configure: Table Of Contents");
  EXPECT_EQ(f->GetSize(), wxSize(440, 380));
  EXPECT_FALSE(other->IsEnabled());
  EXPECT_EQ(f->Tabs()->TabIds(), std::vector<int>{1});
  EXPECT_EQ(f->Tabs()->TabLabel(1), "Options");
  TocOptionsPanel* p = f->Options();
  EXPECT_TRUE(p->IsShown());
  EXPECT_EQ(p->HeaderFile()->GetValue(), "");
  EXPECT_EQ(p->HeaderSize()->GetValue(), "100");
  // "..." at the right edge, the size field half as wide as the file's row.
  const int a = p->GetSize().x;
  // Browse ends 10 pixels inside the panel. For example, with a = 400 and a 30-pixel Browse,
  // Browse's right edge + 1 is 390 and the file field's is 10 + 400 - 30 - 30 = 350.
  EXPECT_EQ(p->Browse()->GetRect().GetRight() + 1, a - 10);
  EXPECT_EQ(p->HeaderFile()->GetRect().GetRight() + 1, 10 + a - p->Browse()->GetSize().x - 30);
  EXPECT_EQ(p->HeaderSize()->GetPosition().y, p->HeaderFile()->GetSize().y + 20);

  // An untouched frame saves its defaults: the height key becomes "100", the header key stays
  // empty, and no last header file is written.
  clickButton(f->SaveButton());
  deleteClosedWindows();
  EXPECT_FALSE(frame);
  EXPECT_TRUE(other->IsEnabled());
  EXPECT_EQ(tocKey(cProjGetZpTocHeaderHeight), "100");
  EXPECT_EQ(tocKey(cProjGetZpTocHeader), "");
  EXPECT_FALSE(lastHeader());
}

TEST_F(TocFrames, HeaderSizeIsStoredAsTypedWithoutBlanksOrRefused) {
  struct Case {
    const char* typed;
    const char* stored;  // none: refused
  } cases[] = {{" 120 ", "120"}, {"007", "007"}, {"abc", nullptr}, {"", nullptr},
               {"-5", nullptr},  {"1.5", nullptr}, {"12abc", nullptr}};
  for (const Case& c : cases) {
    // Each case starts from height "77" and no recorded boxes, so a refused case can prove that
    // nothing was stored and that exactly one box appeared.
    cProjSetZpTocHeaderHeight("77");
    services.boxes.clear();
    TocConfigFrame* f = open();
    f->Options()->HeaderSize()->SetValue(c.typed);
    // An existing header file means that only the typed size decides the outcome.
    f->Options()->HeaderFile()->SetValue(header);
    clickButton(f->SaveButton());
    deleteClosedWindows();
    if (c.stored) {
      EXPECT_FALSE(frame) << c.typed;
      EXPECT_TRUE(services.boxes.empty()) << c.typed;
      EXPECT_EQ(tocKey(cProjGetZpTocHeaderHeight), c.stored);
      // Storing a non-empty header also records it as the option file's last header file.
      EXPECT_EQ(lastHeader(), header);
      continue;
    }
    // Refused: the box, the frame open with what was typed, nothing stored.
    ASSERT_TRUE(frame) << c.typed;
    ASSERT_EQ(services.boxes.size(), 1u) << c.typed;
    EXPECT_EQ(services.boxes[0].title, "Invalid Header Size");
    EXPECT_EQ(services.boxes[0].text, "Header size must be positive integer value");
    EXPECT_EQ(f->Options()->HeaderSize()->GetValue(), c.typed);
    EXPECT_EQ(f->Options()->HeaderFile()->GetValue(), header);
    EXPECT_FALSE(other->IsEnabled());
    EXPECT_EQ(tocKey(cProjGetZpTocHeaderHeight), "77") << c.typed;
    // The refused frame stays open, so it is cancelled and deleted before the next case opens
    // another.
    f->CancelAndClose();
    deleteClosedWindows();
  }
}

TEST_F(TocFrames, MissingHeaderFileIsRefusedAndEmptyingClearsIt) {
  // The project and the option file both start with header, so the test can show that a refused
  // save leaves both alone.
  cProjSetZpTocHeader(header.c_str());
  ini->SetString("TOC", "lastheaderfile", header);
  TocConfigFrame* f = open();
  EXPECT_EQ(f->Options()->HeaderFile()->GetValue(), header);
  const std::string missing = dir / "nowhere.html";
  f->Options()->HeaderFile()->SetValue(missing);
  // SaveAndClose reports refusal as false and keeps the frame open; the box text names the missing
  // path.
  EXPECT_FALSE(f->SaveAndClose());
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_NE(services.boxes[0].text.find(missing), std::string::npos);
  EXPECT_EQ(tocKey(cProjGetZpTocHeader), header);
  EXPECT_EQ(lastHeader(), header);

  // Emptied (blanks only): the key is cleared and the option file forgets it.
  f->Options()->HeaderFile()->SetValue("   ");
  // Blanks only count as no header file, so no existence check applies and the save succeeds.
  EXPECT_TRUE(f->SaveAndClose());
  deleteClosedWindows();
  EXPECT_EQ(tocKey(cProjGetZpTocHeader), "");
  EXPECT_FALSE(lastHeader());
}

TEST_F(TocFrames, BrowseReplacesTheFieldAndCancelStoresNothing) {
  TocConfigFrame* f = open();
  f->Options()->HeaderFile()->SetValue(dir / "old.html");
  // Queues the answer that the file dialog will give; fileTitles records each dialog's title.
  services.files.push_back(header);
  clickButton(f->Options()->Browse());
  ASSERT_EQ(services.fileTitles, std::vector<std::string>{"Header file"});
  EXPECT_EQ(f->Options()->HeaderFile()->GetValue(), header);
  f->Options()->HeaderSize()->SetValue("9");
  // Cancel drops both the browsed header and the size "9", so the keys keep their defaults "100"
  // and "".
  clickButton(f->CancelButton());
  deleteClosedWindows();
  EXPECT_FALSE(frame);
  EXPECT_TRUE(other->IsEnabled());
  EXPECT_EQ(tocKey(cProjGetZpTocHeader), "");
  EXPECT_EQ(tocKey(cProjGetZpTocHeaderHeight), "100");
  EXPECT_FALSE(lastHeader());
}
