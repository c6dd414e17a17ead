// The question a publishing run asks when the C/C++ analysis cannot find an
// include file: add a directory in which it lies, ignore this file from now
// on, stop warning about missing include files, or abort the analysis.
// What is chosen takes effect at once, in the running analysis and in the
// project's settings (saved by the analyzer); the caller learns whether to
// abort.
#pragma once

#include <optional>
#include <string>

#include <wx/dialog.h>

class GuiProject;
class IniFile;
class wxButton;
class wxFont;
class wxPanel;
class wxRadioButton;
class wxTextCtrl;

// Option file: section IGNOREINCLUDE_WINDOW, key default_choice (default 0)
// preselects 0 "add directory", 1 "ignore this file", 2 "stop warning about
// missing include files"; any other value preselects none. Only read.
class MissingIncludeDialog : public wxDialog {
 public:
  // Choices, as the choice answer gives them.
  enum Choice { ADD_DIRECTORY = 0, IGNORE_FILE = 1, STOP_WARNING = 2 };

  // Builds the dialog for one missing include, shows it modally and returns
  // after it closed. abortAnswer: 1 when "Abort Analysis" was chosen, else
  // 0 (set to 0 first); choiceAnswer: the choice taken; directoryAnswer: the
  // directory added, or none. project and optionFile are borrowed (the
  // option file may be none); font none: 10-point roman. secondMessage
  // (none: no second line) names where the include stands. Made on the
  // caller's stack: it is gone when the caller's scope ends.
  MissingIncludeDialog(wxWindow* parent, const char* includeName, int* abortAnswer,
                       int* choiceAnswer, std::optional<std::string>* directoryAnswer,
                       GuiProject* project, IniFile* optionFile, const wxFont* font,
                       const char* secondMessage, const wxPoint& position = wxDefaultPosition);

  // "...": picks the include file with the file chooser; the directory it
  // lies in (for sys/types.h chosen as /x/include/sys/types.h: /x/include/)
  // goes into the directory field and "add directory" is selected.
  void OnBrowse();

  // The directory a chosen file gives for the include name: the chosen
  // path without the include name's tail when it ends with it (compared
  // without case; "\\" read as "/"), keeping the final separator; otherwise,
  // and whenever the name holds a "./" step after its first character, the
  // chosen file's own directory.
  static std::string DirectoryOfChoice(const std::string& chosen, const std::string& includeName);
  // The directory the file chooser starts in: that of the file last chosen
  // with "..." in this program, empty at first.
  static const std::string& LastBrowseDirectory();
  static void SetLastBrowseDirectory(const std::string& directory);

  wxPanel* Panel() const { return panel_; }
  wxTextCtrl* DirectoryField() const { return directory_; }
  wxRadioButton* AddDirectoryButton() const { return add_; }
  wxRadioButton* IgnoreButton() const { return ignore_; }
  wxRadioButton* StopWarningButton() const { return stop_; }
  wxButton* BrowseButton() const { return browse_; }
  wxButton* OkayButton() const { return okay_; }
  wxButton* AbortButton() const { return abort_; }

 private:
  void Press(int abort);
  void OnClose(wxCloseEvent& event);
  // The close check: true when the dialog may close.
  bool CheckClose();
  bool AddDirectory();
  void AddToProject(const std::string& directory);

  std::string includeName_;
  int* abortAnswer_;
  int* choiceAnswer_;
  std::optional<std::string>* directoryAnswer_;
  GuiProject* project_;
  int pressed_ = 0;

  wxPanel* panel_;
  wxTextCtrl* directory_;
  wxRadioButton* add_;
  wxRadioButton* ignore_;
  wxRadioButton* stop_;
  // Hidden: selected when no choice is preselected (a radio group always
  // holds one selected button).
  wxRadioButton* none_;
  wxButton* browse_;
  wxButton* okay_;
  wxButton* abort_;
};

// The run's question for one missing include: the dialog without parent for
// the included name, with the second message "in File: <file> at Line:
// <line>". 1 when the user chose to abort the analysis, else 0.
int showMissingInclude(IniFile* optionFile, GuiProject* project, const char* fileName,
                       int lineNumber, const char* includeName, const wxFont* font);
