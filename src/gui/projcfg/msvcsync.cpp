/*
 * Lets the project follow a Visual C++ workspace or project file: a sync checkbox, the file field
 * with a browse button, a "Use Default Configuration" checkbox, the file's configurations, a
 * read-only listing of what the file holds, and "Apply". Entering or browsing a file lists its
 * configurations through Msvc in FillConfigurations, and RebuildListing redraws the listing with
 * msvcListing. Most edits set changed_, which enables "Apply". Apply, or Save when changed_ is
 * set, runs the optional beforeApply_ hook, then Store, then afterApply_. Store may ask whether to
 * keep the copies made from the previous setting, writes the new keys, syncs and reloads the
 * project's lists.
 */
#include "gui/projcfg/msvcsync.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <sys/stat.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "cfront/projimport/msvc.h"
#include "cfront/projimport/msvc_sync.h"
#include "gui/desktop.h"
#include "gui/projcfg/controls.h"
#include "gui/project/guiproject.h"
#include "gui/services.h"
#include "gui/winmgr.h"
#include "lang/proj/lang_c_proj.h"

namespace {

// The underline drawn beneath every heading of the listing.
const char kRule[] = "================================";

// Each byte goes through unsigned char first, because std::tolower on a negative char is
// undefined.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Whether the name ends in one of the extensions, without regard to case.
bool hasExtension(const std::string& name, std::initializer_list<const char*> extensions) {
  const std::string low = lower(name);
  for (const char* ext : extensions) {
    const std::string suffix = std::string(".") + ext;
    // The name must be longer than the suffix, so a bare ".sln" does not count. Example:
    // "Foo.VCPROJ" lowers to "foo.vcproj", and ".vcproj" (7 chars) matches from offset 3; ".vcp"
    // does not, since it must end the name.
    if (low.size() > suffix.size() && low.compare(low.size() - suffix.size(), suffix.size(), suffix) == 0)
      return true;
  }
  return false;
}

bool isWorkspace(const std::string& name) { return hasExtension(name, {"dsw", "vcw", "sln"}); }
bool isSingleProject(const std::string& name) { return hasExtension(name, {"dsp", "vcp", "vcproj"}); }

// The getter writes a C string through its argument, and its return value is ignored; a pointer
// left null gives nullopt.
std::optional<std::string> textKey(int (*get)(const char**)) {
  const char* value = nullptr;
  get(&value);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> msvcTarget() {
  const char* value = nullptr;
  cProjGetMSVCTarget(&value);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// An empty result means no tool, and callers then pass nullptr to Msvc.
std::string toolText() {
  const char* tool = cProjGetMSVCTool();
  return tool ? tool : "";
}

// A list Msvc could not give is treated as empty, so its block and heading are left out.
std::vector<std::string> orEmpty(const std::optional<std::vector<std::string>>& list) {
  return list ? *list : std::vector<std::string>();
}

// A block of the listing: the heading texts, then each entry after its
// indent, each on its line; nothing for an empty list.
void appendBlock(std::string& out, const std::string& heading, const std::string& indent,
                 const std::vector<std::string>& entries) {
  if (entries.empty()) return;
  out += heading;
  for (const std::string& entry : entries) out += indent + entry + "\n";
}

// A file's own defines, includes and auto includes, indented twice.
void appendFileBlocks(std::string& out, const Msvc& msvc, const char* configuration,
                      const std::string& file, const char* project) {
  appendBlock(out, std::string("\t\tFILE DEFINES\n\t\t") + kRule + "\n", "\t\t",
              orEmpty(msvc.ListDefines(configuration, file.c_str(), project)));
  appendBlock(out, std::string("\n\t\tFILE INCLUDES\n\t\t") + kRule + "\n", "\t\t",
              orEmpty(msvc.ListIncludes(configuration, file.c_str(), project, 0)));
  appendBlock(out, std::string("\n\t\tFILE AUTO INCLUDES\n\t\t") + kRule + "\n", "\t\t",
              orEmpty(msvc.ListAutoIncludes(configuration, file.c_str(), project)));
}

// Each source name is followed by its own file blocks; inside a workspace project (project not
// null) the name gets one tab, otherwise none.
void appendSources(std::string& out, const std::string& heading, const Msvc& msvc,
                   const char* configuration, const std::vector<std::string>& files,
                   const char* project) {
  if (files.empty()) return;
  out += heading;
  for (const std::string& file : files) {
    out += std::string(project ? "\t" : "") + file + "\n";
    appendFileBlocks(out, msvc, configuration, file, project);
  }
}

// What the file holds for the configuration (none: the default one).
std::string msvcListing(const std::string& file, const char* configuration, const std::string& tool) {
  std::string out;
  const bool workspace = isWorkspace(file);
  // Anything but a workspace or single project is not opened at all; the listing is then only the
  // Tool line, or empty, as for an empty field.
  if (!workspace && !isSingleProject(file)) {
    if (!tool.empty()) out += "Tool=" + tool + "\n\n";
    return out;
  }
  const Msvc msvc(file.c_str(), tool.empty() ? nullptr : tool.c_str());
  // In a workspace, each project is named, followed by its project-level blocks indented one tab,
  // its sources, and a blank line.
  if (workspace) {
    if (!tool.empty()) out += "Tool=" + tool + "\n\n";
    out += std::string("Project Files\n") + kRule + "\n";
    for (const std::string& name : msvc.ListProjects()) {
      const char* project = name.c_str();
      out += name + "\n";
      appendBlock(out, std::string("\tDEFINES\n\t") + kRule + "\n", "\t",
                  orEmpty(msvc.ListDefines(configuration, nullptr, project)));
      appendBlock(out, std::string("\t\n\tINCLUDES\n\t") + kRule + "\n", "\t",
                  orEmpty(msvc.ListIncludes(configuration, nullptr, project, 0)));
      appendBlock(out, std::string("\t\n\tAUTO INCLUDES\n\t") + kRule + "\n", "\t",
                  orEmpty(msvc.ListAutoIncludes(configuration, nullptr, project)));
      appendSources(out, std::string("\n\tSOURCES\n\t") + kRule + "\n", msvc, configuration,
                    orEmpty(msvc.ListFiles(configuration, project)), project);
      out += "\n";
    }
    return out;
  }
  // A single project passes no project name, and its blocks are not indented; unlike the workspace
  // branch, no Tool line is written.
  appendBlock(out, std::string("DEFINES\n") + kRule + "\n", "",
              orEmpty(msvc.ListDefines(configuration, nullptr, nullptr)));
  appendBlock(out, std::string("\nINCLUDES\n") + kRule + "\n", "",
              orEmpty(msvc.ListIncludes(configuration, nullptr, nullptr, 0)));
  appendBlock(out, std::string("\nAUTO INCLUDES\n") + kRule + "\n", "",
              orEmpty(msvc.ListAutoIncludes(configuration, nullptr, nullptr)));
  appendSources(out, std::string("\nSOURCES\n") + kRule + "\n", msvc, configuration,
                orEmpty(msvc.ListFiles(configuration, nullptr)), nullptr);
  return out;
}

// The keep-or-remove question of Apply: "leave settings" keeps the copies
// made from the previous setting, "remove" drops them with their files.
// Closing the question without an answer keeps them: nothing the user did
// not choose is taken out of the project.
class KeepSettingsQuestion : public wxDialog {
 public:
  KeepSettingsQuestion(wxWindow* parent, const char* title, const wxFont& font)
      : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "msvcquestion") {
    SetFont(font);
    auto* text = configLabel(this, "Keep all previous msvc project settings (sources, includes, defines) ?",
                             wxPoint(10, 10));
    auto* keep = new wxButton(this, wxID_ANY, "leave settings", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "leave settings");
    auto* remove = new wxButton(this, wxID_ANY, "remove", wxDefaultPosition, keep->GetSize(), 0,
                                wxDefaultValidator, "remove");
    const wxSize textSize = text->GetSize();
    // The width fits the text or both buttons, and the buttons sit 10 px apart around the middle.
    // Example: text 300 wide, buttons 90 wide: width = max(320, 210) = 320, "leave settings" at
    // x=65, "remove" at x=165.
    const int width = std::max(textSize.x + 20, 2 * keep->GetSize().x + 30);
    const int y = 10 + textSize.y + 15;
    keep->Move(width / 2 - keep->GetSize().x - 5, y);
    remove->Move(width / 2 + 5, y);
    SetClientSize(width, y + keep->GetSize().y + 10);
    keep->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_YES); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_NO); });
  }
};

