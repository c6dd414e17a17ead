/*
 * Shows one colour table in a ColorList with two buttons beside it. The constructor fills the list
 * with the table's current rows, and "Reset to Defaults" swaps in the default rows without storing
 * them. Save passes the list's text to saveColorTable, the one place the table is written. OnSize
 * lays the list out first and then places the buttons from its resulting size.
 */
#include "gui/config/syntaxcolors.h"

#include <wx/button.h>

#include "gui/project/guiproject.h"
#include "gui/widgets/colorlist.h"

namespace {

std::vector<std::string> tableForEditing(ColorTable table, bool defaults) {
  // The flag picks the default rows (true) or the current rows (false); any table other than
  // Navigational gets the Code Review rows.
  return table == ColorTable::Navigational ? navigationalColorsForEditing(defaults)
                                           : codeReviewColorsForEditing(defaults);
}

}  // namespace

SyntaxColorsPanel::SyntaxColorsPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                                     const wxFont* font, ColorTable table)
    : ConfigPage(parent, view, project, font, nullptr, "syntaxcolors"), table_(table) {
  change_ = new wxButton(this, wxID_ANY, "Change Color", wxDefaultPosition, wxDefaultSize, 0,
                         wxDefaultValidator, "change_color");
  reset_ = new wxButton(this, wxID_ANY, "Reset to Defaults", wxDefaultPosition, wxDefaultSize, 0,
                        wxDefaultValidator, "reset_colors");
  list_ = new ColorList(this, &font_);
  list_->SetEntries(tableForEditing(table_, false));
  list_->Layout();

  change_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { list_->ChooseColour(); });
  reset_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ResetToDefaults(); });
  Bind(wxEVT_SIZE, &SyntaxColorsPanel::OnSize, this);
}

bool SyntaxColorsPanel::Save(GuiProject*) {
  // An absent project passes no option file, so only the table's key is written.
  saveColorTable(table_, list_->EntryText(), project_ ? project_->optionFile : nullptr);
  return true;
}

void SyntaxColorsPanel::ResetToDefaults() {
  list_->SetEntries(tableForEditing(table_, true));
  list_->Layout();
  list_->SelectRow(0);
  list_->VerticalScrollBar()->SetThumbPosition(0);
  list_->HorizontalScrollBar()->SetThumbPosition(0);
  list_->UpdateScrollBars();
  Refresh();
}

void SyntaxColorsPanel::OnSize(wxSizeEvent& event) {
  list_->Layout();
  const wxSize size = list_->GetSize();
  change_->Move(size.x + 40, 40);
  // Reset sits one row unit plus 10 pixels above the list's bottom, Change Color 40 pixels below
  // the top.
  reset_->Move(size.x + 40, size.y - RowUnit() - 10);
  event.Skip();
}
