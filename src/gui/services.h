// The GUI's one seam to the desktop: message boxes, file and folder choosers
// and the starting of other programs. The program uses the real services;
// tests install their own answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

class wxWindow;

class GuiServices {
 public:
  virtual ~GuiServices() = default;

  // A modal message box. style: the toolkit's wxOK, wxYES_NO, wxICON_...;
  // the answer is wxOK, wxYES, wxNO or wxCANCEL.
  virtual int MessageBox(const std::string& text, const std::string& title, long style,
                         wxWindow* parent);
  // The folder chooser: the chosen folder, or none when cancelled.
  virtual std::optional<std::string> ChooseFolder(wxWindow* parent, const std::string& title,
                                                  const std::string& start);
  // The file chooser (style: wxFD_OPEN, wxFD_SAVE, ...): the chosen path or none.
  virtual std::optional<std::string> ChooseFile(wxWindow* parent, const std::string& title,
                                                const std::string& directory,
                                                const std::string& file,
                                                const std::string& wildcard, long style);
  // Starts argv[0] (looked up on PATH when it holds no '/') with the
  // argument vector, never through a shell, in workdir when not empty.
  // wait: waits for it and succeeds only on exit status 0; otherwise it
  // succeeds once the program was started (exec succeeded) and is left to
  // run on its own. 1 on success, else 0.
  virtual int Launch(const std::vector<std::string>& argv, const std::string& workdir, bool wait);
};

// The services in use.
GuiServices& guiServices();
// Replaces them; nullptr puts the real ones back. The caller keeps ownership.
void guiSetServices(GuiServices* services);