// true: keep the previous copies.
bool askKeep(wxWindow* parent, const char* title, const wxFont& font) {
  KeepSettingsQuestion question(parent, title, font);
  centerDialogOver(&question, parent);
  // Any result other than "remove" (wxID_NO), including a close without an answer, counts as keep.
  return question.ShowModal() != wxID_NO;
}

void warn(wxWindow* parent, const std::string& text) {
  guiServices().MessageBox(text, "Warning", wxOK | wxICON_EXCLAMATION, parent);
}

}  // namespace

MsvcSyncPanel::MsvcSyncPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                             const wxFont* font)
    : ConfigPage(parent, view, project, font, nullptr, "msvcsync") {
  sync_ = new wxCheckBox(this, wxID_ANY, "Sync Files/Includes/Defines from existing Msvc Project",
                         wxPoint(5, 5), wxDefaultSize, 0, wxDefaultValidator, "sync");
  fileLabel_ = configLabel(this, "MSVC Project File:");
  file_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                         wxDefaultValidator, "text");
  browse_ = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                         wxDefaultValidator, "...");
  useDefault_ = new wxCheckBox(this, wxID_ANY, "Use Default Configuration", wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, "default");
  configurationLabel_ = configLabel(this, "Configuration:");
  configuration_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, "configuration");
  contains_ = configLabel(this, "Contains...");
  listing_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL, wxDefaultValidator, "listing");
  apply_ = new wxButton(this, wxID_ANY, "Apply", wxDefaultPosition, wxDefaultSize, 0,
                        wxDefaultValidator, "Apply");

  // Starts from the stored settings; an unknown or absent target selects the first configuration.
  sync_->SetValue(project_->msvcSync != 0);
  useDefault_->SetValue(cProjGetMSVCUseDefaultTarget() != 0);
  if (const std::optional<std::string> stored = textKey(cProjGetMSVCProject)) {
    file_->ChangeValue(wxString::FromUTF8(*stored));
    FillConfigurations(*stored, msvcTarget().value_or(""));
  }
  RebuildListing();
  // The initial fill is not a user change. From here on OnFileText marks typing as a change.
  changed_ = false;
  EnableControls();
  filling_ = false;

  sync_->Bind(wxEVT_CHECKBOX, &MsvcSyncPanel::OnSync, this);
  useDefault_->Bind(wxEVT_CHECKBOX, &MsvcSyncPanel::OnDefault, this);
  configuration_->Bind(wxEVT_CHOICE, &MsvcSyncPanel::OnConfiguration, this);
  file_->Bind(wxEVT_TEXT, &MsvcSyncPanel::OnFileText, this);
  file_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { EnterFile(); });
  browse_->Bind(wxEVT_BUTTON, &MsvcSyncPanel::OnBrowse, this);
  apply_->Bind(wxEVT_BUTTON, &MsvcSyncPanel::OnApply, this);
  Bind(wxEVT_SIZE, &MsvcSyncPanel::OnSizeEvent, this);
  // Lays the controls out once at once by calling the size handler with the current size.
  wxSizeEvent initial(GetSize());
  OnSizeEvent(initial);
}

