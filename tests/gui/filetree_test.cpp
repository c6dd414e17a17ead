// The file tree as a real window: its label, clicks, menu commands and
// removals.
#include <gtest/gtest.h>

#include <memory>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "gui/support/gui_test.h"
#include "gui/widgets/filetree.h"

namespace {

// A shown frame with a 400 by 400 panel holding a labelled file tree.
struct TreeFixture {
  wxFont font{10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false};
  wxFrame frame{nullptr, wxID_ANY, "Files", wxDefaultPosition, wxSize(500, 500)};
  wxPanel* panel = new wxPanel(&frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 400));
  FileTree* tree = new FileTree(panel, "Files", &font);

  TreeFixture() {
    frame.Show();
    panel->SetSize(0, 0, 400, 400);
    tree->Layout();
  }

  std::string label() const { return std::string(tree->Label()->GetLabel().utf8_str()); }

  // Paints once, so that the model knows its row height.
  void paint() {
    wxBitmap bitmap(400, 400, 24);
    wxMemoryDC dc(bitmap);
    tree->Draw(dc);
  }

  // The middle of a row (1-based, from the first shown one).
  int rowY(int row) const {
    const TreeModel& m = tree->Model();
    return m.TopMargin() + m.RowHeight() * (row - m.FirstShownRow()) + m.RowHeight() / 2;
  }
  int iconX(int depth) const { return tree->Model().X0() + tree->Model().Indent() * depth + 3; }
  int nameX(int depth) const { return tree->Model().X0() + tree->Model().Indent() * depth + 20; }

  void click(int x, int y) {
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetEventObject(tree);
    event.m_x = x;
    event.m_y = y;
    tree->GetEventHandler()->ProcessEvent(event);
  }
};

std::vector<std::string> menuLabels(wxMenu& menu) {
  std::vector<std::string> labels;
  for (wxMenuItem* item : menu.GetMenuItems())
    labels.push_back(item->IsSeparator() ? "-" : std::string(item->GetItemLabelText().utf8_str()));
  return labels;
}

}  // namespace

TEST(FileTree, LabelCountsEnabledFiles) {
  TreeFixture f;
  f.tree->ReplaceFiles({"/src/b.c", "/src/a.c", "/src/c.c"}, {"/src/a.c", "/src/b.c"});
  EXPECT_EQ(f.label(), "Files (2 of 3 enabled)");
  EXPECT_EQ(f.tree->modified, 0);
  EXPECT_EQ(f.tree->EnabledFiles(), (std::vector<std::string>{"/src/a.c", "/src/b.c"}));
  EXPECT_TRUE(f.tree->Contains("/src"));
  EXPECT_FALSE(f.tree->Contains("/src/d.c"));

  // Paths already present are not added twice; they are only enabled.
  f.tree->SetFiles({"/src/c.c", "/src/a.c", "/lib/l.c"}, {"/src/c.c"});
  EXPECT_EQ(f.label(), "Files (3 of 4 enabled)");
  EXPECT_EQ(f.tree->Model().LeafPaths(),
            (std::vector<std::string>{"/lib/l.c", "/src/a.c", "/src/b.c", "/src/c.c"}));
  EXPECT_EQ(f.tree->modified, 1);

  // Without a font there is no label.
  FileTree bare(f.panel, "Files", nullptr);
  bare.ReplaceFiles({"/x.c"}, {});
  EXPECT_EQ(bare.Label(), nullptr);

  // A label text of any length keeps its count line whole.
  const std::string longText(3000, 'L');
  FileTree wide(f.panel, longText.c_str(), &f.font);
  wide.ReplaceFiles({"/x.c"}, {"/x.c"});
  ASSERT_NE(wide.Label(), nullptr);
  EXPECT_EQ(std::string(wide.Label()->GetLabel().utf8_str()), longText + " (1 of 1 enabled)");
}

TEST(FileTree, ClicksToggleFilesButNotLockedOnes) {
  TreeFixture f;
  f.tree->ReplaceFiles({"/src/a.c", "/src/b.c"}, {"/src/a.c"});
  f.tree->Model().LockByList({"/src/a.c"});
  f.paint();
  // Rows: /src (open), a.c, b.c.
  f.click(f.iconX(1), f.rowY(2));
  f.click(f.nameX(1), f.rowY(2));
  EXPECT_EQ(f.tree->EnabledFiles(), std::vector<std::string>{"/src/a.c"});
  EXPECT_EQ(f.tree->modified, 0);

  f.click(f.iconX(1), f.rowY(3));
  EXPECT_EQ(f.label(), "Files (2 of 2 enabled)");
  EXPECT_EQ(f.tree->modified, 1);
  f.click(f.nameX(1), f.rowY(3));
  EXPECT_EQ(f.label(), "Files (1 of 2 enabled)");

  // A click on a directory's icon closes it: its files are no rows now.
  f.click(f.iconX(0), f.rowY(1));
  EXPECT_EQ(f.tree->Model().TotalRows(), 1);
  f.click(f.nameX(1), f.rowY(3));  // below the rows: nothing
  EXPECT_EQ(f.label(), "Files (1 of 2 enabled)");
}

