/*
 * Edits section OPTIONS of the option file through two tab pages inside a modal dialog. The dialog
 * builds a TabStrip, the BrowsersPage (two program fields with file pickers) and the OptionsPage
 * (a check box and a level choice), each loading its values from the IniFile in its constructor,
 * then blocks in ShowModal. Okay first runs each non-blank browser text through
 * browserProgramFound. Only when both pass does it call Save, which has each page write its keys.
 * Cancel and the close box end without writing, and writing to disk is left to the IniFile.
 */
#include "gui/dialogs/preferences.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/config/configframe.h"
#include "gui/config/tabstrip.h"
#include "gui/desktop.h"
#include "gui/inifile.h"
#include "gui/services.h"
#include "gui/winmgr.h"

namespace {

const char kSection[] = "OPTIONS";
const char kHtmlKey[] = "HTML_BROWSER";
const char kPdfKey[] = "PDF_BROWSER";
const char kAutoLaunchKey[] = "AUTO_LAUNCH";
const char kLogLevelKey[] = "LOG_LEVEL";
// A level's position in this list is the LOG_LEVEL value stored: verbose 0, normal 1, quiet 2.
// Reordering it changes what stored numbers mean.
const char* const kLogLevels[] = {"verbose", "normal", "quiet"};

// These ids serve both AddTab/AddTabWindow and SetTabSelection, so each page is selected by the
// same number it was added under.
const int kBrowsersTab = 1;
const int kOptionsTab = 2;
// The client area: 480 wide; the tab strip with its pages 340 high.
const int kClientWidth = 480;
// The Okay/Cancel row sits 5 pixels below this height.
const int kTabViewHeight = 340;

// Only space and tab count as blanks; other whitespace stays part of the text.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The text without its leading blanks.
std::string withoutLeadingBlanks(const std::string& text) {
  // Trailing blanks are kept. Example: "  /opt/viewer " becomes "/opt/viewer ".
  size_t begin = 0;
  while (begin < text.size() && isBlank(text[begin])) ++begin;
  return text.substr(begin);
}

std::string trimmed(const std::string& text) {
  std::string t = withoutLeadingBlanks(text);
  while (!t.empty() && isBlank(t.back())) t.pop_back();
  return t;
}

// stat follows links, so a link to an executable regular file counts. S_ISREG rejects directories,
// which access would report as X_OK because they are searchable.
bool isExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The field's text is converted to UTF-8 for the std::string APIs.
std::string fieldText(const wxTextCtrl* field) { return std::string(field->GetValue().utf8_str()); }

}  // namespace

bool browserProgramFound(const std::string& text) {
  const std::string program = trimmed(text);
  if (program.empty()) return false;
  // A text with a slash is used as a path as it stands, relative to the current directory when not
  // absolute, and PATH is not searched.
  if (program.find('/') != std::string::npos) return isExecutableFile(program);
  const char* path = std::getenv("PATH");
  // When PATH is not set, this list is searched instead.
  const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // The <= makes the empty element after a trailing ':' get visited, and an empty element means
  // the current directory. Example: PATH "/usr/bin::/bin" and "viewer" try "/usr/bin/viewer",
  // "./viewer", then "/bin/viewer".
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    if (isExecutableFile((dir.empty() ? std::string(".") : dir) + "/" + program)) return true;
    start = end + 1;
  }
  // The last attempt is the bare name, relative to the current directory.
  return isExecutableFile(program);
}

// ---- BrowsersPage ----

BrowsersPage::BrowsersPage(wxWindow* parent, IniFile* optionFile)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "browsers") {
  // Both stay empty when there is no option file or a key is absent, because GetString leaves its
  // output untouched on a miss.
  std::string html, pdf;
  if (optionFile) {
    optionFile->GetString(kSection, kHtmlKey, html);
    optionFile->GetString(kSection, kPdfKey, pdf);
  }
  htmlLabel_ = new wxStaticText(this, wxID_ANY, "Html Browser:");
  pdfLabel_ = new wxStaticText(this, wxID_ANY, "Pdf  Browser:");
  html_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(html), wxDefaultPosition,
                         wxDefaultSize, 0, wxDefaultValidator, "Html Browser");
  pdf_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(pdf), wxDefaultPosition, wxDefaultSize,
                        0, wxDefaultValidator, "Pdf Browser");
  htmlBrowse_ = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "html_browse");
  pdfBrowse_ = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "pdf_browse");
  htmlBrowse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(html_, "Select Browser"); });
  pdfBrowse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(pdf_, "Select Pdf Browser"); });
  Bind(wxEVT_SIZE, &BrowsersPage::OnSize, this);
}

void BrowsersPage::Browse(wxTextCtrl* field, const char* title) {
  // When the picker yields no file, the field keeps its text.
  if (auto chosen = guiServices().ChooseFile(this, title, "", "", "*.*", wxFD_OPEN))
    field->SetValue(wxString::FromUTF8(*chosen));
}

