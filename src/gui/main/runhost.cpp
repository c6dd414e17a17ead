#include "gui/main/runhost.h"

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "gui/dbcallbacks.h"
#include "gui/desktop.h"
#include "gui/dialogs/missinginclude.h"
#include "gui/edition.h"
#include "gui/inifile.h"
#include "gui/main/generatepage.h"
#include "gui/mainwindow.h"
#include "gui/pages/pagehost.h"
#include "gui/pages/projectpage.h"
#include "gui/project/guiproject.h"
#include "gui/services.h"
#include "gui/statuswin.h"
#include "kdb/kdb.h"
#include "kdb/store/kdb_status.h"

namespace {

PublishingRun programRun;
const PublishingRun* currentRun = &programRun;

// The main window whose Generate is running; the host callback's target.
MainWindow* runningWindow = nullptr;

// Log texts received and not shown yet, and when they were last shown.
std::vector<std::string> pendingLines;
std::time_t lastFlush = 0;
bool progressStarted = false;

int saveSettings(GuiProject& project) {
  return currentRun->saveSettings ? currentRun->saveSettings(project) : project.CheckSaveState();
}

void ringBell() {
  if (currentRun->bell) {
    currentRun->bell();
  } else {
    completionBeep();
  }
}

}  // namespace

const PublishingRun& publishingRun() { return *currentRun; }

void setPublishingRun(const PublishingRun* run) { currentRun = run ? run : &programRun; }

void runHostCallback(RunMessage message) {
  if (runningWindow) runningWindow->OnRunMessage(message);
}

const char* runLogText(int logLevel, const RunMessage& message) {
  switch (logLevel) {
    case 0: return message.text;
    case 1: return message.level <= 3 ? message.text : nullptr;
    case 2: return message.level <= 2 ? message.text : nullptr;
    default: return nullptr;
  }
}

int runProgress(GeneratePage* page, const char* text, float fraction, int final) {
  const std::time_t now = std::time(nullptr);
  if (!progressStarted) {
    progressStarted = true;
    lastFlush = now;
  }
  if (!final) {
    if (fraction > 0.0f && fraction <= 1.0f) {
      if (!generationStatusWindow) {
        PageHost* host = pageHostOf(page);
        generationStatusWindow = new StatusWindow(pageHostWindow(page), nullptr,
                                                  host ? &host->AppFont() : nullptr, 1, 0);
        generationStatusWindow->Show();
      }
      // The gauge and the titles that follow it change only with the
      // fraction: a run sends thousands of messages at the same percent.
      if (generationStatusWindow->Gauge()->Value() != fraction)
        generationStatusWindow->Gauge()->SetValue(fraction);
    } else if (fraction < 0.0f && generationStatusWindow) {
      generationStatusWindow->Hide();
      generationStatusWindow->Close();
      generationStatusWindow = nullptr;
    }
    if (text && *text) pendingLines.emplace_back(text);
  }
  if (final || fraction >= 1.0f || fraction < 0.0f || std::difftime(now, lastFlush) > 0.6) {
    if (!pendingLines.empty()) {
      std::vector<std::string> lines;
      lines.swap(pendingLines);
      if (page) page->AppendLog(lines);
    }
    lastFlush = now;
    guiYield();
  }
  return generationStatusWindow ? generationStatusWindow->Gauge()->cancelled : 0;
}

int runCancelPoll(const char*, float) {
  // The database calls it for every step of its long operations: the
  // window system runs at most once a second from here.
  static std::chrono::steady_clock::time_point lastYield;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastYield >= std::chrono::seconds(1)) {
    lastYield = now;
    guiYield();
  }
  return generationStatusWindow ? generationStatusWindow->Gauge()->cancelled : 0;
}

// ---- the main window's side of the run ----

void MainWindow::PrepareRun() {
  if (IniFile* ini = Ini()) ini->GetInt("OPTIONS", "LOG_LEVEL", logLevel_);
  // The database's own progress is not shown during a run: it only keeps
  // the windows alive and carries the run's Cancel. Opening a project puts
  // the ordinary callbacks back.
  kdbSetProgressCallback(runCancelPoll);
}

void MainWindow::CancelRun() {
  GeneratePage* page = generatePage_;
  if (!page || !page->running) return;
  page->running = 0;
  currentRun->cancel();
}

void MainWindow::OnRunMessage(const RunMessage& message) {
  // The run's texts live only until its next message, and a cancel below
  // sends one: what the boxes show is copied first.
  const std::string text = message.text ? message.text : "";
  const std::string file = message.fileName ? message.fileName : "";
  const std::string include = message.includeName ? message.includeName : "";
  if (runProgress(generatePage_, runLogText(logLevel_, message), message.percent / 100.0f, 0) == 1)
    CancelRun();
  if (message.kind == RUN_MSG_ERROR) {
    guiServices().MessageBox(text, "Error", wxOK | wxICON_WARNING, this);
  } else if (message.kind == RUN_MSG_INCLUDE) {
    GuiProject* project = Project();
    int warn = 1;
    if (project) project->GetWarnMissingInclude(warn);
    if (project && warn) {
      if (showMissingInclude(Ini(), project, file.c_str(), message.lineNumber, include.c_str(),
                             &font_) == 1) {
        CancelRun();
      } else {
        Show();
        Raise();
      }
    }
  }
}

void MainWindow::Generate() {
  GeneratePage* page = generatePage_;
  SetIdle(0);
  page->ClearLog();

  GuiProject* project = Project();
  if (project && !project->IsReadOnly()) {
    const int status = saveSettings(*project);
    if (status == Kdb_DBChanged) {
      guiServices().MessageBox(
          "Another application has modified the open database. Write access\nis limited to one "
          "application so the current project will be closed.",
          editionDisplayName(), wxOK | wxICON_WARNING, nullptr);
      project->closedByConflict = 1;
      projectPage_->CloseProject();
      SetIdle(1);
      OnMenuCommand(kMenuSelectNewProject);
      return;
    }
    if (status != Kdb_Okay) {
      // The settings the run would use did not reach the database: say so
      // and run nothing.
      const char* said = nullptr;
      GuiProject::StatusMessage(status, &said);
      guiServices().MessageBox(said ? said : "Database status " + std::to_string(status),
                               "Failure in save to database", wxOK | wxICON_WARNING, this);
      SetIdle(1);
      page->UpdateButtons();
      return;
    }
  }

  page->DisableButtons();
  page->running = 1;
  page->lastRunCancelled = 0;
  PrepareRun();
  runningWindow = this;
  const int result = currentRun->generate(runHostCallback, 0);
  runningWindow = nullptr;
  if (!page->running) {
    page->lastRunCancelled = 1;
    ringBell();
  }
  closeDbProgressWindow();
  if (generationStatusWindow) {
    generationStatusWindow->Close();
    generationStatusWindow = nullptr;
  }
  page->running = 0;
  runProgress(page, nullptr, 0.0f, 1);
  SetIdle(1);
  page->UpdateButtons();

  // The site opens only after a run that went through: a failed run may
  // have left an older site behind.
  int autoLaunch = 1;
  if (IniFile* ini = Ini()) ini->GetInt("OPTIONS", "AUTO_LAUNCH", autoLaunch);
  if (!page->lastRunCancelled && autoLaunch != 0 && result == RUN_OK) page->View();
}
