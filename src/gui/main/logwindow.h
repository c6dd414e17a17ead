// The run log's window on the Generate page: a read-only, multi-line text
// window with borders, both scroll bars and tab stops every 16 dialog units.
// Ctrl+C copies the selection to the clipboard before the ordinary handling
// of the key (the copying text window's behaviour).
#pragma once

#include <string>
#include <vector>

#include "gui/prompts.h"

class LogWindow : public CopyTextWindow {
 public:
  // Named "log".
  LogWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

  // Writes each line and then a line end, and scrolls down by their count.
  void AppendLines(const std::vector<std::string>& lines);
};
