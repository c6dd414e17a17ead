/*
 * Asks, in a modal dialog, what to do about one include file that cannot be found, and acts on the
 * answer before returning. The constructor lays out the controls in pixel rows derived from the
 * panel's character height, preselects a choice from the option file, binds the events and runs
 * ShowModal. Okay, Enter in the directory field and Abort Analysis all go through Press, which
 * records the abort answer, marks the dialog as pressed and calls Close. OnClose then asks
 * CheckClose, which applies the selected choice through the analyzer's kenc calls and the
 * project's reload methods, and vetoes the close while a directory is rejected. The file chooser's
 * start directory is a file-level string shared by every instance of the dialog.
 */
#include "gui/dialogs/missinginclude.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "cfront/kenc_host.h"
#include "gui/desktop.h"
#include "gui/inifile.h"
#include "gui/project/guiproject.h"
#include "gui/services.h"
#include "gui/winmgr.h"

namespace {

// Serves both as the dialog's title and as the key under which the window manager remembers the
// window.
const char kTitle[] = "Missing Include File";
const char kSection[] = "IGNOREINCLUDE_WINDOW";
const char kChoiceKey[] = "default_choice";
const char kBoxTitle[] = "Kenwise";
const long kStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX;

// Empty until the first file is chosen with "..."; it is read and written only through OnBrowse
// and the two static accessors.
std::string lastBrowseDirectory;

// Lets names written with backslashes match slash paths, e.g. "sys\\types.h" becomes
// "sys/types.h".
std::string withSlashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// The name after its last separator.
std::string baseNameOf(const std::string& name) {
  const std::string path = withSlashes(name);
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The directory part of a path, without its final separator ("/" for a
// file in the root, empty for a bare name).
std::string directoryOf(const std::string& path) {
  // For example, "/x/a.h" gives "/x", "/a.h" gives "/" and "a.h" gives "".
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string joinPath(const std::string& directory, const std::string& name) {
  // Avoids a doubled separator, so "/" and "a.h" give "/a.h". An empty directory gives "/name".
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

bool isDirectory(const std::string& path) {
  // An empty path is rejected before stat is called.
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
  struct stat st {};
  // Anything stat finds that is not a directory counts as a file.
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool endsWithNoCase(const std::string& text, const std::string& tail) {
  if (tail.size() > text.size()) return false;
  // Compares from the ends with each byte case-folded, so "/X/Sys/Types.H" ends with
  // "sys/types.h".
  return std::equal(tail.rbegin(), tail.rend(), text.rbegin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

wxStaticText* labelAt(wxWindow* panel, const wxString& text, const wxPoint& at) {
  // Autoresizing is turned off and the size is set from the text extent in the panel's font, so
  // texts of several lines get their full height.
  auto* label = new wxStaticText(panel, wxID_ANY, text, at, wxDefaultSize, wxST_NO_AUTORESIZE);
  int w = 0, h = 0;
  textExtentOf(panel, text, &w, &h);
  label->SetSize(w, h);
  return label;
}

}  // namespace

MissingIncludeDialog::MissingIncludeDialog(wxWindow* parent, const char* includeName,
                                           int* abortAnswer, int* choiceAnswer,
                                           std::optional<std::string>* directoryAnswer,
                                           GuiProject* project, IniFile* optionFile,
                                           const wxFont* font, const char* secondMessage,
                                           const wxPoint& position)
    : wxDialog(parent, wxID_ANY, kTitle, position, wxSize(400, 200), kStyle, "missinginclude"),
      includeName_(includeName ? includeName : ""),
      abortAnswer_(abortAnswer),
      choiceAnswer_(choiceAnswer),
      directoryAnswer_(directoryAnswer),
      project_(project) {
  // Cleared first so that the answer is defined however the dialog ends.
  if (abortAnswer_) *abortAnswer_ = 0;
  const wxSize client = GetClientSize();
  // The panel fills the first client area and is resized again after the dialog gets its final
  // size.
  panel_ = new wxPanel(this, wxID_ANY, wxPoint(0, 0), client, wxTAB_TRAVERSAL, "panel");
  panel_->SetFont(font ? *font
                       : wxFont(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  // h is the row unit: the radio buttons stand at 2h+15, 4h+15 and 6h+15, and the buttons at
  // 8h+15.
  const int h = panel_->GetCharHeight();

  const wxString firstText =
      wxString::Format("Included file '%s' is not found", wxString::FromUTF8(includeName_));
  auto* first = labelAt(panel_, firstText, wxPoint(10, 2));
  int secondWidth = 0;
  // Only a non-empty message adds the second line. Otherwise secondWidth stays 0 and does not
  // widen the dialog.
  if (secondMessage && *secondMessage) {
    auto* second = labelAt(panel_, wxString::FromUTF8(secondMessage), wxPoint(15, h + 6));
    secondWidth = second->GetSize().x;
  }

  // The directory field and its "..." on the row of "add directory"; the
  // field at least as high as the toolkit can draw it.
  const int row1 = 2 * h + 15;
  add_ = new wxRadioButton(panel_, wxID_ANY, "add directory", wxPoint(10, row1), wxDefaultSize,
                           wxRB_GROUP, wxDefaultValidator, "add_directory");
  const int w = add_->GetSize().x;
  directory_ = new wxTextCtrl(panel_, wxID_ANY, wxString(), wxPoint(w + 15, row1),
                              wxDefaultSize, wxTE_PROCESS_ENTER, wxDefaultValidator, "directory");
  const int fieldHeight = std::max(h + 2, directory_->GetBestSize().y);
  // The field gets the client width less the radio button and room for "...", but at least 20
  // pixels.
  directory_->SetSize(w + 15, row1, std::max(20, client.x - w - 40), fieldHeight);
  browse_ = new wxButton(panel_, wxID_ANY, "...", wxPoint(client.x - 20, row1),
                         wxSize(15, fieldHeight), wxBU_EXACTFIT, wxDefaultValidator, "browse");
  ignore_ = new wxRadioButton(panel_, wxID_ANY, "ignore this file", wxPoint(10, 4 * h + 15),
                              wxDefaultSize, 0, wxDefaultValidator, "ignore_file");
  stop_ = new wxRadioButton(panel_, wxID_ANY, "stop warning about missing include files",
                            wxPoint(10, 6 * h + 15), wxDefaultSize, 0, wxDefaultValidator,
                            "stop_warning");
  none_ = new wxRadioButton(panel_, wxID_ANY, wxString(), wxPoint(0, 0), wxDefaultSize, 0,
                            wxDefaultValidator, "no_choice");
  none_->Hide();
  // This is only the starting selection; the option file's choice overrides it below.
  add_->SetValue(true);

  okay_ = new wxButton(panel_, wxID_ANY, "Okay", wxPoint(10, 8 * h + 15), wxDefaultSize, 0,
                       wxDefaultValidator, "okay");
  okay_->SetDefault();
  abort_ = new wxButton(panel_, wxID_ANY, "Abort Analysis",
                        wxPoint(okay_->GetSize().x + 20, 8 * h + 15), wxDefaultSize, 0,
                        wxDefaultValidator, "abort");

  int choice = 0;
  // Without an option file, choice stays 0 and "add directory" is preselected.
  if (optionFile) optionFile->GetInt(kSection, kChoiceKey, choice);
  // A value of 1 selects ignore_. Any value outside 0..2, such as 5 or -1, selects the hidden
  // none_, so no visible choice is marked.
  wxRadioButton* const choices[] = {add_, ignore_, stop_};
  (choice >= 0 && choice <= 2 ? choices[choice] : none_)->SetValue(true);

  // The width is the widest of the client width plus 5, the second line plus 30 and the first line
  // plus 20.
  const int width = std::max({client.x + 5, secondWidth + 30, first->GetSize().x + 20});
  // The height covers the button row at 8h+15 plus the button height, with 60 pixels to spare for
  // the frame and margins.
  const int height = okay_->GetSize().y + 8 * h + 75;
  SetSize(width, height);
  panel_->SetSize(GetClientSize());

  browse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
  okay_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Press(0); });
  // Enter in the directory field answers like Okay; wxTE_PROCESS_ENTER on the field makes this
  // event arrive.
  directory_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Press(0); });
  abort_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Press(1); });
  Bind(wxEVT_CLOSE_WINDOW, &MissingIncludeDialog::OnClose, this);

  centerDialogOver(this, parent);
  // Being modal inside the constructor, the constructor returns only after the dialog has closed,
  // and all answers are filled in by then.
  ShowModal();
}

const std::string& MissingIncludeDialog::LastBrowseDirectory() { return lastBrowseDirectory; }

void MissingIncludeDialog::SetLastBrowseDirectory(const std::string& directory) {
  lastBrowseDirectory = directory;
}

std::string MissingIncludeDialog::DirectoryOfChoice(const std::string& chosen,
                                                    const std::string& includeName) {
  const std::string path = withSlashes(chosen);
  const std::string name = withSlashes(includeName);
  const std::string ownDirectory = directoryOf(path);
  // A name that steps through "." or ".." says nothing about where its
  // search directory lies.
  if (name.empty() || name.find("./", 1) != std::string::npos) return ownDirectory;
  if (!endsWithNoCase(path, name)) return ownDirectory;
  // Example: chosen "C:\x\include\sys\types.h" with name "sys/types.h" gives the prefix
  // "C:/x/include/", which ends with '/' and is returned.
  const std::string prefix = path.substr(0, path.size() - name.size());
  // The name must match whole path components: "types.h" is no tail of
  // "/x/mytypes.h".
  if (prefix.empty() || prefix.back() != '/') return ownDirectory;
  return prefix;
}

void MissingIncludeDialog::OnBrowse() {
  const std::string base = baseNameOf(includeName_);
  // "types.h" gives the filter "*.h", while "vector" keeps "*".
  const size_t dot = base.rfind('.');
  // Files without an extension are shown by "*" (a "*.*" pattern would
  // hide them here).
  std::string filter = "*";
  if (dot != std::string::npos) filter += base.substr(dot);
  std::string title = "Find include directory for \"";
  title += includeName_;
  title += '"';
  const auto chosen =
      guiServices().ChooseFile(this, title, lastBrowseDirectory, base, filter, wxFD_OPEN);
  // Nothing changes when the chooser gives back no file.
  if (!chosen) return;
  directory_->SetValue(wxString::FromUTF8(DirectoryOfChoice(*chosen, includeName_)));
  add_->SetValue(true);
  // The chooser's next start is the chosen file's own directory, not the include directory derived
  // from it.
  lastBrowseDirectory = directoryOf(withSlashes(*chosen));
}

void MissingIncludeDialog::Press(int abort) {
  if (abortAnswer_) *abortAnswer_ = abort;
  // pressed_ is what lets CheckClose allow a close; until a button sets it, every vetoable close
  // is refused.
  pressed_ = 1;
  Close();
}

void MissingIncludeDialog::OnClose(wxCloseEvent& event) {
  // A close that cannot be vetoed ends the dialog even without an answer.
  if (event.CanVeto() && !CheckClose()) {
    event.Veto();
    return;
  }
  if (IsModal()) EndModal(wxID_OK);
}

bool MissingIncludeDialog::CheckClose() {
  // The close box does nothing until a button answered.
  if (!pressed_) return false;
  // The window is remembered on every close check after a press, including checks that then veto
  // the close.
  if (WindowManager* manager = WindowManager::Get()) manager->RememberWindow(kTitle, this);
  // Abort closes at once without acting on the selected choice, and choiceAnswer keeps the
  // caller's value.
  if (abortAnswer_ && *abortAnswer_ == 1) return true;

  if (add_->GetValue()) {
    if (choiceAnswer_) *choiceAnswer_ = ADD_DIRECTORY;
    // With "add directory" selected, the dialog closes only when the directory was accepted.
    return AddDirectory();
  }
  if (ignore_->GetValue()) {
    if (choiceAnswer_) *choiceAnswer_ = IGNORE_FILE;
    if (directoryAnswer_) directoryAnswer_->reset();
    // This check keeps an already-ignored name from being passed again. Without a project, the
    // name is always passed to the analyzer.
    if (!project_ || !project_->IsIgnoredMissingInclude(includeName_.c_str())) {
      kencIncludeIgnoreFile(includeName_.c_str());
      if (project_) project_->ReloadIgnoredMissingIncludes();
    }
    return true;
  }
  if (stop_->GetValue()) {
    if (choiceAnswer_) *choiceAnswer_ = STOP_WARNING;
    if (directoryAnswer_) directoryAnswer_->reset();
    // Stops the warnings both in the running analysis and in the project's flag.
    kencNoWarnMissingInclude();
    if (project_) project_->warnMissingInclude = 0;
    return true;
  }
  // Reached when the hidden none_ is selected: the dialog closes without applying any choice.
  return true;
}

bool MissingIncludeDialog::AddDirectory() {
  // The field's text is taken as typed, without trimming.
  const std::string directory(directory_->GetValue().utf8_str());
  if (!isDirectory(directory)) {
    guiServices().MessageBox("Not a valid directory", kBoxTitle, wxOK | wxICON_INFORMATION, this);
    return false;
  }
  const std::string base = baseNameOf(includeName_);
  // The directory passes if it holds either the base name or the whole include name. For
  // "sys/types.h" in "/x/include", either "/x/include/types.h" or "/x/include/sys/types.h" will
  // do.
  if (!isFile(joinPath(directory, base)) &&
      !isFile(joinPath(directory, withSlashes(includeName_)))) {
    // Added only when the user insists; the dialog stays open either way.
    std::string question = "Missing include file '";
    question += base;
    question += "' was not found in\ndirectory ";
    question += directory;
    question += "\n\nAdd Directory anyway?";
    // Answering Yes adds the directory to the analysis, but directoryAnswer is left unset.
    if (guiServices().MessageBox(question, kBoxTitle, wxYES_NO | wxICON_INFORMATION, this) == wxYES)
      AddToProject(directory);
    return false;
  }
  AddToProject(directory);
  // directoryAnswer is set only for a directory in which the file was found.
  if (directoryAnswer_) *directoryAnswer_ = directory;
  return true;
}

void MissingIncludeDialog::AddToProject(const std::string& directory) {
  // The call is skipped when the project already lists the directory. Without a project, the
  // directory is always passed to the analyzer.
  if (project_ && project_->HasInclude(directory.c_str())) return;
  kencIncludePathAdd(directory.c_str());
  if (project_) project_->ReloadIncludes();
}

int showMissingInclude(IniFile* optionFile, GuiProject* project, const char* fileName,
                       int lineNumber, const char* includeName, const wxFont* font) {
  const std::string location = std::string("in File: ") + (fileName ? fileName : "") +
                               " at Line: " + std::to_string(lineNumber);
  int abort = 0;
  int choice = 0;
  std::optional<std::string> directory;
  MissingIncludeDialog dialog(nullptr, includeName, &abort, &choice, &directory, project,
                              optionFile, font, location.c_str());
  // The choice and directory answers are collected but not returned; the caller learns only
  // whether to abort.
  return abort;
}
