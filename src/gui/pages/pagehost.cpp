/*
 * Finds a page's host by casting the window's top-level parent to PageHost; null in, null out.
 */
#include "gui/pages/pagehost.h"

#include <wx/toplevel.h>
#include <wx/window.h>

wxWindow* pageHostWindow(wxWindow* window) {
  return window ? wxGetTopLevelParent(window) : nullptr;
}

PageHost* pageHostOf(wxWindow* window) { return dynamic_cast<PageHost*>(pageHostWindow(window)); }
