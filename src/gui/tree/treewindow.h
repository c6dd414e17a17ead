// A painted canvas that shows a TreeModel whose nodes carry composed text
// lines: the user opens and closes directories, toggles leaves by their
// icons, drags a character selection across rows and copies it. The owner
// attaches the scrollbars and fills the tree through the builder.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/window.h>

#include "gui/tree/treemodel.h"

class wxMenu;
class wxScrollBar;

class TreeWindow : public wxWindow {
 public:
  // Popup commands.
  enum { kClose = 210, kCloseAll = 211, kOpen = 212, kOpenAll = 213, kCopy = 113 };

  TreeWindow(wxWindow* parent, int x = -1, int y = -1, int width = -1, int height = -1,
             long style = 0);
  ~TreeWindow() override;

  TreeModel& Model() { return *model_; }
  void AttachScrollbars(wxScrollBar* horizontal, wxScrollBar* vertical);
  bool SetFont(const wxFont& font) override;
  // A new empty model as at creation; the view back at row and column 1.
  void Reset();
  // Refused (0) for first < 1 or an unchanged pair; else shows the rows.
  int SetVisibleRows(int first, int last);
  // 0 when unchanged; the caller repaints.
  int SetFirstColumn(int column);
  int FirstRow() const { return firstRow_; }
  int LastRow() const { return lastRow_; }
  int FirstColumn() const { return firstColumn_; }
  int Widest() const { return model_->Widest(); }
  void UpdateScrollbars();
  void Repaint();
  // Clears the canvas and draws the rows on device.
  void Paint(wxDC& device);

  // The builder: one current node. node none: a new node without a name.
  TreeNode* BeginChild(const TextSegment* style, std::unique_ptr<TreeNode> node = nullptr);
  void AddSegment(std::unique_ptr<TextSegment> segment, bool copyStyle);
  void LockCurrent();
  TreeNode* AddSibling(const TextSegment* style, std::unique_ptr<TreeNode> node = nullptr);
  void EndChild();
  TreeNode* Current() const { return current_; }

  void ClearDragSelection();
  void ExtendDragSelection(int anchorRow, int anchorX, int endRow, int endX);
  std::optional<std::string> SelectionText() const;

  // The mouse handling of the canvas (the toolkit's mouse events come here).
  void HandleMouse(wxMouseEvent& event);
  // The popup menu for a directory node, as a right click on its icon shows.
  static std::unique_ptr<wxMenu> DirectoryMenu(const TreeNode& node);
  void OnPopupCommand(int command);
  TreeNode* PopupNode() const { return popupNode_; }
  void SetPopupNode(TreeNode* node) { popupNode_ = node; }
  // The window that receives popup commands, or none.
  static TreeWindow* PopupTarget();

 private:
  void NewModel();
  int MouseRow(int y, int* k) const;
  int PageRows() const;
  void ShowFromScrollbar();
  void OnPaint(wxPaintEvent& event);
  void OnScroll(wxScrollWinEvent& event);

  wxMemoryDC measure_;
  std::unique_ptr<TreeModel> model_;
  wxFont font_;
  int charHeight_ = 1;
  int firstRow_ = 1, lastRow_ = 1, firstColumn_ = 1;
  wxScrollBar* horizontal_ = nullptr;
  wxScrollBar* vertical_ = nullptr;
  TreeNode* current_ = nullptr;
  TreeNode* popupNode_ = nullptr;
  int anchorRow_ = -1, anchorX_ = -1, endRow_ = -1, endX_ = -1;
};
