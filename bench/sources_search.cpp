// Times the Sources tab's search of a directory tree (bench/sources_search.sh):
// a project database in a temporary directory, the Sources tab on a frame,
// one search of the tree with the given patterns and sub-directories; prints
// the seconds and the number of files entered in the tree. Runs on a display.
//
//   kw_sources_search_bench DIRECTORY FILTER [EXCLUDE]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/textctrl.h>

#include "graph/views/viewconfig.h"
#include "gui/project/guiproject.h"
#include "gui/projcfg/sourcespanel.h"
#include "gui/projcfg/sourcetree.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_kind.h"
#include "lang/lang_profiles.h"
#include "lang/proj/lang_c_proj.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kw_sources_search_bench DIRECTORY FILTER [EXCLUDE]\n");
    return 2;
  }
  const std::string directory = argv[1], filter = argv[2], exclude = argc > 3 ? argv[3] : "";
  wxApp::SetInstance(new wxApp);
  int wxArgc = 1;
  if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "kw_sources_search_bench: no display\n");
    return 2;
  }
  langInstall();
  kdb_kInit();
  configInstall();
  char dir[] = "/tmp/kwsearch.XXXXXX";
  if (!mkdtemp(dir)) return 2;
  const std::string db = std::string(dir) + "/p.kdc";
  if (cProjCreate(db.c_str()) != 0) return 2;
  const int status = kdbDbOpen(db.c_str());
  if (status != 0 && status != 5) return 2;

  int result = 0;
  {
    auto project = GuiProject::LoadDefaults(db.c_str(), nullptr);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "search", wxPoint(0, 0), wxSize(640, 600));
    auto* panel = new SourcesPanel(frame, wxRect(0, 0, 640, 600), project.get(), nullptr);
    frame->Show();
    panel->FilterField()->ChangeValue(wxString::FromUTF8(filter));
    panel->ExcludeField()->ChangeValue(wxString::FromUTF8(exclude));
    const auto start = std::chrono::steady_clock::now();
    panel->RunSearch(directory, true);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const size_t files = panel->Tree()->EnabledFiles().size();
    std::printf("%.3f %zu %d\n", seconds, files, SourcesPanel::directoriesSearched);
    result = files > 0 ? 0 : 1;
    frame->Destroy();
  }
  kdbDbClose();
  std::filesystem::remove_all(dir);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
