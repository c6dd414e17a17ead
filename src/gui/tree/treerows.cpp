// Drawing, hit testing and text selection of the rows of a TreeModel.
#include <wx/dc.h>
#include <wx/pen.h>

#include "gui/tree/treemodel.h"

// Centred in rows too low or too high for it, at the row top otherwise.
int TreeModel::IconLift(int h) {
  // Integer division truncates toward zero, e.g. h=12 gives q=2 and a lift of 3, h=24 gives q=-4
  // and a lift of -5 (drawn 5 below the row top), h=21 gives q=-2 and -3; heights 16 to 18 give 0.
  const int q = (16 - h) / 2;
  if (h < 16) return q + 1;
  if (h > 18) return q - 1;
  return 0;
}

int TreeModel::RowOfY(int y) const {
  // Rows counted from the top margin plus the first shown row, e.g. topMargin 2, rowHeight 17,
  // firstShownRow 1 and y=40 give 38/17=2, so row 3; a zero row height gives 0 instead of
  // dividing.
  return rowHeight_ > 0 ? (y - topMargin_) / rowHeight_ + firstShownRow_ : 0;
}

TreeRow TreeModel::RowAtY(int y) const {
  // Empty rows, and y past the last row, give a row with no node; rows at or before 1 fall to the
  // top node through NodeAtRow.
  if (totalRows_ <= 0) return {};
  const int r = RowOfY(y);
  if (r > totalRows_) return {};
  return store_->NodeAtRow(r);
}

int TreeModel::LineOrigin(const TreeRow& row) const {
  // The 17-pixel step must match the text offset Draw uses, so hit tests on a line land on the
  // characters drawn there.
  const bool offset = row.icon || row.node->parent;
  return X0() + (offset ? 17 : 0) + indent_ * row.depth;
}

void TreeModel::Draw(wxDC& device) {
  if (totalRows_ <= 0) return;
  if (font_.IsOk()) device.SetFont(font_);
  wxCoord w = 0, h = 0;
  // Row height and char width are remeasured from the paint device on every draw, so hit testing
  // after a draw uses the drawn metrics.
  device.GetTextExtent("XjyqY", &w, &h);
  rowHeight_ = static_cast<int>(h);
  charWidth_ = static_cast<int>(device.GetCharWidth());
  const int x0 = X0();
  int y = topMargin_;
  device.SetTextForeground(*wxBLACK);
  device.SetTextBackground(*wxWHITE);
  device.SetPen(wxPen(wxColour(192, 192, 192), 1, wxPENSTYLE_SOLID));
  const int rh = rowHeight_;
  // One walk from the first shown row on, rather than a walk per row.
  TreeRow row = store_->NodeAtRow(firstShownRow_);
  // At most pageRows_ rows from firstShownRow_, e.g. first 5 and page 3 draw rows 5, 6 and 7, and
  // never past totalRows_.
  for (int i = firstShownRow_; i - firstShownRow_ < pageRows_ && i <= totalRows_; ++i) {
    if (i > firstShownRow_) {
      // The visible walk skips closed directories and updates the depth, so the icon must be
      // recomputed for the new node.
      row.node = TreeNodeStore::Successor(row.node, row.depth, true);
      if (row.node) row.icon = store_->IconOf(*row.node);
    }
    if (!row.node) break;
    const TreeNode* node = row.node;
    const int d = row.depth;
    int textOffset = 0;
    int extend = 0;
    if (row.icon) {
      device.DrawBitmap(*row.icon, x0 + indent_ * d, y - IconLift(rh), true);
      textOffset = 17;
    } else if (node->parent) {
      textOffset = 17;
      extend = 13;
    }
    if (!node->name.empty()) {
      device.DrawText(wxString::FromUTF8(node->name), x0 + indent_ * d + textOffset, y);
    } else if (node->line) {
      // The line draws on the paint device only for this call and is then pointed back at the
      // model's measuring device.
      node->line->SetDevice(&device);
      node->line->Draw(x0 + indent_ * d + textOffset, y, Font());
      node->line->SetDevice(device_);
    }
    if (node->parent) {
      const int xc = x0 + indent_ * (d - 1) + indent_ / 2;
      // The vertical connector runs full height when a sibling follows and stops at mid-row
      // otherwise, forming an elbow; with indent 16 and depth 2 it sits at x0+24.
      device.DrawLine(xc, y, xc, node->next ? y + rh : y + rh / 2);
      device.DrawLine(xc, y + rh / 2, x0 + indent_ * d + extend, y + rh / 2);
      int level = 2;
      // Each ancestor with a later sibling continues its column's line through this row; level
      // counts columns back from the node, and the walk stops at a top-level ancestor, which has
      // no connector column.
      for (const TreeNode* up = node->parent; up && up->parent; up = up->parent, ++level)
        if (up->next) {
          const int xa = x0 + indent_ * (d - level) + indent_ / 2;
          device.DrawLine(xa, y, xa, y + rh);
        }
    }
    y += rh;
  }
}

