/*
 * Shows source files as a directory tree on an owner-drawn canvas, with two scroll bars and an
 * optional label that are children of the parent window. A TreeModel holds the nodes and does the
 * row layout, hit tests and drawing, and it measures text on the memory device `measure_`. Every
 * change (new files, clicks, menu commands, scrolling) ends the same way: AdjustScrollbars passes
 * the bars' positions back into the model, UpdateLabel recounts the enabled files, and Refresh
 * repaints. `contextNode_` points into the current model, so every step that replaces, sorts or
 * removes nodes clears it first.
 */
#include "gui/widgets/filetree.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include "gui/widgets/scrollsetup.h"
#include "gui/tree/treeicons.h"

namespace {

// The tree whose popup menu reports to it; cleared when that tree goes.
FileTree* popupTarget = nullptr;

}  // namespace

FileTree* FileTree::PopupTarget() { return popupTarget; }

FileTree::FileTree(wxWindow* parent, const char* label, const wxFont* font,
                   const std::string& separator)
    : wxWindow(parent, wxID_ANY, wxPoint(5, 5), wxDefaultSize, wxBORDER_NONE),
      separator_(separator),
      pen_(*wxBLACK, 1, wxPENSTYLE_SOLID),
      brush_(*wxWHITE, wxBRUSHSTYLE_SOLID),
      parent_(parent) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // The label is created only when a font is given, so `hasLabelText_` stays false without one and
  // UpdateLabel then does nothing.
  if (font) {
    SetFont(*font);
    if (label) {
      labelText_ = label;
      hasLabelText_ = true;
      label_ = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(label), wxPoint(5, 5));
      label_->SetFont(*font);
      // The label's height plus 2 pixels pushes the canvas and the vertical bar down in Layout.
      labelHeight_ = label_->GetTextExtent(wxString::FromUTF8(label)).y + 2;
    }
  }
  rowHeight_ = GetCharHeight();
  // The width is kept at least 1 so that it can be used as a divisor.
  columnWidth_ = std::max(1, GetCharWidth());
  // The model measures its rows on a memory device in the tree's font.
  measure_ = std::make_unique<wxMemoryDC>();
  measure_->SetFont(GetFont());
  // The model keeps a pointer to `measure_`, so the device must exist before the first model is
  // built.
  NewModel();
  vertical_ = new wxScrollBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
  horizontal_ =
      new wxScrollBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
  vertical_->Bind(wxEVT_SCROLL_LINEUP, &FileTree::OnScroll, this);
  vertical_->Bind(wxEVT_SCROLL_LINEDOWN, &FileTree::OnScroll, this);
  vertical_->Bind(wxEVT_SCROLL_PAGEUP, &FileTree::OnScroll, this);
  vertical_->Bind(wxEVT_SCROLL_PAGEDOWN, &FileTree::OnScroll, this);
  for (wxScrollBar* bar : {vertical_, horizontal_}) {
    bar->Bind(wxEVT_SCROLL_THUMBTRACK, &FileTree::OnScroll, this);
    bar->Bind(wxEVT_SCROLL_THUMBRELEASE, &FileTree::OnScroll, this);
    bar->Bind(wxEVT_SCROLL_CHANGED, &FileTree::OnScroll, this);
    bar->Bind(wxEVT_SCROLL_TOP, &FileTree::OnScroll, this);
    bar->Bind(wxEVT_SCROLL_BOTTOM, &FileTree::OnScroll, this);
  }
  // The weak references become null if the parent destroys the bars first, which the destructor
  // relies on.
  verticalRef_ = vertical_;
  horizontalRef_ = horizontal_;
  horizontal_->Bind(wxEVT_SCROLL_LINEUP, &FileTree::OnScroll, this);
  horizontal_->Bind(wxEVT_SCROLL_LINEDOWN, &FileTree::OnScroll, this);
  horizontal_->Bind(wxEVT_SCROLL_PAGEUP, &FileTree::OnScroll, this);
  horizontal_->Bind(wxEVT_SCROLL_PAGEDOWN, &FileTree::OnScroll, this);
  Bind(wxEVT_PAINT, &FileTree::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &FileTree::OnMouse, this);
  Bind(wxEVT_RIGHT_DOWN, &FileTree::OnMouse, this);
  Bind(wxEVT_MENU, &FileTree::OnMenu, this, CmdClose, CmdOpenAllBelow);
  // Layout runs last because it sizes both scroll bars, which must already exist.
  Layout();
}

