// The "New Project" file chooser.
#include <strings.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <cstring>
#include <filesystem>

#include "gui/edition.h"
#include "gui/project/guiproject.h"
#include "gui/services.h"

std::optional<std::string> NewProjectDialog(wxWindow* parent) {
  GuiServices& services = guiServices();
  std::optional<std::string> chosen =
      services.ChooseFile(parent, "New Project", "", "", projectFileFilter(), wxFD_OPEN);
  if (!chosen || chosen->empty()) return std::nullopt;
  // The suffix is compared without regard to case and only at the end: a
  // name that holds it elsewhere (demo.kdc.bak) still gets it, else the
  // project would be created under a name the open filter refuses.
  std::string path = *chosen;
  const char* suffix = projectFileExtension();
  const size_t n = std::strlen(suffix);
  if (path.size() < n || strcasecmp(path.c_str() + path.size() - n, suffix) != 0) path += suffix;
  std::error_code error;
  if (std::filesystem::exists(path, error)) {
    if (services.MessageBox("That Project File Already Exists\nOver-write and delete the old Project?",
                            "Project Already Exists", wxYES_NO | wxICON_WARNING, parent) != wxYES)
      return std::nullopt;
    if (!std::filesystem::remove(path, error) || error) {
      services.MessageBox("Unable to delete old Project File", "", wxOK | wxICON_WARNING, parent);
      return std::nullopt;
    }
  }
  return path;
}