TreeNode* TreeModel::NodeAtIcon(int x, int y) const {
  const TreeRow row = RowAtY(y);
  if (!row.node || !row.icon) return nullptr;
  const int left = X0() + indent_ * row.depth;
  // Only rows that show an icon can be hit, in a 16-pixel box at the depth origin.
  return x >= left && x < left + 16 ? row.node : nullptr;
}

bool TreeModel::IsLeafIconAt(int x, int y) const {
  const TreeNode* node = NodeAtIcon(x, y);
  return node && !node->HasChildren();
}

bool TreeModel::IsDirectoryIconAt(int x, int y) const {
  const TreeNode* node = NodeAtIcon(x, y);
  return node && node->HasChildren();
}

int TreeModel::ToggleAt(int x, int y) {
  TreeNode* node = NodeAtIcon(x, y);
  if (!node) return 0;
  // Any icon hit returns 1, even on a locked node whose state is left unchanged; a miss returns 0.
  if (node->locked) return 1;
  node->open = !node->open;
  Relayout();
  return 1;
}

namespace {

// The node of the row under the point when its displayed name is there.
TreeNode* NameAt(const TreeModel& model, int x, int y, wxDC& device, bool directory) {
  const TreeRow row = model.RowAtY(y);
  TreeNode* node = row.node;
  // A node with children counts as a directory, so each caller only matches its own kind.
  if (!node || node->HasChildren() != directory) return nullptr;
  int start = model.X0() + model.Indent() * row.depth;
  if (directory ? row.icon != nullptr : node->parent != nullptr) start += 16;
  std::string name = node->name;
  // A nameless node is matched on the full text of its line, shifted by the line's own xOffset.
  if (name.empty() && node->line) {
    name = node->line->FullText();
    start += node->line->xOffset;
  }
  return x >= start && TextWidthOn(device, name) >= x - start ? node : nullptr;
}

}  // namespace

TreeNode* TreeModel::LeafNameAt(int x, int y, wxDC& device) const {
  return NameAt(*this, x, y, device, false);
}

TreeNode* TreeModel::DirectoryNameAt(int x, int y, wxDC& device) const {
  return NameAt(*this, x, y, device, true);
}

TextSegment* TreeModel::SegmentAt(int x, int y) const {
  const TreeRow row = RowAtY(y);
  if (!row.node || !row.node->line) return nullptr;
  return row.node->line->SegmentAt(x - LineOrigin(row));
}

TextSegment* TreeModel::SelectSegmentAt(int x, int y) {
  // The segment's node is recorded so ClearTextSelection can undo the selection later.
  TextSegment* segment = SegmentAt(x, y);
  if (!segment) return nullptr;
  segment->SelectAll();
  selection_.push_back(RowAtY(y).node);
  return segment;
}

bool TreeModel::InSelectionAt(int x, int y) const {
  const TreeRow row = RowAtY(y);
  if (!row.node || !row.node->line) return false;
  return row.node->line->InSelection(x - LineOrigin(row));
}

void TreeModel::ClearTextSelection() {
  for (TreeNode* node : selection_)
    if (node->line) node->line->ClearSelection();
  selection_.clear();
}

int TreeModel::SelectRows(int startRow, int startX, int endRow, int endX) {
  // Any earlier selection is cleared first; a zero-length drag selects nothing and returns
  // startRow.
  ClearTextSelection();
  if (startRow == endRow && startX == endX) return startRow;
  int i = startRow;
  // Rows without a line are skipped and not recorded; the return value is one past the last row
  // tried, e.g. rows 3 to 5 of 10 give 6, and an endRow past totalRows_ gives totalRows_+1.
  for (; i <= endRow && i <= totalRows_; ++i) {
    const TreeRow row = store_->NodeAtRow(i);
    if (!row.node || !row.node->line) continue;
    TextLine& line = *row.node->line;
    const int origin = LineOrigin(row);
    if (startRow == endRow)
      line.SelectRange(startX - origin, endX - origin);
    else if (i == startRow)
      line.SelectFrom(startX - origin);
    else if (i == endRow)
      line.SelectTo(endX - origin);
    else
      line.SelectAll();
    selection_.push_back(row.node);
  }
  return i;
}

std::optional<std::string> TreeModel::SelectionText() const {
  if (selection_.size() < 2) {
    // Zero or one recorded node yields that line's selected text, or an empty string, never none.
    if (selection_.empty() || !selection_[0]->line) return std::string();
    return selection_[0]->line->SelectedText().value_or("");
  }
  std::string text;
  for (size_t i = 0; i < selection_.size(); ++i) {
    const TreeNode* node = selection_[i];
    if (!node->line) break;
    const std::optional<std::string> selected = node->line->SelectedText();
    if (selected) {
      // Rows keep their depth as two blanks a level when the selection
      // takes in their first segment.
      const TextSegment* first = node->line->FirstSegment();
      if (first && first->HasSelection()) {
        int depth = 0;
        for (const TreeNode* up = node->parent; up; up = up->parent) ++depth;
        // E.g. a row at depth 2 whose first segment is selected is prefixed with four blanks.
        text.append(2 * depth, ' ');
      }
      text += *selected;
      if (i + 1 < selection_.size()) text += '\n';
    } else if (i > 0) {
      text += '\n';
    }
  }
  return text;
}
