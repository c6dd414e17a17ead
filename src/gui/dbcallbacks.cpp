/*
 * Holds the state shared by the database callbacks: the font, the single progress window created
 * on demand, and the last cancel flag read from it. The progress callback opens, moves and closes
 * that window depending on the fraction, yielding to the event loop each time so a Cancel press
 * gets through. The error callback either returns for a retry or ends the process.
 */
#include "gui/dbcallbacks.h"

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/font.h>

#include "gui/desktop.h"
#include "gui/mainwindow.h"
#include "gui/prompts.h"
#include "gui/services.h"
#include "gui/statuswin.h"

StatusWindow* generationStatusWindow = nullptr;

namespace {

wxFont progressFont;
StatusWindow* progressWindow = nullptr;
int progressCancelled = 0;

const char kProgressMessage[] = "Resolving entities...        ";

MainWindow* mainWindow() {
  return wxTheApp ? dynamic_cast<MainWindow*>(wxTheApp->GetTopWindow()) : nullptr;
}

[[noreturn]] void exitAfterDatabaseError() {
  std::fflush(nullptr);
  // std::_Exit runs no atexit handlers or static destructors, and need not flush streams, so the
  // flush before it pushes out buffered output.
  std::_Exit(1);
}

}  // namespace

void installDatabaseCallbacks(const wxFont& font, KdbTimeCallback timeCallback,
                              KdbErrorCallback errorCallback) {
  progressFont = font;
  kdbSetProgressCallback(databaseProgressCallback);
  kdbSetTimeCallback(timeCallback);
  kdbSetErrorCallback(errorCallback);
}

int databaseProgressCallback(const char*, float fraction) {
  // A fraction of 1 or more never opens a window, so a final 1 with none open answers 0 at once.
  if (fraction < 1.0f && !progressWindow) {
    progressWindow = new StatusWindow(nullptr, kProgressMessage,
                                      progressFont.IsOk() ? &progressFont : nullptr, 1, 1);
    progressWindow->Show();
  }
  if (!progressWindow) return 0;
  if (fraction > 0.0f && fraction <= 1.0f) progressWindow->Gauge()->SetValue(fraction);
  guiYield();
  // The flag is read after yielding so that a Cancel pressed during this yield is reported in the
  // same call.
  progressCancelled = progressWindow->Gauge()->cancelled;
  if (fraction < 0.0f) {
    progressWindow->Close();
    progressWindow = nullptr;
    guiYield();
  }
  return progressCancelled;
}

StatusWindow* databaseProgressWindow() { return progressWindow; }

void closeDbProgressWindow() {
  if (!progressWindow) return;
  // The flag is kept after closing, so a later callback without a window returns the cancel seen
  // last.
  progressCancelled = progressWindow->Gauge()->cancelled;
  progressWindow->Close();
  progressWindow = nullptr;
}

int dbTimeCallback(long) {
  guiYield();
  return generationStatusWindow ? generationStatusWindow->Gauge()->cancelled : 0;
}

std::string dbErrorMessage(int kind, int retryAllowed) {
  static const char* const kinds[] = {"Database Unable Read", "Database Unable Write",
                                      "Database Changed", "Database Corrupt"};
  std::string text = "An internal database error occured: ";
  // Kinds outside 0 to 3 leave the name out but keep the rest of the text.
  if (kind >= 0 && kind <= 3) text += kinds[kind];
  text += retryAllowed ? ", retry accessing the kenwise database?" : "\nApplication must exit.";
  return text;
}

void dbErrorCallback(int kind, int retryAllowed) {
  std::string text = dbErrorMessage(kind, retryAllowed);
  MainWindow* main = mainWindow();
  if (retryAllowed) {
    int answer = 0;
    PromptDialog(main, "Error", text.c_str(), {"Retry", "Exit"}, &answer,
                 main ? &main->AppFont() : nullptr);
    if (answer == 1) return;
  } else {
    guiServices().MessageBox(text, "Error", wxOK | wxICON_WARNING, main);
  }
  // The process cannot go on with its database: it ends at once, with a
  // status that tells its caller it failed.
  exitAfterDatabaseError();
}
