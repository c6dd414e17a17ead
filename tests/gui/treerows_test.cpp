// Styled text lines, and the drawing, hit tests and text selection of tree
// rows, measured and drawn on a real memory device.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "gui/tree/textline.h"
#include "gui/tree/treemodel.h"

namespace {

class OnMemory : public ::testing::Test {
 protected:
  // The bitmap is selected first so that SetFont, SetBackground and Clear act on it, leaving a
  // white 400x200 surface that later pixel checks compare against.
  OnMemory() : bitmap_(400, 200) {
    dc.SelectObject(bitmap_);
    dc.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
  }
  // Releases the bitmap from the DC before the members are destroyed.
  ~OnMemory() override { dc.SelectObject(wxNullBitmap); }

  // Builds a line measured on the fixture's DC, with one segment per string in the given order, so
  // segment boundaries follow the same teletype font that W measures.
  std::unique_ptr<TextLine> Line(std::initializer_list<const char*> texts) {
    auto line = std::make_unique<TextLine>(&dc);
    for (const char* text : texts) line->Append(std::make_unique<TextSegment>(text), true);
    return line;
  }
  // These widths are added to a start offset to aim at exact character boundaries. For example,
  // with a glyph width w, W("abc") is 3w.
  int W(const std::string& text) { return TextWidthOn(dc, text); }
  // The bitmap is taken out of the DC before ConvertToImage so the image holds what has been
  // drawn. It is then selected again so later drawing still lands on it.
  wxColour Pixel(int x, int y) {
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap_.ConvertToImage();
    dc.SelectObject(bitmap_);
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
  }

  wxBitmap bitmap_;
  wxMemoryDC dc;
};

}  // namespace

// A line with no segments finds nothing at any x, and has no text, no selection and no first
// segment.
TEST_F(OnMemory, EmptyLineAnswersNothing) {
  TextLine line(&dc);
  EXPECT_EQ(line.SegmentAt(5), nullptr);
  EXPECT_EQ(line.FullText(), "");
  EXPECT_FALSE(line.SelectedText());
  EXPECT_EQ(line.FirstSegment(), nullptr);
}

// The expectations take the text to begin at x = 2, so each segment boundary lies at 2 plus the
// width of the text before it.
TEST_F(OnMemory, SegmentBoundariesAndSelections) {
  auto line = Line({"abc", "defg", "hi"});
  std::vector<TextSegment*> seg;
  for (const auto& p : line->Segments()) seg.push_back(p.get());
  const int b1 = 2 + W("abc");
  // A point exactly on the boundary at 2 + W("abc") belongs to "abc"; one pixel further right
  // belongs to "defg".
  EXPECT_EQ(line->SegmentAt(b1), seg[0]);  // the boundary is the earlier one's
  EXPECT_EQ(line->SegmentAt(b1 + 1), seg[1]);
  // x = 1 lies left of the text, and one pixel past 2 + W("abcdefghi") lies right of it, so
  // neither point finds a segment.
  EXPECT_EQ(line->SegmentAt(1), nullptr);
  EXPECT_EQ(line->SegmentAt(2 + W("abcdefghi") + 1), nullptr);
  EXPECT_EQ(line->FullText(), "abcdefghi");
  EXPECT_EQ(line->TextLength(false), 9);
  // The padded length adds 2 / W("X") + 1 to the 9 characters. With any glyph wider than 2 pixels
  // the integer division is 0, so 10 is expected.
  EXPECT_EQ(line->TextLength(true), 9 + 2 / W("X") + 1);

  line->SelectTo(0);  // left of the text: everything
  EXPECT_EQ(line->SelectedText(), "abcdefghi");
  line->ClearSelection();
  EXPECT_FALSE(line->SelectedText());

  // The range starts left of the text, and the first segment's selection still begins at its index
  // 0.
  line->SelectRange(0, 2 + W("ab"));  // from left of the text into the first
  EXPECT_EQ(seg[0]->selStart, 0);
  EXPECT_EQ(line->SelectedText(), "ab");
  line->ClearSelection();
  // The range starts after "a" and ends after "abcdefg", so it takes the rest of "abc" and all of
  // "defg", giving "bcdefg".
  line->SelectRange(2 + W("a"), 2 + W("abcdefg"));  // across segments
  EXPECT_EQ(line->SelectedText(), "bcdefg");
  EXPECT_TRUE(line->InSelection(2 + W("abcd")));
  // One pixel left of the selection's start, and the point after "abcdefgh", both fall outside it.
  EXPECT_FALSE(line->InSelection(2 + W("a") - 1));
  EXPECT_FALSE(line->InSelection(2 + W("abcdefgh")));
  line->ClearSelection();
  // SelectFrom runs from x to the line's end, and SelectTo runs from the line's start to x.
  line->SelectFrom(2 + W("abcd"));
  EXPECT_EQ(line->SelectedText(), "efghi");
  line->ClearSelection();
  line->SelectTo(2 + W("abcde"));
  EXPECT_EQ(line->SelectedText(), "abcde");
  // "abc" is fully covered and the selection in "defg" starts at its index 0, so nothing precedes
  // it there and nullopt is returned.
  EXPECT_TRUE(seg[0]->IsWhollySelected());
  EXPECT_EQ(seg[1]->TextBeforeSelection(), std::nullopt);
}

