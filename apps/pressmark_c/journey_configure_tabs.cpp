// The configure journey's steps on the language tabs of the Project
// Configuration frame: Macros WIN with 1; Include SRC/inc; File Types with
// "C   extensions:" emptied, "Save" refused with "Need to enter a valid file
// extension" and the frame staying open, then "c" again.
#include <algorithm>

#include <wx/button.h>
#include <wx/textctrl.h>

#include "gui/config/tabstrip.h"
#include "gui/projcfg/filetypes.h"
#include "gui/projcfg/includeoptions.h"
#include "gui/projcfg/macros.h"
#include "gui/projcfg/projectconfig.h"
#include "pressmark_c/journeys.h"

namespace {

// The panel for id is cast to Panel, giving null when there is no frame or the tab is of another
// type; whether the tab is shown is not checked here.
template <class Panel>
Panel* shownTab(int id) {
  ProjectConfigFrame* frame = ProjectConfigFrame::Current();
  return frame ? dynamic_cast<Panel*>(frame->Tab(id)) : nullptr;
}

// The tab is chosen through the tab strip's ClickTab; with no frame, nothing happens.
void selectTab(int id) {
  if (ProjectConfigFrame* frame = ProjectConfigFrame::Current()) frame->Tabs()->ClickTab(id);
}

bool holds(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

// Four steps are appended in order. services is captured by reference, so it must outlive every
// run of these steps.
void addConfigureTabSteps(Journey& j, JourneyServices& services, const std::string& src) {
  j.steps.push_back({"Macros: Macro WIN, Definition 1, \"Add\"",
                     [] {
                       // The tab is selected before its panel is looked up. With no panel the
                       // action does nothing, and the step then fails at its timeout.
                       selectTab(ProjectConfigFrame::Macros);
                       auto* macros = shownTab<MacrosPanel>(ProjectConfigFrame::Macros);
                       if (!macros) return;
                       macros->MacroField()->SetValue("WIN");
                       macros->DefinitionField()->SetValue("1");
                       postClick(macros->AddButton());
                     },
                     [] {
                       auto* macros = shownTab<MacrosPanel>(ProjectConfigFrame::Macros);
                       // The expectation looks for "WIN=1", the macro and its definition joined by
                       // '='.
                       return macros && macros->IsShown() && holds(macros->Definitions(), "WIN=1");
                     },
                     "the Macros tab does not list WIN=1"});
  const std::string inc = src + "/inc";
  j.steps.push_back({"Include: " + inc + ", \"Add\"",
                     [inc] {
                       selectTab(ProjectConfigFrame::Include);
                       auto* include = shownTab<IncludeOptionsPanel>(ProjectConfigFrame::Include);
                       if (!include) return;
                       include->Field()->SetValue(wxString::FromUTF8(inc));
                       postClick(include->AddButton());
                     },
                     [inc] {
                       auto* include = shownTab<IncludeOptionsPanel>(ProjectConfigFrame::Include);
                       return include && include->IsShown() && holds(include->Editor().Items(), inc);
                     },
                     "the Include tab does not list SRC/inc"});
  j.steps.push_back({"File Types: \"C   extensions:\" emptied, \"Save\"",
                     [&services] {
                       // Old box texts are cleared first so that only a box raised after this Save
                       // can satisfy the expectation.
                       services.boxTexts.clear();
                       selectTab(ProjectConfigFrame::FileTypes);
                       auto* types = shownTab<FileTypesPanel>(ProjectConfigFrame::FileTypes);
                       if (!types) return;
                       types->CText()->SetValue("");
                       // Save is clicked with the C extensions field empty; the message box it
                       // raises is answered by JourneyServices::MessageBox, with wxOK unless an
                       // answer was queued.
                       postClick(ProjectConfigFrame::Current()->SaveButton());
                     },
                     [&services] {
                       ProjectConfigFrame* frame = ProjectConfigFrame::Current();
                       // Passing requires that the message was shown and that the frame is still
                       // shown, Save is still enabled and File Types is still the selected tab,
                       // which is how a refused Save appears.
                       return holds(services.boxTexts, "Need to enter a valid file extension") &&
                              frame && frame->IsShown() &&
                              frame->SaveButton()->IsEnabled() &&
                              frame->Tabs()->Selection() == ProjectConfigFrame::FileTypes;
                     },
                     "no \"Need to enter a valid file extension\", or the frame closed"});
  j.steps.push_back({"\"C   extensions:\" c again",
                     [] {
                       // The extension is restored so that the later "Save" step can close the
                       // frame.
                       if (auto* types = shownTab<FileTypesPanel>(ProjectConfigFrame::FileTypes))
                         types->CText()->SetValue("c");
                     },
                     [] {
                       auto* types = shownTab<FileTypesPanel>(ProjectConfigFrame::FileTypes);
                       return types && types->CText()->GetValue() == "c";
                     },
                     "the field does not read c"});
}
