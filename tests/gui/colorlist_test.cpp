// The colour list as a real window: its entry texts, its clicks and what it
// paints.
#include <gtest/gtest.h>

#include <functional>

#include <wx/bitmap.h>
#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/panel.h>

#include "gui/support/gui_test.h"
#include "gui/widgets/colorlist.h"

namespace {

// A shown frame with a 500 by 300 panel holding a laid-out list.
struct ListFixture {
  wxFrame frame{nullptr, wxID_ANY, "Colours", wxDefaultPosition, wxSize(600, 400)};
  wxPanel* panel = new wxPanel(&frame, wxID_ANY, wxPoint(0, 0), wxSize(500, 300));
  ColorList* list = new ColorList(panel);
  int parentClicks = 0;

  explicit ListFixture(const std::vector<std::string>& entries) {
    panel->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { ++parentClicks; });
    frame.Show();
    panel->SetSize(0, 0, 500, 300);
    list->SetEntries(entries);
    list->Layout();
  }

  void click(int y, wxEventType type = wxEVT_LEFT_DOWN) {
    wxMouseEvent event(type);
    event.SetEventObject(list);
    event.m_x = 20;
    event.m_y = y;
    list->GetEventHandler()->ProcessEvent(event);
  }

  // The list painted into a memory bitmap of its size.
  wxImage paint() {
    wxSize size = list->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
      wxMemoryDC dc(bitmap);
      list->Draw(dc);
    }
    return bitmap.ConvertToImage();
  }
};

// Answers the colour choosers that run while it exists, without showing
// them: each answer may read and change the chooser's data and returns
// wxID_OK or wxID_CANCEL.
class ChooserAnswers : public wxModalDialogHook {
 public:
  using Answer = std::function<int(wxColourData&)>;
  // count answers, each the same.
  ChooserAnswers(size_t count, const Answer& answer) : answers_(count, answer) { Register(); }
  ~ChooserAnswers() override { Unregister(); }
  size_t asked = 0;

 protected:
  int Enter(wxDialog* dialog) override {
    auto* chooser = dynamic_cast<wxColourDialog*>(dialog);
    if (!chooser) return wxID_NONE;
    if (asked >= answers_.size()) {
      ADD_FAILURE() << "an unexpected colour chooser";
      return wxID_CANCEL;
    }
    return answers_[asked++](chooser->GetColourData());
  }
  void Exit(wxDialog*) override {}

 private:
  std::vector<Answer> answers_;
};

wxColour pixel(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

}  // namespace

TEST(ColorList, EntryTextsParseAndComeBackNormalised) {
  struct Case {
    const char* text;
    const char* name;
    int flag, red, green, blue;
    const char* back;
  } cases[] = {
      {"Keywords,0,0,111,221", "Keywords", 0, 0, 111, 221, "Keywords,0,0,111,221"},
      {"Comments,0", "Comments", 0, 0, 0, 0, "Comments,0,0,0,0"},
      {"Strings,0, 12,3,4", "Strings", 0, 12, 3, 4, "Strings,0,12,3,4"},
      {"Source file background,1,255,255,255", "Source file background", 1, 255, 255, 255,
       "Source file background,1,255,255,255"},
      {"Empty,,,,", "Empty", 0, 0, 0, 0, "Empty,0,0,0,0"},
      {"", "", 0, 0, 0, 0, ",0,0,0,0"},
  };
  ListFixture f({});
  std::vector<std::string> texts;
  for (const Case& c : cases) texts.push_back(c.text);
  // A field has no length limit.
  std::string longName(5000, 'n');
  texts.push_back(longName + ",0,1,2,3");
  f.list->SetEntries(texts);

  ASSERT_EQ(f.list->EntryCount(), static_cast<int>(texts.size()));
  std::vector<std::string> back = f.list->EntryText();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].text);
    auto e = f.list->GetEntry(static_cast<int>(i));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name, cases[i].name);
    EXPECT_EQ(e->flag, cases[i].flag);
    EXPECT_EQ(e->red, cases[i].red);
    EXPECT_EQ(e->green, cases[i].green);
    EXPECT_EQ(e->blue, cases[i].blue);
    EXPECT_EQ(back[i], cases[i].back);
  }
  EXPECT_EQ(back.back(), longName + ",0,1,2,3");
  EXPECT_FALSE(f.list->GetEntry(-1));
  EXPECT_FALSE(f.list->GetEntry(f.list->EntryCount()));

  // Setting the same texts again gives the same texts.
  f.list->SetEntries(back);
  EXPECT_EQ(f.list->EntryText(), back);
}

