// The run log's window: read-only text that lines are appended to, and
// Ctrl+C copying its selection.
#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>

#include "gui/desktop.h"
#include "gui/main/logwindow.h"
#include "gui/support/gui_test.h"

TEST(LogWindow, AppendedLinesAndTheLineCount) {
  wxFrame frame(nullptr, wxID_ANY, "log");
  auto* log = new LogWindow(&frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
  frame.Show();
  EXPECT_EQ(findControl<LogWindow>(&frame, "log"), log);
  EXPECT_FALSE(log->IsEditable());
  EXPECT_TRUE(log->IsMultiLine());
  // An empty log is one (empty) line; the line after a final line end counts.
  EXPECT_EQ(log->GetNumberOfLines(), 1);
  log->AppendLines({"Parsing a.c", "\tFinished"});
  EXPECT_EQ(log->GetValue(), "Parsing a.c\n\tFinished\n");
  EXPECT_EQ(log->GetNumberOfLines(), 3);
  // Texts that are not UTF-8 are shown as Latin-1, not dropped.
  log->AppendLines({"caf\xe9"});
  EXPECT_EQ(log->GetLineText(2), wxString::FromUTF8("caf\xc3\xa9"));
  log->Clear();
  EXPECT_EQ(log->GetNumberOfLines(), 1);
}

TEST(LogWindow, ControlCCopiesTheSelection) {
  wxFrame frame(nullptr, wxID_ANY, "log");
  auto* log = new LogWindow(&frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
  log->AppendLines({"Report generation canceled by user"});
  copyTextToClipboard("other");
  log->SetSelection(0, 6);
  wxKeyEvent key(wxEVT_CHAR);
  key.m_keyCode = 3;
  key.SetControlDown(true);
  log->OnChar(key);
  EXPECT_TRUE(key.GetSkipped()) << "the ordinary key handling goes on";
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject data;
  wxTheClipboard->GetData(data);
  wxTheClipboard->Close();
  EXPECT_EQ(data.GetText(), "Report");
}
