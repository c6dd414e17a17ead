#include "gui/edition.h"

#include "lang/proj/lang_c_proj.h"

const char* editionDisplayName() { return "Pressmark for C++"; }
const char* programIdentity() { return "pressmark_c"; }
const char* projectFileExtension() { return ".kdc"; }
const char* projectFileFilter() { return "*.kdc"; }

int createProjectDatabase(const char* path) { return cProjCreate(path); }

wxFrame* createProjectConfigFrame(wxWindow*, int, GuiProject*, void (*)(), const wxFont*) {
  return nullptr;
}

int saveProjectConfigFrame(wxFrame*, int* changed) {
  if (changed) *changed = 0;
  return 1;
}
