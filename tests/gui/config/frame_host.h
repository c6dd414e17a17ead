// The set-ups of the configuration frames' tests: a frame or dialog opened
// over another shown window on a fresh project database and option file, and
// the main window whose report rows open them.
#pragma once

#include <wx/frame.h>
#include <wx/weakref.h>

#include <memory>

#include "gui/page_host.h"
#include "gui/project/guiproject.h"
#include "gui/project_db.h"

// A fresh project database, its model with an empty option file, and a
// shown window `other` for the frame (or dialog) the test opens on it into
// `frame`. Tear-down closes the frame if it is still open, then `other`.
template <class Frame>
class FrameHost : public ProjectDb {
 protected:
  void SetUp() override {
    ProjectDb::SetUp();
    openHost();
  }
  // What SetUp does after the database layer's set-up; a test that needs a
  // home of its own makes it current first.
  void openHost() {
    create();
    ini = optionFile("");
    project.optionFile = ini.get();
    other = new wxFrame(nullptr, wxID_ANY, "other");
    other->Show();
  }
  void TearDown() override {
    if (frame) frame->Close(true);
    deleteClosedWindows();
    other->Destroy();
    deleteClosedWindows();
    ProjectDb::TearDown();
  }

  RecordingServices services;
  std::unique_ptr<IniFile> ini;
  GuiProject project;
  wxWeakRef<Frame> frame;
  wxFrame* other = nullptr;
};

// The main window with a fresh project open, after installOpeners() has
// installed the openers of the report rows' "Configure..." buttons.
class OpenerHost : public ProjectDb {
 protected:
  virtual void installOpeners() = 0;
  void SetUp() override {
    ProjectDb::SetUp();
    create();
    kdbDbClose();
    installOpeners();
    host = new PageHostFrame(optionFile("").release());
    host->projectPage->OpenProject(db.c_str(), 0);
  }
  void TearDown() override {
    host->Destroy();
    deleteClosedWindows();
    ProjectDb::TearDown();
  }

  RecordingServices services;
  PageHostFrame* host = nullptr;
};
