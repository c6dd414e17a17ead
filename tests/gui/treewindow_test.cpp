// The tree window on a real frame: the builder, visible rows, popup menus
// and commands, mouse toggles and a dragged selection copied to the
// clipboard.
#include "gui/tree/treewindow.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>

namespace {

// The tree window sits at the frame's origin at 300x200, with scrollbars beside and below it. The
// frame is shown so that the font and character sizes are real.
class TreeWindowTest : public ::testing::Test {
 protected:
  TreeWindowTest() : frame(new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(0, 0), wxSize(400, 300))) {
    window = new TreeWindow(frame, 0, 0, 300, 200);
    horizontal = new wxScrollBar(frame, wxID_ANY, wxPoint(0, 200), wxSize(300, 15));
    vertical = new wxScrollBar(frame, wxID_ANY, wxPoint(300, 0), wxSize(15, 200), wxSB_VERTICAL);
    frame->Show();
  }
  // Destroy removes the frame together with the tree window and scrollbars it owns.
  ~TreeWindowTest() override { frame->Destroy(); }

  // A flat list as the check tree fills it.
  void FillList(const std::vector<std::string>& items) {
    // The first item opens the child level, and each later item is added as a sibling. at(0)
    // throws on an empty list.
    window->BeginChild(nullptr);
    window->AddSegment(std::make_unique<TextSegment>(items.at(0)), true);
    for (size_t i = 1; i < items.size(); ++i) {
      window->AddSibling(nullptr);
      window->AddSegment(std::make_unique<TextSegment>(items[i]), true);
    }
    window->EndChild();
  }

  // The event carries only a position and the left-button state. It is handed straight to
  // HandleMouse, bypassing the event loop.
  void Mouse(wxEventType type, int x, int y, bool leftDown) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = leftDown;
    window->HandleMouse(event);
  }
  // Gives a y one pixel inside a 1-based row, with rows starting at y = 2 and one character high.
  // For example, row 3 at a height of 15 gives 2 + 30 + 1 = 33.
  int YOfRow(int row) const { return 2 + (row - 1) * window->GetCharHeight() + 1; }
  int Width(const std::string& text) const { return window->GetTextExtent(text).GetWidth(); }

  wxFrame* frame;
  TreeWindow* window;
  wxScrollBar* horizontal;
  wxScrollBar* vertical;
};

// Separators are recorded as "-".
std::vector<std::string> MenuLabels(const wxMenu& menu) {
  std::vector<std::string> labels;
  for (const wxMenuItem* item : menu.GetMenuItems())
    labels.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText().ToStdString());
  return labels;
}

}  // namespace

TEST_F(TreeWindowTest, BuilderVisibleRowsAndColumns) {
  FillList({"one", "two", "three"});
  // After the closing EndChild there is no current node left.
  EXPECT_EQ(window->Current(), nullptr);
  window->Model().Relayout();
  EXPECT_EQ(window->Model().TotalRows(), 3);
  EXPECT_EQ(window->Model().Top()->line->FullText(), "one");
  // Without a current node the builder's additions do nothing.
  window->AddSegment(std::make_unique<TextSegment>("x"), true);
  window->LockCurrent();
  EXPECT_EQ(window->AddSibling(nullptr), nullptr);

  // Showing rows 2 to 5 returns 1 when the first shown row changes and 0 when it stays the same,
  // and gives 5 - 2 + 1 = 4 page rows.
  EXPECT_EQ(window->SetVisibleRows(0, 5), 0);
  EXPECT_EQ(window->SetVisibleRows(2, 5), 1);
  EXPECT_EQ(window->SetVisibleRows(2, 5), 0);
  EXPECT_EQ(window->Model().FirstShownRow(), 2);
  EXPECT_EQ(window->Model().PageRows(), 4);
  // Column c shifts X0 left from 10 by (c - 1) character widths. Setting the same column again
  // returns 0.
  EXPECT_EQ(window->SetFirstColumn(3), 1);
  EXPECT_EQ(window->Model().X0(), 10 - 2 * window->Model().CharWidth());
  EXPECT_EQ(window->SetFirstColumn(1), 1);
  EXPECT_EQ(window->Model().X0(), 10);
  EXPECT_EQ(window->SetFirstColumn(1), 0);

  // Reset empties the tree and returns the first row to 1.
  window->Reset();
  EXPECT_EQ(window->Model().Top(), nullptr);
  EXPECT_EQ(window->FirstRow(), 1);
}

