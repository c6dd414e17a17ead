// A project database with its model and option file, a top-level frame to
// hold one tab's panel, and the events a user's clicks and choices send.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <memory>

#include "gui/project/guiproject.h"
#include "gui/project_db.h"

class PanelHost : public ProjectDb {
 protected:
  void SetUp() override {
    ProjectDb::SetUp();
    create();
    ini = optionFile("");
  }
  // The model of the project as the GUI loads it (after the test set keys).
  void load() { project = GuiProject::LoadDefaults(db.c_str(), ini.get()); }
  void TearDown() override {
    if (frame) frame->Destroy();
    deleteClosedWindows();
    project.reset();
    ProjectDb::TearDown();
  }
  // A frame for a panel made on it at view().
  wxFrame* host() {
    if (!frame) {
      frame = new wxFrame(nullptr, wxID_ANY, "Project Configuration", wxPoint(40, 40), wxSize(700, 560));
      frame->Show();
    }
    return frame;
  }
  static wxRect view() { return wxRect(5, 30, 680, 480); }

  RecordingServices services;
  std::unique_ptr<IniFile> ini;
  std::unique_ptr<GuiProject> project;
  wxFrame* frame = nullptr;
};

// The user sets a check box, chooses an item, selects a list row, presses
// Enter in a field.
inline void userCheck(wxCheckBox* box, bool value) {
  box->SetValue(value);
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(value ? 1 : 0);
  box->ProcessWindowEvent(event);
}
inline void userChoose(wxChoice* choice, int item) {
  choice->SetSelection(item);
  wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
  event.SetEventObject(choice);
  event.SetInt(item);
  event.SetString(choice->GetString(item));
  choice->ProcessWindowEvent(event);
}
inline void userSelect(wxListBox* list, int row) {
  list->SetSelection(row);
  wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
  event.SetEventObject(list);
  event.SetInt(row);
  event.SetString(list->GetString(row));
  list->ProcessWindowEvent(event);
}
inline void userEnter(wxTextCtrl* field) {
  wxCommandEvent event(wxEVT_TEXT_ENTER, field->GetId());
  event.SetEventObject(field);
  field->ProcessWindowEvent(event);
}
