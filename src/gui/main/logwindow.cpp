#include "gui/main/logwindow.h"

#include <wx/dynarray.h>

namespace {

constexpr int kTabStopDialogUnits = 16;
// Enough stops for the widest line the log shows.
constexpr int kTabStops = 64;

}  // namespace

LogWindow::LogWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : CopyTextWindow(parent, id, pos, size,
                     wxTE_READONLY | wxTE_RICH2 | wxTE_DONTWRAP | wxVSCROLL | wxBORDER_SUNKEN) {
  SetName("log");
  // Tab stops are given in tenths of a millimetre.
  const int stepPixels = ConvertDialogToPixels(wxSize(kTabStopDialogUnits, 0)).x;
  const int ppi = GetDPI().x > 0 ? GetDPI().x : 96;
  const int step = stepPixels * 254 / ppi;
  if (step > 0) {
    wxArrayInt tabs;
    for (int i = 1; i <= kTabStops; ++i) tabs.Add(i * step);
    wxTextAttr style;
    style.SetTabs(tabs);
    SetDefaultStyle(style);
  }
}

void LogWindow::AppendLines(const std::vector<std::string>& lines) {
  // One insertion for the whole batch: the text control lays out and
  // scrolls once per insertion, which a run of thousands of lines feels.
  wxString batch;
  for (const std::string& line : lines) {
    // Log texts come from sources too: UTF-8 mostly, Latin-1 otherwise.
    wxString text = wxString::FromUTF8(line);
    if (text.empty() && !line.empty()) text = wxString(line.c_str(), wxConvISO8859_1);
    batch += text;
    batch += '\n';
  }
  if (!batch.empty()) AppendText(batch);
  ScrollLines(static_cast<int>(lines.size()));
}
