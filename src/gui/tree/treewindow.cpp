/*
 * A wxWindow that shows one TreeModel, measures text with measure_ and keeps firstRow_/lastRow_ in
 * step with an externally attached vertical scrollbar. The tree is built node by node: BeginChild,
 * AddSibling and EndChild move the cursor current_, and AddSegment fills the cursor node's line.
 * Scrollbar, wheel and drag-scroll changes all end in SetVisibleRows, which passes the first row
 * and page size to the model and repaints. Mouse handling toggles icons, drags text selections and
 * opens popup menus. Menu commands go to OnPopupCommand and act on popupNode_; gPopupTarget
 * records which window last saw a mouse event.
 */
#include "gui/tree/treewindow.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>

#include "gui/desktop.h"
#include "gui/tree/treeicons.h"

namespace {

// One tree window's popup menu is open at a time; the window that saw the
// last mouse event receives its commands.
TreeWindow* gPopupTarget = nullptr;

}  // namespace

// Gives the window that last saw a mouse event, or none once that window is destroyed.
TreeWindow* TreeWindow::PopupTarget() { return gPopupTarget; }

TreeWindow::TreeWindow(wxWindow* parent, int x, int y, int width, int height, long style)
    : wxWindow(parent, wxID_ANY, wxPoint(x, y), wxSize(width, height), style, "canvas") {
  // The paint style stops the background erase; Paint fills the client area white itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  font_ = wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE));
  wxWindow::SetFont(font_);
  measure_.SetFont(font_);
  // Clamped to 1 because MouseRow divides by charHeight_.
  charHeight_ = std::max(1, GetCharHeight());
  NewModel();
  Bind(wxEVT_PAINT, &TreeWindow::OnPaint, this);
  for (const wxEventTypeTag<wxMouseEvent>& type :
       {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_RIGHT_DOWN, wxEVT_MOUSEWHEEL})
    Bind(type, &TreeWindow::HandleMouse, this);
  // Every menu command from this window's popups is routed to OnPopupCommand.
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnPopupCommand(event.GetId()); });
  for (const wxEventTypeTag<wxScrollWinEvent>& type :
       {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
        wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
    Bind(type, &TreeWindow::OnScroll, this);
}

TreeWindow::~TreeWindow() {
  // The program-wide popup target must not outlive the window.
  if (gPopupTarget == this) gPopupTarget = nullptr;
}

void TreeWindow::NewModel() {
  // Replacing the model destroys every node of the old store; only the two directory icon slots
  // are filled, so leaf slots stay empty and by IconOf's rule leaves show no icon.
  model_ = std::make_unique<TreeModel>(&measure_);
  model_->SetLeftMargin(10);
  model_->Store().SetIcon(TreeIcon::OpenDirectory, TreeIconResource("TREE_GENERIC_OPENED"));
  model_->Store().SetIcon(TreeIcon::ClosedDirectory, TreeIconResource("TREE_GENERIC_CLOSED"));
  model_->SetFont(font_);
}

void TreeWindow::AttachScrollbars(wxScrollBar* horizontal, wxScrollBar* vertical) {
  // Not owned; UpdateScrollbars does nothing until both are attached.
  horizontal_ = horizontal;
  vertical_ = vertical;
}

bool TreeWindow::SetFont(const wxFont& font) {
  // An invalid font is refused with no change; otherwise the window, the measuring device and the
  // model all take it.
  if (!font.IsOk()) return false;
  font_ = font;
  const bool changed = wxWindow::SetFont(font);
  measure_.SetFont(font);
  charHeight_ = std::max(1, GetCharHeight());
  if (model_) model_->SetFont(font);
  return changed;
}

void TreeWindow::Reset() {
  // The cursor and popup node point into the old store, so they are cleared before NewModel
  // destroys it.
  current_ = popupNode_ = nullptr;
  NewModel();
  firstRow_ = lastRow_ = firstColumn_ = 1;
  anchorRow_ = anchorX_ = endRow_ = endX_ = -1;
  Repaint();
}

int TreeWindow::SetVisibleRows(int first, int last) {
  // Returns 0 with no repaint when first is below 1 or nothing changes; e.g. first 4 and last 20
  // give a page of 17 rows.
  if (first < 1 || (first == firstRow_ && last == lastRow_)) return 0;
  firstRow_ = first;
  lastRow_ = last;
  model_->SetFirstShownRow(first);
  model_->SetPageRows(last - first + 1);
  Repaint();
  return 1;
}

int TreeWindow::SetFirstColumn(int column) {
  if (column == firstColumn_) return 0;
  firstColumn_ = column;
  // Columns are 1-based, so column 1 means no horizontal offset; no repaint happens here.
  model_->SetHorizontalOffset(column - 1);
  return 1;
}

int TreeWindow::PageRows() const {
  wxCoord w = 0, h = 0;
  GetTextExtent("XjyqY", &w, &h);
  // Uses the same sample text as Draw, so the page count matches the drawn row height.
  return h > 0 ? GetClientSize().GetHeight() / h : 0;
}

void TreeWindow::UpdateScrollbars() {
  if (!horizontal_ || !vertical_) return;
  // Relayout first so TotalRows and Widest reflect the current open states.
  model_->Relayout();
  const int rows = model_->TotalRows();
  wxCoord cw = 0, ch = 0;
  GetTextExtent("X", &cw, &ch);
  const int page = PageRows();
  const int columns = cw > 0 ? GetClientSize().GetWidth() / cw : 0;
  // E.g. 50 rows and a page of 20 give a range of 51 and a thumb of 20; the thumb never exceeds
  // the range and is at least 1.
  const int vRange = rows + 1;
  const int vView = std::max(1, std::min(page, vRange));
  vertical_->SetScrollbar(vertical_->GetThumbPosition(), vView, vRange, vView);
  const int hRange = model_->Widest();
  const int hView = std::max(1, std::min(columns, hRange));
  horizontal_->SetScrollbar(horizontal_->GetThumbPosition(), hView, std::max(1, hRange), hView);
  const int position = vertical_->GetThumbPosition();
  // SetVisibleRows returns 0 when the rows are unchanged, so the repaint must then be requested
  // here.
  if (!SetVisibleRows(position + 1, position + page + 1)) Repaint();
}

void TreeWindow::Repaint() {
  // Refresh without erase, and Update paints right away rather than waiting for the event loop.
  Refresh(false);
  Update();
}

void TreeWindow::Paint(wxDC& device) {
  const wxSize size = GetClientSize();
  device.SetPen(*wxWHITE_PEN);
  device.SetBrush(*wxWHITE_BRUSH);
  device.DrawRectangle(0, 0, size.GetWidth() - 1, size.GetHeight() - 1);
  device.SetTextForeground(*wxBLACK);
  device.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  device.SetFont(font_);
  model_->Draw(device);
}

void TreeWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC device(this);
  Paint(device);
}

