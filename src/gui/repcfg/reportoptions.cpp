/*
 * Builds the two report pages and writes their settings back. ReportOptionsPanel stacks one check
 * box per report flag, then a label and a colour list filled from the report colour table; its
 * Save pushes the flags and the colour rows into the project and, when an option file is given,
 * into that file. ReportSelectionPanel lists report titles in a check tree with "All" and "None"
 * buttons, laid out again on every resize, and its Save sets each title's enabled flag from the
 * tree's checked set. Neither Save ever refuses.
 */
#include "gui/repcfg/reportoptions.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include "gui/inifile.h"
#include "gui/project/colortables.h"
#include "gui/repcfg/labels.h"
#include "gui/project/guiproject.h"
#include "gui/widgets/checktree.h"
#include "gui/widgets/colorlist.h"

ReportOptionsPanel::ReportOptionsPanel(wxWindow* parent, const wxRect& view,
                                       const std::vector<std::string>& labels,
                                       const std::vector<int>& values, int count,
                                       GuiProject* project, IniFile* optionFile,
                                       const wxFont* font)
    : ConfigPage(parent, view, project, font, optionFile, "reportoptions") {
  // The count is clamped to the shorter vector so labels[i] and values[i] stay in range, e.g.
  // count 12 with 10 labels and 11 values builds 10 boxes; a count of 0 or less builds none.
  count = std::min({count, static_cast<int>(labels.size()), static_cast<int>(values.size())});
  int y = 10;
  int boxHeight = 0;
  for (int i = 0; i < count; ++i) {
    // Save uses each box's label text as the flag's key, so the label shown is also the key
    // stored.
    auto* box = new wxCheckBox(this, wxID_ANY, wxString::FromUTF8(labels[i]), wxPoint(10, y),
                               wxDefaultSize, 0, wxDefaultValidator, labels[i]);
    box->SetValue(values[i] != 0);
    boxes_.push_back(box);
    // Only the last box's height is kept; it spaces the colour label and the list below the boxes.
    boxHeight = box->GetSize().y;
    y += boxHeight + 2;
  }
  // With no boxes the row height falls back to RowUnit, so the label still gets its gap.
  if (boxHeight == 0) boxHeight = RowUnit();
  y += boxHeight + 2;
  pageLabel(this, "Source annotation colors (double click color to change)", wxPoint(10, y));
  y += boxHeight;
  auto* holder = new wxPanel(this, wxID_ANY, wxPoint(0, y), wxSize(390, 250), wxTAB_TRAVERSAL,
                             "colors");
  colors_ = new ColorList(holder, &PageFont());
  colors_->SetEntries(reportColorsForEditing(project ? project->language : 0,
                                             project ? project->assemblerProject.get() : nullptr));
  colors_->Layout();
  // The holder is 250 high and 20 more are left below it, e.g. y 200 gives a total height of 470.
  totalHeight_ = y + 270;
}

bool ReportOptionsPanel::Save(GuiProject* project) {
  for (wxCheckBox* box : boxes_)
    project->SetReportFlag(box->GetLabel().utf8_str(), box->GetValue() ? 1 : 0);
  // The same rows go both to the project and to the option file, so the two hold one table.
  const std::vector<std::string> rows = colors_->EntryText();
  project->SetRepColors(rows);
  if (IniFile* ini = OptionFile()) {
    const char* section = colorTableSection(ColorTable::Report);
    // The section is cleared first so that rows of a longer earlier table don't survive; rows are
    // stored under keys "0", "1", ... in list order.
    ini->ClearSection(section);
    for (size_t i = 0; i < rows.size(); ++i) ini->SetString(section, std::to_string(i).c_str(), rows[i]);
  }
  return true;
}

ReportSelectionPanel::ReportSelectionPanel(wxWindow* parent, const wxRect& view,
                                           const std::vector<std::string>& titles,
                                           const std::vector<int>& enabled, int count,
                                           GuiProject* project, const wxFont* font)
    : ConfigPage(parent, view, project, font, nullptr, "reportselection") {
  count = std::min({count, static_cast<int>(titles.size()), static_cast<int>(enabled.size())});
  // std::max keeps a negative count from building a range that ends before its start; a count of 0
  // gives an empty tree.
  const std::vector<std::string> shown(titles.begin(), titles.begin() + std::max(0, count));
  tree_ = new CheckTree(this, shown, &PageFont(), wxPoint(10, 10));
  for (int i = 0; i < count; ++i)
    if (enabled[i]) tree_->Check(shown[i]);
  tree_->Refresh();
  all_ = new wxButton(this, wxID_ANY, "All", wxDefaultPosition, wxDefaultSize, 0,
                      wxDefaultValidator, "all");
  none_ = new wxButton(this, wxID_ANY, "None", wxDefaultPosition, wxDefaultSize, 0,
                       wxDefaultValidator, "none");
  all_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { tree_->CheckAll(); });
  none_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { tree_->ClearAll(); });
  // The page is laid out again on every resize; Skip lets other handlers see the event too.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Place(event.GetSize().x, event.GetSize().y);
    event.Skip();
  });
  Place(GetSize().x, GetSize().y);
}

// Both buttons take the best size of "None" and sit 10 pixels above the bottom edge; the tree
// fills the rest, e.g. 400 by 300 with buttons 25 high gives a 380 by 235 tree and the buttons at
// y 265. std::max keeps the tree's size at least 1 on a tiny page.
void ReportSelectionPanel::Place(int width, int height) {
  const wxSize b = none_->GetBestSize();
  tree_->SetSize(10, 10, std::max(1, width - 20), std::max(1, height - b.y - 40));
  all_->SetSize(10, height - b.y - 10, b.x, b.y);
  none_->SetSize(b.x + 20, height - b.y - 10, b.x, b.y);
}

bool ReportSelectionPanel::Save(GuiProject* project) {
  // Every title in the tree is written, not only the changed ones: any title missing from the
  // checked list is stored as 0.
  const std::vector<std::string> checked = tree_->CheckedEntries();
  for (const std::string& title : tree_->AllEntries()) {
    const bool on = std::find(checked.begin(), checked.end(), title) != checked.end();
    project->SetReportEnabled(title.c_str(), on ? 1 : 0);
  }
  return true;
}