FileTree::~FileTree() {
  // Clearing the target here means PopupTarget never hands out a tree that has been destroyed.
  if (popupTarget == this) popupTarget = nullptr;
  // The scroll bars are the parent's children but belong to the tree; the
  // parent may have deleted them already.
  delete verticalRef_.get();
  delete horizontalRef_.get();
}

void FileTree::NewModel() {
  // The old model's nodes go away with it, so a kept context node would dangle.
  contextNode_ = nullptr;
  model_ = std::make_unique<TreeModel>(measure_.get(), separator_);
  model_->SetFont(GetFont());
  TreeNodeStore& store = model_->Store();
  store.SetIcon(TreeIcon::OpenDirectory, TreeIconResource("TREE_FILE_OPEN"));
  store.SetIcon(TreeIcon::ClosedDirectory, TreeIconResource("TREE_FILE_CLOSED"));
  store.SetIcon(TreeIcon::Leaf, TreeIconResource("TREE_FILE_FILE"));
  store.SetIcon(TreeIcon::LeafOn, TreeIconResource("TREE_FILE_ON"));
  store.SetIcon(TreeIcon::LeafOnLocked, TreeIconResource("TREE_FILE_ON_LOCK"));
  store.SetIcon(TreeIcon::LeafOnLockedFlagged, TreeIconResource("TREE_FILE_ON_LOCK_FLAG"));
  store.SetIcon(TreeIcon::LeafOnFlagged, TreeIconResource("TREE_FILE_ON_FLAG"));
  store.SetIcon(TreeIcon::LeafOff, TreeIconResource("TREE_FILE_OFF"));
}

void FileTree::SetFiles(const std::vector<std::string>& files,
                        const std::vector<std::string>& enabled) {
  // Only paths not already present are added, so existing files keep their enabled state unless
  // they are in `enabled`.
  std::vector<std::string> added;
  for (const std::string& file : files)
    if (!Contains(file)) added.push_back(file);
  model_->AddPaths(added);
  contextNode_ = nullptr;  // sorting moves the nodes
  model_->Sort();
  model_->Relayout();
  model_->SetStateByList(enabled, 1);
  modified = 1;
  AdjustScrollbars();
  UpdateLabel();
  Refresh();
}

void FileTree::ReplaceFiles(const std::vector<std::string>& files,
                            const std::vector<std::string>& enabled) {
  // A fresh model drops every earlier node and state; unlike SetFiles, this does not set
  // `modified`.
  NewModel();
  model_->SetPaths(files);
  model_->Sort();
  model_->Relayout();
  model_->SetStateByList(enabled, 1);
  model_->ExpandFirstBranch();
  AdjustScrollbars();
  UpdateLabel();
  Refresh();
}

std::vector<std::string> FileTree::EnabledFiles() const { return model_->EnabledLeafPaths(); }

bool FileTree::Contains(const std::string& path) const {
  return model_->Store().Find(path) != nullptr;
}

void FileTree::ShowPath(const std::string& path) {
  TreeNode* node = model_->Store().Find(path);
  // Only a directory is expanded; a file path is still scrolled to if it is found.
  if (node && node->HasChildren()) model_->ExpandTo(path);
  // The bar's range must include the rows that were just opened before ScrollTo moves the thumb,
  // and the second call passes the final position back into the model.
  AdjustScrollbars();
  if (node) ScrollTo(path);
  AdjustScrollbars();
  Refresh();
}

int FileTree::ScrollTo(const std::string& path) {
  int row = model_->RowOfPath(path);
  // Rows are numbered from 1; a row of 0 or less means the path is not shown.
  if (row <= 0) return 0;
  vertical_->SetThumbPosition(row - 1);
  // The position is read back from the bar because the bar may clamp it. For example, row 7 gives
  // thumb 6 and first shown row 7, unless the range is too short for that.
  model_->SetFirstShownRow(vertical_->GetThumbPosition() + 1);
  return 1;
}

void FileTree::RemovePath(const std::string& path) {
  TreeNode* node = model_->Store().Find(path);
  if (!node) return;
  // The removed node may be the context node, so the pointer is dropped before any node is freed.
  contextNode_ = nullptr;
  TreeNode* parent = model_->RemoveNode(node);
  while (parent && !parent->HasChildren()) parent = model_->RemoveNode(parent);
  AdjustScrollbars();
  UpdateLabel();
  Refresh();
}

