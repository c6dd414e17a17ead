/*
 * Builds the "Options" and "Structure bars" pages of the "Configure: Code Review" frame, and the
 * frame that joins them with the shared page setup and colour pages. Each page constructor reads
 * its keys through the cProjGet functions, turning a null text into an empty one. Each Save first
 * runs its Check, which on bad input shows a message, focuses the field and returns false. The
 * frame's SaveAndClose runs all three checks before the base class saves any page. The anonymous
 * helpers lay out label-and-control rows and centre each label on its control's height.
 */
#include "gui/repcfg/codereview.h"

#include <algorithm>
#include <sys/stat.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "gui/config/pagesetup.h"
#include "gui/config/syntaxcolors.h"
#include "gui/config/tabstrip.h"
#include "gui/inifile.h"
#include "gui/pages/reportspage.h"
#include "gui/project/guiproject.h"
#include "gui/services.h"
#include "lang/proj/lang_c_proj.h"

namespace {

// Save keeps the cover path here in the option file as well as in the project key, and removes it
// when the field is empty.
const char kCoverSection[] = "CRDEFUALTS";
const char kCoverKey[] = "cover";

// A key's text (the family default when the project has none).
std::string reviewKey(int (*get)(const char**)) {
  const char* value = nullptr;
  get(&value);
  // A null text from the getter becomes empty, so callers never see null.
  return value ? value : "";
}

// A yes/no key of the family: on when its text begins with "1".
bool reviewFlag(int (*get)(const char**)) { return reviewKey(get).rfind('1', 0) == 0; }
// Writes "1" or "0", the forms reviewFlag reads as on and off.
const char* reviewFlagText(const wxCheckBox* box) { return box->GetValue() ? "1" : "0"; }

std::string reviewText(const wxTextCtrl* field) { return std::string(field->GetValue().utf8_str()); }

// Strips only spaces and tabs, at both ends. For "  2.5\t", first is 2 and last is 4, giving
// substr(2, 3) = "2.5"; an all-blank text gives an empty string.
std::string reviewTrim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Digits with at most one '.', at least one digit, and a value above 0.
bool reviewPositiveNumber(const std::string& text) {
  // "0.5" and ".5" pass. "0", "0.0", ".", "1.2.3", "-1" and "1e3" fail; the last two fail on their
  // first non-digit.
  int digits = 0, dots = 0;
  bool nonZero = false;
  for (char c : text) {
    if (c == '.') {
      ++dots;
    } else if (c >= '0' && c <= '9') {
      ++digits;
      nonZero = nonZero || c != '0';
    } else {
      return false;
    }
  }
  return digits > 0 && dots <= 1 && nonZero;
}

// A label at (x, y) sized to its text in the parent's font (the toolkit
// would otherwise wrap it at the size it measured before the label took
// that font).
wxStaticText* reviewLabel(wxWindow* parent, const char* label, int x, int y) {
  // The 4 extra pixels of width leave a margin beyond the measured text.
  auto* text = new wxStaticText(parent, wxID_ANY, label, wxPoint(x, y));
  int width = 0, height = 0;
  parent->GetTextExtent(label, &width, &height);
  text->SetSize(width + 4, height);
  return text;
}

// A label with a text field to its right at (x, y), both together width
// wide (the field as wide as the rest; fieldWidth > 0: the field that wide).
wxTextCtrl* reviewField(wxWindow* parent, const char* label, const char* name, int x, int y, int width,
                        int fieldWidth = 0) {
  auto* text = reviewLabel(parent, label, x, y);
  const int fieldX = x + text->GetSize().x + 5;
  // With fieldWidth 0, the field takes what width leaves after the label and a 5-pixel gap, but at
  // least 20. For example, a 120-wide label at x 10 with width 400 puts the field at x 135, 275
  // wide.
  const int w = fieldWidth > 0 ? fieldWidth : std::max(width - (fieldX - x), 20);
  auto* field = new wxTextCtrl(parent, wxID_ANY, "", wxPoint(fieldX, y), wxSize(w, -1), 0,
                               wxDefaultValidator, name);
  // Moves the label down by half the height difference so it stands on the field's middle.
  text->Move(x, y + (field->GetSize().y - text->GetSize().y) / 2);
  return field;
}

// A label with a choice of the items to its right at (x, y).
wxChoice* reviewChoice(wxWindow* parent, const char* label, const char* name, int x, int y,
                       std::initializer_list<const char*> items, int choiceX) {
  auto* text = reviewLabel(parent, label, x, y);
  wxArrayString list;
  for (const char* item : items) list.Add(item);
  // The choice stands at choiceX, not just after its label, so choices with labels of different
  // widths line up.
  auto* choice = new wxChoice(parent, wxID_ANY, wxPoint(choiceX, y), wxDefaultSize, list, 0,
                              wxDefaultValidator, name);
  text->Move(x, y + (choice->GetSize().y - text->GetSize().y) / 2);
  return choice;
}

// Selects the stored text; a text the choice does not list is added, so
// that Save keeps it.
void selectText(wxChoice* choice, const std::string& text) {
  const wxString value = wxString::FromUTF8(text);
  // The match is case-sensitive. An empty text is not appended, so wxNOT_FOUND reaches
  // SetSelection and clears the selection.
  int at = choice->FindString(value, true);
  if (at == wxNOT_FOUND && !value.empty()) at = choice->Append(value);
  choice->SetSelection(at);
}

}  // namespace

