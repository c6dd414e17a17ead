// The data behind every tree control: a forest of TreeNodes built from path
// texts (C:\dir\file.c gives three nodes) or node by node, with per-node
// states, directories kept ahead of leaves, path queries, the row layout,
// and the drawing, hit testing and text selection of the rows.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/font.h>

#include "gui/tree/textline.h"

class wxDC;

struct TreeNode {
  TreeNode* firstChild = nullptr;
  TreeNode* parent = nullptr;  // none at the top level
  TreeNode* next = nullptr;
  std::string name;  // empty for a node built without a name
  std::unique_ptr<TextLine> line;
  int open = 0;  // a directory: expanded; a leaf: on
  int locked = 0;
  int flagged = 0;

  bool HasChildren() const { return firstChild != nullptr; }
  bool HasLeafChild() const;
  bool HasDirectoryChild() const;
};

enum class TreeIcon {
  OpenDirectory,
  ClosedDirectory,
  Leaf,
  LeafOff,
  LeafOn,
  LeafOnLocked,
  LeafOffLocked,
  LeafOnFlagged,
  LeafOnLockedFlagged,
};

// One laid-out row: the node, its depth (top level 0) and its icon (none
// when the slot is empty).
struct TreeRow {
  TreeNode* node = nullptr;
  int depth = 0;
  const wxBitmap* icon = nullptr;
};

// The node forest; owns every node.
class TreeNodeStore {
 public:
  explicit TreeNodeStore(std::string separator) : separator_(std::move(separator)) {}
  ~TreeNodeStore();
  TreeNodeStore(const TreeNodeStore&) = delete;
  TreeNodeStore& operator=(const TreeNodeStore&) = delete;

  TreeNode* Top() const { return top_; }
  const std::string& Separator() const { return separator_; }

  // Inserts one path; directories stay ahead of leaves. Nothing for "".
  void Insert(const std::string& path);
  void Insert(const std::vector<std::string>& paths);
  // The node of a path (the first of each name), or none.
  TreeNode* Find(const std::string& path) const;
  // The pre-order successor; depth follows the walk. visibleOnly: closed
  // directories are not entered.
  static TreeNode* Successor(const TreeNode* node, int& depth, bool visibleOnly);
  // Row r (1-based) of the visible walk; r <= 1 gives the top node.
  TreeRow NodeAtRow(int row) const;

  void SetIcon(TreeIcon slot, const wxBitmap& bitmap) { icons_[static_cast<int>(slot)] = bitmap; }
  const wxBitmap* Icon(TreeIcon slot) const;
  // The icon a node shows by its state; none when that slot is empty.
  const wxBitmap* IconOf(const TreeNode& node) const;

  // Node by node: a new node without a name, owned by the store once linked.
  static std::unique_ptr<TreeNode> NewNode(std::string name = {});
  // Makes node the top (the store must be empty) and takes it.
  TreeNode* AdoptTop(std::unique_ptr<TreeNode> node);
  // Links node as parent's first child (parent has none yet) and takes it.
  static TreeNode* AdoptFirstChild(TreeNode* parent, std::unique_ptr<TreeNode> node);
  // Links node right after sibling, with the same parent, and takes it.
  static TreeNode* AdoptSibling(TreeNode* sibling, std::unique_ptr<TreeNode> node);


 private:
  friend class TreeModel;
  TreeNode* top_ = nullptr;
  std::string separator_;
  std::array<wxBitmap, 9> icons_;
};

class TreeModel {
 public:
  // device: the owner's measuring device (may be none for a model that is
  // never drawn). separator: the path separator.
  explicit TreeModel(wxDC* device, std::string separator = "\\");
  ~TreeModel();
  TreeModel(const TreeModel&) = delete;
  TreeModel& operator=(const TreeModel&) = delete;

  TreeNodeStore& Store() { return *store_; }
  const TreeNodeStore& Store() const { return *store_; }
  TreeNode* Top() const { return store_->Top(); }
  const std::string& Separator() const { return separator_; }
  wxDC* Device() const { return device_; }

  void SetFont(const wxFont& font) { font_ = font; }
  const wxFont* Font() const { return font_.IsOk() ? &font_ : nullptr; }
  void SetPageRows(int rows) { pageRows_ = rows; }
  void SetFirstShownRow(int row) { firstShownRow_ = row; }
  void SetHorizontalOffset(int columns) { horizontalOffset_ = columns; }
  void SetLeftMargin(int margin) { leftMargin_ = margin; }
  int TotalRows() const { return totalRows_; }
  int Widest() const { return widest_; }
  int PathCount() const { return static_cast<int>(paths_.size()); }
  const std::vector<std::string>& PathList() const { return paths_; }
  int CharWidth() const { return charWidth_; }
  int RowHeight() const { return rowHeight_; }
  int Indent() const { return indent_; }
  int LeftMargin() const { return leftMargin_; }
  int TopMargin() const { return topMargin_; }
  int FirstShownRow() const { return firstShownRow_; }
  int PageRows() const { return pageRows_; }

