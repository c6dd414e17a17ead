// The file tree: a set of source files shown as a directory tree in which
// every file is enabled or disabled, under a label that counts the enabled
// files. A click on a file's box or name toggles it (locked files stay as
// they are); a right click on a directory offers to open, close, select or
// clear it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/scrolbar.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "gui/tree/treemodel.h"

class wxMemoryDC;
class wxMenu;
class wxStaticText;

class FileTree : public wxWindow {
 public:
  // The popup menu's commands.
  enum Command {
    CmdClose = 110,
    CmdOpen = 111,
    CmdSelectAll = 112,
    CmdSelectAllBelow = 113,
    CmdClearAll = 114,
    CmdClearAllBelow = 115,
    CmdCloseAllBelow = 116,
    CmdOpenAllBelow = 117,
  };

  // A canvas at (5, 5) on parent, laid out in it. With a font the canvas
  // draws in it and a label text gets its label on the parent at (5, 5);
  // without one there is no label. separator: the paths' separator.
  FileTree(wxWindow* parent, const char* label, const wxFont* font,
           const std::string& separator = "/");
  ~FileTree() override;

  // Adds the paths not yet in the tree, sorts, enables the given paths
  // (the others keep their state) and marks the tree modified.
  void SetFiles(const std::vector<std::string>& files, const std::vector<std::string>& enabled);
  // The tree becomes exactly these paths, sorted, with the given ones
  // enabled and the first branch opened.
  void ReplaceFiles(const std::vector<std::string>& files,
                    const std::vector<std::string>& enabled);
  std::vector<std::string> EnabledFiles() const;
  bool Contains(const std::string& path) const;
  // Opens a directory's path with its ancestors and scrolls its row to the
  // top; repaints.
  void ShowPath(const std::string& path);
  // Scrolls a visible row's path to the top: 1, or 0 when not visible.
  int ScrollTo(const std::string& path);
  // Removes the path with everything below it, and the directories that
  // this leaves empty.
  void RemovePath(const std::string& path);
  // Paths of the directories whose children are all files (below node: in
  // its subtree only).
  std::vector<std::string> LeafDirectories() const;
  std::vector<std::string> LeafDirectoriesBelow(const TreeNode* node) const;

  void SetLabelText(const char* text);
  // "label (E of N enabled)", with a label.
  void UpdateLabel();
  void OnMenuCommand(int id);
  bool Layout() override;
  void AdjustScrollbars();

  // The directory under (x, y) becomes the context node, and its popup
  // menu is built; none (and no context) elsewhere.
  std::unique_ptr<wxMenu> ContextMenuAt(int x, int y);
  // Draws the tree as it is painted on screen.
  void Draw(wxDC& dc);

  TreeModel& Model() { return *model_; }
  const TreeModel& Model() const { return *model_; }
  TreeNode* ContextNode() const { return contextNode_; }
  wxStaticText* Label() const { return label_; }
  wxScrollBar* VerticalScrollBar() const { return vertical_; }
  // The tree whose popup menu is up or was last up; none once it is gone.
  static FileTree* PopupTarget();

  // 1 once the user or SetFiles changed an enabled state; the users of the
  // tree read and reset it.
  int modified = 0;

 protected:
  // Left clicks toggle, right clicks on directories pop up the menu.
  virtual void OnMouse(wxMouseEvent& event);

 private:
  void NewModel();
  void OnPaint(wxPaintEvent& event);
  void OnScroll(wxScrollEvent& event);
  void OnMenu(wxCommandEvent& event);

  int scrollBarSize_ = 16;
  int margin_ = 5;
  int labelHeight_ = 0;
  std::string labelText_;
  bool hasLabelText_ = false;
  wxStaticText* label_ = nullptr;
  int rowHeight_ = 0;
  int columnWidth_ = 0;
  std::string separator_;
  std::unique_ptr<wxMemoryDC> measure_;
  std::unique_ptr<TreeModel> model_;
  wxScrollBar* vertical_ = nullptr;
  wxScrollBar* horizontal_ = nullptr;
  wxWeakRef<wxScrollBar> verticalRef_, horizontalRef_;
  wxPen pen_;
  wxBrush brush_;
  TreeNode* contextNode_ = nullptr;
  wxWindow* parent_;
};