TEST(ColorList, SelectionAndItsColour) {
  ListFixture f({"Keywords,0,0,111,221", "Comments,0,0,128,0"});
  EXPECT_EQ(f.list->SelectedName(), "Keywords");
  EXPECT_EQ(f.list->SelectedColour(), wxColour(0, 111, 221));

  f.list->SetSelectedColour(1, 2, 3);
  EXPECT_EQ(f.list->EntryText()[0], "Keywords,0,1,2,3");

  // The selected row is kept across new entries; past the end it is no
  // selection, and nothing is stored.
  f.click(7 + f.list->RowHeight());
  ASSERT_EQ(f.list->SelectedRow(), 1);
  f.list->SetEntries({"Only,0,9,9,9"});
  EXPECT_FALSE(f.list->SelectedName());
  EXPECT_FALSE(f.list->SelectedColour());
  f.list->SetSelectedColour(4, 5, 6);
  EXPECT_EQ(f.list->EntryText(), std::vector<std::string>{"Only,0,9,9,9"});
}

TEST(ColorList, ClicksSelectRowsBelowTheMargin) {
  ListFixture f({"A,0,1,1,1", "B,0,2,2,2", "C,0,3,3,3"});
  int h = f.list->RowHeight();
  f.click(7 + 2 * h);
  EXPECT_EQ(f.list->SelectedRow(), 2);
  f.click(6);  // the margin above the first row
  EXPECT_EQ(f.list->SelectedRow(), 2);
  f.click(7 + 3 * h);  // below the last row
  EXPECT_EQ(f.list->SelectedRow(), 2);
  f.click(7);
  EXPECT_EQ(f.list->SelectedRow(), 0);
  f.click(2);
  f.click(5 + h);  // the last pixel of the first row
  EXPECT_EQ(f.list->SelectedRow(), 0);
  f.click(6 + h);
  EXPECT_EQ(f.list->SelectedRow(), 1);
  // The parent sees every click too.
  EXPECT_EQ(f.parentClicks, 7);

  // Rows are counted from the first visible one.
  std::vector<std::string> many;
  for (int i = 0; i < 100; ++i) many.push_back("E" + std::to_string(i) + ",0,0,0,0");
  f.list->SetEntries(many);
  f.list->UpdateScrollBars();
  ASSERT_LT(f.list->VisibleRows(), 100);
  EXPECT_EQ(f.list->VerticalScrollBar()->GetRange(), 100);
  EXPECT_EQ(f.list->VerticalScrollBar()->GetThumbSize(), f.list->VisibleRows());
  f.list->VerticalScrollBar()->SetThumbPosition(10);
  f.click(7);
  EXPECT_EQ(f.list->SelectedRow(), 10);
}

TEST(ColorList, SpecialEntriesColourTheList) {
  ListFixture f({"Source file background,1,255,240,240", "Source file text,0,10,20,30",
                 "Keywords,0,0,111,221", "Highlight,1,0,200,0"});
  EXPECT_EQ(f.list->BackgroundColour(), wxColour(255, 240, 240));
  EXPECT_EQ(f.list->TextColour(), wxColour(10, 20, 30));

  wxImage image = f.paint();
  ASSERT_TRUE(image.IsOk());
  int h = f.list->RowHeight();
  int right = image.GetWidth() - 6;  // inside every row, right of the names
  // Text-colour rows and the space below the rows take the background
  // entry's colour; a background-colour row is filled with its own.
  EXPECT_EQ(pixel(image, right, 2 + h / 2), wxColour(255, 240, 240));
  EXPECT_EQ(pixel(image, right, 2 + 2 * h + h / 2), wxColour(255, 240, 240));
  EXPECT_EQ(pixel(image, right, 2 + 3 * h + h / 2), wxColour(0, 200, 0));
  EXPECT_EQ(pixel(image, right, 2 + 4 * h + h / 2), wxColour(255, 240, 240));
  // The selected (first) row is outlined in firebrick.
  EXPECT_EQ(pixel(image, right, 2), wxColour("FIREBRICK"));

  // The entry names that mark the special entries can change; none keeps them.
  f.list->SetBackgroundEntryName(nullptr);
  f.list->SetBackgroundEntryName("Highlight");
  f.list->SetEntries(f.list->EntryText());
  EXPECT_EQ(f.list->BackgroundColour(), wxColour(0, 200, 0));
  image = f.paint();
  EXPECT_EQ(pixel(image, right, 2 + h + h / 2), wxColour(0, 200, 0));
}

