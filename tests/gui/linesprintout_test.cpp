// The printout of text lines, driven as the printing framework drives it,
// on a memory device (there is no printer on the test display).
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "gui/main/linesprintout.h"
#include "gui/support/gui_test.h"

namespace {

std::vector<std::string> numberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// The printer the framework would attach: a bitmap page, its resolution and
// the screen's.
struct Printer {
  Printer(int width, int height, int printerPpi, int screenPpi)
      : bitmap(width, height, 24), ppi(printerPpi), screen(screenPpi) {
    dc.SelectObject(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
  }
  // Attaches the device as the framework does before the document starts.
  void attach(wxPrintout& printout) {
    printout.SetPPIScreen(screen, screen);
    printout.SetPPIPrinter(ppi, ppi);
    printout.SetPageSizePixels(bitmap.GetWidth(), bitmap.GetHeight());
    printout.SetDC(&dc);
  }
  // Rows of the page that hold a dark pixel.
  int darkRowsBetween(int top, int bottom) {
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    dc.SelectObject(bitmap);
    int rows = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.GetHeight()); ++y)
      for (int x = 0; x < image.GetWidth(); ++x)
        if (image.GetRed(x, y) < 128) {
          ++rows;
          break;
        }
    return rows;
  }
  wxBitmap bitmap;
  wxMemoryDC dc;
  int ppi, screen;
};

// The framework's steps for one print request, in the order of the
// desktop's printing: a preparation before the dialog (no device yet); then
// the device is attached, the printout prepared again and asked for its
// page range; each page of the job from `from` to `to` (the whole range
// when 0) starts the document at the first, prints when the printout has
// the page, ends the document at the last. The pages printed; false when
// the framework refuses (no page) or a step fails.
bool runPrint(wxPrintout& printout, Printer& printer, std::vector<int>* printed, int from = 0,
              int to = 0) {
  printout.OnPreparePrinting();
  printer.attach(printout);
  printout.OnPreparePrinting();
  int minPage = 0, maxPage = 0, pageFrom = 0, pageTo = 0;
  printout.GetPageInfo(&minPage, &maxPage, &pageFrom, &pageTo);
  bool ok = maxPage > 0;
  if (ok) {
    if (from == 0) from = minPage;
    if (to == 0) to = maxPage;
    printout.OnBeginPrinting();
    for (int page = from; ok && page <= to; ++page) {
      if (page == from) ok = printout.OnBeginDocument(from, to);
      if (ok && printout.HasPage(page)) {
        ok = printout.OnPrintPage(page);
        if (ok) printed->push_back(page);
      }
      if (ok && page == to) printout.OnEndDocument();
      printout.GetPageInfo(&minPage, &maxPage, &pageFrom, &pageTo);
    }
    printout.OnEndPrinting();
  }
  printout.SetDC(nullptr);
  return ok;
}

int ceilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

TEST(LinesPrintout, EightyLinesAPageBeforeMeasuring) {
  struct Case {
    int lines, pages;
  } cases[] = {{0, 0}, {1, 1}, {80, 1}, {81, 2}, {160, 2}, {161, 3}};
  for (const Case& c : cases) {
    LinesPrintout printout(numberedLines(c.lines), nullptr);
    EXPECT_EQ(printout.PageCount(), c.pages) << c.lines;
    // No printer device outside a print job: the estimate stands.
    printout.OnPreparePrinting();
    EXPECT_EQ(printout.PageCount(), c.pages) << c.lines;
    EXPECT_EQ(printout.LinesPerPage(), 80);
    int minPage = -1, maxPage = -1, from = -1, to = -1;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, c.pages);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, c.pages);
  }
}

