/*
 * Builds the Generate page and carries out its buttons. The constructor makes the controls at
 * default places, and LayoutControls then places them from the page size, again on every size
 * event. Which buttons are enabled is decided only in UpdateButtons, from the output field's text,
 * the log window's line count and whether index.html exists. Each log line is kept twice: with a
 * line end in savedLog_ for Save and Print, and in the log window for display; AppendLog and
 * ClearLog change both together.
 */
#include "gui/main/generatepage.h"

#include <cstdio>
#include <filesystem>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/desktop.h"
#include "gui/dialogs/outputconfig.h"
#include "gui/inifile.h"
#include "gui/main/logwindow.h"
#include "gui/mainwindow.h"
#include "gui/pages/pagehost.h"
#include "gui/project/guiproject.h"
#include "gui/services.h"
#include "lang/proj/lang_c_proj.h"

namespace {

// Strips spaces and tabs at both ends: " a b " gives "a b", and text made only of blanks gives an
// empty string.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void warnBox(wxWindow* parent, const std::string& text, const std::string& title) {
  guiServices().MessageBox(text, title, wxOK | wxICON_WARNING, parent);
}

}  // namespace

GeneratePage::GeneratePage(wxWindow* parent, int x, int y, int width, int height,
                           const wxFont& font)
    : wxPanel(parent, wxID_ANY, wxPoint(x, y), wxSize(width, height), wxTAB_TRAVERSAL,
              "generate"),
      font_(font) {
  SetFont(font);
  title_ = new wxStaticText(this, wxID_ANY, "Generate Reports", wxPoint(10, 10), wxDefaultSize, 0,
                            "title");
  outputLabel_ = new wxStaticText(this, wxID_ANY, "Output directory:", wxDefaultPosition,
                                  wxDefaultSize, 0, "output label");
  output_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
                           wxDefaultValidator, "output_dir");
  configure_ = new wxButton(this, wxID_ANY, "Configure...", wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "configure");
  logLabel_ = new wxStaticText(this, wxID_ANY, "Report Log", wxDefaultPosition, wxDefaultSize, 0,
                               "log label");
  log_ = new LogWindow(this, wxID_ANY, wxDefaultPosition, wxSize(100, 100));
  print_ = new wxButton(this, wxID_ANY, "Print Log", wxDefaultPosition, wxDefaultSize, 0,
                        wxDefaultValidator, "print");
  save_ = new wxButton(this, wxID_ANY, "Save to file", wxDefaultPosition, wxDefaultSize, 0,
                       wxDefaultValidator, "save");
  view_ = new wxButton(this, wxID_ANY, "View", wxDefaultPosition, wxDefaultSize, 0,
                       wxDefaultValidator, "view");
  generate_ = new wxButton(this, wxID_ANY, "Generate", wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, "generate");
  LayoutControls(width, height);

  // ChangeValue does not raise this event, so code that sets the field that way calls
  // UpdateButtons itself.
  output_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtons(); });
  configure_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ConfigureOutput(); });
  print_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PrintLog(); });
  save_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveLog(); });
  view_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { View(); });
  generate_->Bind(wxEVT_BUTTON, &GeneratePage::OnGenerate, this);
  Bind(wxEVT_SIZE, &GeneratePage::OnSize, this);

  UpdateButtons();
  Hide();
}

void GeneratePage::LayoutControls(int w, int h) {
  // The labels take their size in the page's font (they were made before
  // it reached them).
  const wxSize titleSize = title_->GetBestSize();
  title_->SetSize(10, 10, titleSize.x, titleSize.y);
  const int msgH = titleSize.y;
  const int th = output_->GetBestSize().y;
  const wxSize button = save_->GetBestSize();
  const int bw = button.x, bh = button.y;
  // a is where the field and the log end; the button column starts 20 pixels later. With w = 600
  // and bw = 90, a = 480 and the buttons span 500 to 590. Below 40 nothing is placed, and the
  // controls keep their old places.
  const int a = w - bw - 30;
  if (a < 40) return;
  const int y0 = msgH + 20;
  // The label stands before the field, which keeps its right edge.
  const int lw = outputLabel_->GetBestSize().x;
  // Centres the label against the field: with th = 24 and msgH = 16 it goes 4 pixels down.
  outputLabel_->SetSize(10, y0 + (th - msgH) / 2, lw, msgH);
  output_->SetSize(15 + lw, y0, a - lw - 5, th);
  configure_->SetSize(a + 20, y0, bw, th);
  logLabel_->SetSize(10, y0 + th + 10, logLabel_->GetBestSize().x, msgH);
  const int y1 = y0 + th + msgH + 15;
  // The log takes the height left above the bottom button row, never less than 20: h = 400, y1 =
  // 80 and bh = 28 give 272.
  const int logHeight = h - y1 - bh - 20;
  log_->SetSize(10, y1, a, logHeight > 20 ? logHeight : 20);
  print_->SetSize(a + 20, y1, bw, bh);
  save_->SetSize(a + 20, y1 + bh + 10, bw, bh);
  const int below = y1 + (logHeight > 20 ? logHeight : 20) + 10;
  // View ends at a - bw and Generate starts 10 pixels later, so Generate ends at a + 10, level
  // with the output field's right edge.
  view_->SetSize(a - 2 * bw, below, bw, bh);
  generate_->SetSize(a - bw + 10, below, bw, bh);
}

