// The main window of the GUI program. For now a frame titled "Pressmark"
// that owns the option file, keeps its geometry in it and offers the two
// project operations that start-up uses.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/font.h>
#include <wx/frame.h>

class IniFile;

class MainWindow : public wxFrame {
 public:
  // Takes the option file over: it is written back (when changed) and
  // freed with the window.
  MainWindow(IniFile* ini, int x, int y, int width, int height);
  ~MainWindow() override;

  // Opens the project database at path (newProject 1: with the defaults
  // of a new project).
  void OpenProject(const char* path, int newProject);
  // Creates a project database at path and opens it as a new project.
  void CreateProject(const char* path);

  IniFile* Ini() const { return ini_.get(); }
  const wxFont& AppFont() const { return font_; }

  // What the two project operations do, until the project pages exist;
  // none: nothing.
  using OpenHook = std::function<void(const std::string& path, int newProject)>;
  using CreateHook = std::function<void(const std::string& path)>;
  static void SetProjectHooks(OpenHook open, CreateHook create);

 private:
  void OnClose(wxCloseEvent& event);

  std::unique_ptr<IniFile> ini_;
  wxFont font_;
};