  // Building from paths.
  void SetPaths(const std::vector<std::string>& paths);
  void AddPaths(const std::vector<std::string>& paths);
  // Removes the node with its subtree and their paths; the parent, none at
  // the top level.
  TreeNode* RemoveNode(TreeNode* node);
  // Directories first, then leaves, each by byte order of the names.
  void Sort();

  // Node by node: a new text line on device (the model's when none), its
  // template styled from style when given.
  void AttachLine(TreeNode* node, const TextSegment* style, wxDC* device = nullptr);

  // Lookup and paths.
  std::optional<std::string> NodePath(const TreeNode* node) const;
  std::optional<std::string> DisplayPath(const TreeNode* node) const;
  int RowOfPath(const std::string& path) const;
  std::vector<std::string> EnabledLeafPaths() const;
  std::vector<std::string> EnabledLeafDisplayPaths() const;
  std::vector<std::string> LeafPaths() const;
  std::vector<std::string> LeafDisplayPaths() const;
  std::vector<std::string> SelectedPaths(const TreeNode* node) const;
  std::vector<std::string> LeafPathsUnder(const TreeNode* node) const;
  std::vector<std::string> LockedEnabledPathsUnder(const TreeNode* node) const;
  int EnabledLeafCount() const;

  // States.
  int SetLeafStates(TreeNode* node, int on, bool recursive);
  void SetStateByList(const std::vector<std::string>& list, int on);
  void FlagByList(const std::vector<std::string>& list);
  void LockByList(const std::vector<std::string>& list);
  void SetOpen(TreeNode* node, int open);
  void OpenAllBelow(TreeNode* node, int open);
  void ExpandFirstBranch();
  int ExpandTo(const std::string& path);

  void Relayout();

  // Drawing and hit testing of the rows.
  void Draw(wxDC& device);
  int ToggleAt(int x, int y);
  TreeNode* NodeAtIcon(int x, int y) const;
  bool IsLeafIconAt(int x, int y) const;
  bool IsDirectoryIconAt(int x, int y) const;
  TreeNode* LeafNameAt(int x, int y, wxDC& device) const;
  TreeNode* DirectoryNameAt(int x, int y, wxDC& device) const;
  TextSegment* SegmentAt(int x, int y) const;
  TextSegment* SelectSegmentAt(int x, int y);
  bool InSelectionAt(int x, int y) const;
  // Selects characters from (startRow, startX) to (endRow, endX); the row
  // after the last row handled.
  int SelectRows(int startRow, int startX, int endRow, int endX);
  void ClearTextSelection();
  const std::vector<TreeNode*>& TextSelection() const { return selection_; }
  std::optional<std::string> SelectionText() const;

  // How far above the row top (below when negative) a 16-high icon is drawn
  // in rows of the given height.
  static int IconLift(int rowHeight);
  // The row of a mouse y (1-based, may lie outside the rows).
  int RowOfY(int y) const;
  // The laid-out row under a mouse y; no node past the last row.
  TreeRow RowAtY(int y) const;
  // x of depth 0.
  int X0() const { return leftMargin_ - charWidth_ * horizontalOffset_; }

 private:
  // The node paths (display paths) of the nodes that take selects, below
  // under (the node included) or, for none, of all nodes, in pre-order.
  std::vector<std::string> Collect(const TreeNode* under, bool (*take)(const TreeNode*),
                                   bool display) const;
  // Pre-order over the node and everything below it (not its siblings).
  template <class Visit>
  void WalkUnder(const TreeNode* node, Visit visit) const;
  template <class Visit>
  void WalkAll(Visit visit) const;
  // x where a node's line starts, for its depth.
  int LineOrigin(const TreeRow& row) const;

  wxDC* device_;
  std::string separator_;
  std::unique_ptr<TreeNodeStore> store_;
  std::vector<std::string> paths_;
  std::vector<TreeNode*> selection_;
  wxFont font_;
  int pageRows_ = 0;
  int firstShownRow_ = 0;
  int horizontalOffset_ = 0;
  int totalRows_ = 0;
  int widest_ = 0;
  int leftMargin_ = 5;
  int topMargin_ = 2;
  int rowHeight_ = 17;
  int charWidth_ = 10;
  int indent_ = 16;
};
