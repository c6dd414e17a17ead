// The check tree: a flat list of texts, each with a check box, some of them
// locked against clicks; the panel with "All" and "None" buttons around it,
// and that panel in a modal dialog with "Okay" and "Cancel".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/panel.h>

#include "gui/tree/treewindow.h"

class wxButton;
class wxScrollBar;

class CheckTree : public wxPanel {
 public:
  // One unchecked entry per text, in order.
  CheckTree(wxWindow* parent, const std::vector<std::string>& texts, const wxFont* font,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = 0);

  // Rebuilds the entries, unchecked; an entry whose locked marker (when
  // given) is not empty cannot be changed by clicks.
  void SetEntries(const std::vector<std::string>& texts,
                  const std::vector<std::string>* locked = nullptr);
  // The same, and each entry whose second text (when given) is not empty
  // carries it as the note of its text segment; the row shows the entry
  // text alone.
  void SetEntries(const std::vector<std::string>& texts,
                  const std::vector<std::string>* seconds,
                  const std::vector<std::string>* locked);
  // The second text of the first entry of exactly that text, or none.
  std::optional<std::string> SecondText(const std::string& text) const;
  // A new empty model with the check icons.
  void ResetIcons();
  std::vector<std::string> AllEntries() const;
  std::vector<std::string> CheckedEntries() const;
  // The first entry of exactly that text is checked / unchecked; no repaint.
  void Check(const std::string& text);
  void Uncheck(const std::string& text);
  // Every entry, locked ones too, then repaints.
  void CheckAll();
  void ClearAll();
  // Places the canvas and the scroll bars in width by height.
  void OnSize(int width, int height);

  TreeWindow* View() const { return view_; }

 private:
  void SetState(const std::string& text, int on);
  void SetAll(int on);

  TreeWindow* view_;
  wxScrollBar* horizontal_;
  wxScrollBar* vertical_;
};

// The check tree with "All" and "None"; all entries start checked.
class CheckTreePanel : public wxPanel {
 public:
  CheckTreePanel(wxWindow* parent, const std::vector<std::string>& texts, const wxFont* font,
                 std::vector<std::string>* result);
  // Appends the checked texts to the result list, when there is one.
  void CopyChecked();
  CheckTree* Tree() const { return tree_; }

 private:
  void Place(int width, int height);

  CheckTree* tree_;
  wxButton* all_;
  wxButton* none_;
  std::vector<std::string>* result_;
};

// Runs the check tree panel modally: "Okay" appends the checked texts to
// result, "Cancel" leaves it as it was.
class CheckTreeDialog : public wxDialog {
 public:
  CheckTreeDialog(wxWindow* parent, const std::vector<std::string>& texts, const wxFont* font,
                  const char* title, std::vector<std::string>* result);

 private:
  void Place();

  wxPanel* panel_;
  CheckTreePanel* checks_;
  wxButton* okay_;
  wxButton* cancel_;
};
