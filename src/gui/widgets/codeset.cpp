/*
 * Creates and edits code sets, which are named file lists held by Collection. NewCodeSet asks for
 * a name, refuses a blank one or one already taken in any letter case, stores the set with no
 * files and opens its frame. Only one frame exists at a time, tracked by openFrame. While it is
 * open it disables the other top-level windows, fills a FileTree from the project's sources and
 * the set's files, and on Save writes the enabled files back under the name. Every close runs
 * through OnClose, which releases the disabler and the openFrame slot before destroying the frame.
 */
#include "gui/widgets/codeset.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <wx/button.h>
#include <wx/utils.h>

#include "gui/desktop.h"
#include "gui/project/guiproject.h"
#include "gui/prompts.h"
#include "gui/services.h"
#include "gui/widgets/filetree.h"
#include "kdb/objects/kdb_collection.h"
#include "kdb/objects/kdb_project.h"
#include "util/text/str.h"

namespace {

// The open code set frame; cleared when it closes or goes.
CodeSetFrame* openFrame = nullptr;

std::vector<std::string> toStrings(const char* const* list, int count) {
  std::vector<std::string> out;
  // Stops at count, at a null list, or at the first null entry, whichever comes first.
  for (int i = 0; list && i < count && list[i]; ++i) out.emplace_back(list[i]);
  return out;
}

bool isBlank(const std::string& text) {
  // An empty answer counts as blank too, since all_of holds on an empty range.
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

int NewCodeSet(wxWindow* parent, GuiProject* project, const wxFont* font) {
  std::optional<std::string> answer;
  int cancelled = 0;
  PromptFortext(parent, "Create a new code set", "Name the code set", &answer, font, &cancelled);
  // A cancelled prompt returns quietly, with no message box.
  if (cancelled) return 0;
  if (!answer || isBlank(*answer)) {
    // Enter answers even a blank field: say why nothing follows.
    guiServices().MessageBox("A code set needs a name: no code set was created",
                             "Create a new code set", wxOK | wxICON_INFORMATION, parent);
    return 0;
  }
  const std::string& name = *answer;
  // The store knows a name in any letter case as the same code set.
  const char* const* names = nullptr;
  int count = Collection::ListCollections(&names);
  for (const std::string& existing : toStrings(names, count)) {
    // Compared without letter case: with a set called Core existing, core is refused.
    if (strCmpNoCase(existing.c_str(), name.c_str()) == 0) {
      guiServices().MessageBox("A code set already exists by that name", name,
                               wxOK | wxICON_INFORMATION, parent);
      return 0;
    }
  }
  // The empty set is stored before the frame opens, because the frame reads the set's files back
  // through ListFiles.
  Collection::SetFiles(name.c_str(), 0, nullptr);
  // If a code set frame is already open, that frame is raised and the new set, though created, is
  // not shown.
  OpenCodeSetFrame(parent, project, name, font);
  return 1;
}

void OpenCodeSetFrame(wxWindow* parent, GuiProject* project, const std::string& name,
                      const wxFont* font) {
  if (openFrame) {
    openFrame->Raise();
    return;
  }
  new CodeSetFrame(parent, project, name, font);
}

void CloseCodeSetFrame() {
  if (openFrame) openFrame->Close(true);
}

CodeSetPanel::CodeSetPanel(wxWindow* parent, GuiProject* project, const std::string& name,
                           const wxFont* font)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), parent->GetClientSize()),
      name_(name),
      project_(project),
      font_(font ? *font : wxFont()) {
  // The frame places the panel; the panel itself lays nothing out.
  Bind(wxEVT_SIZE, [](wxSizeEvent&) {});
  // A default wxFont is not IsOk, so without a given font the tree gets none rather than the empty
  // copy.
  tree_ = new FileTree(this, ("Code set: " + name).c_str(), font_.IsOk() ? &font_ : nullptr);
}