// ---- Options ----

CodeReviewOptionsPanel::CodeReviewOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                                               const wxFont* font)
    : ConfigPage(parent, view, project, font, nullptr, "crOptions") {
  // Rows are h + 15 apart, where h is the field height; the two check boxes below are only h + 5
  // apart.
  cover_ = reviewField(this, "Cover sheet image:", "cover", 10, 10, 400);
  const int h = cover_->GetSize().y;
  // The button stands at x 415, 5 pixels past the cover field's right end (10 + 400), and is as
  // high as the field.
  browse_ = new wxButton(this, wxID_ANY, "...", wxPoint(415, 10), wxSize(20, h), wxBU_EXACTFIT,
                         wxDefaultValidator, "coverbrowse");
  classification_ = reviewField(this, "Classification Markings:", "classification", 10, 10 + h + 15, 400);
  headersFirst_ = new wxCheckBox(this, wxID_ANY, "Headers before associated source files",
                                 wxPoint(10, 10 + 2 * (h + 15)), wxDefaultSize, 0, wxDefaultValidator,
                                 "headersfirst");
  pdfPerFile_ = new wxCheckBox(this, wxID_ANY, "Pdf per file", wxPoint(10, 10 + 2 * (h + 15) + h + 5),
                               wxDefaultSize, 0, wxDefaultValidator, "pdfperfile");
  // ChangeValue fills the fields without sending a text-change event.
  cover_->ChangeValue(wxString::FromUTF8(reviewKey(cProjGetCrCoverSheetImage)));
  classification_->ChangeValue(wxString::FromUTF8(reviewKey(cProjGetCrClassification)));
  headersFirst_->SetValue(reviewFlag(cProjGetCrHeadersFirst));
  pdfPerFile_->SetValue(reviewFlag(cProjGetCrPdfPerFile));
  browse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseCover(); });
}

void CodeReviewOptionsPanel::ChooseCover() {
  const std::string current = reviewText(cover_);
  std::string directory;
  const size_t slash = current.find_last_of('/');
  // The chooser starts in the current path's directory: "/img/c.png" gives "/img", "/c.png" keeps
  // "/", and a name without a slash gives no directory.
  if (!current.empty() && slash != std::string::npos) directory = current.substr(0, slash == 0 ? 1 : slash);
  std::optional<std::string> chosen =
      guiServices().ChooseFile(this, "Cover sheet image", directory, "",
                               "PNG files (*.png)|*.png|all files (*.*)|*.*", wxFD_OPEN);
  // A cancelled chooser leaves the field as it was.
  if (chosen) cover_->ChangeValue(wxString::FromUTF8(*chosen));
}

bool CodeReviewOptionsPanel::Check() {
  const std::string cover = reviewText(cover_);
  struct stat st {};
  // An empty field is accepted. A named path must stat as a regular file, so a directory or a
  // missing file is refused.
  if (cover.empty() || (::stat(cover.c_str(), &st) == 0 && S_ISREG(st.st_mode))) return true;
  guiServices().MessageBox("Cover sheet image \"" + cover + "\" was not found.", "Code Review",
                           wxOK | wxICON_EXCLAMATION, wxGetTopLevelParent(this));
  cover_->SetFocus();
  return false;
}