TEST(ColorList, ItsScrollBarsGoWithIt) {
  ListFixture f({"A,0,1,1,1"});
  size_t before = f.panel->GetChildren().size();
  delete f.list;
  EXPECT_EQ(f.panel->GetChildren().size(), before - 3);
}

TEST(ColorList, DoubleClickRunsTheChooserForTheClickedRow) {
  ListFixture f({"Keywords,0,0,111,221", "Source file background,1,255,255,255"});
  const int h = f.list->RowHeight();
  // The choosers are answered without being shown (a test cannot pick a
  // colour in the toolkit's chooser); cancelled, they change no entry.
  std::vector<wxColour> started;
  ChooserAnswers answers(2, [&started](wxColourData& data) {
    EXPECT_TRUE(data.GetChooseFull());
    started.push_back(data.GetColour());
    return static_cast<int>(wxID_CANCEL);
  });
  f.click(7 + h, wxEVT_LEFT_DCLICK);
  EXPECT_EQ(f.list->SelectedRow(), 1);
  // A single click selects without a chooser; a double click below the
  // rows runs none.
  f.click(7);
  f.click(7 + 5 * h, wxEVT_LEFT_DCLICK);
  EXPECT_EQ(f.list->SelectedRow(), 0);
  f.list->ChooseColour();  // on the selected entry
  EXPECT_EQ(started, (std::vector<wxColour>{wxColour(255, 255, 255), wxColour(0, 111, 221)}));
  EXPECT_EQ(answers.asked, 2u);
  EXPECT_EQ(f.list->EntryText(), (std::vector<std::string>{"Keywords,0,0,111,221",
                                                           "Source file background,1,255,255,255"}));
}

TEST(ColorList, AnAcceptedColourGoesIntoTheSelectedEntry) {
  ListFixture f({"Keywords,0,0,111,221", "Source file background,1,255,255,255"});
  const int h = f.list->RowHeight();
  ChooserAnswers answers(1, [](wxColourData&) { return static_cast<int>(wxID_CANCEL); });
  f.list->ChooseColour();  // a chooser has run: its custom colours count from now on
  f.click(7 + h);

  // The background entry takes the colour, and the list's background with it.
  wxColourData chosen;
  chosen.SetColour(wxColour(250, 240, 230));
  chosen.SetCustomColour(3, wxColour(1, 2, 3));
  f.list->TakeChosenColour(chosen);
  EXPECT_EQ(f.list->EntryText(), (std::vector<std::string>{"Keywords,0,0,111,221",
                                                           "Source file background,1,250,240,230"}));
  EXPECT_EQ(f.list->BackgroundColour(), wxColour(250, 240, 230));
  wxImage image = f.paint();
  EXPECT_EQ(pixel(image, image.GetWidth() - 6, 2 + 2 * h + h / 2), wxColour(250, 240, 230));

  // The next chooser starts from the entry and the kept custom colours.
  wxColourData next = f.list->ChooserData();
  EXPECT_TRUE(next.GetChooseFull());
  EXPECT_EQ(next.GetColour(), wxColour(250, 240, 230));
  EXPECT_EQ(next.GetCustomColour(3), wxColour(1, 2, 3));

  // Without a selection no entry changes, and the chooser starts from the
  // source background.
  f.list->SetEntries({"Source file background,1,9,9,9"});
  f.list->TakeChosenColour(chosen);
  EXPECT_EQ(f.list->EntryText(), std::vector<std::string>{"Source file background,1,9,9,9"});
  EXPECT_EQ(f.list->ChooserData().GetColour(), wxColour(9, 9, 9));
}