TreeNode* TreeWindow::BeginChild(const TextSegment* style, std::unique_ptr<TreeNode> node) {
  // AdoptFirstChild needs a parent with no children yet, so a cursor that already has children
  // refuses the new node.
  if (current_ && current_->HasChildren()) return nullptr;
  if (!node) node = TreeNodeStore::NewNode();
  // The line is attached before linking, while this function still holds the node.
  model_->AttachLine(node.get(), style);
  TreeNodeStore& store = model_->Store();
  TreeNode* added = nullptr;
  if (current_) {
    added = TreeNodeStore::AdoptFirstChild(current_, std::move(node));
  } else if (!store.Top()) {
    added = store.AdoptTop(std::move(node));
  } else {
    // A second tree at the top level goes after the last one.
    TreeNode* last = store.Top();
    while (last->next) last = last->next;
    added = TreeNodeStore::AdoptSibling(last, std::move(node));
  }
  // The new node becomes the cursor, so following AddSegment calls fill its line.
  current_ = added;
  return added;
}

void TreeWindow::AddSegment(std::unique_ptr<TextSegment> segment, bool copyStyle) {
  // Ignored with no cursor or when the cursor has no line.
  if (!current_ || !current_->line) return;
  current_->line->Append(std::move(segment), copyStyle);
}

