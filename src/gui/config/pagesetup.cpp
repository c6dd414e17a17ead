#include "gui/config/pagesetup.h"

#include <cctype>

#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "gui/services.h"
#include "lang/proj/lang_c_proj.h"

const char* const kPaperSizes[] = {
    "a0", "a1", "a2", "a3", "a4", "a5", "a6", "b5", "broadsheet", "executive", "ledger", "legal",
    "letter", "tabloid", "us-a-size", "us-b-size", "us-c-size", "us-d-size", "us-e-size",
};
const int kPaperSizeCount = static_cast<int>(sizeof kPaperSizes / sizeof kPaperSizes[0]);

namespace {

const char* const kOrientations[] = {"Portrait", "Landscape"};
const int kFieldWidth = 80;

// The seven keys of one family, in the order Save writes them: paper size,
// orientation, top, bottom, left, right margin, tab size.
using KeyGet = int (*)(const char**);
using KeySet = int (*)(const char*);
struct PageKey {
  KeyGet get;
  KeySet set;
};
const PageKey kApiDocKeys[7] = {
    {cProjGetApidocPageSize, cProjSetApidocPageSize},
    {cProjGetApidocPageOrientation, cProjSetApidocPageOrientation},
    {cProjGetApidocMarginTop, cProjSetApidocMarginTop},
    {cProjGetApidocMarginBottom, cProjSetApidocMarginBottom},
    {cProjGetApidocMarginLeft, cProjSetApidocMarginLeft},
    {cProjGetApidocMarginRight, cProjSetApidocMarginRight},
    {cProjGetApidocTabsize, cProjSetApidocTabsize},
};
const PageKey kCodeReviewKeys[7] = {
    {cProjGetCrPageSize, cProjSetCrPageSize},
    {cProjGetCrPageOrientation, cProjSetCrPageOrientation},
    {cProjGetCrMarginTop, cProjSetCrMarginTop},
    {cProjGetCrMarginBottom, cProjSetCrMarginBottom},
    {cProjGetCrMarginLeft, cProjSetCrMarginLeft},
    {cProjGetCrMarginRight, cProjSetCrMarginRight},
    {cProjGetCrTabsize, cProjSetCrTabsize},
};

const PageKey* familyKeys(PageKeyFamily family) {
  return family == PageKeyFamily::ApiDoc ? kApiDocKeys : kCodeReviewKeys;
}

// The key's value (its family default when the project has none).
wxString keyText(const PageKey& key) {
  const char* value = nullptr;
  key.get(&value);
  return wxString::FromUTF8(value ? value : "");
}

std::string fieldText(const wxTextCtrl* field) { return std::string(field->GetValue().utf8_str()); }

// A label at the position, sized to its text in the parent's font (the
// toolkit would otherwise wrap it at the size it measured before the label
// took that font).
wxStaticText* pageLabel(wxWindow* parent, const char* label, const wxPoint& at) {
  auto* text = new wxStaticText(parent, wxID_ANY, label, at);
  int width = 0, height = 0;
  parent->GetTextExtent(label, &width, &height);
  text->SetSize(width + 4, height);
  return text;
}

// A label with a text field to its right at (x, y); the width of both.
wxTextCtrl* labelledField(wxWindow* parent, const char* label, const char* name, int x, int y,
                          const char* initial, wxStaticText** labelOut, int* width) {
  auto* text = pageLabel(parent, label, wxPoint(x, y));
  const int fieldX = x + text->GetSize().x + 5;
  auto* field = new wxTextCtrl(parent, wxID_ANY, initial, wxPoint(fieldX, y),
                               wxSize(kFieldWidth, -1), 0, wxDefaultValidator, name);
  // The label stands on the field's middle line.
  text->Move(x, y + (field->GetSize().y - text->GetSize().y) / 2);
  *labelOut = text;
  *width = fieldX - x + field->GetSize().x;
  return field;
}

}  // namespace

bool isNonNegativeNumber(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  int digits = 0, points = 0;
  for (size_t i = begin; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isdigit(c)) {
      ++digits;
    } else if (c == '.') {
      if (++points > 1) return false;
    } else {
      return false;
    }
  }
  return digits > 0;
}