std::vector<std::string> FileTree::LeafDirectories() const {
  std::vector<std::string> paths;
  int depth = 0;
  // The nodes are visited in successor order; a node counts when it has children but none of them
  // is a directory, and nodes without a path are skipped.
  for (TreeNode* n = model_->Top(); n; n = TreeNodeStore::Successor(n, depth, false))
    if (n->HasChildren() && !n->HasDirectoryChild())
      if (auto path = model_->NodePath(n)) paths.push_back(*path);
  return paths;
}

std::vector<std::string> FileTree::LeafDirectoriesBelow(const TreeNode* node) const {
  std::vector<std::string> paths;
  if (!node) return paths;
  int depth = 0;
  for (const TreeNode* n = node; n; n = TreeNodeStore::Successor(n, depth, false)) {
    if (n != node && depth <= 0) break;  // walked out of the subtree
    if (n->HasChildren() && !n->HasDirectoryChild())
      if (auto path = model_->NodePath(n)) paths.push_back(*path);
  }
  return paths;
}

void FileTree::SetLabelText(const char* text) {
  if (!text || !label_) return;
  labelText_ = text;
  label_->SetLabel(wxString::FromUTF8(text));
}

void FileTree::UpdateLabel() {
  if (!hasLabelText_ || !label_) return;
  // With label "Files", 3 enabled files and 10 in total, the label reads "Files (3 of 10
  // enabled)".
  std::string line = labelText_ + " (" + std::to_string(model_->EnabledLeafCount()) + " of " +
                     std::to_string(model_->LeafPaths().size()) + " enabled)";
  label_->SetLabel(wxString::FromUTF8(line));
}

bool FileTree::Layout() {
  wxSize p = parent_->GetClientSize();
  int m = margin_, s = scrollBarSize_, lh = labelHeight_;
  // A parent not yet sized gives empty windows, never negative sizes.
  auto len = [](int n) { return std::max(0, n); };
  // The canvas reaches 2 pixels under the vertical bar. In a 400x300 parent with no label, the
  // canvas is 376x276 at (5, 5), the vertical bar is at x 379 and 290 high, and the horizontal bar
  // is at y 279 and 374 wide.
  SetSize(m, m + lh, len(p.x - 2 * m - s + 2), len(p.y - 2 * m - s - lh + 2));
  vertical_->SetSize(p.x - m - s, m + lh, s, len(p.y - 2 * m - lh));
  horizontal_->SetSize(m, p.y - m - s, len(p.x - 2 * m - s), s);
  AdjustScrollbars();
  return true;
}

void FileTree::AdjustScrollbars() {
  // One row is held back from the count. A 200-pixel bar with 16-pixel rows gives 12 - 1 = 11
  // visible rows.
  int visibleRows = rowHeight_ > 0 ? vertical_->GetSize().y / rowHeight_ - 1 : 0;
  model_->SetPageRows(visibleRows);
  // With no room for a row, the bar gets a view and range of 1, so it cannot move.
  if (visibleRows < 1)
    setScrollBar(vertical_, 1, 1);
  else
    setScrollBar(vertical_, std::min(visibleRows, model_->TotalRows()), model_->TotalRows());
  model_->SetFirstShownRow(vertical_->GetThumbPosition() + 1);
  int charWidth = std::max(1, model_->CharWidth());
  int visibleColumns = (GetClientSize().x - 4) / charWidth;
  // Widths are counted in characters. A widest row of 250 pixels with 8-pixel characters gives a
  // range of 31 + 1 = 32 columns; the 4 pixels taken off the client width leave a small margin.
  int range = model_->Widest() / charWidth + 1;
  setScrollBar(horizontal_, std::min(visibleColumns, range), range);
  model_->SetHorizontalOffset(horizontal_->GetThumbPosition());
}

void FileTree::Draw(wxDC& dc) {
  wxSize size = GetClientSize();
  dc.SetFont(GetFont());
  dc.SetPen(pen_);
  dc.SetBrush(brush_);
  dc.SetBackground(brush_);
  dc.SetTextForeground(*wxBLACK);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // The white brush clears the canvas, a black outline is drawn 2 pixels inside the client size,
  // and then the model draws the rows.
  dc.Clear();
  dc.DrawRectangle(0, 0, size.x - 2, size.y - 2);
  model_->Draw(dc);
}

void FileTree::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Draw(dc);
}