void MsvcSyncPanel::EnableControls() {
  const bool on = sync_->GetValue();
  for (wxWindow* window : std::initializer_list<wxWindow*>{useDefault_, file_, fileLabel_, browse_,
                                                           listing_, contains_})
    window->Enable(on);
  // The configuration choice is usable only while syncing, with at least one configuration and the
  // default not in use.
  const bool choice = on && configuration_->GetCount() > 0 && !useDefault_->GetValue();
  configuration_->Enable(choice);
  configurationLabel_->Enable(choice);
  apply_->Enable(changed_);
}

// Lists the file's configurations and selects the one named select, matched with case; no match
// selects the first, and an empty list leaves no selection.
void MsvcSyncPanel::FillConfigurations(const std::string& file, const std::string& select) {
  configuration_->Clear();
  const std::string tool = toolText();
  const Msvc msvc(file.c_str(), tool.empty() ? nullptr : tool.c_str());
  for (const std::string& name : orEmpty(msvc.ListConfigurations(nullptr)))
    configuration_->Append(wxString::FromUTF8(name));
  if (configuration_->IsEmpty()) return;
  const int found = configuration_->FindString(wxString::FromUTF8(select), true);
  configuration_->SetSelection(found == wxNOT_FOUND ? 0 : found);
}

void MsvcSyncPanel::RebuildListing() {
  const std::string file(file_->GetValue().utf8_str());
  const std::string selected(configuration_->GetStringSelection().utf8_str());
  // A null configuration asks Msvc for the default one, either by choice or when nothing is
  // selected. The field is read as it stands, even if Enter was never pressed.
  const char* configuration =
      useDefault_->GetValue() || selected.empty() ? nullptr : selected.c_str();
  listing_->ChangeValue(wxString::FromUTF8(msvcListing(file, configuration, toolText())));
  listing_->ShowPosition(0);
  EnableControls();
}