bool CodeReviewOptionsPanel::Save(GuiProject*) {
  // Nothing is stored when the check fails.
  if (!Check()) return false;
  const std::string cover = reviewText(cover_);
  // Uses the page's project_, not the argument, to reach the option file; without a project, only
  // the project key is written.
  IniFile* ini = project_ ? project_->optionFile : nullptr;
  if (!cover.empty()) {
    cProjSetCrCoverSheetImage(cover.c_str());
    if (ini) ini->SetString(kCoverSection, kCoverKey, cover);
  } else {
    // An empty field clears the key with null and drops the remembered cover.
    cProjSetCrCoverSheetImage(nullptr);
    if (ini) ini->RemoveKey(kCoverSection, kCoverKey);
  }
  const std::string classification = reviewText(classification_);
  // An empty classification is passed as null, not as an empty string.
  cProjSetCrClassification(classification.empty() ? nullptr : classification.c_str());
  cProjSetCrHeadersFirst(reviewFlagText(headersFirst_));
  cProjSetCrPdfPerFile(reviewFlagText(pdfPerFile_));
  return true;
}

// ---- Structure bars ----

StructureBarsPanel::StructureBarsPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                                       const wxFont* font)
    : ConfigPage(parent, view, project, font, nullptr, "crBars") {
  int y = RowUnit() + 5;
  show_ = new wxCheckBox(this, wxID_ANY, "Show structure bars", wxPoint(10, y), wxDefaultSize, 0,
                         wxDefaultValidator, "showbars");
  y += show_->GetSize().y + 10;
  // The choices and fields stand in one column right of the widest label.
  int labelWidth = 0;
  // The four labels are measured so that every control can share one x.
  for (const char* label : {"Horizontal type", "Color type", "Width:", "Separation:"}) {
    int w = 0, h = 0;
    GetTextExtent(label, &w, &h);
    labelWidth = std::max(labelWidth, w);
  }
  // Controls start 10 pixels past the widest label, whose row begins at 20.
  const int controlX = 20 + labelWidth + 10;
  horizontal_ = reviewChoice(this, "Horizontal type", "horizontal", 20, y, {"none", "narrow", "wide"}, controlX);
  const int choiceWidth = horizontal_->GetSize().x;
  // Every row below advances by the choice height plus 10.
  const int step = horizontal_->GetSize().y + 10;
  y += step;
  color_ = reviewChoice(this, "Color type", "colortype", 20, y, {"black", "grayscale", "color"}, controlX);
  // Takes the first choice's width so the column keeps one width.
  color_->SetSize(choiceWidth, -1);
  y += step;
  const int fieldLabelX = 20;
  // Width 0 with choiceWidth makes the field as wide as the choices. The Move then puts it into
  // their column and leaves the label at 20.
  width_ = reviewField(this, "Width:", "width", fieldLabelX, y, 0, choiceWidth);
  width_->Move(controlX, y);
  y += step;
  separation_ = reviewField(this, "Separation:", "separation", fieldLabelX, y, 0, choiceWidth);
  separation_->Move(controlX, y);
  y += step;
  gutter_ = new wxCheckBox(this, wxID_ANY, "Show structure bar gutter", wxPoint(20, y), wxDefaultSize, 0,
                           wxDefaultValidator, "gutter");

  show_->SetValue(reviewFlag(cProjGetCrStructureBars));
  selectText(horizontal_, reviewKey(cProjGetCrStructureBarHoriz));
  selectText(color_, reviewKey(cProjGetCrStructureBarColor));
  width_->ChangeValue(wxString::FromUTF8(reviewKey(cProjGetCrStructureBarWidth)));
  separation_->ChangeValue(wxString::FromUTF8(reviewKey(cProjGetCrStructureBarSeparation)));
  gutter_->SetValue(reviewFlag(cProjGetCrStructureBarGutter));
  // Runs once before the binding so the starting state follows the loaded check box.
  ApplyEnabling();
  show_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplyEnabling(); });
}

void StructureBarsPanel::ApplyEnabling() {
  const bool on = show_->GetValue();
  for (wxWindow* control : {static_cast<wxWindow*>(horizontal_), static_cast<wxWindow*>(color_),
                            static_cast<wxWindow*>(width_), static_cast<wxWindow*>(separation_),
                            static_cast<wxWindow*>(gutter_)})
    control->Enable(on);
}