TEST(LinesPrintout, PrintableLines) {
  const std::string longLine(2000, 'x');
  struct Case {
    std::string line, printed;
  } cases[] = {
      {"0123456789abc\tX", "0123456789abc   X"},  // tab at column 13: 3 blanks
      {"0123456789abcde\tX", "0123456789abcde X"},  // column 15: 1 blank
      {"\tX", "        X"},
      {"ab\t\tc", "ab              c"},
      {"first\nsecond", "first"},
      {"", ""},
      {longLine, std::string(1024, 'x')},
      {std::string(1020, 'y') + "\tz", std::string(1020, 'y') + "    "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LinesPrintout::PrintableLine(c.line), c.printed) << c.line.substr(0, 40);
}

TEST(LinesPrintout, HeaderNamesPageCountAndTitle) {
  EXPECT_EQ(LinesPrintout::HeaderText(1, 2, std::nullopt), "Page: 1  of 2 ");
  EXPECT_EQ(LinesPrintout::HeaderText(3, 12, std::string("Pressmark Log")),
            "Page: 3  of 12   Pressmark Log");

  LinesPrintout untitled(numberedLines(81), nullptr);
  auto texts = untitled.PageTexts(1, 10);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].text, "Page: 1  of 2 ");
  LinesPrintout titled(numberedLines(81), "Pressmark Log");
  EXPECT_EQ(titled.PageTexts(2, 10)[0].text, "Page: 2  of 2   Pressmark Log");
}

TEST(LinesPrintout, MeasuredPageSetsLinesPerPage) {
  // Printer and screen alike: scale 1, quarter-inch margins of 24 pixels.
  Printer printer(800, 1000, 96, 96);
  LinesPrintout printout(numberedLines(81), nullptr);
  std::vector<int> printed;
  ASSERT_TRUE(runPrint(printout, printer, &printed));
  EXPECT_DOUBLE_EQ(printout.Scale(), 1.0);

  printer.dc.SetUserScale(1, 1);
  printer.dc.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
  wxCoord w = 0, h = 0;
  printer.dc.GetTextExtent("XyZgjQ", &w, &h);
  ASSERT_GT(h, 0);
  EXPECT_EQ(printout.LinesPerPage(), (1000 - 48) / h);
  EXPECT_EQ(printout.PrintedLinesPerPage(), printout.LinesPerPage() - 2);
  EXPECT_EQ(printout.PageCount(), ceilDiv(81, printout.PrintedLinesPerPage()));
  ASSERT_EQ(printed.size(), static_cast<size_t>(printout.PageCount()));

  // The page is laid out from its margins: header at the top margin, the
  // first line two line heights below it.
  auto texts = printout.PageTexts(1, 15);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0].x, 24);
  EXPECT_EQ(texts[0].y, 24);
  EXPECT_EQ(texts[1].y, 24 + 30);
  EXPECT_EQ(texts[1].text, "line 0");
  EXPECT_EQ(texts[2].y, 24 + 45);
}

TEST(LinesPrintout, ShortPageNeedsMorePages) {
  Printer printer(800, 300, 96, 96);
  LinesPrintout printout(numberedLines(81), "Pressmark Log");
  std::vector<int> printed;
  ASSERT_TRUE(runPrint(printout, printer, &printed));
  EXPECT_LT(printout.LinesPerPage(), 80);
  EXPECT_GT(printout.PageCount(), 2);
  EXPECT_EQ(printout.PageCount(), ceilDiv(81, printout.PrintedLinesPerPage()));

  // Every line is printed once, in order, and the last page holds the rest.
  std::vector<std::string> seen;
  for (int page : printed) {
    auto texts = printout.PageTexts(page, 12);
    EXPECT_EQ(texts[0].text, "Page: " + std::to_string(page) + "  of " +
                                 std::to_string(printout.PageCount()) + "   Pressmark Log");
    for (size_t i = 1; i < texts.size(); ++i) seen.push_back(texts[i].text);
  }
  EXPECT_EQ(seen, numberedLines(81));
  const int rest = 81 - (printout.PageCount() - 1) * printout.PrintedLinesPerPage();
  EXPECT_EQ(printout.PageTexts(printout.PageCount(), 12).size(), static_cast<size_t>(rest) + 1);
}

TEST(LinesPrintout, PrinterCoarserThanTheScreenStillPrints) {
  // 72 dots per inch against a 96-dot screen: an integer scale would be 0.
  Printer printer(612, 792, 72, 96);
  LinesPrintout printout(numberedLines(200), nullptr);
  std::vector<int> printed;
  ASSERT_TRUE(runPrint(printout, printer, &printed));
  EXPECT_DOUBLE_EQ(printout.Scale(), 0.75);
  EXPECT_GT(printout.PrintedLinesPerPage(), 0);
  EXPECT_EQ(printout.PageCount(), ceilDiv(200, printout.PrintedLinesPerPage()));
  EXPECT_EQ(printed.size(), static_cast<size_t>(printout.PageCount()));
  // Margins of a quarter inch in scaled units: 72 × 0.25 ÷ 0.75.
  EXPECT_EQ(printout.PageTexts(1, 10)[0].x, 24);
}

