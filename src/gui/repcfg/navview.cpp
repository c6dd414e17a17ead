/*
 * Builds the configuration frame for the navigational source view, with Options, Graphics and
 * Colors pages. The Options and Graphics pages read their settings through the cProj getters,
 * validate their text fields in Check, and write through the setters in Save. The frame's
 * SaveAndClose checks both pages before the base class saves any page. A file-scope pointer
 * records the registered frame, so the opener reuses and raises it instead of creating a second
 * one. navFieldNumber parses every numeric field on both pages.
 */
#include "gui/repcfg/navview.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "gui/config/syntaxcolors.h"
#include "gui/config/tabstrip.h"
#include "gui/desktop.h"
#include "gui/pages/reportspage.h"
#include "gui/project/guiproject.h"
#include "gui/repcfg/graphsettings.h"
#include "gui/repcfg/labels.h"
#include "gui/services.h"
#include "kdb/objects/kdb_filter.h"
#include "lang/proj/lang_c_proj.h"

namespace {

const char kNavTitle[] = "Configure: Navigational/Maintenance view of Source (HTML)";
const char kTabSizeLabel[] = "Tab Size in source annotation:";
const char kAllEntities[] = "All entities";
const int kDefaultTabSize = 8;
const int kLimitFieldWidth = 75;

NavViewConfigFrame* gOpenNavFrame = nullptr;

// Returns 0 when the getter leaves its argument unchanged.
int navKey(int (*get)(int*)) {
  int value = 0;
  get(&value);
  return value;
}

std::string navText(const wxTextCtrl* field) { return std::string(field->GetValue().utf8_str()); }

wxString navDecimal(int value) { return wxString::Format("%d", value); }

wxCheckBox* navBox(wxWindow* parent, const wxString& label, int x, int y, bool on, const char* name) {
  auto* box = new wxCheckBox(parent, wxID_ANY, label, wxPoint(x, y), wxDefaultSize, 0, wxDefaultValidator,
                             name);
  box->SetValue(on);
  return box;
}

// The message of a refused field: it names the field by its label; the
// field takes the focus, and what the user typed stays.
void refuseField(wxTextCtrl* field, const std::string& text, const std::string& title) {
  // The message ends with the field's current text in quotes, so the user sees what was refused.
  guiServices().MessageBox(text + ", not \"" + navText(field) + "\".", title, wxOK | wxICON_EXCLAMATION,
                           wxGetTopLevelParent(field));
  field->SetFocus();
}

}  // namespace

// Returns the value of text that, after trimming spaces, tabs and line breaks, is only decimal
// digits; anything else gives -1. " 42 " gives 42, while blank text, "4 2", "-3" and "2147483648"
// give -1.
int navFieldNumber(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return -1;
  const std::string digits = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  long long value = 0;
  for (unsigned char c : digits) {
    if (!std::isdigit(c)) return -1;
    value = value * 10 + (c - '0');
    // Checked after each digit, so value is at most INT_MAX before the next multiply and the long
    // long cannot overflow.
    if (value > INT_MAX) return -1;
  }
  return static_cast<int>(value);
}

// ---- Options ----

