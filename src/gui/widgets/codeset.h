// The code set dialogs: naming a new code set (a named subset of the
// project's source files, kept by the database's collections) and the
// frame in which its files are enabled in a file tree and saved. At most
// one code set frame is open; while it is, the other windows are disabled.
#pragma once

#include <memory>
#include <string>

#include <wx/font.h>
#include <wx/frame.h>
#include <wx/panel.h>

class FileTree;
class GuiProject;
class wxButton;
class wxWindowDisabler;

// Asks for the name of a new code set, creates it without files and opens
// its frame: 1, or 0 when cancelled, blank (said in a box) or already
// taken in any letter case (said in a box).
int NewCodeSet(wxWindow* parent, GuiProject* project, const wxFont* font);
// Brings the open code set frame to the front, or opens one on name.
void OpenCodeSetFrame(wxWindow* parent, GuiProject* project, const std::string& name,
                      const wxFont* font);
// Closes the open code set frame, if any.
void CloseCodeSetFrame();

// The project's source files in a file tree, the code set's files enabled.
class CodeSetPanel : public wxPanel {
 public:
  CodeSetPanel(wxWindow* parent, GuiProject* project, const std::string& name,
               const wxFont* font);
  // The code set's files become the tree's enabled files: 1.
  int Save();
  FileTree* Tree() const { return tree_; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  GuiProject* project_;
  wxFont font_;
  FileTree* tree_;
};

class CodeSetFrame : public wxFrame {
 public:
  // Builds and shows the frame, disabling the other windows; returns at
  // once.
  CodeSetFrame(wxWindow* parent, GuiProject* project, const std::string& name,
               const wxFont* font);
  ~CodeSetFrame() override;

  // The open code set frame, or none.
  static CodeSetFrame* Open();
  CodeSetPanel* Panel() const { return codeSet_; }
  wxButton* SaveButton() const { return save_; }
  wxButton* CancelButton() const { return cancel_; }

 private:
  void OnSize(wxSizeEvent& event);
  void OnClose(wxCloseEvent& event);
  // Enables the other windows again and forgets the frame as the open one.
  void Release();

  wxPanel* main_;
  wxPanel* sub_;
  CodeSetPanel* codeSet_;
  wxButton* save_;
  wxButton* cancel_;
  std::unique_ptr<wxWindowDisabler> disabler_;
};
