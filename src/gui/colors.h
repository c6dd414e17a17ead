// The drawing resources shared by the self-drawn tables of the
// configuration panels, made once at start-up and never changed.
#pragma once

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/pen.h>

struct GridResources {
  wxColour textColour;           // rows and the panels' own drawing
  wxColour msvcTextColour;       // rows that come from a Visual C++ project
  wxPen outlinePen;              // the grid area and the header cells
  wxBrush backgroundBrush;       // the grid area
  wxPen selectionPen;            // the selected row's highlight
  wxColour selectionTextColour;  // the selected row's text
  wxBrush headerBrush;           // the header cells (outlines only)
  wxPen headerLinePen;           // the line between the header columns
  wxBrush selectionBrush;        // the selected row's fill
};

// Makes the resources (once; later calls do nothing). Must run before any
// panel that uses them is built.
void setDefaultColors();
// The resources; none before setDefaultColors.
const GridResources* gridResources();