OptionsPanel::OptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font)
    : ConfigPage(parent, view, project, font, nullptr, "navOptions") {
  // Rows sit at multiples of the page's row unit, with small extra gaps.
  const int u = RowUnit();
  localVars_ = navBox(this, "Include Local Variables", 5, 5, navKey(cProjGetZpLocalVars) != 0, "localvars");
  color_ = navBox(this, "Colorize source files ", 5, 2 * u + 10, navKey(cProjGetZpColor) != 0, "colorize");
  lineNumbers_ = navBox(this, "Display line number in source files", 5, 3 * u + 15,
                        navKey(cProjGetZpLinenum) != 0, "linenumbers");

  wxStaticText* tabLabel = pageLabel(this, kTabSizeLabel, wxPoint(5, 4 * u + 20));
  tabSize_ = new wxTextCtrl(this, wxID_ANY, navDecimal(navKey(cProjGetZpTabsize)),
                            wxPoint(5 + tabLabel->GetSize().x + 5, 4 * u + 20), wxSize(60, -1), 0,
                            wxDefaultValidator, "tabsize");
  // The label moves after the field exists, so it can be centred on the field's height.
  tabLabel->Move(5, 4 * u + 20 + (tabSize_->GetSize().y - tabLabel->GetSize().y) / 2);

  wxStaticText* filterLabel = pageLabel(this, "Initial filter list:", wxPoint(5, 7 * u + 35));
  wxArrayString items;
  for (const std::string& name : createFilterChoices()) items.Add(wxString::FromUTF8(name));
  filter_ = new wxChoice(this, wxID_ANY, wxPoint(5 + filterLabel->GetSize().x + 5, 7 * u + 35), wxDefaultSize,
                         items, 0, wxDefaultValidator, "filterlist");
  filterLabel->Move(5, 7 * u + 35 + (filter_->GetSize().y - filterLabel->GetSize().y) / 2);
  const int start = navKey(cProjGetZpStartOpen);
  // A stored index outside the list selects 0, "All entities".
  filter_->SetSelection(start >= 0 && start < static_cast<int>(filter_->GetCount()) ? start : 0);
}

std::vector<std::string> OptionsPanel::createFilterChoices() {
  // "All entities" takes index 0, so a stored index i above 0 names filter i-1 in filterList's
  // order.
  std::vector<std::string> items{kAllEntities};
  KdbFilter** filters = nullptr;
  int count = 0;
  filterList(&filters, &count, 0);
  for (int i = 0; i < count && filters; ++i) {
    const char* name = filterName(filters[i]);
    // A null name becomes an empty string so the list stays aligned with the filter indices.
    items.emplace_back(name ? name : "");
  }
  return items;
}

bool OptionsPanel::Check() {
  const std::string text = navText(tabSize_);
  // Blank text is accepted, and Save then writes the default 8. Otherwise the text must be a whole
  // number above 0, so "0" and "8x" are refused.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos || navFieldNumber(text) > 0) return true;
  refuseField(tabSize_, std::string("\"") + kTabSizeLabel + "\" must be a whole number above 0",
              "Invalid Tab Size");
  return false;
}

bool OptionsPanel::Save(GuiProject*) {
  if (!Check()) return false;
  cProjSetZpLocalVars(localVars_->GetValue() ? 1 : 0);
  cProjSetZpColor(color_->GetValue() ? 1 : 0);
  cProjSetZpLinenum(lineNumbers_->GetValue() ? 1 : 0);
  const int tabSize = navFieldNumber(navText(tabSize_));
  // Blank text parses to -1 here, so the default 8 is stored.
  cProjSetZpTabsize(tabSize > 0 ? tabSize : kDefaultTabSize);
  // A choice with no selection (-1) is stored as 0.
  cProjSetZpStartOpen(std::max(0, filter_->GetSelection()));
  return true;
}

// ---- Graphics ----