// The controls are created at default positions and placed only here, on every resize.
void BrowsersPage::OnSize(wxSizeEvent& event) {
  // Each row spans from x 5 over W - 45 pixels: the label, then the field;
  // its "..." button 10 pixels to the right, 30 wide, as high as the field.
  const int width = GetClientSize().x;
  const int labelWidth = std::max(htmlLabel_->GetSize().x, pdfLabel_->GetSize().x) + 5;
  const int fieldHeight = html_->GetBestSize().y;
  // The buttons are 30 wide unless the toolkit cannot draw them that narrow.
  const int buttonWidth = std::max(30, htmlBrowse_->GetBestSize().x);
  // The row is at least labelWidth + 20 wide, so a field keeps 20 pixels in a narrow page.
  // Example: width 400, labels 80 wide (labelWidth 85), buttons 30 wide: rowWidth 355, the field
  // at x 90 is 270 wide, and the button spans x 370 to 400.
  const int rowWidth = std::max(labelWidth + 20, width - 15 - buttonWidth);
  const int rows[] = {50, 50 + fieldHeight + 10};
  wxStaticText* labels[] = {htmlLabel_, pdfLabel_};
  wxTextCtrl* fields[] = {html_, pdf_};
  wxButton* buttons[] = {htmlBrowse_, pdfBrowse_};
  for (int i = 0; i < 2; ++i) {
    const int y = rows[i];
    // Each label is centred vertically on its field.
    labels[i]->Move(5, y + (fieldHeight - labels[i]->GetSize().y) / 2);
    fields[i]->SetSize(5 + labelWidth, y, rowWidth - labelWidth, fieldHeight);
    buttons[i]->SetSize(5 + rowWidth + 10, y, buttonWidth, fieldHeight);
  }
  // The event is skipped so that the default size handling still runs.
  event.Skip();
}

// A null option file stores nothing and still returns 1.
int BrowsersPage::Save(IniFile* optionFile) {
  if (!optionFile) return 1;
  const std::pair<wxTextCtrl*, const char*> fields[] = {{html_, kHtmlKey}, {pdf_, kPdfKey}};
  for (const auto& [field, key] : fields) {
    const std::string text = withoutLeadingBlanks(fieldText(field));
    if (text.empty()) {
      optionFile->RemoveKey(kSection, key);
    } else {
      optionFile->SetString(kSection, key, text);
    }
  }
  return 1;
}

// The HTML field is checked first, so it is reported when both fail.
bool BrowsersPage::FindMissingProgram(std::string& label, std::string& program) const {
  const std::pair<wxTextCtrl*, const char*> fields[] = {{html_, "Html Browser"},
                                                        {pdf_, "Pdf Browser"}};
  for (const auto& [field, name] : fields) {
    const std::string text = trimmed(fieldText(field));
    if (text.empty() || browserProgramFound(text)) continue;
    label = name;
    program = text;
    return true;
  }
  return false;
}

// ---- OptionsPage ----

OptionsPage::OptionsPage(wxWindow* parent, IniFile* optionFile)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "options") {
  // These defaults (launch on, normal level) hold when there is no file or no key, because GetInt
  // leaves its output alone on a miss.
  int autoLaunch = 1, logLevel = 1;
  if (optionFile) {
    optionFile->GetInt(kSection, kAutoLaunchKey, autoLaunch);
    optionFile->GetInt(kSection, kLogLevelKey, logLevel);
  }
  autoLaunch_ = new wxCheckBox(this, wxID_ANY, "Automatically launch report on completion",
                               wxPoint(10, 10), wxDefaultSize, 0, wxDefaultValidator,
                               "auto_launch");
  // Any nonzero stored value shows as checked; saving writes it back as 1.
  autoLaunch_->SetValue(autoLaunch != 0);
  const int y = 10 + autoLaunch_->GetSize().y + 10;
  auto* label = new wxStaticText(this, wxID_ANY, "Logging level of detail: ", wxPoint(10, y));
  wxArrayString levels;
  for (const char* level : kLogLevels) levels.Add(level);
  logLevel_ = new wxChoice(this, wxID_ANY, wxPoint(10 + label->GetSize().x + 5, y), wxDefaultSize,
                           levels, 0, wxDefaultValidator, "log_level");
  // The label is moved after the choice exists, so it can be centred on the choice's height.
  label->Move(10, y + (logLevel_->GetSize().y - label->GetSize().y) / 2);
  // A stored level the list does not have shows the normal one.
  logLevel_->SetSelection(logLevel >= 0 && logLevel <= 2 ? logLevel : 1);
}

