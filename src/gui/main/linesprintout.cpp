#include "gui/main/linesprintout.h"

#include <algorithm>
#include <cstdio>

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/print.h>

#include "gui/services.h"

namespace {

// The lines come from logs and sources: UTF-8 mostly, Latin-1 otherwise.
wxString printableString(const std::string& text) {
  wxString s = wxString::FromUTF8(text);
  if (s.empty() && !text.empty()) s = wxString(text.c_str(), wxConvISO8859_1);
  return s;
}

// The screen's resolution: the framework's value when it gave one, else
// the display's own, else 100 dots per inch.
void screenResolution(const wxPrintout& printout, int* x, int* y) {
  printout.GetPPIScreen(x, y);
  if (*x <= 0 || *y <= 0) {
    const wxSize ppi = wxGetDisplayPPI();
    *x = ppi.x;
    *y = ppi.y;
  }
  if (*x <= 0) *x = 100;
  if (*y <= 0) *y = 100;
}

}  // namespace

LinesPrintout::LinesPrintout(const std::vector<std::string>& lines, const char* title)
    : wxPrintout(printableString(title ? title : "")),
      lines_(lines),
      font_(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)) {
  if (title) title_ = title;
  countPages(linesPerPage_);
}

void LinesPrintout::countPages(int divisor) {
  // A page holds at least one line, so the division is always defined.
  divisor = std::max(divisor, 1);
  pageCount_ = (LineCount() + divisor - 1) / divisor;
}

void LinesPrintout::OnPreparePrinting() {
  countPages(linesPerPage_);

  // The printer's device is the one the framework attached for the print
  // job. Outside a job the desktop offers no printer device to measure
  // with, so the estimate stands until the job's device arrives.
  wxDC* dc = GetDC();
  int printerX = 0, printerY = 0;
  GetPPIPrinter(&printerX, &printerY);
  if (!dc || printerX <= 0 || printerY <= 0) return;
  int screenX = 0, screenY = 0;
  screenResolution(*this, &screenX, &screenY);
  int width = 0, height = 0;
  GetPageSizePixels(&width, &height);

  // A floating-point scale: a printer coarser than the screen (72 dots per
  // inch against 96) gives a scale below 1, never 0.
  scale_ = std::min(static_cast<double>(printerX) / screenX,
                    static_cast<double>(printerY) / screenY);
  marginX_ = printerX * 0.25 / scale_;
  marginY_ = printerY * 0.25 / scale_;

  if (width != 0 && height != 0) {
    const int usableHeight =
        static_cast<int>(height / scale_) - static_cast<int>(2 * marginY_);
    dc->SetUserScale(scale_, scale_);
    dc->SetFont(font_);
    wxCoord textWidth = 0, textHeight = 0;
    dc->GetTextExtent("XyZgjQ", &textWidth, &textHeight);
    if (textHeight > 0) linesPerPage_ = usableHeight / textHeight;
  }
  // The header and a blank line take two lines; a page too short for them
  // still prints one line, so that every line reaches paper.
  printedLinesPerPage_ = std::max(linesPerPage_ - 2, 1);
  countPages(printedLinesPerPage_);
}

void LinesPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = 1;
  *maxPage = pageCount_;
  *pageFrom = 1;
  *pageTo = pageCount_;
}

bool LinesPrintout::OnBeginDocument(int startPage, int endPage) {
  if (!GetDC()) return false;
  OnPreparePrinting();
  firstPage_ = startPage;
  lastPage_ = endPage;
  return wxPrintout::OnBeginDocument(startPage, endPage);
}

bool LinesPrintout::HasPage(int page) { return page >= firstPage_ && page <= lastPage_; }

std::string LinesPrintout::PrintableLine(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == '\n' || static_cast<int>(out.size()) >= kMaxColumns) break;
    if (c == '\t') {
      const int column = static_cast<int>(out.size());
      const int next = std::min(column + 8 - column % 8, kMaxColumns);
      out.append(static_cast<size_t>(next - column), ' ');
    } else {
      out += c;
    }
  }
  return out;
}

std::string LinesPrintout::HeaderText(int page, int pageCount,
                                      const std::optional<std::string>& title) {
  char head[64];
  std::snprintf(head, sizeof head, "Page: %d  of %d ", page, pageCount);
  std::string text = head;
  if (title) text += "  " + *title;
  return text;
}

std::vector<LinesPrintout::PlacedText> LinesPrintout::PageTexts(int page, int lineHeight) const {
  const int x = static_cast<int>(marginX_);
  std::vector<PlacedText> texts;
  texts.push_back({x, static_cast<int>(marginY_), HeaderText(page, pageCount_, title_)});
  // Page numbers past the int range of line indexes print nothing.
  const long long per = printedLinesPerPage_;
  const long long first = (static_cast<long long>(page) - 1) * per;
  const long long end = std::min<long long>(first + per, LineCount());
  int y = 2 * lineHeight;
  for (long long i = std::max(first, 0LL); i < end; ++i) {
    texts.push_back({x, static_cast<int>(y + marginY_),
                     PrintableLine(lines_[static_cast<size_t>(i)])});
    y += lineHeight;
  }
  return texts;
}

bool LinesPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc) return false;
  dc->SetUserScale(scale_, scale_);
  dc->SetFont(font_);
  wxCoord width = 0, lineHeight = 0;
  dc->GetTextExtent("AaBbCcGgYyqQZj", &width, &lineHeight);
  dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  for (const PlacedText& t : PageTexts(page, lineHeight))
    dc->DrawText(printableString(t.text), t.x, t.y);
  return true;
}

bool printWithDialog(wxWindow* parent, wxPrintout& printout) {
  wxPrinter printer;
  return printer.Print(parent, &printout, true);
}

int printLines(wxWindow* parent, const std::vector<std::string>& lines, const char* title,
               const PrintRunner& run) {
  LinesPrintout printout(lines, title);
  if (run(parent, printout)) return 1;
  guiServices().MessageBox("File Not Printed.", "Printing Aborted", wxOK | wxICON_NONE, parent);
  return 0;
}
