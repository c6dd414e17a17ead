/*
 * Converts source paths between three forms: absolute; display, which is "RELATIVE SOURCES/" plus
 * the name kdb_pFileNameRel gives; and stored, which is the display form with the prefix removed.
 * It also implements SourceTree, the Sources tab's file tree. A right-click builds the tree's own
 * menu for the directory under the pointer. Remove Directory and the two path conversions run
 * here, and every other command goes to FileTree. A conversion sets the converted flag, which the
 * panel's Save and the frame's SaveAndClose count as a change.
 */
#include "gui/projcfg/sourcetree.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/menu.h>

#include "kdb/objects/kdb_project.h"
#include "util/system/fil.h"

const char kRelativeSources[] = "RELATIVE SOURCES/";
const char kRelativeSourcesNode[] = "RELATIVE SOURCES";

namespace {

// sizeof counts the terminating zero, so this is the prefix's 17 characters.
const size_t kPrefixLength = sizeof(kRelativeSources) - 1;

template <class Form>
std::vector<std::string> each(const std::vector<std::string>& paths, Form form) {
  std::vector<std::string> out;
  out.reserve(paths.size());
  for (const std::string& path : paths) out.push_back(form(path));
  return out;
}

// The relative part made absolute; an empty part gives the fallback.
std::string absoluteOf(const std::string& relative, const char* empty) {
  // An empty relative part takes the fallback. With "." the bare prefix maps to the absolute form
  // of "."; with "" it maps to an empty string.
  const std::string part = relative.empty() ? std::string(empty) : relative;
  if (part.empty()) return {};
  const char* abs = kdb_pFileNameAbs(part.c_str());
  // When kdb_pFileNameAbs gives null, the relative part is returned without its prefix.
  return abs ? std::string(abs) : part;
}

}  // namespace

// The match is case sensitive and only at the start of the path.
bool srcIsRelative(const std::string& path) { return path.rfind(kRelativeSources, 0) == 0; }

std::string srcStrip(const std::string& path) {
  return srcIsRelative(path) ? path.substr(kPrefixLength) : path;
}

std::vector<std::string> srcStrip(const std::vector<std::string>& paths) {
  return each(paths, [](const std::string& p) { return srcStrip(p); });
}

std::string srcKnownDisplayForm(const std::string& path) {
  // Relative forms, and paths that kdb_pFileUnknown does not report as unknown, are returned
  // unchanged. Other paths get the prefix plus their relative name, or plus the whole path when
  // there is no relative name.
  if (srcIsRelative(path) || !kdb_pFileUnknown(path.c_str())) return path;
  const char* rel = kdb_pFileNameRel(path.c_str(), nullptr, 1);
  return std::string(kRelativeSources) + (rel ? rel : path.c_str());
}

std::vector<std::string> srcKnownDisplayForms(const std::vector<std::string>& paths) {
  return each(paths, [](const std::string& p) { return srcKnownDisplayForm(p); });
}

std::string srcAbsoluteForm(const std::string& path) {
  return srcIsRelative(path) ? absoluteOf(path.substr(kPrefixLength), ".") : path;
}

std::vector<std::string> srcAbsoluteForms(const std::vector<std::string>& paths) {
  return each(paths, [](const std::string& p) {
    return srcIsRelative(p) ? absoluteOf(p.substr(kPrefixLength), "") : p;
  });
}

std::string srcRelativeForm(const std::string& path) {
  if (srcIsRelative(path)) return path;
  const char* rel = kdb_pFileNameRel(path.c_str(), nullptr, 1);
  // Unlike srcKnownDisplayForm, this prefixes every absolute path.
  return std::string(kRelativeSources) + (rel ? rel : path.c_str());
}

std::vector<std::string> srcRelativeForms(const std::vector<std::string>& paths) {
  return each(paths, [](const std::string& p) { return srcRelativeForm(p); });
}

// ---- SourceTree ----

SourceTree::SourceTree(wxWindow* parent, const std::string& projectPath, const char* title,
                       const wxFont* font)
    : FileTree(parent, title, font), projectPath_(projectPath) {
  Bind(wxEVT_MOUSEWHEEL, &SourceTree::OnWheel, this);
  // Every menu id from CmdRemoveDirectory to CmdToAbsolute is routed to RunCommand, so this range
  // depends on the order of those ids.
  Bind(wxEVT_MENU, &SourceTree::OnSourceMenu, this, CmdRemoveDirectory, CmdToAbsolute);
}

std::string SourceTree::DirectoryPath(const TreeNode* node) const {
  std::string path = Model().NodePath(node).value_or("");
  // The relative node's path is its name without a slash, and it is returned with the slash so
  // that srcIsRelative recognises it.
  return path == kRelativeSourcesNode ? std::string(kRelativeSources) : path;
}