int OptionsPage::Save(IniFile* optionFile) {
  if (!optionFile) return 1;
  optionFile->SetInt(kSection, kAutoLaunchKey, autoLaunch_->GetValue() ? 1 : 0);
  // std::max turns a missing selection (wxNOT_FOUND, -1) into 0, verbose.
  optionFile->SetInt(kSection, kLogLevelKey, std::max(0, logLevel_->GetSelection()));
  return 1;
}

// ---- SoftwarePreferencesDialog ----

SoftwarePreferencesDialog::SoftwarePreferencesDialog(wxWindow* parent, IniFile* optionFile,
                                                     const wxFont* font)
    : wxDialog(parent, wxID_ANY, "Software Preferences", wxPoint(300, 300), wxSize(600, 400),
               wxDEFAULT_DIALOG_STYLE, "preferences"),
      optionFile_(optionFile) {
  const wxFont dialogFont = configFontOr(font);
  SetFont(dialogFont);
  auto* base = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize, wxTAB_TRAVERSAL, "base");
  base->SetFont(dialogFont);

  tabs_ = new TabStrip(base);
  tabs_->SetTabFont(dialogFont);
  tabs_->SetSelectedTabFont(configBoldFont(dialogFont));
  int probeWidth = 0, probeHeight = 0;
  // The tab height is the height of a sample with tall and descending letters, plus 8.
  textExtentOf(base, "AaBbCcGgYyqQZj", &probeWidth, &probeHeight);
  const int tabHeight = probeHeight + 8;
  tabs_->SetTabHeight(tabHeight);
  tabs_->SetSelectedTabHeight(tabHeight);
  // Example: tabHeight 24 gives a view at (5, 29), 470 wide and 311 high.
  const wxRect view(5, tabHeight + 5, kClientWidth - 10, kTabViewHeight - tabHeight - 5);
  tabs_->SetViewRect(view);
  tabs_->CalculateTabWidth(2, true);
  tabs_->AddTab(kBrowsersTab, "Browsers");
  tabs_->AddTab(kOptionsTab, "Options");

  browsers_ = new BrowsersPage(base, optionFile);
  options_ = new OptionsPage(base, optionFile);
  // Each page is inset 5 pixels inside the view on every side.
  const wxRect page(view.x + 5, view.y + 5, view.width - 10, view.height - 10);
  browsers_->SetSize(page);
  options_->SetSize(page);
  tabs_->AddTabWindow(kBrowsersTab, browsers_);
  tabs_->AddTabWindow(kOptionsTab, options_);

  okay_ = new wxButton(base, wxID_ANY, "&Okay", wxDefaultPosition, wxDefaultSize, 0,
                       wxDefaultValidator, "okay");
  cancel_ = new wxButton(base, wxID_ANY, "&Cancel", wxDefaultPosition, wxDefaultSize, 0,
                         wxDefaultValidator, "cancel");
  const wxSize button = cancel_->GetSize();
  const int buttonY = kTabViewHeight + 5;
  cancel_->Move(kClientWidth - 10 - button.x, buttonY);
  // Cancel sits 10 pixels from the right edge and Okay 10 pixels to its left. Example: both 80
  // wide put Cancel at x 390 and Okay at x 300.
  okay_->Move(kClientWidth - 20 - button.x - okay_->GetSize().x, buttonY);
  const wxSize client(kClientWidth, buttonY + button.y + 10);
  SetClientSize(client);
  base->SetSize(client);
  // The tabs are laid out only after the base panel has its final size; the Browsers page is shown
  // first.
  tabs_->LayoutTabs();
  tabs_->SetTabSelection(kBrowsersTab);

  okay_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOkay(); });
  cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
  Bind(wxEVT_CLOSE_WINDOW, &SoftwarePreferencesDialog::OnClose, this);

  centerDialogOver(this, parent);
  ShowModal();
}

// The pages' return values are not checked.
void SoftwarePreferencesDialog::Save() {
  browsers_->Save(optionFile_);
  options_->Save(optionFile_);
}

void SoftwarePreferencesDialog::OnOkay() {
  // A browser the launcher could not start is said now, while the user can
  // still correct it; nothing is stored until both can be found.
  std::string label, program;
  if (browsers_->FindMissingProgram(label, program)) {
    // The Browsers tab is brought forward so the field that gets the focus afterwards is visible.
    tabs_->SetTabSelection(kBrowsersTab);
    guiServices().MessageBox("The " + label + " \"" + program +
                                 "\" was found neither on PATH nor as an executable file.",
                             "Program Not Found", wxOK | wxICON_EXCLAMATION, this);
    (label == "Html Browser" ? browsers_->HtmlField() : browsers_->PdfField())->SetFocus();
    return;
  }
  Save();
  EndModal(wxID_OK);
}

void SoftwarePreferencesDialog::OnClose(wxCloseEvent&) {
  // Closing by the window frame saves nothing and is always allowed.
  if (IsModal()) EndModal(wxID_CANCEL);
}