void TreeWindow::LockCurrent() {
  if (current_) current_->locked = 1;
}

TreeNode* TreeWindow::AddSibling(const TextSegment* style, std::unique_ptr<TreeNode> node) {
  if (!current_) return nullptr;
  if (!node) node = TreeNodeStore::NewNode();
  model_->AttachLine(node.get(), style);
  // The sibling replaces the cursor, so successive calls chain siblings in order.
  current_ = TreeNodeStore::AdoptSibling(current_, std::move(node));
  return current_;
}

void TreeWindow::EndChild() {
  // At the top level the cursor becomes none, so the next BeginChild starts another top-level
  // tree.
  if (current_) current_ = current_->parent;
}

void TreeWindow::ClearDragSelection() {
  // -1 marks that no drag anchor is set.
  anchorRow_ = anchorX_ = endRow_ = endX_ = -1;
  model_->ClearTextSelection();
}

void TreeWindow::ExtendDragSelection(int anchorRow, int anchorX, int endRow, int endX) {
  anchorRow_ = anchorRow;
  anchorX_ = anchorX;
  endRow_ = endRow;
  endX_ = endX;
  // Endpoints are put in order, e.g. anchor (5,40) and end (3,10) call SelectRows(3,10,5,40).
  if (anchorRow < endRow || (anchorRow == endRow && anchorX <= endX))
    model_->SelectRows(anchorRow, anchorX, endRow, endX);
  else
    model_->SelectRows(endRow, endX, anchorRow, anchorX);
}

std::optional<std::string> TreeWindow::SelectionText() const {
  // Unlike the model, which gives an empty string, no recorded node here gives none.
  if (model_->TextSelection().empty()) return std::nullopt;
  return model_->SelectionText();
}

int TreeWindow::MouseRow(int y, int* k) const {
  // The 2 matches the model's top margin; any remainder rounds up, e.g. charHeight 17 and y=20
  // give offset 18 and k=2, so row firstRow_+1.
  const int offset = y - 2;
  int rows = offset / charHeight_;
  if (offset % charHeight_ != 0) ++rows;
  *k = rows;
  return rows + firstRow_ - 1;
}

void TreeWindow::ShowFromScrollbar() {
  const int position = vertical_->GetThumbPosition();
  // Thumb positions start at 0 and rows at 1, hence the +1.
  SetVisibleRows(position + 1, position + PageRows() + 1);
}

std::unique_ptr<wxMenu> TreeWindow::DirectoryMenu(const TreeNode& node) {
  auto menu = std::make_unique<wxMenu>();
  // The All items appear only when a child is itself a directory, so a single level offers just
  // Open or Close.
  const bool deeper = node.HasDirectoryChild();
  if (node.open) {
    menu->Append(kClose, "Close");
    if (deeper) {
      menu->Append(kCloseAll, "Close All");
      menu->AppendSeparator();
      menu->Append(kOpenAll, "Open All");
    }
  } else {
    menu->Append(kOpen, "Open");
    if (deeper) {
      menu->Append(kOpenAll, "Open All");
      menu->AppendSeparator();
      menu->Append(kCloseAll, "Close All");
    }
  }
  return menu;
}

