// The third page of the main window: where the published site goes (the
// project's output directory, changed through "Configure..."), the Generate
// button that starts the publishing run, the run's log, and Print Log, Save
// to file and View for what the run left. The run itself and the messages
// it sends are the run host's (gui/main/runhost.h, MainWindow::Generate).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/font.h>
#include <wx/panel.h>

#include "gui/main/linesprintout.h"

class LogWindow;
class wxButton;
class wxCommandEvent;
class wxSizeEvent;
class wxStaticText;
class wxTextCtrl;

class GeneratePage : public wxPanel {
 public:
  // Built hidden, like the reports page.
  GeneratePage(wxWindow* parent, int x, int y, int width, int height, const wxFont& font);

  // After a project was opened: clears the log and shows the project's
  // output directory (Zp_OutputDir); a project without one gets
  // "<dir>/zp_<name>", which is stored as its Zp_OutputDir.
  void LoadOutputDirectory();
  // Save to file and Print Log while the log holds a line, View while the
  // site's index.html exists, Generate while the output directory is not
  // blank.
  void UpdateButtons();
  // Disables the four buttons (while a run goes).
  void DisableButtons();
  // <output directory>/index.html when the directory is not blank and the
  // file exists, else none.
  std::optional<std::string> IndexPage() const;

  // Each line goes into the saved log (with a line end) and the log window,
  // which then scrolls down by their count.
  void AppendLog(const std::vector<std::string>& lines);
  void ClearLog();
  // Save to file: the saved log into a file the user names.
  void SaveLog();
  // Print Log: the saved log titled "Pressmark Log" through the printer
  // (run: the toolkit's printer with its dialog).
  void PrintLog(const PrintRunner& run = printWithDialog);
  // View: the site's index.html with the HTML browser of the option file
  // (none: the desktop's choice).
  void View();
  // Configure...: the output options dialog for the open project, which
  // writes the directory into the field.
  void ConfigureOutput();

  const std::vector<std::string>& SavedLog() const { return savedLog_; }
  // 1 from the start of a run until it returns; cleared earlier by a cancel.
  int running = 0;
  // Whether the last run was cancelled (it then beeped and opened nothing).
  int lastRunCancelled = 0;

  wxTextCtrl* OutputField() const { return output_; }
  LogWindow* Log() const { return log_; }
  wxButton* ConfigureButton() const { return configure_; }
  wxButton* PrintButton() const { return print_; }
  wxButton* SaveButton() const { return save_; }
  wxButton* ViewButton() const { return view_; }
  wxButton* GenerateButton() const { return generate_; }

 private:
  void LayoutControls(int width, int height);
  void OnSize(wxSizeEvent& event);
  void OnGenerate(wxCommandEvent& event);

  wxFont font_;
  std::vector<std::string> savedLog_;
  wxStaticText* title_;
  wxStaticText* outputLabel_;
  wxTextCtrl* output_;
  wxButton* configure_;
  wxStaticText* logLabel_;
  LogWindow* log_;
  wxButton* print_;
  wxButton* save_;
  wxButton* view_;
  wxButton* generate_;
};