void MsvcSyncPanel::OnSync(wxCommandEvent&) {
  changed_ = true;
  EnableControls();
}

void MsvcSyncPanel::OnDefault(wxCommandEvent&) {
  changed_ = true;
  RebuildListing();
}

void MsvcSyncPanel::OnConfiguration(wxCommandEvent&) {
  changed_ = true;
  RebuildListing();
}

// Typing only marks a change; the configurations and listing are rebuilt only on Enter
// (EnterFile).
void MsvcSyncPanel::OnFileText(wxCommandEvent&) {
  if (!filling_) changed_ = true;
}

void MsvcSyncPanel::EnterFile() {
  // Both are cleared before the checks, so a rejected name leaves an empty choice and listing.
  configuration_->Clear();
  listing_->ChangeValue("");
  const std::string name(file_->GetValue().utf8_str());
  if (name.empty()) return;
  wxWindow* top = wxGetTopLevelParent(this);
  // Checked in order: a known extension, an absolute name starting with '/', then an existing
  // regular file. Example: "proj.sln" passes the first check and fails the second.
  if (!isWorkspace(name) && !isSingleProject(name)) {
    warn(top, kMsvcValidFile);
    return;
  }
  if (name[0] != '/') {
    warn(top, "File " + name + " is not an absolute file name.\n" + kMsvcValidFile);
    return;
  }
  struct stat info {};
  if (stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    warn(top, "File " + name + ", was not found.\n" + kMsvcValidFile);
    return;
  }
  FillConfigurations(name, "");
  RebuildListing();
}

void MsvcSyncPanel::OnBrowse(wxCommandEvent&) {
  // The change is marked even when the file dialog is cancelled. ChangeValue below sends no text
  // event, so OnFileText would not mark it.
  changed_ = true;
  const std::optional<std::string> chosen = guiServices().ChooseFile(
      wxGetTopLevelParent(this), "Sync with msvc project", "", "",
      "MSVC Project (*.dsp, *.dsw, *.sln, *.vcp, *.vcproj, *.vcw)|*.dsp;*.dsw;*.sln;*.vcp;*.vcproj;*.vcw",
      wxFD_OPEN);
  if (!chosen) return;
  file_->ChangeValue(wxString::FromUTF8(*chosen));
  listing_->ChangeValue("");
  FillConfigurations(*chosen, "");
  RebuildListing();
}

void MsvcSyncPanel::OnApply(wxCommandEvent&) {
  Apply();
  apply_->Disable();
}

// Applies only when something changed, and always reports success.
bool MsvcSyncPanel::Save(GuiProject*) {
  if (changed_) Apply();
  return true;
}

void MsvcSyncPanel::Apply() {
  if (beforeApply_) beforeApply_();
  Store();
  if (afterApply_) afterApply_();
}

