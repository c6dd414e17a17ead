/*
 * Gives the C/C++ edition's fixed names and links the shared GUI to the language parts: new
 * databases come from cProjCreate, and configuration frames are ProjectConfigFrame.
 */
#include "gui/edition.h"

#include "gui/projcfg/projectconfig.h"
#include "lang/proj/lang_c_proj.h"

const char* editionDisplayName() { return "Pressmark for C++"; }
const char* programIdentity() { return "pressmark_c"; }
const char* projectFileExtension() { return ".kdc"; }
const char* projectFileFilter() { return "*.kdc"; }

int createProjectDatabase(const char* path) { return cProjCreate(path); }

wxFrame* createProjectConfigFrame(wxWindow* parent, int tab, GuiProject* project,
                                  void (*onChange)(), const wxFont* font) {
  // Without a project, no frame is made and null is returned.
  if (!project) return nullptr;
  return new ProjectConfigFrame(parent, tab, project, onChange, font);
}

int saveProjectConfigFrame(wxFrame* frame, int* changed) {
  if (changed) *changed = 0;
  // A null frame, or one that is not a ProjectConfigFrame, counts as saved (1) with *changed left
  // at 0.
  auto* config = dynamic_cast<ProjectConfigFrame*>(frame);
  return config ? config->SaveTabs(changed) : 1;
}