TEST(LinesPrintout, PageTooShortForTextStillPrintsALinePerPage) {
  // Less than three lines fit between the margins.
  Printer printer(400, 70, 96, 96);
  LinesPrintout printout(numberedLines(5), nullptr);
  std::vector<int> printed;
  ASSERT_TRUE(runPrint(printout, printer, &printed));
  EXPECT_LE(printout.LinesPerPage(), 2);
  EXPECT_EQ(printout.PrintedLinesPerPage(), 1);
  EXPECT_EQ(printout.PageCount(), 5);
  EXPECT_EQ(printed, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(printout.PageTexts(4, 10)[1].text, "line 3");
}

TEST(LinesPrintout, DocumentRangePrintsOnlyItsPages) {
  Printer printer(800, 300, 96, 96);
  LinesPrintout probe(numberedLines(1), nullptr);
  std::vector<int> printed;
  ASSERT_TRUE(runPrint(probe, printer, &printed));
  const int lines = probe.PrintedLinesPerPage() * 5;  // five full pages

  LinesPrintout printout(numberedLines(lines), nullptr);
  printed.clear();
  ASSERT_TRUE(runPrint(printout, printer, &printed, 2, 3));
  EXPECT_EQ(printout.PageCount(), 5);
  EXPECT_EQ(printed, (std::vector<int>{2, 3}));
  EXPECT_FALSE(printout.HasPage(1));
  EXPECT_FALSE(printout.HasPage(4));
}

TEST(LinesPrintout, DrawsOnTheAttachedDeviceOnly) {
  LinesPrintout printout(numberedLines(3), "Pressmark Log");
  EXPECT_FALSE(printout.OnPrintPage(1)) << "no device attached";

  Printer printer(600, 400, 96, 96);
  printer.attach(printout);
  printout.OnPreparePrinting();
  ASSERT_TRUE(printout.OnPrintPage(1));
  printout.SetDC(nullptr);
  // The header at the top margin and the three lines below it are ink; the
  // margin above and the rest of the page stay white.
  EXPECT_EQ(printer.darkRowsBetween(0, 24), 0);
  EXPECT_GT(printer.darkRowsBetween(24, 40), 0);
  EXPECT_GT(printer.darkRowsBetween(40, 150), 0);
  EXPECT_EQ(printer.darkRowsBetween(200, 400), 0);
}

TEST(LinesPrintout, PrintLinesReportsAPrintThatDidNotComplete) {
  RecordingServices services;
  wxFrame frame(nullptr, wxID_ANY, "log");
  Printer printer(800, 1000, 96, 96);

  // Cancelled in the dialog.
  EXPECT_EQ(printLines(&frame, numberedLines(3), "Pressmark Log",
                       [](wxWindow*, wxPrintout&) { return false; }),
            0);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].text, "File Not Printed.");
  EXPECT_EQ(services.boxes[0].title, "Printing Aborted");
  EXPECT_EQ(services.boxes[0].style & (wxICON_WARNING | wxICON_INFORMATION | wxICON_ERROR), 0);

  // Printed to the end: no box; the printout carries the lines and title.
  std::vector<int> printed;
  wxString title;
  auto run = [&](wxWindow* parent, wxPrintout& p) {
    EXPECT_EQ(parent, &frame);
    title = p.GetTitle();
    return runPrint(p, printer, &printed);
  };
  EXPECT_EQ(printLines(&frame, numberedLines(3), "Pressmark Log", run), 1);
  EXPECT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(printed, std::vector<int>{1});
  EXPECT_EQ(title, "Pressmark Log");

  // An empty log has no page: the framework refuses, the box follows.
  printed.clear();
  EXPECT_EQ(printLines(&frame, {}, "Pressmark Log", run), 0);
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(services.boxes.size(), 2u);
}