// CopyStyle copies the style fields and the note but not the text. Clearing the source's note
// afterwards leaves the copy's note as it was, and a null source changes nothing.
TEST(TextSegmentTest, CopyStyleAndSelectedText) {
  TextSegment from("from");
  from.bold = 1;
  from.foreground = {1, 2, 3};
  from.SetNote("note");
  TextSegment to("to");
  to.CopyStyle(&from);
  from.SetNote("");
  EXPECT_EQ(to.Text(), "to");
  EXPECT_EQ(to.Note(), "note");
  EXPECT_FALSE(from.Note());
  EXPECT_EQ(to.bold, 1);
  EXPECT_EQ(to.foreground, (Rgb{1, 2, 3}));
  to.CopyStyle(nullptr);
  EXPECT_EQ(to.bold, 1);

  // selEnd is inclusive: on "hello", 0..4 selects all five characters and 1..3 selects "ell", with
  // "h" before it. A start of -1, an end of 5 or a start at the length gives nullopt for both
  // answers.
  TextSegment s("hello");
  struct Case {
    int start, end;
    std::optional<std::string> selected, before;
  } cases[] = {
      {-1, -1, std::nullopt, std::nullopt}, {0, 4, "hello", std::nullopt},
      {1, 3, "ell", "h"},                   {2, 5, std::nullopt, std::nullopt},
      {5, 5, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    s.selStart = c.start;
    s.selEnd = c.end;
    EXPECT_EQ(s.SelectedText(), c.selected) << c.start << "," << c.end;
    EXPECT_EQ(s.TextBeforeSelection(), c.before) << c.start << "," << c.end;
  }
}

// The background mode is set to solid so the text background is actually painted. Pixel (11, 11)
// lies one pixel inside the top-left corner of text drawn at (10, 10).
TEST_F(OnMemory, WhollySelectedSegmentIsDrawnOnTheSelectionColour) {
  dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  TextSegment s("MMMM");
  s.SelectAll();
  s.Draw(dc, 10, 10, nullptr);
  const Rgb sel = SelectionColour();
  EXPECT_EQ(Pixel(11, 11), wxColour(sel.red, sel.green, sel.blue));
  TextSegment plain("MMMM");
  // An unselected segment paints its own background colour instead of the selection colour.
  plain.background = {0, 200, 0};
  plain.Draw(dc, 10, 50, nullptr);
  EXPECT_EQ(Pixel(11, 51), wxColour(0, 200, 0));
}

// The lift falls as the row height rises: 2 at a height of 14, 1 at 15, 0 from 16 to 18, then -2
// at 19 and -3 at 20.
TEST(TreeRowsTest, IconLiftByRowHeight) {
  struct Case {
    int height, lift;
  } cases[] = {{14, 2}, {15, 1}, {16, 0}, {17, 0}, {18, 0}, {19, -2}, {20, -3}};
  for (const Case& c : cases) EXPECT_EQ(TreeModel::IconLift(c.height), c.lift) << c.height;
}

namespace {

// A flat list of text rows below one named top node, built as the tree
// window's builder does.
void FillRows(TreeModel& model, const std::vector<std::string>& texts) {
  // A single path gives one top node, and every row becomes its child.
  model.SetPaths({"top"});
  TreeNode* previous = nullptr;
  for (const std::string& text : texts) {
    auto node = TreeNodeStore::NewNode();
    // The first node becomes the top's first child, and each later node becomes a sibling of the
    // previous one, so rows keep the order of the texts.
    TreeNode* added = previous ? TreeNodeStore::AdoptSibling(previous, std::move(node))
                               : TreeNodeStore::AdoptFirstChild(model.Top(), std::move(node));
    // The node gets a line before any segment is appended to it.
    model.AttachLine(added, nullptr);
    added->line->Append(std::make_unique<TextSegment>(text), true);
    previous = added;
  }
  // The top is opened so its children count as shown rows.
  model.SetOpen(model.Top(), 1);
}

}  // namespace

TEST_F(OnMemory, IconBoxHitsAndLockedLeaves) {
  TreeModel model(&dc);
  // Both paths share "C:", so the top node is C: with the two files below it.
  model.SetPaths({"C:\\a.c", "C:\\b.c"});
  wxBitmap icon(16, 16);
  model.Store().SetIcon(TreeIcon::ClosedDirectory, icon);
  model.Store().SetIcon(TreeIcon::OpenDirectory, icon);
  model.Store().SetIcon(TreeIcon::Leaf, icon);
  model.SetPageRows(10);
  model.SetFirstShownRow(1);
  // A point far below the single shown row finds no icon.
  EXPECT_EQ(model.NodeAtIcon(5, 100), nullptr);
  model.Draw(dc);
  const int h = model.RowHeight();
  // Rows begin at y = 2, so 2 + h/2 is the middle of row 1. The 16-pixel icon spans x = 5 to 20.
  const int y1 = 2 + h / 2;
  EXPECT_EQ(model.NodeAtIcon(5 + 16, y1), nullptr);  // the right edge is outside
  EXPECT_EQ(model.NodeAtIcon(5 + 15, y1), model.Top());
  // Clicking C:'s icon opens it, which adds its two files to the three shown rows.
  EXPECT_EQ(model.ToggleAt(5, y1), 1);  // opens C:
  EXPECT_EQ(model.TotalRows(), 3);
  TreeNode* a = model.Store().Find("C:\\a.c");
  const int y2 = 2 + h + h / 2;
  // The children at depth 1 have their icons 16 pixels further right, at x = 21.
  const int iconX = 5 + 16;
  EXPECT_TRUE(model.IsLeafIconAt(iconX, y2));
  EXPECT_TRUE(model.IsDirectoryIconAt(5, y1));
  EXPECT_EQ(model.ToggleAt(iconX, y2), 1);
  EXPECT_EQ(a->open, 1);
  // Once the leaf is locked, toggling it still reports 1 but leaves it open.
  a->locked = 1;
  EXPECT_EQ(model.ToggleAt(iconX, y2), 1);
  EXPECT_EQ(a->open, 1);
  // 2 + 3h + 1 lies in a fourth row, and only three rows exist.
  EXPECT_EQ(model.ToggleAt(iconX, 2 + 3 * h + 1), 0);  // below the last row
  // The leaf's name starts 2 pixels after its icon and shows only "a.c", so a point past that
  // width finds nothing.
  EXPECT_EQ(model.LeafNameAt(iconX + 16 + 2, y2, dc), a);
  EXPECT_EQ(model.LeafNameAt(iconX + 16 + W("a.c") + 1, y2, dc), nullptr);
  EXPECT_EQ(model.DirectoryNameAt(5 + 16 + 1, y1, dc), model.Top());
}

TEST_F(OnMemory, DraggingAcrossRowsCopiesThreeLines) {
  TreeModel model(&dc);
  FillRows(model, {"first row", "second row", "third row", "fourth row", "fifth row"});
  model.SetPageRows(10);
  model.SetFirstShownRow(1);
  model.Draw(dc);
  // Rows 2-6 are the children at depth 1: their lines start at x0 + 17 + 16.
  const int origin = 5 + 17 + 16 + 2;
  // The selection runs from after "second" in row 3 to after "fourth" in row 5.
  EXPECT_EQ(model.SelectRows(3, origin + W("second"), 5, origin + W("fourth")), 6);
  // Each copied line is prefixed with two spaces and lines are joined by newlines, which is where
  // the three spaces before "row" come from.
  EXPECT_EQ(model.SelectionText(), "   row\n  third row\n  fourth");
  // y = 2 + 3h + 1 lies in row 4, which is "third row", and is fully inside the selection.
  EXPECT_TRUE(model.InSelectionAt(origin + W("third r"), 2 + 3 * model.RowHeight() + 1));
  // A range that starts and ends at the same point selects nothing.
  model.SelectRows(4, origin, 4, origin);
  EXPECT_TRUE(model.TextSelection().empty());
  EXPECT_EQ(model.SelectionText(), "");
  // Row 2 holds "first row", and the whole segment under the point becomes the selection.
  TextSegment* segment = model.SelectSegmentAt(origin + 1, 2 + model.RowHeight() + 1);
  ASSERT_NE(segment, nullptr);
  EXPECT_EQ(segment->Text(), "first row");
  EXPECT_EQ(model.SelectionText(), "first row");
  // Clearing the model's selection also clears it in the segment.
  model.ClearTextSelection();
  EXPECT_FALSE(segment->HasSelection());
}

TEST_F(OnMemory, ConnectorsStopAtTheLastChild) {
  TreeModel model(&dc);
  // The top is r, with children a and b, and x below a.
  model.SetPaths({"r\\a\\x", "r\\b"});
  model.OpenAllBelow(model.Top(), 1);
  model.SetOpen(model.Top(), 1);
  model.SetPageRows(10);
  model.SetFirstShownRow(1);
  model.Draw(dc);
  const int h = model.RowHeight();
  // Rows: r, a (depth 1, b follows it), x (depth 2, last child), b (last).
  const int yx = 2 + 2 * h;
  const int yb = 2 + 3 * h;
  const wxColour white(255, 255, 255);
  // The depth-1 connectors are checked at x = 13 and the depth-2 ones at x = 29, 16 pixels apart.
  EXPECT_NE(Pixel(29, yx + 1), white);          // x's own connector
  EXPECT_EQ(Pixel(29, yx + h - 2), white);      // ... only half high
  EXPECT_NE(Pixel(13, yx + h - 2), white);      // a's line down to b
  EXPECT_NE(Pixel(13, yb + 1), white);          // b's connector
  EXPECT_EQ(Pixel(13, yb + h - 2), white);      // nothing below the last
  EXPECT_NE(Pixel(20, yb + h / 2), white);      // the horizontal part
}
