// The check tree, its panel and its dialog as real windows.
#include <gtest/gtest.h>

#include <optional>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include "gui/support/gui_test.h"
#include "gui/widgets/checktree.h"

// The frame is shown so the tree has real windows. The tree is a child window of the frame.
TEST(CheckTree, ChecksByTextAndClicksSpareLockedEntries) {
  wxFrame frame(nullptr, wxID_ANY, "Checks", wxDefaultPosition, wxSize(400, 400));
  frame.Show();
  auto* tree = new CheckTree(&frame, {}, nullptr, wxPoint(0, 0), wxSize(300, 300));
  // A tree created with no entries has no top node.
  EXPECT_EQ(tree->View()->Model().Top(), nullptr);
  // Locks line up with the entries by position. Only "Locked" gets a non-empty lock string.
  const std::vector<std::string> locks{"", "", "x", ""};
  tree->SetEntries({"Files", "Files", "Locked", "Free"}, &locks);
  EXPECT_EQ(tree->AllEntries(), (std::vector<std::string>{"Files", "Files", "Locked", "Free"}));
  EXPECT_TRUE(tree->CheckedEntries().empty());
  // Check matches by text and marks one entry; an unknown text changes nothing.
  tree->Check("Files");  // only the first of the two
  tree->Check("Nothing");
  EXPECT_EQ(tree->CheckedEntries(), std::vector<std::string>{"Files"});

  // A click on an entry's box toggles it, unless it is locked.
  TreeModel& model = tree->View()->Model();
  // Painting into a bitmap before any click lays out the rows, so the model geometry used by click
  // is in place.
  wxBitmap bitmap(300, 300, 24);
  {
    wxMemoryDC dc(bitmap);
    tree->View()->Paint(dc);
  }
  // Places the pointer 3 pixels into the row's box, at the vertical middle of the given row,
  // counted from the first shown row.
  auto click = [&](int row) {
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetEventObject(tree->View());
    event.m_x = model.X0() + 3;
    event.m_y = model.TopMargin() + model.RowHeight() * (row - model.FirstShownRow()) +
                model.RowHeight() / 2;
    tree->View()->GetEventHandler()->ProcessEvent(event);
  };
  // Counting from 1, row 3 is the locked entry and stays unchecked; row 4, "Free", becomes
  // checked.
  click(3);
  click(4);
  EXPECT_EQ(tree->CheckedEntries(), (std::vector<std::string>{"Files", "Free"}));
  tree->Uncheck("Files");
  EXPECT_EQ(tree->CheckedEntries(), std::vector<std::string>{"Free"});
}

TEST(CheckTreePanel, StartsCheckedAndNoneClearsLockedEntriesToo) {
  wxFrame frame(nullptr, wxID_ANY, "Checks", wxDefaultPosition, wxSize(400, 400));
  frame.Show();
  std::vector<std::string> result{"kept"};
  // The panel starts with every entry checked, and result keeps what it already holds.
  auto* panel = new CheckTreePanel(&frame, {"a", "b", "c"}, nullptr, &result);
  EXPECT_EQ(panel->Tree()->CheckedEntries(), (std::vector<std::string>{"a", "b", "c"}));
  const std::vector<std::string> locks{"lock", ""};
  panel->Tree()->SetEntries({"a", "b"}, &locks);
  panel->Tree()->CheckAll();
  // "none" unchecks the locked "a" as well.
  clickButton(findControl<wxButton>(panel, "none"));
  EXPECT_TRUE(panel->Tree()->CheckedEntries().empty());
  clickButton(findControl<wxButton>(panel, "all"));
  // Appends the checked texts, so "kept" stays ahead of a and b.
  panel->CopyChecked();
  EXPECT_EQ(result, (std::vector<std::string>{"kept", "a", "b"}));
}

TEST(CheckTreeDialog, OkayCopiesTheCheckedTextsCancelDoesNot) {
  std::vector<std::string> result;
  // Runs once the dialog is shown modally and closes it by clicking a button.
  whenModal([](wxDialog* dialog) {
    auto* panel = dynamic_cast<CheckTreePanel*>(findNamed(dialog, "checks"));
    ASSERT_NE(panel, nullptr);
    panel->Tree()->Uncheck("b");
    clickButton(findControl<wxButton>(dialog, "okay"));
  });
  CheckTreeDialog(nullptr, {"a", "b", "c"}, nullptr, "Choose Reports", &result);
  EXPECT_EQ(result, (std::vector<std::string>{"a", "c"}));

  whenModal([](wxDialog* dialog) { clickButton(findControl<wxButton>(dialog, "cancel")); });
  // Cancel leaves result as the previous dialog set it, not holding "x".
  CheckTreeDialog(nullptr, {"x"}, nullptr, "Choose Reports", &result);
  EXPECT_EQ(result, (std::vector<std::string>{"a", "c"}));
}

TEST(CheckTree, SecondTextsRideWithTheirEntries) {
  wxFrame frame(nullptr, wxID_ANY, "Checks", wxDefaultPosition, wxSize(400, 400));
  frame.Show();
  auto* tree = new CheckTree(&frame, {"old"}, nullptr, wxPoint(0, 0), wxSize(300, 300));
  tree->Check("old");
  // Texts, second texts and locks line up by position; shorter lists leave
  // the rest without.
  const std::vector<std::string> seconds{"the metrics files", "", "review pages"};
  const std::vector<std::string> locks{"", "", "locked"};
  // seconds has three items for four texts, so "Nav View" gets no second text; the empty string
  // for "Globals" also gives none.
  tree->SetEntries({"Metrics", "Globals", "Code Review", "Nav View"}, &seconds, &locks);
  EXPECT_EQ(tree->AllEntries(),
            (std::vector<std::string>{"Metrics", "Globals", "Code Review", "Nav View"}));
  EXPECT_TRUE(tree->CheckedEntries().empty()) << "rebuilt entries start unchecked";
  struct Case {
    const char* text;
    std::optional<std::string> second;
  } cases[] = {{"Metrics", "the metrics files"},
               {"Globals", std::nullopt},
               {"Code Review", "review pages"},
               {"Nav View", std::nullopt},
               {"old", std::nullopt}};
  // "old" was dropped by SetEntries, so it has no second text either.
  for (const Case& c : cases) EXPECT_EQ(tree->SecondText(c.text), c.second) << c.text;

  // The entry text is what the row shows and what the lists give; the
  // third entry is locked.
  TreeNode* review = tree->View()->Model().Top()->next->next;
  EXPECT_EQ(review->locked, 1);
  ASSERT_TRUE(review->line);
  EXPECT_EQ(review->line->FullText(), "Code Review");
  tree->CheckAll();
  EXPECT_EQ(tree->CheckedEntries().size(), 4u);

  // Without second texts the entries carry none.
  tree->SetEntries({"Metrics"}, nullptr, nullptr);
  EXPECT_EQ(tree->SecondText("Metrics"), std::nullopt);
  EXPECT_EQ(tree->View()->Model().Top()->locked, 0);
}
