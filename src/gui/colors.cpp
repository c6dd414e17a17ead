/*
 * Makes the grid drawing resources on the first call and keeps them for the rest of the process;
 * gridResources returns null until setDefaultColors has run, and the object is never freed.
 */
#include "gui/colors.h"

namespace {

// Made once and kept to the end of the process.
GridResources* resources = nullptr;

}  // namespace

void setDefaultColors() {
  if (resources) return;
  resources = new GridResources{
      wxColour("BLACK"),
      wxColour("LIGHT GREY"),
      wxPen(wxColour("BLACK"), 1, wxPENSTYLE_SOLID),
      wxBrush(wxColour("WHITE"), wxBRUSHSTYLE_SOLID),
      wxPen(wxColour("NAVY"), 1, wxPENSTYLE_SOLID),
      wxColour("WHITE"),
      wxBrush(wxColour("DIM GREY"), wxBRUSHSTYLE_TRANSPARENT),
      wxPen(wxColour("WHITE"), 1, wxPENSTYLE_SOLID),
      wxBrush(wxColour("NAVY"), wxBRUSHSTYLE_SOLID),
  };
}

const GridResources* gridResources() { return resources; }
