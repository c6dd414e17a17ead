// The printout of a list of plain text lines: a fixed number of lines per
// page in a 10-point fixed-pitch font, under a one-line header with the page
// number, the page count and an optional title. The toolkit's printing
// framework owns the dialog, the device and the page loop and calls the
// steps below; one printout serves one print request.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/font.h>
#include <wx/prntbase.h>

class wxWindow;

class LinesPrintout : public wxPrintout {
 public:
  // The lines and the title are copied; the caller keeps its list.
  LinesPrintout(const std::vector<std::string>& lines, const char* title);

  // Sizes the pages: the 80-line estimate until a page could be measured,
  // then the measured page. Runs before the print dialog and again at the
  // start of each document, once the printer's device is attached.
  void OnPreparePrinting() override;
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool OnBeginDocument(int startPage, int endPage) override;
  bool HasPage(int page) override;
  // Draws the page on the attached device; false when none is attached.
  bool OnPrintPage(int page) override;

  // One text to draw: its place in the device's scaled units.
  struct PlacedText {
    int x = 0, y = 0;
    std::string text;
  };
  // What page n shows, header first, with lines lineHeight apart.
  std::vector<PlacedText> PageTexts(int page, int lineHeight) const;

  int LineCount() const { return static_cast<int>(lines_.size()); }
  int LinesPerPage() const { return linesPerPage_; }
  int PrintedLinesPerPage() const { return printedLinesPerPage_; }
  int PageCount() const { return pageCount_; }
  double Scale() const { return scale_; }

  // The printable form of a line: its characters up to the first line end,
  // tabs expanded to the next multiple of 8 columns, at most 1024 columns.
  static std::string PrintableLine(const std::string& line);
  // "Page: %d  of %d   %s", or "Page: %d  of %d " without a title.
  static std::string HeaderText(int page, int pageCount, const std::optional<std::string>& title);

  static constexpr int kEstimatedLinesPerPage = 80;
  static constexpr int kMaxColumns = 1024;

 private:
  // Lines per page, pages needed for the lines with the current divisor.
  void countPages(int divisor);

  std::vector<std::string> lines_;
  std::optional<std::string> title_;
  wxFont font_;
  int linesPerPage_ = kEstimatedLinesPerPage;
  int printedLinesPerPage_ = kEstimatedLinesPerPage - 2;
  int pageCount_ = 0;
  int firstPage_ = 1;
  int lastPage_ = 0;
  double scale_ = 1.0;
  double marginX_ = 0.0;
  double marginY_ = 0.0;
};

// Runs a printout through a printer; true when it printed to the end.
using PrintRunner = std::function<bool(wxWindow* parent, wxPrintout& printout)>;

// The toolkit's printer with its print dialog.
bool printWithDialog(wxWindow* parent, wxPrintout& printout);

// Prints the lines under the title through the runner, parent the given
// window. When printing does not complete (the dialog was cancelled, the
// printing failed, or there was nothing to print) a box without an icon
// says "File Not Printed." under the title "Printing Aborted". 1 when
// printed, else 0.
int printLines(wxWindow* parent, const std::vector<std::string>& lines, const char* title,
               const PrintRunner& run = printWithDialog);
