/*
 * Adds the C/C++ language tabs to the Project Configuration frame and answers the frame's Save
 * questions. Each answer looks a tab up by id and casts it to its panel type; a tab that is absent
 * or of another type counts as accepting and unchanged. The file also wires callbacks between the
 * tabs: the include and macros dialogs mark the frame changed. The MSVC panel's Apply hooks unlock
 * the Visual C++ sources before storing and refill the Sources, Macros and Include tabs
 * afterwards.
 */
#include "gui/projcfg/projecttabs.h"

#include "gui/project/guiproject.h"
#include "gui/projcfg/cppoptions.h"
#include "gui/projcfg/filetypes.h"
#include "gui/projcfg/includeoptions.h"
#include "gui/projcfg/includereplace.h"
#include "gui/projcfg/macros.h"
#include "gui/projcfg/msvcsync.h"
#include "gui/projcfg/projectconfig.h"
#include "gui/projcfg/sourcespanel.h"
#include "gui/projcfg/sourcetree.h"

namespace {

template <class Panel>
Panel* tab(ProjectConfigFrame* frame, int id) {
  // dynamic_cast gives null both for a missing tab and for a page of another panel type, and every
  // caller treats null as "no such tab".
  return dynamic_cast<Panel*>(frame->Tab(id));
}

// The content of the "Include Replace" dialog: the replacement table, which
// stores its pairs on "Okay".
IncludeDialogContent replaceContent(wxWindow* parent, GuiProject* project, const wxFont& font) {
  auto* panel = new IncludeReplacePanel(parent, wxRect(-20, -10, 450, 260), project, &font);
  // The store callback captures the panel pointer, so it is only valid while the dialog's panel
  // exists.
  return {panel, [panel](GuiProject* p) { panel->Store(p); }};
}

}  // namespace

void addProjectLanguageTabs(ProjectConfigFrame* frame) {
  GuiProject* project = frame->Project();
  wxWindow* base = frame->BasePanel();
  const wxRect view = frame->ViewRect();
  const wxFont* font = &frame->FrameFont();
  // All five panels are made before any tab is added; AddLanguageTab destroys a panel whose tab
  // cannot be added.
  auto* include = new IncludeOptionsPanel(base, view, project, font);
  auto* macros = new MacrosPanel(base, view, project, font);
  auto* types = new FileTypesPanel(base, view, project, font);
  auto* options = new AnalyzerOptionsPanel(base, view, project, font);
  auto* msvc = new MsvcSyncPanel(base, view, project, font);
  // The table sets the order and labels; an id other than Options, Include, Macros or MSVC gets
  // the file types panel.
  for (const CppOptionTab& t : kCppOptionTabs) {
    ConfigPage* page = t.id == kCppTabOptions   ? static_cast<ConfigPage*>(options)
                       : t.id == kCppTabInclude ? static_cast<ConfigPage*>(include)
                       : t.id == kCppTabMacros  ? static_cast<ConfigPage*>(macros)
                       : t.id == kCppTabMsvc    ? static_cast<ConfigPage*>(msvc)
                                                : static_cast<ConfigPage*>(types);
    frame->AddLanguageTab(t.id, t.label, page);
  }
  // The include-list and undefines dialogs store at once and mark the frame.
  include->SetOnListStored([frame] { frame->SetChanged(); });
  include->SetReplaceContent(replaceContent);
  macros->LinkFrame(frame, [frame] { frame->SetChanged(); });
  // A synchronisation replaces the Visual C++ files: they are unlocked
  // first, and the Sources, Macros and Include tabs show the new lists after.
  msvc->SetApplyHooks(
      [frame] {
        // SourcesTab is always set here, because the frame adds the language tabs only after the
        // Sources tab succeeded.
        SourceTree* tree = frame->SourcesTab()->Tree();
        // Clears the lock that FillTree set on each Visual C++ source, so that the
        // synchronisation's file changes are not held back by locked nodes.
        for (const std::string& path : tree->Model().LeafPaths())
          if (TreeNode* node = tree->Model().Store().Find(path)) node->locked = 0;
      },
      [frame] {
        GuiProject* p = frame->Project();
        // FillTree rebuilds the tree from the project and locks the new Visual C++ sources again.
        frame->SourcesTab()->FillTree(p);
        if (auto* m = tab<MacrosPanel>(frame, kCppTabMacros)) m->Reload(p);
        if (auto* i = tab<IncludeOptionsPanel>(frame, kCppTabInclude)) i->Reload(p);
      });
}

bool projectTabsCheck(ProjectConfigFrame* frame) {
  auto* types = tab<FileTypesPanel>(frame, kCppTabFileTypes);
  return !types || types->Check();
}

bool projectTabsChanged(ProjectConfigFrame* frame) {
  auto* include = tab<IncludeOptionsPanel>(frame, kCppTabInclude);
  auto* macros = tab<MacrosPanel>(frame, kCppTabMacros);
  auto* options = tab<AnalyzerOptionsPanel>(frame, kCppTabOptions);
  auto* types = tab<FileTypesPanel>(frame, kCppTabFileTypes);
  auto* msvc = tab<MsvcSyncPanel>(frame, kCppTabMsvc);
  return (include && include->Changed()) || (macros && macros->Changed()) ||
         (options && options->Changed()) || (types && types->Changed()) ||
         (msvc && msvc->Changed());
}

bool projectMsvcChanged(ProjectConfigFrame* frame) {
  auto* msvc = tab<MsvcSyncPanel>(frame, kCppTabMsvc);
  return msvc && msvc->Changed();
}

void projectMsvcApply(ProjectConfigFrame* frame) {
  // SaveTabs calls this only after projectMsvcChanged said yes.
  if (auto* msvc = tab<MsvcSyncPanel>(frame, kCppTabMsvc)) msvc->Apply();
}
