// A stand-in for the main window in the tests of its pages: a frame that
// holds a project page and a reports page, counts the navigation updates
// and takes an opened project up as the main window does.
#pragma once

#include <optional>
#include <string>

#include <wx/frame.h>
#include <wx/panel.h>

#include "gui/pages/pagehost.h"
#include "gui/pages/projectpage.h"
#include "gui/pages/reportspage.h"
#include "gui/project/guiproject.h"
#include "gui/support/gui_test.h"

class PageHostFrame : public wxFrame, public PageHost {
 public:
  // Takes the option file over (through the project page).
  explicit PageHostFrame(IniFile* ini)
      : wxFrame(nullptr, wxID_ANY, "Pressmark", wxPoint(0, 0), wxSize(640, 480)),
        font_(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL) {
    panel_ = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(640, 480));
    projectPage = new ProjectPage(panel_, 5, 5, 630, 400, font_, ini);
    reportsPage = new ReportsPage(panel_, 5, 5, 630, 400, font_);
    Show();
  }

  void UpdateNavigation() override { ++navigations; }
  void NextPage() override {
    if (projectPage->CanLeave()) ++page;
  }
  void ProjectOpened() override {
    ++opened;
    projectPage->AddRecentProject(projectPage->Project()->path.c_str());
    reportsPage->BuildReportChecks();
  }
  GuiProject* Project() const override { return projectPage->Project(); }
  IniFile* Ini() const override { return projectPage->Ini(); }
  const wxFont& AppFont() const override { return font_; }

  ProjectPage* projectPage;
  ReportsPage* reportsPage;
  int navigations = 0;
  int opened = 0;
  int page = 0;

 private:
  wxFont font_;
  wxPanel* panel_;
};

// Recorded services whose file chooser answers from a queue (none when empty).
class PageServices : public RecordingServices {
 public:
  std::deque<std::optional<std::string>> chosenFiles;
  std::optional<std::string> ChooseFile(wxWindow*, const std::string&, const std::string&, const std::string&,
                                        const std::string&, long) override {
    if (chosenFiles.empty()) return std::nullopt;
    std::optional<std::string> answer = chosenFiles.front();
    chosenFiles.pop_front();
    return answer;
  }
};