void GeneratePage::OnSize(wxSizeEvent& event) {
  LayoutControls(event.GetSize().GetWidth(), event.GetSize().GetHeight());
  event.Skip();
}

void GeneratePage::OnGenerate(wxCommandEvent&) {
  // Generate stays off while the run lasts, because the run yields to the window system and a
  // click handled then could start a second run. Only a host that is a MainWindow runs anything.
  generate_->Disable();
  if (auto* main = dynamic_cast<MainWindow*>(pageHostWindow(this))) main->Generate();
  generate_->Enable();
}

void GeneratePage::LoadOutputDirectory() {
  ClearLog();
  const char* stored = nullptr;
  // A null answer means the project has no output directory yet. The default is then shown and
  // stored back; without a project the field keeps what it had.
  cProjGetZpOutputDir(&stored);
  if (stored) {
    output_->ChangeValue(wxString::FromUTF8(stored));
  } else if (PageHost* host = pageHostOf(this); host && host->Project()) {
    output_->ChangeValue(wxString::FromUTF8(defaultOutputDirectory(*host->Project())));
    cProjSetZpOutputDir(output_->GetValue().utf8_string().c_str());
  }
  UpdateButtons();
}

void GeneratePage::UpdateButtons() {
  // An empty text control counts one line, and each appended line ends in a line end, so more than
  // one line means something was logged.
  const bool logged = log_->GetNumberOfLines() > 1;
  save_->Enable(logged);
  print_->Enable(logged);
  view_->Enable(IndexPage().has_value());
  generate_->Enable(!trimmed(output_->GetValue().utf8_string()).empty());
}

void GeneratePage::DisableButtons() {
  save_->Disable();
  print_->Disable();
  view_->Disable();
  generate_->Disable();
}

std::optional<std::string> GeneratePage::IndexPage() const {
  const std::string directory = output_->GetValue().utf8_string();
  if (trimmed(directory).empty()) return std::nullopt;
  // The directory is used untrimmed. The error_code overload returns false instead of throwing
  // when the path is missing or cannot be examined.
  std::string path = directory + "/index.html";
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return path;
}

void GeneratePage::AppendLog(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) savedLog_.push_back(line + "\n");
  log_->AppendLines(lines);
}

void GeneratePage::ClearLog() {
  log_->Clear();
  savedLog_.clear();
}

void GeneratePage::SaveLog() {
  wxWindow* parent = pageHostWindow(this);
  std::optional<std::string> path =
      guiServices().ChooseFile(parent, "Select a Project", "", "", "*.txt", wxFD_SAVE);
  if (!path) return;
  std::FILE* file = std::fopen(path->c_str(), "w");
  if (!file) {
    warnBox(parent, "Could not save File as \"" + *path + "\"", "Warning");
    return;
  }
  bool written = true;
  // fputs answers a negative value on error. The first failure stops the loop, and the partly
  // written file is left as it is.
  for (const std::string& line : savedLog_)
    if (std::fputs(line.c_str(), file) < 0) {
      written = false;
      break;
    }
  // A write that only fails when the buffer goes out counts as well.
  if (std::fclose(file) != 0) written = false;
  if (!written) warnBox(parent, "Error occurred while writing file", "Write Error");
}

void GeneratePage::PrintLog(const PrintRunner& run) { printLines(this, savedLog_, "Pressmark Log", run); }

void GeneratePage::View() {
  std::optional<std::string> index = IndexPage();
  if (!index) return;
  std::string browser;
  PageHost* host = pageHostOf(this);
  // GetString answers 1 only when the key exists. Without a host, an option file or the key, a
  // null program is passed, which leaves the choice to the desktop.
  const bool configured =
      host && host->Ini() && host->Ini()->GetString("OPTIONS", "HTML_BROWSER", browser);
  if (!openWithProgram(configured ? browser.c_str() : nullptr, index->c_str()))
    warnBox(pageHostWindow(this),
            "Could not view " + *index + "\nTry setting html browser in software preferences.",
            "Browser Not Found");
}

void GeneratePage::ConfigureOutput() {
  PageHost* host = pageHostOf(this);
  if (!host || !host->Project()) return;
  configureOutput(pageHostWindow(this), host->Project(), &font_, output_);
  // configureOutput may have written a new directory into the field, so the buttons are worked out
  // again.
  UpdateButtons();
}