GraphicsPanel::GraphicsPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font)
    : ConfigPage(parent, view, project, font, nullptr, "navGraphics") {
  const int t = RowUnit();
  generate_ = navBox(this, "Generate graphics", 5, 5, navKey(cProjGetZpGraphics) != 0, "generategraphics");
  int y = 5 + 2 * (5 + t);
  pageLabel(this, "Generate Selected Graphical Views", wxPoint(5, y));

  CProjGraphicsChoice* choices = nullptr;
  int count = 0;
  cProjGetZpGraphicsChoices(&choices, &count);
  std::vector<bool> selected;
  for (int i = 0; i < count && choices; ++i) {
    // The names are copied into std::string before the getter's array is freed below.
    viewNames_.emplace_back(choices[i].name ? choices[i].name : "");
    selected.push_back(choices[i].selected != 0);
  }
  cProjFreeZpGraphicsChoices(choices, count);
  // Every configured view gets its box: a longer list than the frame was
  // laid out for adds rows and the frame grows with them.
  int m = 0;
  for (size_t i = 0; i < viewNames_.size(); ++i) {
    wxCheckBox* box = navBox(this, wxString::FromUTF8(viewNames_[i]), 0, 0, selected[i], "view");
    m = std::max(m, box->GetBestSize().x);
    viewBoxes_.push_back(box);
  }
  y += 5 + t;
  for (size_t i = 0; i < viewBoxes_.size(); ++i) {
    // Four boxes per row, each as wide as the widest, with box i at x = 15 + (i % 4)(m + 10). With
    // six views, boxes 0–3 share one row and boxes 4–5 the next.
    viewBoxes_[i]->SetSize(15 + static_cast<int>(i % 4) * (m + 10), y, m, -1);
    if (i % 4 == 3) y += 5 + t;
  }

  y += 2 * (5 + t);
  wxStaticText* typeLabel = pageLabel(this, "Output File Type:", wxPoint(5, y));
  wxArrayString types;
  types.Add("jpg");
  types.Add("png");
  fileType_ = new wxChoice(this, wxID_ANY, wxPoint(5 + typeLabel->GetSize().x + 5, y), wxDefaultSize, types, 0,
                           wxDefaultValidator, "filetype");
  typeLabel->Move(5, y + (fileType_->GetSize().y - typeLabel->GetSize().y) / 2);
  const char* type = nullptr;
  cProjGetZpGraphicsFileType(&type);
  const wxString stored = wxString::FromUTF8(type ? type : "png");
  // The search ignores case, so a stored "PNG" matches "png" without adding an entry.
  int at = fileType_->FindString(stored, false);
  // A type the list does not offer is kept as stored, so that Save does not
  // replace it behind the user's back.
  if (at == wxNOT_FOUND) at = stored.empty() ? fileType_->FindString("png") : fileType_->Append(stored);
  fileType_->SetSelection(at);

  y += 2 * (5 + t);
  pageLabel(this, "Graphics Limitations", wxPoint(5, y));
  int aw = 0, ah = 0;
  GetTextExtent("Maximum Area:", &aw, &ah);
  const auto limitRow = [&](const char* label, const char* name, int (*get)(int*)) {
    y += t + 10;
    // Each label sits half a text height lower than its field's top to line up with the field's
    // text.
    pageLabel(this, label, wxPoint(25, y + ah / 2));
    return new wxTextCtrl(this, wxID_ANY, navDecimal(navKey(get)), wxPoint(aw + 35, y),
                          wxSize(kLimitFieldWidth, -1), 0, wxDefaultValidator, name);
  };
  limitX_ = limitRow("Maximum X:", "limitx", cProjGetZpGraphicsLimitX);
  limitY_ = limitRow("Maximum Y:", "limity", cProjGetZpGraphicsLimitY);
  limitArea_ = limitRow("Maximum Area:", "limitarea", cProjGetZpGraphicsLimitArea);

  y += 15 + t;
  advanced_ = new wxButton(this, wxID_ANY, "Advanced...", wxPoint(25, y), wxDefaultSize, 0, wxDefaultValidator,
                           "advanced");
  // The frame reads this height through ContentHeight to size itself.
  contentHeight_ = y + t + 17;

  // Applied once before the binding so the initial state matches the stored generate flag.
  ApplyEnabling();
  generate_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplyEnabling(); });
  advanced_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenAdvanced(); });
}

void GraphicsPanel::ApplyEnabling() {
  const bool on = generate_->GetValue();
  // Every child except the generate box follows it: labels, view boxes, the file type, the limit
  // fields and Advanced.
  for (wxWindow* child : GetChildren())
    if (child != generate_) child->Enable(on);
}

void GraphicsPanel::OpenAdvanced() {
  IniFile* ini = project_ ? project_->optionFile : nullptr;
  // A local object, so the dialog is destroyed when this method returns.
  GraphicalSettingsDialog dialog(wxGetTopLevelParent(this), project_, &PageFont(), ini, 1);
}

bool GraphicsPanel::Check() {
  // The first failing field, in the order X, Y, Area, is reported. Blank text is refused here,
  // unlike the tab size.
  for (wxTextCtrl* field : {limitX_, limitY_, limitArea_}) {
    if (navFieldNumber(navText(field)) >= 0) continue;
    const char* label = field == limitX_ ? "Maximum X:" : field == limitY_ ? "Maximum Y:" : "Maximum Area:";
    refuseField(field, std::string("\"") + label + "\" must be a whole number of 0 or more",
                "Invalid Graphics Limitation");
    return false;
  }
  return true;
}