void FileTree::OnMouse(wxMouseEvent& event) {
  int x = event.GetX(), y = event.GetY();
  if (event.GetEventType() == wxEVT_LEFT_DOWN) {
    SetFocus();
    // Hits are tried in order: the icon first, then a file's name, then a directory's name.
    TreeNode* node = model_->NodeAtIcon(x, y);
    if (!node) node = model_->LeafNameAt(x, y, *measure_);
    if (!node) node = model_->DirectoryNameAt(x, y, *measure_);
    if (node && !node->locked) {
      // A directory toggles between open and closed. For a file, `open` holds the enabled state,
      // so only that change marks the tree modified.
      if (node->HasChildren()) {
        model_->SetOpen(node, !node->open);
      } else {
        node->open = !node->open;
        modified = 1;
      }
    }
    AdjustScrollbars();
    UpdateLabel();
    Refresh();
  } else if (event.GetEventType() == wxEVT_RIGHT_DOWN) {
    if (std::unique_ptr<wxMenu> menu = ContextMenuAt(x, y)) {
      // The target is set before the menu is shown so that code reading PopupTarget during the
      // menu finds this tree.
      popupTarget = this;
      PopupMenu(menu.get(), x, y);
    }
  }
}

std::unique_ptr<wxMenu> FileTree::ContextMenuAt(int x, int y) {
  // Only a directory's icon or name gives a menu, so a right click on a file shows nothing.
  TreeNode* node = model_->IsDirectoryIconAt(x, y) ? model_->NodeAtIcon(x, y) : nullptr;
  if (!node) node = model_->DirectoryNameAt(x, y, *measure_);
  if (!node) return nullptr;
  contextNode_ = node;
  auto menu = std::make_unique<wxMenu>();
  if (node->open)
    menu->Append(CmdClose, "Close");
  else
    menu->Append(CmdOpen, "Open");
  menu->AppendSeparator();
  bool files = node->HasLeafChild();
  // The "including sub dirs" items appear only when the first child itself has children.
  bool deeper = node->firstChild && node->firstChild->HasChildren();
  if (files) menu->Append(CmdSelectAll, "Select all");
  if (deeper) menu->Append(CmdSelectAllBelow, "Select all including sub dirs");
  if (files) menu->Append(CmdClearAll, "Clear all");
  if (deeper) menu->Append(CmdClearAllBelow, "Clear all including sub dirs");
  return menu;
}

void FileTree::OnMenu(wxCommandEvent& event) { OnMenuCommand(event.GetId()); }

void FileTree::OnMenuCommand(int id) {
  TreeNode* node = contextNode_;
  if (!node) return;
  switch (id) {
    case CmdClose:
    case CmdOpen:
      model_->SetOpen(node, id == CmdOpen);
      break;
    case CmdCloseAllBelow:
    case CmdOpenAllBelow:
      model_->SetOpen(node, id == CmdOpenAllBelow);
      model_->OpenAllBelow(node, id == CmdOpenAllBelow);
      model_->Relayout();
      break;
    case CmdSelectAll:
    case CmdSelectAllBelow:
    case CmdClearAll:
    case CmdClearAllBelow: {
      bool on = id == CmdSelectAll || id == CmdSelectAllBelow;
      bool below = id == CmdSelectAllBelow || id == CmdClearAllBelow;
      // SetLeafStates is taken to return how many files it changed; when that is 0, the tree is
      // neither marked modified nor repainted.
      if (model_->SetLeafStates(node, on, below) == 0) return;
      modified = 1;
      UpdateLabel();
      break;
    }
    default:
      return;
  }
  AdjustScrollbars();
  Refresh();
}

void FileTree::OnScroll(wxScrollEvent& event) {
  wxEventType type = event.GetEventType();
  if (event.GetEventObject() == vertical_ &&
      (type == wxEVT_SCROLL_LINEUP || type == wxEVT_SCROLL_LINEDOWN ||
       type == wxEVT_SCROLL_PAGEUP || type == wxEVT_SCROLL_PAGEDOWN)) {
    // Steps are taken from the row shown first, not from the bar's own move.
    int step = (type == wxEVT_SCROLL_LINEUP || type == wxEVT_SCROLL_LINEDOWN)
                   ? 3
                   : std::max(1, vertical_->GetPageSize() - 1);
    if (type == wxEVT_SCROLL_LINEUP || type == wxEVT_SCROLL_PAGEUP) step = -step;
    // Only the vertical line and page steps are handled here: a line step moves 3 rows, and a page
    // step moves one row less than the page. For example, first row 10 with a page of 12 and a
    // page down gives thumb 9 + 11 = 20, so the first shown row is 21.
    vertical_->SetThumbPosition(std::max(0, model_->FirstShownRow() - 1 + step));
  }
  // Thumb drags and all horizontal scrolling keep the bar's own position, which this call passes
  // into the model.
  AdjustScrollbars();
  Refresh();
}