std::unique_ptr<wxMenu> SourceTree::SourceMenuAt(int x, int y) {
  // The file tree finds the directory under the pointer and makes it the
  // context node; its own menu is not used here.
  if (!ContextMenuAt(x, y)) return nullptr;
  TreeNode* node = ContextNode();
  auto menu = std::make_unique<wxMenu>();
  // No menu is returned when there is no directory under the pointer.
  if (node->open)
    menu->Append(CmdClose, "Close");
  else
    menu->Append(CmdOpen, "Open");
  menu->AppendSeparator();
  menu->Append(CmdCloseAllBelow, "Close All");
  menu->Append(CmdOpenAllBelow, "Open All");
  menu->AppendSeparator();
  menu->Append(CmdRemoveDirectory, "Remove Directory");
  menu->AppendSeparator();
  const std::string path = DirectoryPath(node);
  if (srcIsRelative(path)) {
    menu->Append(CmdToAbsolute, "Convert to Absolute path");
    // The entry is enabled only when the absolute form exists on disk.
    menu->Enable(CmdToAbsolute, filPathExists(srcAbsoluteForm(path).c_str()) != 0);
  } else {
    // Every path here is on the project's drive; a directory that holds a
    // checked file of the synchronised Visual C++ project stays as it is.
    menu->Append(CmdToRelative, "Convert to Relative path");
    // A path starting with '/' counts as being on the same drive.
    const bool sameDrive = filDriveNameIsSame(path.c_str(), projectPath_.c_str()) || path[0] == '/';
    menu->Enable(CmdToRelative, sameDrive && Model().LockedEnabledPathsUnder(node).empty());
  }
  menu->AppendSeparator();
  auto select = std::make_unique<wxMenu>();
  // Either pair of entries may be left out, so the submenu can be empty.
  const bool files = node->HasLeafChild();
  const bool deeper = node->firstChild && node->firstChild->HasChildren();
  if (files) {
    select->Append(CmdSelectAll, "Add all");
    select->Append(CmdClearAll, "Clear all");
  }
  if (deeper) {
    select->Append(CmdSelectAllBelow, "Add all including sub dirs");
    select->Append(CmdClearAllBelow, "Clear all including sub dirs");
  }
  // The parent menu takes over the submenu, hence the release.
  menu->AppendSubMenu(select.release(), "Select...");
  return menu;
}

void SourceTree::RunCommand(int id) {
  TreeNode* node = ContextNode();
  if (!node) return;
  switch (id) {
    case CmdRemoveDirectory:
      RemoveDirectory(node);
      break;
    case CmdToRelative:
    case CmdToAbsolute:
      Convert(node, id == CmdToRelative);
      break;
    // Open, close and select commands go to FileTree's handler.
    default:
      OnMenuCommand(id);
      break;
  }
}

void SourceTree::RemoveDirectory(TreeNode* node) {
  if (auto path = Model().NodePath(node)) RemovePath(*path);
  // Marked modified even when the node has no path.
  modified = 1;
}

void SourceTree::Convert(TreeNode* node, bool toRelative) {
  // The checked and all leaf paths are collected before the directory is removed, then added again
  // in the other form. When converting to absolute form, a bare prefix becomes an empty path.
  std::vector<std::string> checked = Model().SelectedPaths(node);
  std::vector<std::string> all = Model().LeafPathsUnder(node);
  RemoveDirectory(node);
  if (toRelative) {
    checked = srcRelativeForms(checked);
    all = srcRelativeForms(all);
  } else {
    checked = srcAbsoluteForms(checked);
    all = srcAbsoluteForms(all);
  }
  SetFiles(all, checked);
  // The flag is never cleared here; SourcesPanel::Save and SaveAndClose read it.
  converted = true;
}

void SourceTree::OnMouse(wxMouseEvent& event) {
  SetFocus();
  // Only the right button press is handled here; every other mouse event goes to FileTree.
  if (event.GetEventType() != wxEVT_RIGHT_DOWN) {
    FileTree::OnMouse(event);
    return;
  }
  if (std::unique_ptr<wxMenu> menu = SourceMenuAt(event.GetX(), event.GetY()))
    PopupMenu(menu.get(), event.GetX(), event.GetY());
}

void SourceTree::OnWheel(wxMouseEvent& event) {
  wxScrollBar* bar = VerticalScrollBar();
  if (!bar || event.GetWheelRotation() == 0) return;
  // Whole wheel steps only, and a zero wheel delta gives no movement. For example, rotation -240
  // with delta 120 and 3 lines per action moves the thumb down by 6, clamped to the range minus
  // the thumb size.
  const int delta = event.GetWheelDelta() > 0 ? event.GetWheelRotation() / event.GetWheelDelta() : 0;
  const int lines = std::max(1, event.GetLinesPerAction());
  const int old = bar->GetThumbPosition();
  const int limit = std::max(0, bar->GetRange() - bar->GetThumbSize());
  const int next = std::clamp(old - delta * lines, 0, limit);
  // The tree is not redrawn when the thumb is already at its limit.
  if (next == old) return;
  bar->SetThumbPosition(next);
  AdjustScrollbars();
  Refresh();
}

void SourceTree::OnSourceMenu(wxCommandEvent& event) { RunCommand(event.GetId()); }
