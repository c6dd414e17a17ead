// The colour list: an owner-drawn list of named colours in which the user
// sets the colours of annotated source. Each entry is a text colour (flag 0,
// drawn as its name in that colour on the source background) or a
// background colour (flag 1, drawn as a filled swatch). The configuration
// dialogs fill it from stored entry texts ("Keywords,0,0,111,221") and read
// the texts back to store them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/brush.h>
#include <wx/colourdata.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/pen.h>
#include <wx/scrolbar.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "gui/project/colortables.h"

class ColorList;
class wxDC;

// A scroll bar of the list: moving it makes the list recompute its scroll
// bars and repaint.
class ColorListScrollBar : public wxScrollBar {
 public:
  ColorListScrollBar(wxWindow* parent, ColorList* list, long style);

 private:
  void OnScroll(wxScrollEvent& event);

  ColorList* list_;
};

class ColorList : public wxWindow {
 public:
  // name, flag (1: background colour, 0: text colour), red, green, blue.
  using Entry = ColorRow;

  // A canvas at (5, 5) on parent with its two scroll bars beside it on the
  // parent. font none: a 10-point roman font.
  ColorList(wxWindow* parent, const wxFont* font = nullptr);
  ~ColorList() override;

  // Replaces the entries by the parsed texts ("name,flag,red,green,blue";
  // a missing or empty number is 0) and takes the special colours. The
  // selected row is kept.
  void SetEntries(const std::vector<std::string>& texts);
  // One "name,flag,red,green,blue" text per entry, in order.
  std::vector<std::string> EntryText() const;
  // The entry at index, or none outside the list.
  std::optional<Entry> GetEntry(int index) const;
  int EntryCount() const { return static_cast<int>(entries_.size()); }

  // The selected entry's colour / name, or none without a valid selection.
  std::optional<wxColour> SelectedColour() const;
  std::optional<std::string> SelectedName() const;
  int SelectedRow() const { return selected_; }
  // Selects the row (clamped to the list) and repaints.
  void SelectRow(int row);
  // Stores the values in the selected entry (nothing without a valid
  // selection) and repaints.
  void SetSelectedColour(int red, int green, int blue);

  // The names that mark the background and the text entry ("Source file
  // background", "Source file text"); none changes nothing.
  void SetBackgroundEntryName(const char* name);
  void SetTextEntryName(const char* name);

  // Places the list and its scroll bars in the left 60% of the parent and
  // sets the scroll bars from the entries.
  bool Layout() override;
  // Sets the scroll bars' ranges and views from the entries and the
  // visible rows and columns.
  void UpdateScrollBars();
  // Runs the colour chooser for the selected entry; an accepted colour
  // goes into the entry.
  void ChooseColour();
  // What the chooser starts from: the full chooser, the selected entry's
  // colour (the source background without a selection) and, once a chooser
  // has run, the kept custom colours.
  wxColourData ChooserData() const;
  // Takes an accepted chooser's answer: the selected entry gets its colour
  // (no entry without a selection), its custom colours are kept for the
  // next chooser, and the special colours are taken again.
  void TakeChosenColour(const wxColourData& chosen);

  // Draws the list into dc as it is painted on screen.
  void Draw(wxDC& dc);

  const wxColour& BackgroundColour() const { return background_; }
  const wxColour& TextColour() const { return text_; }
  int RowHeight() const { return rowHeight_; }
  int VisibleRows() const { return visibleRows_; }
  wxScrollBar* VerticalScrollBar() { return vertical_; }
  wxScrollBar* HorizontalScrollBar() { return horizontal_; }

 private:
  void TakeSpecialColours();
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);

  std::vector<Entry> entries_;
  std::string backgroundName_ = "Source file background";
  std::string textName_ = "Source file text";
  wxWindow* parent_;
  int scrollBarSize_ = 16;
  int margin_ = 5;
  float widthFraction_ = 0.6f, heightFraction_ = 1.0f;
  int rowHeight_ = 0;
  int columnWidth_ = 1;
  ColorListScrollBar* vertical_ = nullptr;
  ColorListScrollBar* horizontal_ = nullptr;
  wxWeakRef<wxScrollBar> verticalRef_, horizontalRef_;
  int visibleRows_ = 0, visibleColumns_ = 0;
  int longestName_ = 0;
  int selected_ = 0;
  wxPen outlinePen_;
  wxPen selectionPen_;
  wxPen backgroundPen_;
  wxColour background_;
  wxColour text_;
  wxBrush backgroundBrush_;
};