int CodeSetPanel::Save() {
  std::vector<std::string> files = tree_->EnabledFiles();
  std::vector<const char*> list;
  for (const std::string& file : files) list.push_back(file.c_str());
  Collection::SetFiles(name_.c_str(), static_cast<int>(list.size()), list.data());
  return 1;
}

CodeSetFrame::CodeSetFrame(wxWindow* parent, GuiProject* project, const std::string& name,
                           const wxFont* font)
    : wxFrame(parent, wxID_ANY, "Modify a Code Set", wxDefaultPosition, wxSize(450, 540),
              wxCAPTION | wxRESIZE_BORDER, "frame") {
  // While this disabler lives, the other top-level windows stay disabled; Release ends it.
  disabler_ = std::make_unique<wxWindowDisabler>(this);
  main_ = new wxPanel(this, wxID_ANY);
  if (font) main_->SetFont(*font);
  SetTitle(wxString::FromUTF8("Modify Code Set: " + name));
  sub_ = new wxPanel(main_, wxID_ANY, wxPoint(0, 0), wxDefaultSize, wxBORDER_SUNKEN);
  codeSet_ = new CodeSetPanel(sub_, project, name, font);
  save_ = new wxButton(main_, wxID_ANY, "Save", wxDefaultPosition, wxDefaultSize, 0,
                       wxDefaultValidator, "save");
  cancel_ = new wxButton(main_, wxID_ANY, "Cancel", wxDefaultPosition, wxDefaultSize, 0,
                         wxDefaultValidator, "cancel");
  openFrame = this;

  // The project's existing sources; those the project's file table does not
  // know by their absolute name are shown relative to the database.
  std::vector<std::string> existing;
  if (project) project->Verify(&existing, nullptr, 500);
  for (std::string& file : existing)
    if (kdb_pFileUnknown(file.c_str()))
      if (const char* rel = kdb_pFileNameRel(file.c_str(), nullptr, 1)) file = rel;
  const char* const* files = nullptr;
  int count = Collection::ListFiles(name.c_str(), &files, 0);
  codeSet_->Tree()->ReplaceFiles(existing, toStrings(files, count));

  save_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    codeSet_->Save();
    Close(true);
  });
  cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(true); });
  Bind(wxEVT_SIZE, &CodeSetFrame::OnSize, this);
  Bind(wxEVT_CLOSE_WINDOW, &CodeSetFrame::OnClose, this);
  centerWindowOnScreen(this);
  Show();
  // A size event is built by hand so the children are laid out once now, after Show.
  wxSizeEvent size(GetSize());
  OnSize(size);
}

CodeSetFrame::~CodeSetFrame() { Release(); }

CodeSetFrame* CodeSetFrame::Open() { return openFrame; }

void CodeSetFrame::Release() {
  disabler_.reset();
  // Cleared only while it still names this frame, so the second Release from the destructor after
  // OnClose changes nothing.
  if (openFrame == this) openFrame = nullptr;
}

void CodeSetFrame::OnSize(wxSizeEvent&) {
  wxSize client = GetClientSize();
  wxSize button = cancel_->GetSize();
  int w = client.x, h = client.y;
  main_->SetSize(0, 0, w, h);
  // The buttons sit at the bottom right with Cancel outermost. With a 450 by 540 client and 80 by
  // 25 buttons, Cancel is at 360,505, Save at 270,505, and the panels above are 495 tall.
  cancel_->SetSize(w - button.x - 10, h - button.y - 10, button.x, button.y);
  save_->SetSize(w - 2 * button.x - 20, h - button.y - 10, button.x, button.y);
  sub_->SetSize(0, 0, w, h - button.y - 20);
  codeSet_->SetSize(0, 0, w, h - button.y - 20);
  codeSet_->Tree()->Layout();
}

void CodeSetFrame::OnClose(wxCloseEvent&) {
  Release();
  // The event is not skipped; Destroy removes the frame, and its destructor then calls Release
  // once more.
  Destroy();
}