void MsvcSyncPanel::Store() {
  const int oldSync = project_->msvcSync;
  const int sync = sync_->GetValue() ? 1 : 0;
  // The new sync flag is written before the question; the old one was kept in oldSync for the
  // comparison.
  project_->SetMsvcSync(sync);

  const std::string fieldText(file_->GetValue().utf8_str());
  const std::optional<std::string> newFile =
      fieldText.empty() ? std::nullopt : std::optional<std::string>(fieldText);
  std::optional<std::string> newConfiguration;
  // A configuration is stored only with a file and a selection.
  if (newFile && configuration_->GetSelection() != wxNOT_FOUND)
    newConfiguration = std::string(configuration_->GetStringSelection().utf8_str());
  const std::optional<std::string> oldFile = textKey(cProjGetMSVCProject);
  const std::optional<std::string> oldConfiguration = msvcTarget();
  const int useDefault = useDefault_->GetValue() ? 1 : 0;

  // The question is asked when syncing is switched off, when a stored file was cleared or replaced
  // (for example "/a.sln" to "/b.sln"), or when the same file keeps its name but its configuration
  // or default flag differs. A first file, or no file at all, asks nothing. An absent and an empty
  // configuration compare equal.
  const char* title = nullptr;
  if (oldSync && !sync)
    title = "MSVC options: Syncing to the set Project has been disabled";
  else if (oldFile && (!newFile || *newFile != *oldFile))
    title = "MSVC options: Project setting changed";
  else if (!oldFile || !newFile)
    title = nullptr;
  else if (newConfiguration.value_or("") != oldConfiguration.value_or("") ||
           useDefault != cProjGetMSVCUseDefaultTarget())
    title = "MSVC options: Project Target changed";
  // kencMsvcRemove gets 1 for keep and 0 for remove.
  if (title) kencMsvcRemove(askKeep(wxGetTopLevelParent(this), title, font_) ? 1 : 0);

  cProjSetMSVCProject(newFile ? newFile->c_str() : nullptr);
  cProjSetMSVCTarget(newConfiguration ? newConfiguration->c_str() : nullptr);
  project_->SetMsvcSync(sync);
  cProjSetMSVCUseDefaultTarget(useDefault);
  // The keys are written before syncing, so kencMsvcSync works on the new setting, and
  // LoadMsvcLists then reloads the project's lists.
  kencMsvcSync();
  project_->LoadMsvcLists();
}

// Stacks the controls from the top. The file field leaves room for the browse button on the right,
// "Apply" is centred at the bottom, and the listing fills the space between. Example: width 400
// and dotsWidth 30 give fieldWidth 340 with the browse button at x=360. Widths and the listing
// height never go below 20.
void MsvcSyncPanel::OnSizeEvent(wxSizeEvent& event) {
  const wxSize size = GetClientSize();
  const int w = size.x, h = size.y;
  const int fieldHeight = file_->GetBestSize().y;
  int dotsWidth = 0, dotsHeight = 0;
  textExtentOf(this, "...", &dotsWidth, &dotsHeight);
  dotsWidth = std::max(dotsWidth + 12, browse_->GetBestSize().x);

  int y = sync_->GetSize().y + 15;
  fileLabel_->Move(10, y);
  y += fileLabel_->GetSize().y + 2;
  const int fieldWidth = std::max(20, w - dotsWidth - 30);
  file_->SetSize(10, y, fieldWidth, fieldHeight);
  browse_->SetSize(w - 10 - dotsWidth, y, dotsWidth, fieldHeight);
  y += fieldHeight + 10;
  useDefault_->Move(10, y);
  // The "Use Default" row takes the text field's height.
  y += fieldHeight + 10;
  configurationLabel_->Move(10, y);
  y += configurationLabel_->GetSize().y + 2;
  configuration_->SetSize(10, y, fieldWidth, -1);
  y += configuration_->GetSize().y + 10;
  contains_->Move(10, y);
  y += contains_->GetSize().y + 5;
  const wxSize applySize = apply_->GetBestSize();
  const int applyY = h - 10 - applySize.y;
  apply_->SetSize((w - applySize.x) / 2, applyY, applySize.x, applySize.y);
  listing_->SetSize(10, y, std::max(20, w - 20), std::max(20, applyY - 20 - y));
  // Skip lets the size event reach the other handlers as well.
  event.Skip();
}