TEST(FileTree, RemovingTheOnlyFilePrunesEmptyDirectories) {
  TreeFixture f;
  f.tree->ReplaceFiles({"/p/q/r/only.c", "/p/x.c", "/p/s/t.c"}, {"/p/x.c"});
  EXPECT_EQ(f.tree->LeafDirectories(), (std::vector<std::string>{"/p/q/r", "/p/s"}));
  f.tree->RemovePath("/p/q/r/only.c");
  EXPECT_FALSE(f.tree->Contains("/p/q"));
  EXPECT_TRUE(f.tree->Contains("/p"));
  EXPECT_EQ(f.label(), "Files (1 of 2 enabled)");
  f.tree->RemovePath("/p/unknown.c");
  EXPECT_EQ(f.tree->Model().LeafPaths(), (std::vector<std::string>{"/p/s/t.c", "/p/x.c"}));
  f.tree->RemovePath("/p/s/t.c");
  f.tree->RemovePath("/p/x.c");
  EXPECT_EQ(f.tree->Model().Top(), nullptr);
  EXPECT_EQ(f.label(), "Files (0 of 0 enabled)");
}

TEST(FileTree, DirectoryMenuCommands) {
  TreeFixture f;
  f.tree->ReplaceFiles({"/d/sub/s.c", "/d/sub2/t.c", "/e/f.c"}, {"/e/f.c"});
  f.paint();
  EXPECT_EQ(f.tree->ContextMenuAt(f.nameX(0), f.rowY(50)), nullptr);
  // Rows: /d (open), sub (open), s.c, ...: a file's row gives no menu.
  EXPECT_EQ(f.tree->ContextMenuAt(f.nameX(2), f.rowY(3)), nullptr);
  std::unique_ptr<wxMenu> menu = f.tree->ContextMenuAt(f.nameX(0), f.rowY(1));
  ASSERT_TRUE(menu);
  EXPECT_EQ(menuLabels(*menu), (std::vector<std::string>{"Close", "-",
                                                          "Select all including sub dirs",
                                                          "Clear all including sub dirs"}));
  // /d holds no files itself: "Select all" sets nothing and changes nothing.
  f.tree->OnMenuCommand(FileTree::CmdSelectAll);
  EXPECT_EQ(f.tree->modified, 0);
  f.tree->OnMenuCommand(FileTree::CmdSelectAllBelow);
  EXPECT_EQ(f.tree->modified, 1);
  EXPECT_EQ(f.label(), "Files (3 of 3 enabled)");
  f.tree->OnMenuCommand(FileTree::CmdCloseAllBelow);
  EXPECT_EQ(f.tree->Model().TotalRows(), 2);  // /d and /e

  // /e's files are all enabled: "Select all" still marks the tree modified.
  menu = f.tree->ContextMenuAt(f.iconX(0), f.rowY(2));
  ASSERT_TRUE(menu);
  EXPECT_EQ(menuLabels(*menu), (std::vector<std::string>{"Open", "-", "Select all", "Clear all"}));
  f.tree->modified = 0;
  f.tree->OnMenuCommand(FileTree::CmdSelectAll);
  EXPECT_EQ(f.tree->modified, 1);
  f.tree->OnMenuCommand(FileTree::CmdClearAll);
  EXPECT_EQ(f.label(), "Files (2 of 3 enabled)");
  f.tree->OnMenuCommand(999);
  EXPECT_EQ(f.label(), "Files (2 of 3 enabled)");
}

TEST(FileTree, ShowPathOpensAndScrollsToIt) {
  TreeFixture f;
  std::vector<std::string> files;
  for (int i = 0; i < 60; ++i) files.push_back("/a/f" + std::to_string(100 + i) + ".c");
  files.push_back("/b/late/x.c");
  f.tree->ReplaceFiles(files, {});
  ASSERT_FALSE(f.tree->Model().Store().Find("/b")->open);
  f.tree->ShowPath("/b/late");
  EXPECT_TRUE(f.tree->Model().Store().Find("/b")->open);
  EXPECT_TRUE(f.tree->Model().Store().Find("/b/late")->open);
  int row = f.tree->Model().RowOfPath("/b/late");
  EXPECT_EQ(row, 63);
  EXPECT_EQ(f.tree->VerticalScrollBar()->GetThumbPosition() + 1, f.tree->Model().FirstShownRow());
  EXPECT_GT(f.tree->Model().FirstShownRow(), 1);
  EXPECT_EQ(f.tree->ScrollTo("/nowhere"), 0);
  EXPECT_EQ(f.tree->ScrollTo("/a"), 1);
  EXPECT_EQ(f.tree->Model().FirstShownRow(), 1);
}

TEST(FileTree, PopupTargetGoesWithItsTree) {
  auto f = std::make_unique<TreeFixture>();
  f->tree->ReplaceFiles({"/d/a.c"}, {});
  f->paint();
  // A right click on a directory pops up its menu (Escape closes it) and
  // makes the tree the one the menu reports to.
  wxTheApp->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
  wxMouseEvent event(wxEVT_RIGHT_DOWN);
  event.SetEventObject(f->tree);
  event.m_x = f->nameX(0);
  event.m_y = f->rowY(1);
  f->tree->GetEventHandler()->ProcessEvent(event);
  EXPECT_EQ(FileTree::PopupTarget(), f->tree);
  EXPECT_NE(f->tree->ContextNode(), nullptr);
  f.reset();
  EXPECT_EQ(FileTree::PopupTarget(), nullptr);
}