bool GraphicsPanel::Save(GuiProject*) {
  if (!Check()) return false;
  cProjSetZpGraphics(generate_->GetValue() ? 1 : 0);
  std::vector<CProjGraphicsChoice> choices;
  for (size_t i = 0; i < viewBoxes_.size(); ++i)
    choices.push_back({viewNames_[i].c_str(), viewBoxes_[i]->GetValue() ? 1 : 0});
  cProjSetZpGraphicsChoices(choices.data(), static_cast<int>(choices.size()));
  cProjSetZpGraphicsFileType(fileType_->GetStringSelection().utf8_str());
  // Check has already ensured each parsed value is 0 or more.
  cProjSetZpGraphicsLimitX(navFieldNumber(navText(limitX_)));
  cProjSetZpGraphicsLimitY(navFieldNumber(navText(limitY_)));
  cProjSetZpGraphicsLimitArea(navFieldNumber(navText(limitArea_)));
  return true;
}

// ---- the frame ----

NavViewConfigFrame::NavViewConfigFrame(wxWindow* parent, int initialTab, GuiProject* project,
                                       const wxFont* font)
    : ConfigFrame(parent, kNavTitle, project, font) {
  // Read before any tab is added, and used below to size the height.
  const int viewTopAtStart = ViewRect().y;
  AddTab(1, "Options");
  AddTab(4, "Graphics");
  AddTab(5, "Colors");
  options_ = new OptionsPanel(BasePanel(), ViewRect(), project, &FrameFont());
  AttachPage(1, options_);
  graphics_ = new GraphicsPanel(BasePanel(), ViewRect(), project, &FrameFont());
  AttachPage(4, graphics_);
  colors_ = new SyntaxColorsPanel(BasePanel(), ViewRect(), project, &FrameFont(), ColorTable::Navigational);
  AttachPage(5, colors_);
  // As high as the graphics page needs, within the screen.
  int x = 0, y = 0, width = 640;
  // The frame is as tall as the graphics page's content plus the view's top, the cancel button and
  // margins, before keepWindowOnScreen limits it.
  int height = graphics_->ContentHeight() + viewTopAtStart + CancelButton()->GetSize().y + 75;
  keepWindowOnScreen(&x, &y, &width, &height, project ? project->optionFile : nullptr);
  Finish(initialTab, 640, height, false);
}

// A frame deleted without its close (with its parent) leaves no dangling
// registration behind.
NavViewConfigFrame::~NavViewConfigFrame() { Unregister(); }

bool NavViewConfigFrame::SaveAndClose() {
  // Every page is checked before the first one stores anything.
  if (!options_->Check()) {
    Tabs()->SetTabSelection(1);
    // Focus is set again after the tab switch, so that the tab-size field on the now-visible page
    // holds it.
    options_->TabSize()->SetFocus();
    return false;
  }
  if (!graphics_->Check()) {
    // The refused graphics field already got the focus from refuseField.
    Tabs()->SetTabSelection(4);
    return false;
  }
  return ConfigFrame::SaveAndClose();
}

void NavViewConfigFrame::Register() { gOpenNavFrame = this; }

void NavViewConfigFrame::Unregister() {
  // Clears the pointer only when this frame is the registered one, so another frame's registration
  // survives.
  if (gOpenNavFrame == this) gOpenNavFrame = nullptr;
}

NavViewConfigFrame* OpenNavViewFrame() { return gOpenNavFrame; }

void installNavViewConfigOpener() {
  setReportConfigOpener(kReportNavView, [](wxWindow* parent, IniFile*, GuiProject* project, const wxFont& font) {
    // A frame is created only when none is registered. Then the registered frame is shown and
    // raised, so a second Configure brings the open frame forward.
    if (!OpenNavViewFrame()) new NavViewConfigFrame(parent, 1, project, &font);
    if (NavViewConfigFrame* frame = OpenNavViewFrame()) {
      frame->Show();
      frame->Raise();
    }
  });
}
