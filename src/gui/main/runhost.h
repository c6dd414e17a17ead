// The GUI side of a publishing run: the host callback that receives every
// RunMessage of the run started by the Generate page (MainWindow::Generate),
// logs it by the main window's log level, feeds the run's status window,
// shows errors, asks about missing include files and cancels the run when
// the user says so. The run executes on the GUI thread; the host lets the
// window system run from inside its callback, at most about once a second.
//
// MainWindow::Generate, OnRunMessage, PrepareRun and CancelRun are defined
// in runhost.cpp beside the helpers below.
#pragma once

#include "publish/run.h"

class GeneratePage;
class GuiProject;

// What a Generate runs: the publishing run and its cancel, the save of the
// project settings before it, and the sound after a cancelled run. The
// program uses GenerateReports, runCancel, GuiProject::CheckSaveState and
// the completion beep; a test may play a run of its own.
struct PublishingRun {
  int (*generate)(RunHostCallback callback, int reparse) = GenerateReports;
  void (*cancel)() = runCancel;
  int (*saveSettings)(GuiProject& project) = nullptr;  // none: GuiProject::CheckSaveState
  void (*bell)() = nullptr;                             // none: the completion beep
};
const PublishingRun& publishingRun();
// Replaces what a Generate runs; none puts the program's own back.
void setPublishingRun(const PublishingRun* run);

// The host callback given to GenerateReports: hands every message to the
// main window whose Generate is running.
void runHostCallback(RunMessage message);

// The text a message leaves in the log under the log level: every text at
// 0, those of detail level 3 or less at 1, 2 or less at 2, none otherwise
// (and none for a message without text).
const char* runLogText(int logLevel, const RunMessage& message);

// The run's progress and log, for the page of the running Generate: with
// final 0 a fraction in (0, 1] opens the run's status window (with Cancel,
// not modal) when none is open and moves its gauge, a negative fraction
// closes it, and a non-empty text waits in the pending lines. The pending
// lines go into the page's log at a flush: when final is 1, at a fraction
// of 1 or more or below 0, and when the clock has moved on by a second
// since the last flush; each flush lets the window system run. 1 when the
// user pressed Cancel in the status window.
int runProgress(GeneratePage* page, const char* text, float fraction, int final);

// The database's progress callback during a run: lets the window system
// run (at most once a second) and answers the run's Cancel (0 without a
// status window).
int runCancelPoll(const char* text, float fraction);