PageSetupPanel::PageSetupPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                               const wxFont* font, PageKeyFamily family)
    : ConfigPage(parent, view, project, font, nullptr, "pagesetup"), family_(family) {
  const PageKey* keys = familyKeys(family);
  const int u = RowUnit();

  // 1. The paper size. A stored size the list lacks is added to it, so
  // that it is shown and written back as it was.
  auto* sizeLabel = pageLabel(this, "Page size:", wxPoint(5, 5));
  wxArrayString sizes;
  for (int i = 0; i < kPaperSizeCount; ++i) sizes.Add(kPaperSizes[i]);
  pageSize_ = new wxChoice(this, wxID_ANY, wxPoint(5 + sizeLabel->GetSize().x + 5, 5),
                           wxDefaultSize, sizes, 0, wxDefaultValidator, "pagesize");
  sizeLabel->Move(5, 5 + (pageSize_->GetSize().y - sizeLabel->GetSize().y) / 2);
  const wxString storedSize = keyText(keys[0]);
  int sizeIndex = pageSize_->FindString(storedSize, true);
  if (sizeIndex == wxNOT_FOUND && !storedSize.empty()) sizeIndex = pageSize_->Append(storedSize);
  if (sizeIndex != wxNOT_FOUND) pageSize_->SetSelection(sizeIndex);

  // 2. The orientation; a stored text of neither button selects the
  // family's default.
  int y = pageSize_->GetSize().y + 15;
  auto* orientationLabel = pageLabel(this, "Orientation:", wxPoint(5, y + u / 2));
  wxArrayString orientations;
  for (const char* o : kOrientations) orientations.Add(o);
  orientation_ = new wxRadioBox(this, wxID_ANY, "", wxPoint(orientationLabel->GetSize().x + 10, y),
                                wxDefaultSize, orientations, 2, wxRA_SPECIFY_COLS,
                                wxDefaultValidator, "orientation");
  const wxString storedOrientation = keyText(keys[1]);
  int orientationIndex = orientation_->FindString(storedOrientation, true);
  if (orientationIndex == wxNOT_FOUND) orientationIndex = family == PageKeyFamily::ApiDoc ? 0 : 1;
  orientation_->SetSelection(orientationIndex);
  y += orientation_->GetSize().y + 10;

  // 3-6. The margins, two to a row.
  auto* margins = pageLabel(this, "Margins", wxPoint(5, y));
  y += margins->GetSize().y + 5;
  wxStaticText *topLabel, *bottomLabel, *leftLabel, *rightLabel, *tabLabel;
  int topWidth = 0, bottomWidth = 0, leftWidth = 0, rightWidth = 0, tabWidth = 0;
  top_ = labelledField(this, "Top ", "top", 10, y, "0.500", &topLabel, &topWidth);
  bottom_ = labelledField(this, "Bottom", "bottom", topWidth + 20, y, "0.500", &bottomLabel,
                          &bottomWidth);
  y += top_->GetSize().y + 10;
  left_ = labelledField(this, "Left", "left", 10, y, "0.500", &leftLabel, &leftWidth);
  right_ = labelledField(this, "Right", "right", bottomWidth + 20, y, "0.500", &rightLabel,
                         &rightWidth);
  top_->SetValue(keyText(keys[2]));
  bottom_->SetValue(keyText(keys[3]));
  left_->SetValue(keyText(keys[4]));
  right_->SetValue(keyText(keys[5]));
  y += left_->GetSize().y + 35;

  // 7-8. The tab size.
  tabSize_ = labelledField(this, "Tab Size:", "tabsize", 5, y, "8.000", &tabLabel, &tabWidth);
  tabSize_->SetValue(keyText(keys[6]));
  contentHeight_ = y + tabSize_->GetSize().y + 5;

  // 9. The ApiDoc frame shows the page empty.
  if (family == PageKeyFamily::ApiDoc) {
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             sizeLabel, pageSize_, orientationLabel, orientation_, margins, topLabel, top_,
             bottomLabel, bottom_, leftLabel, left_, rightLabel, right_, tabLabel, tabSize_})
      w->Hide();
  }
}

bool PageSetupPanel::Save(GuiProject*) {
  // The fields the user edits must hold numbers; the hidden ApiDoc fields
  // carry the loaded values back untouched.
  if (family_ == PageKeyFamily::CodeReview) {
    const std::pair<wxTextCtrl*, const char*> fields[] = {
        {top_, "Top margin"},   {bottom_, "Bottom margin"}, {left_, "Left margin"},
        {right_, "Right margin"}, {tabSize_, "Tab size"}};
    for (const auto& [field, what] : fields) {
      const std::string text = fieldText(field);
      if (isNonNegativeNumber(text)) continue;
      guiServices().MessageBox(std::string(what) + " must be a number of 0 or more, not \"" +
                                   text + "\".",
                               "Page Setup", wxOK | wxICON_EXCLAMATION, wxGetTopLevelParent(this));
      field->SetFocus();
      return false;
    }
  }
  const PageKey* keys = familyKeys(family_);
  keys[0].set(pageSize_->GetStringSelection().utf8_str());
  keys[1].set(orientation_->GetStringSelection().utf8_str());
  keys[2].set(fieldText(top_).c_str());
  keys[3].set(fieldText(bottom_).c_str());
  keys[4].set(fieldText(left_).c_str());
  keys[5].set(fieldText(right_).c_str());
  keys[6].set(fieldText(tabSize_).c_str());
  return true;
}