void TreeWindow::HandleMouse(wxMouseEvent& event) {
  // Every mouse event makes this window the one that receives popup commands.
  gPopupTarget = this;
  const int x = event.GetX();
  const int y = event.GetY();
  int k = 0;
  const int row = MouseRow(y, &k);
  if (event.LeftDown()) {
    ClearDragSelection();
    Repaint();
  }
  if (event.LeftUp()) {
    if (HasCapture()) ReleaseMouse();
  } else if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
    if (!vertical_) return;
    // Three rows per notch, clamped to 0 through range minus thumb; the wheel path ends here.
    const int lines = event.GetWheelRotation() > 0 ? -3 : 3;
    const int range = vertical_->GetRange() - vertical_->GetThumbSize();
    vertical_->SetThumbPosition(
        std::max(0, std::min(range, vertical_->GetThumbPosition() + lines)));
    ShowFromScrollbar();
    return;
  }
  if (event.Dragging() && event.LeftIsDown()) {
    if (!HasCapture()) CaptureMouse();
    // The anchor is set on the first drag event and kept until the next left press clears it.
    if (anchorRow_ < 0) {
      anchorRow_ = row;
      anchorX_ = x - 8;
    }
    ExtendDragSelection(anchorRow_, anchorX_, row, x - 8);
    if (vertical_) {
      const int page = vertical_->GetThumbSize();
      // The view scrolls one row per drag event while the pointer is above the first row or below
      // the page.
      const int step = k < 0 ? -1 : (k > page ? 1 : 0);
      if (step) {
        const int range = vertical_->GetRange() - page;
        vertical_->SetThumbPosition(
            std::max(0, std::min(range, vertical_->GetThumbPosition() + step)));
        const int position = vertical_->GetThumbPosition();
        SetVisibleRows(position + 1, position + PageRows() + 2);
      }
    }
    SetFocus();
    Repaint();
  }
  if (event.RightDown()) {
    // Only a directory icon opens the directory menu; the node is kept in popupNode_ for the
    // command.
    if (TreeNode* node = model_->IsDirectoryIconAt(x, y) ? model_->NodeAtIcon(x, y) : nullptr) {
      popupNode_ = node;
      std::unique_ptr<wxMenu> menu = DirectoryMenu(*node);
      PopupMenu(menu.get(), x, y);
    } else if (model_->InSelectionAt(x, y)) {
      const TextSegment* segment = model_->SegmentAt(x, y);
      const std::optional<std::string> all = SelectionText();
      // Copy is offered unless the whole selection is exactly the one wholly selected segment
      // under the pointer, compared by length.
      const bool justThatSegment = segment && segment->IsWhollySelected() && all &&
                                   segment->Text().size() == all->size();
      if (!justThatSegment) {
        wxMenu menu;
        menu.Append(kCopy, "Copy");
        PopupMenu(&menu, x, y);
      }
    } else {
      ClearDragSelection();
      Repaint();
    }
  }
  if (event.LeftDown()) {
    SetFocus();
    // ToggleAt is nonzero on any icon hit; opening or closing changes the row count, hence the
    // scrollbar update.
    if (model_->ToggleAt(x, y)) {
      UpdateScrollbars();
      Repaint();
    }
  }
}

void TreeWindow::OnPopupCommand(int command) {
  if (command == kCopy) {
    if (const std::optional<std::string> text = SelectionText()) copyTextToClipboard(text->c_str());
    return;
  }
  // Every command other than Copy needs the directory remembered from the last directory menu.
  if (!popupNode_) return;
  switch (command) {
    case kClose: popupNode_->open = 0; break;
    case kCloseAll:
      // Close All closes every directory below first, then the node itself.
      model_->OpenAllBelow(popupNode_, 0);
      popupNode_->open = 0;
      break;
    case kOpen: popupNode_->open = 1; break;
    case kOpenAll:
      model_->OpenAllBelow(popupNode_, 1);
      popupNode_->open = 1;
      break;
    // Unknown commands return without relayout or repaint.
    default: return;
  }
  UpdateScrollbars();
  Repaint();
}

void TreeWindow::OnScroll(wxScrollWinEvent& event) {
  if (!vertical_) return;
  const int page = vertical_->GetThumbSize();
  const int range = vertical_->GetRange() - page;
  int position = vertical_->GetThumbPosition();
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_SCROLLWIN_LINEUP) position -= 1;
  else if (type == wxEVT_SCROLLWIN_LINEDOWN) position += 1;
  else if (type == wxEVT_SCROLLWIN_PAGEUP) position -= page;
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN) position += page;
  else position = event.GetPosition();
  position = std::max(0, std::min(range, position));
  // An unchanged position returns before the thumb is set or the rows are recomputed.
  if (position == vertical_->GetThumbPosition()) return;
  vertical_->SetThumbPosition(position);
  ShowFromScrollbar();
}
