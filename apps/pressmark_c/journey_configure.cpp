// The journey "configure DB SRC": the project DB named on the command line;
// "Configure..." opens the Project Configuration frame; the Sources tab
// searches SRC with Filter "*.c *.h" and Exclude "obj/"; Macros, Include and
// File Types (journey_configure_tabs.cpp); "Save" closes the frame; "&Exit".
#include <algorithm>

#include <wx/button.h>
#include <wx/textctrl.h>

#include "gui/config/tabstrip.h"
#include "gui/mainwindow.h"
#include "gui/projcfg/projectconfig.h"
#include "gui/projcfg/sourcespanel.h"
#include "gui/projcfg/sourcetree.h"
#include "pressmark_c/journeys.h"

namespace {

// A frame that exists but is hidden counts as absent.
ProjectConfigFrame* configFrame() {
  ProjectConfigFrame* frame = ProjectConfigFrame::Current();
  return frame && frame->IsShown() ? frame : nullptr;
}

SourcesPanel* sourcesTab() {
  ProjectConfigFrame* frame = configFrame();
  return frame ? frame->SourcesTab() : nullptr;
}

// Nothing is set when the root is null, when no control has that name, or when the control is not
// a wxTextCtrl.
void setField(wxWindow* root, const char* name, const std::string& text) {
  if (auto* field = dynamic_cast<wxTextCtrl*>(controlNamed(root, name)))
    field->SetValue(wxString::FromUTF8(text));
}

// False when the path is not in the tree at all. Otherwise the path's presence in EnabledFiles
// must match checked, so checked=false means the path is listed but not enabled.
bool treeHas(const std::string& path, bool checked) {
  SourcesPanel* panel = sourcesTab();
  if (!panel || !panel->Tree()->Contains(path)) return false;
  const std::vector<std::string> on = panel->Tree()->EnabledFiles();
  return (std::find(on.begin(), on.end(), path) != on.end()) == checked;
}

}  // namespace

Journey configureJourney(JourneyServices& services, const std::string& db, const std::string& src,
                         std::string&) {
  Journey j;
  // The only program argument is DB, so the application opens the project itself on start-up.
  j.programArgs = {db};
  // The step has no action and only waits, for up to 30000 ms, until the main window is on screen
  // with a project loaded.
  j.steps.push_back({"the project " + db + " is open", nullptr,
                     [] {
                       MainWindow* main = journeyMain();
                       return main && main->IsShownOnScreen() && main->Project() != nullptr;
                     },
                     "no open project", 30000});
  j.steps.push_back({"\"Configure...\"",
                     [] { postClick(controlLabelled(journeyMain(), "Configure...")); },
                     [db] {
                       ProjectConfigFrame* frame = configFrame();
                       return frame && frame->GetTitle().utf8_string() ==
                                           "Project Configuration (" + db + ")";
                     },
                     "no frame \"Project Configuration (DB)\""});
  // When no frame is shown, the panel is null and every setField and postClick below does nothing,
  // so the step fails only at its timeout.
  j.steps.push_back({"Sources: Directory " + src + ", Filter \"*.c *.h\", Exclude \"obj/\", \"Add\"",
                     [src] {
                       SourcesPanel* panel = sourcesTab();
                       setField(panel, "directory", src);
                       setField(panel, "filter", "*.c *.h");
                       setField(panel, "filterex", "obj/");
                       postClick(controlNamed(panel, "add_dir_t"));
                     },
                     [src] {
                       // Because of short-circuit order, the third test runs only after treeHas
                       // has just found the panel. obj/skip.c must be absent from the tree
                       // entirely, not merely unchecked.
                       return treeHas(src + "/a.c", true) && treeHas(src + "/b.h", true) &&
                              !sourcesTab()->Tree()->Contains(src + "/obj/skip.c");
                     },
                     "the tree does not hold SRC/a.c and SRC/b.h checked without SRC/obj/skip.c"});
  // The language-tab steps run between the Sources step and Save, in the order
  // addConfigureTabSteps appends them.
  addConfigureTabSteps(j, services, src);
  // Save must remove the frame altogether: Current() has to become null, which is stricter than
  // configFrame's hidden-counts-as-absent rule.
  j.steps.push_back({"\"Save\"", [] { postClick(configFrame()->SaveButton()); },
                     [] { return ProjectConfigFrame::Current() == nullptr; },
                     "the frame is still open", 30000});
  // After Exit the event loop may end before this is polled; JourneyDriver::Finish then evaluates
  // this expectation once more.
  j.steps.push_back({"\"&Exit\" of \"&File\"",
                     [] { postMenu(journeyMain(), "&File", "&Exit"); },
                     [] { return journeyMain() == nullptr; }, "the main window is still open"});
  return j;
}