bool StructureBarsPanel::Check() {
  // Stops at the first bad field, checking Width before Separation.
  for (auto [field, label] : {std::pair{width_, "Width"}, std::pair{separation_, "Separation"}}) {
    // The text is trimmed before testing, so " 3 " passes; the message quotes the untrimmed text.
    const std::string text = reviewTrim(reviewText(field));
    if (text.empty() || reviewPositiveNumber(text)) continue;
    guiServices().MessageBox(std::string(label) + " must be a number above 0, not \"" + reviewText(field) + "\".",
                             "Structure bars", wxOK | wxICON_EXCLAMATION, wxGetTopLevelParent(this));
    field->SetFocus();
    return false;
  }
  return true;
}

bool StructureBarsPanel::Save(GuiProject*) {
  if (!Check()) return false;
  cProjSetCrStructureBars(reviewFlagText(show_));
  // An unselected choice writes its empty selection text.
  cProjSetCrStructureBarHoriz(horizontal_->GetStringSelection().utf8_str());
  cProjSetCrStructureBarColor(color_->GetStringSelection().utf8_str());
  const std::string width = reviewTrim(reviewText(width_));
  // An empty field leaves the stored key as it was, unlike the cover and classification fields,
  // which an empty field clears.
  if (!width.empty()) cProjSetCrStructureBarWidth(width.c_str());
  const std::string separation = reviewTrim(reviewText(separation_));
  if (!separation.empty()) cProjSetCrStructureBarSeparation(separation.c_str());
  cProjSetCrStructureBarGutter(reviewFlagText(gutter_));
  return true;
}

// ---- the frame ----

CodeReviewConfigFrame::CodeReviewConfigFrame(wxWindow* parent, int initialTab, GuiProject* project,
                                             const wxFont* font)
    : ConfigFrame(parent, "Configure: Code Review", project, font) {
  // Read before any tab is added, and used in the height sum below.
  const int viewTopAtStart = ViewRect().y;
  AddTab(1, "Options");
  AddTab(2, "Formatting");
  AddTab(3, "Colors");
  AddTab(4, "Structure bars");
  // All four tabs exist before the pages are built, and each page is attached to its tab number.
  options_ = new CodeReviewOptionsPanel(BasePanel(), ViewRect(), project, &FrameFont());
  AttachPage(1, options_);
  formatting_ = new PageSetupPanel(BasePanel(), ViewRect(), project, &FrameFont(), PageKeyFamily::CodeReview);
  AttachPage(2, formatting_);
  colors_ = new SyntaxColorsPanel(BasePanel(), ViewRect(), project, &FrameFont(), ColorTable::CodeReview);
  AttachPage(3, colors_);
  bars_ = new StructureBarsPanel(BasePanel(), ViewRect(), project, &FrameFont());
  AttachPage(4, bars_);
  // As high as the page setup needs: the frame grows with the font.
  const int height = formatting_->ContentHeight() + CancelButton()->GetSize().y + viewTopAtStart + 75;
  Finish(initialTab, 640, height, true);
}

bool CodeReviewConfigFrame::SaveAndClose() {
  // Every page is checked before the first one stores anything.
  if (!options_->Check()) {
    Tabs()->SetTabSelection(1);
    return false;
  }
  // Each of these five page setup fields must be a non-negative number before anything is stored.
  const wxTextCtrl* numbers[] = {formatting_->Top(), formatting_->Bottom(), formatting_->Left(),
                                 formatting_->Right(), formatting_->TabSize()};
  for (const wxTextCtrl* field : numbers) {
    if (isNonNegativeNumber(reviewText(field))) continue;
    Tabs()->SetTabSelection(2);
    formatting_->Save(project_);  // refuses with its own message, storing nothing
    return false;
  }
  if (!bars_->Check()) {
    Tabs()->SetTabSelection(4);
    return false;
  }
  // Only now does the base class save the pages. The Save calls of Options and Structure bars
  // rerun their checks, which pass again.
  return ConfigFrame::SaveAndClose();
}

void installCodeReviewConfigOpener() {
  setReportConfigOpener(kReportCodeReview, [](wxWindow* parent, IniFile*, GuiProject* project,
                                              const wxFont& font) {
    // Each call builds a new frame; no open frame is looked up or reused.
    new CodeReviewConfigFrame(parent, 1, project, &font);
  });
}
