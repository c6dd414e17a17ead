// Source paths of the Sources tab in their three forms, and the tree that
// shows them. A source that the project stores relative to the database's
// directory is shown under the pseudo-directory "RELATIVE SOURCES", as
// "RELATIVE SOURCES/" followed by its relative path (its display form); the
// project's list holds it without the prefix (its stored form); the display
// form with the relative part made absolute is its absolute form. The
// conversions need the project's database to be open.
#pragma once

#include <string>
#include <vector>

#include "gui/widgets/filetree.h"

class wxFont;
class wxMenu;

// "RELATIVE SOURCES/" and the tree's node of that name.
extern const char kRelativeSources[];
extern const char kRelativeSourcesNode[];

bool srcIsRelative(const std::string& path);
// The path without the prefix; absolute paths unchanged.
std::string srcStrip(const std::string& path);
std::vector<std::string> srcStrip(const std::vector<std::string>& paths);
// A relative entry, or one the database knows under its absolute name, is
// kept; an absolute name the database does not know becomes the prefix
// followed by its path relative to the database's directory.
std::string srcKnownDisplayForm(const std::string& path);
std::vector<std::string> srcKnownDisplayForms(const std::vector<std::string>& paths);
// A relative entry made absolute against the database's directory ("." for
// an empty relative part; in lists an empty part gives an empty entry).
std::string srcAbsoluteForm(const std::string& path);
std::vector<std::string> srcAbsoluteForms(const std::vector<std::string>& paths);
// An absolute entry as the prefix followed by its path relative to the
// database's directory; relative entries unchanged.
std::string srcRelativeForm(const std::string& path);
std::vector<std::string> srcRelativeForms(const std::vector<std::string>& paths);

// The file tree of the Sources tab with its own popup menu: opening and
// closing, removing a directory, converting a directory between absolute
// and relative form, and a "Select..." submenu.
class SourceTree : public FileTree {
 public:
  enum SourceCommand {
    CmdRemoveDirectory = 211,
    CmdToRelative = 213,
    CmdToAbsolute = 214,
  };

  SourceTree(wxWindow* parent, const std::string& projectPath, const char* title,
             const wxFont* font);

  // The popup menu of the directory under (x, y) (it becomes the context
  // node); none elsewhere.
  std::unique_ptr<wxMenu> SourceMenuAt(int x, int y);
  // Runs a popup command on the context node.
  void RunCommand(int id);
  // Removes the node with everything below it and the ancestors it leaves
  // without children.
  void RemoveDirectory(TreeNode* node);
  // Moves every file below the node to its relative (toRelative) or
  // absolute form, keeping the checks.
  void Convert(TreeNode* node, bool toRelative);
  // The node's path as the menus see it ("RELATIVE SOURCES/" for the
  // pseudo-directory itself).
  std::string DirectoryPath(const TreeNode* node) const;

  // Set when a conversion changed the tree; never cleared.
  bool converted = false;

 protected:
  void OnMouse(wxMouseEvent& event) override;

 private:
  void OnWheel(wxMouseEvent& event);
  void OnSourceMenu(wxCommandEvent& event);

  std::string projectPath_;
};
