// The project page, the first page of the main window: the recent projects
// (option-file section PAST_PROJECTS), New, Browse, Remove and Configure...,
// and the one open project. The page owns the open GuiProject and the
// application's option file (written when the page is destroyed); opening,
// creating and closing a project go through it alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/font.h>
#include <wx/panel.h>

class GuiProject;
class IniFile;
class wxButton;
class wxCommandEvent;
class wxListBox;
class wxSizeEvent;
class wxStaticText;
class wxWindow;

class ProjectPage : public wxPanel {
 public:
  // Takes the option file over (none: no recent list is read or written).
  ProjectPage(wxWindow* parent, int x, int y, int width, int height, const wxFont& font,
              IniFile* ini);
  ~ProjectPage() override;

  // Opens the project database at path; create 1: the database was just
  // created (the defaults of a new project). A project open under the very
  // same path text is left as it is; any other open project is closed
  // (and saved) first. Failures are shown in message boxes.
  void OpenProject(const char* path, int create);
  // Creates a new C/C++ project database at path and opens it.
  void CreateProject(const char* path);
  // Saves and closes the open project, if any.
  void CloseProject();

  // With a path: it becomes the newest recent entry (moved when present).
  // Then the list box is refilled newest first with the path selected.
  void AddRecentProject(const char* path);
  // Rewrites section PAST_PROJECTS: key n - 1 holds the newest, "0" the
  // oldest entry.
  void SaveRecentProjects();
  // 1 when the list box has a selected, non-empty entry.
  int HasSelection() const;
  // Next on this page: opens the selected entry (unless it is the open
  // project); 1 when a project is open afterwards.
  int CanLeave();
  void OpenSelected();
  void UpdateButtons();
  void UpdateSelectionLabel();
  // Opens the Project Configuration frame (the edition's), or shows the
  // one that is open. Only while a project is open.
  void ShowProjectConfiguration();

  GuiProject* Project() const { return project_.get(); }
  IniFile* Ini() const { return ini_.get(); }
  const wxFont& Font() const { return font_; }
  // The recent projects, oldest first.
  const std::vector<std::string>& RecentProjects() const { return recent_; }

  wxListBox* RecentList() const { return list_; }
  wxButton* NewButton() const { return new_; }
  wxButton* BrowseButton() const { return browse_; }
  wxButton* RemoveButton() const { return remove_; }
  wxButton* ConfigureButton() const { return configure_; }
  wxStaticText* SelectionLabel() const { return label_; }

  // The button and list actions, as the controls run them.
  void NewProject();
  void BrowseProject();
  void RemoveSelected();
  void ConfigureSelected();

 private:
  void LayoutControls(int width, int height);
  void ReadRecentProjects();
  void OnSize(wxSizeEvent& event);
  void OnSelect(wxCommandEvent& event);
  void OnDoubleClick(wxCommandEvent& event);

  std::unique_ptr<IniFile> ini_;
  std::unique_ptr<GuiProject> project_;
  std::vector<std::string> recent_;  // oldest first
  wxFont font_;
  wxStaticText* title_ = nullptr;
  wxListBox* list_ = nullptr;
  wxButton* new_ = nullptr;
  wxButton* browse_ = nullptr;
  wxButton* remove_ = nullptr;
  wxButton* configure_ = nullptr;
  wxStaticText* label_ = nullptr;
};

// The open Project Configuration frame, or none (set by the page when it
// makes one, cleared when that frame goes).
wxWindow* projectConfigFrame();

// The save callback of the Project Configuration frame: saves the open
// project's settings into its database; a failure is shown in a box
// titled "Failure in save to database".
void saveProjectSettings();

// A project without its own code review (Cr_Colors) or publishing
// (Zp_Colors) colour table takes the rows "0", "1", ... of option-file
// section CRSYNTAX_COLORS, respectively ZPSYNTAX_COLORS, when there are any.
void copyCodeReviewColors(GuiProject* project, IniFile* ini);
void copyPublishColors(GuiProject* project, IniFile* ini);
