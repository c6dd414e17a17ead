#include "gui/mainwindow.h"

#include "gui/inifile.h"

namespace {

MainWindow::OpenHook openHook;
MainWindow::CreateHook createHook;

}  // namespace

MainWindow::MainWindow(IniFile* ini, int x, int y, int width, int height)
    : wxFrame(nullptr, wxID_ANY, "Pressmark", wxPoint(x, y), wxSize(width, height)),
      ini_(ini),
      font_(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL) {
  Bind(wxEVT_CLOSE_WINDOW, &MainWindow::OnClose, this);
}

MainWindow::~MainWindow() { delete ini_; }

void MainWindow::OpenProject(const char* path, int newProject) {
  if (openHook && path) openHook(path, newProject);
}

void MainWindow::CreateProject(const char* path) {
  if (createHook && path) createHook(path);
}

void MainWindow::SetProjectHooks(OpenHook open, CreateHook create) {
  openHook = std::move(open);
  createHook = std::move(create);
}

void MainWindow::OnClose(wxCloseEvent&) {
  int x, y, w, h;
  GetPosition(&x, &y);
  GetSize(&w, &h);
  if (ini_ && !IsMaximized() && !IsIconized() && x >= 0) {
    ini_->SetInt("ZPMAINWINDOW", "x", x);
    ini_->SetInt("ZPMAINWINDOW", "y", y);
    ini_->SetInt("ZPMAINWINDOW", "w", w);
    ini_->SetInt("ZPMAINWINDOW", "h", h);
  }
  Destroy();
}