TEST_F(TreeWindowTest, DirectoryMenusAndCommands) {
  // Three nested levels; each EndChild climbs back to the parent.
  TreeNode* root = window->BeginChild(nullptr);
  window->AddSegment(std::make_unique<TextSegment>("root"), true);
  TreeNode* sub = window->BeginChild(nullptr);
  window->AddSegment(std::make_unique<TextSegment>("sub"), true);
  window->BeginChild(nullptr);
  window->AddSegment(std::make_unique<TextSegment>("leaf"), true);
  window->EndChild();
  window->EndChild();
  window->EndChild();
  EXPECT_EQ(window->Current(), nullptr);

  // A directory holding only a leaf offers just "Open", while root adds "Open All" and "Close
  // All". Once root is open, "Close" comes first.
  EXPECT_EQ(MenuLabels(*TreeWindow::DirectoryMenu(*sub)), std::vector<std::string>{"Open"});
  EXPECT_EQ(MenuLabels(*TreeWindow::DirectoryMenu(*root)),
            (std::vector<std::string>{"Open", "Open All", "-", "Close All"}));
  // The scrollbars are attached before the commands so the vertical range follows the new row
  // count.
  window->AttachScrollbars(horizontal, vertical);
  window->SetPopupNode(root);
  window->OnPopupCommand(TreeWindow::kOpenAll);
  EXPECT_TRUE(root->open && sub->open);
  EXPECT_EQ(window->Model().TotalRows(), 3);
  EXPECT_EQ(MenuLabels(*TreeWindow::DirectoryMenu(*root)),
            (std::vector<std::string>{"Close", "Close All", "-", "Open All"}));
  EXPECT_GE(vertical->GetRange(), 4);
  // kClose closes only the popup node, and its opened descendants stay open until kCloseAll.
  window->OnPopupCommand(TreeWindow::kClose);
  EXPECT_EQ(window->Model().TotalRows(), 1);
  EXPECT_TRUE(sub->open);
  window->OnPopupCommand(TreeWindow::kCloseAll);
  EXPECT_FALSE(sub->open);

  // A left click on the directory's icon opens it.
  Mouse(wxEVT_LEFT_DOWN, 11, YOfRow(1), true);
  EXPECT_TRUE(root->open);
}

TEST_F(TreeWindowTest, DragFromRowThreeToFiveCopiesThreeLines) {
  FillList({"alpha line", "beta line", "gamma line", "delta line", "epsilon line"});
  window->AttachScrollbars(horizontal, vertical);
  window->UpdateScrollbars();
  // Top-level rows without icons: lines start at the left margin, and the
  // mouse x counts 8 to the left of it.
  const int start = 8 + 10 + 2;
  // The first motion with the button held sets the anchor.
  Mouse(wxEVT_LEFT_DOWN, start + Width("gamma"), YOfRow(3), true);
  Mouse(wxEVT_MOTION, start + Width("gamma"), YOfRow(3), true);
  Mouse(wxEVT_MOTION, start + Width("epsil"), YOfRow(5), true);
  Mouse(wxEVT_LEFT_UP, start + Width("epsil"), YOfRow(5), false);
  // The selected text runs from after "gamma" in row 3 to after "epsil" in row 5.
  EXPECT_EQ(window->SelectionText(), " line\ndelta line\nepsil");
  window->OnPopupCommand(TreeWindow::kCopy);
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject data;
  EXPECT_TRUE(wxTheClipboard->GetData(data));
  wxTheClipboard->Close();
  EXPECT_EQ(data.GetText().ToStdString(), " line\ndelta line\nepsil");

  // A press and release in one place selects nothing.
  Mouse(wxEVT_LEFT_DOWN, start, YOfRow(2), true);
  Mouse(wxEVT_LEFT_UP, start, YOfRow(2), false);
  EXPECT_EQ(window->SelectionText(), std::nullopt);
}

// Moving over the window with the button up makes it the popup target. Deleting a different window
// keeps that target, but deleting this window resets it to null.
TEST_F(TreeWindowTest, PopupTargetDoesNotOutliveItsWindow) {
  Mouse(wxEVT_MOTION, 1, 1, false);
  EXPECT_EQ(TreeWindow::PopupTarget(), window);
  // Another window going leaves the target as it is.
  delete new TreeWindow(frame, 0, 0, 50, 50);
  EXPECT_EQ(TreeWindow::PopupTarget(), window);
  delete window;
  EXPECT_EQ(TreeWindow::PopupTarget(), nullptr);
}
