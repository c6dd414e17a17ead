// The Software Preferences dialog over a real option file: what it shows,
// what "&Okay" stores, what "&Cancel" and the close box leave alone, and the
// refusal of a browser that cannot be found.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "gui/config/tabstrip.h"
#include "gui/desktop.h"
#include "gui/dialogs/preferences.h"
#include "gui/inifile.h"
#include "gui/support/gui_test.h"

namespace {

// The fixture pairs a recording services object with an option file built from two nulls that each
// test fills through SetString and SetInt before running the dialog.
class Preferences : public ::testing::Test {
 protected:
  // The dialog run over the option file, worked by the action while modal.
  void run(std::function<void(SoftwarePreferencesDialog*)> action) {
    bool ran = false;
    // whenModal holds the action until the dialog is modal; constructing the dialog inside the
    // braces runs it, so the block returns only after the action or the abort below has ended it.
    whenModal([&ran, action](wxDialog* dialog) {
      ran = true;
      auto* prefs = dynamic_cast<SoftwarePreferencesDialog*>(dialog);
      ASSERT_TRUE(prefs);
      action(prefs);
      // If the action left the dialog open, ending it with wxID_ABORT stops the modal loop from
      // waiting forever.
      if (prefs->IsModal()) prefs->EndModal(wxID_ABORT);
    });
    { SoftwarePreferencesDialog dialog(nullptr, &ini, nullptr); }
    EXPECT_TRUE(ran);
  }

  std::string option(const char* key) {
    // The value starts as "<absent>" so a key that is not stored can be told apart from an empty
    // one, relying on GetString leaving it untouched when the key is missing.
    std::string value = "<absent>";
    ini.GetString("OPTIONS", key, value);
    return value;
  }

  RecordingServices services;
  IniFile ini{nullptr, nullptr};
};

void setField(wxTextCtrl* field, const char* text) { field->SetValue(text); }

}  // namespace

TEST_F(Preferences, ShowsTheOptionFileAndItsDefaults) {
  ini.SetString("OPTIONS", "HTML_BROWSER", "/usr/bin/firefox");
  run([](SoftwarePreferencesDialog* d) {
    EXPECT_EQ(d->GetTitle(), "Software Preferences");
    EXPECT_EQ(d->GetClientSize().x, 480);
    EXPECT_EQ(d->Tabs()->TabIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(d->Tabs()->TabLabel(1), "Browsers");
    EXPECT_EQ(d->Tabs()->TabLabel(2), "Options");
    EXPECT_EQ(d->Tabs()->RowCount(), 1);
    EXPECT_EQ(d->Tabs()->Selection(), 1);
    int w = 0, h = 0;
    // The expected tab height is the height of a sample text with tall and descending letters,
    // plus 8.
    textExtentOf(d->Tabs()->GetParent(), "AaBbCcGgYyqQZj", &w, &h);
    EXPECT_EQ(d->Tabs()->TabHeight(), h + 8);
    EXPECT_TRUE(d->Browsers()->IsShown());
    EXPECT_FALSE(d->Options()->IsShown());
    EXPECT_EQ(d->Browsers()->HtmlField()->GetValue(), "/usr/bin/firefox");
    EXPECT_EQ(d->Browsers()->PdfField()->GetValue(), "");
    // findControl looks a control up by its name, so the field named "Html Browser" must be the
    // Browsers page's HTML field.
    EXPECT_EQ(findControl<wxTextCtrl>(d, "Html Browser"), d->Browsers()->HtmlField());
    // AUTO_LAUNCH and LOG_LEVEL absent: checked, "normal".
    EXPECT_TRUE(d->Options()->AutoLaunch()->GetValue());
    EXPECT_EQ(d->Options()->LogLevel()->GetStringSelection(), "normal");
    EXPECT_EQ(d->Options()->LogLevel()->GetCount(), 3u);
    // "&Okay" left of "&Cancel".
    EXPECT_LT(d->OkayButton()->GetPosition().x, d->CancelButton()->GetPosition().x);
    EXPECT_EQ(d->OkayButton()->GetLabel(), "&Okay");
    // Clicking the second tab must swap which page is shown.
    d->Tabs()->ClickTab(2);
    EXPECT_TRUE(d->Options()->IsShown());
    EXPECT_FALSE(d->Browsers()->IsShown());
  });
  // A stored level outside the list shows "normal".
  ini.SetInt("OPTIONS", "LOG_LEVEL", 7);
  // A stored AUTO_LAUNCH of 0 unchecks the box.
  ini.SetInt("OPTIONS", "AUTO_LAUNCH", 0);
  run([](SoftwarePreferencesDialog* d) {
    EXPECT_EQ(d->Options()->LogLevel()->GetStringSelection(), "normal");
    EXPECT_FALSE(d->Options()->AutoLaunch()->GetValue());
  });
}

TEST_F(Preferences, OkayStoresBrowsersAndOptions) {
  ini.SetString("OPTIONS", "PDF_BROWSER", "/usr/bin/evince");
  run([](SoftwarePreferencesDialog* d) {
    // Leading blanks go, trailing blanks stay; a blank field removes its key.
    setField(d->Browsers()->HtmlField(), "  /bin/true  ");
    setField(d->Browsers()->PdfField(), "   ");
    d->Options()->AutoLaunch()->SetValue(false);
    // The level is stored as its index in the list, so selection 2 is read back as "2".
    d->Options()->LogLevel()->SetSelection(2);
    clickButton(d->OkayButton());
    EXPECT_FALSE(d->IsModal());
  });
  // No message box is raised, because /bin/true exists and the PDF field is blank.
  EXPECT_TRUE(services.boxes.empty());
  EXPECT_EQ(option("HTML_BROWSER"), "/bin/true  ");
  EXPECT_EQ(option("PDF_BROWSER"), "<absent>");
  EXPECT_EQ(option("AUTO_LAUNCH"), "0");
  EXPECT_EQ(option("LOG_LEVEL"), "2");

  // A program name found on PATH is taken as it is.
  run([](SoftwarePreferencesDialog* d) {
    // The bare name passes the check through PATH and is stored unchanged, not as a full path.
    setField(d->Browsers()->PdfField(), "true");
    clickButton(d->OkayButton());
  });
  EXPECT_EQ(option("PDF_BROWSER"), "true");
}

TEST_F(Preferences, CancelCloseBoxAndChooserStoreNothing) {
  ini.SetString("OPTIONS", "HTML_BROWSER", "/bin/true");
  // The chooser answers the first browse with /usr/bin/env and the second with nothing, as a
  // cancelled chooser does.
  services.files = {std::string("/usr/bin/env"), std::nullopt};
  run([](SoftwarePreferencesDialog* d) {
    clickButton(findControl<wxButton>(d, "html_browse"));
    EXPECT_EQ(d->Browsers()->HtmlField()->GetValue(), "/usr/bin/env");
    // A cancelled chooser leaves the field alone.
    clickButton(findControl<wxButton>(d, "pdf_browse"));
    EXPECT_EQ(d->Browsers()->PdfField()->GetValue(), "");
    d->Options()->AutoLaunch()->SetValue(false);
    d->Options()->LogLevel()->SetSelection(0);
    clickButton(d->CancelButton());
    EXPECT_FALSE(d->IsModal());
  });
  // Each browse button opens the chooser with its own title, and both are recorded even though the
  // dialog was then cancelled.
  EXPECT_EQ(services.fileTitles, (std::vector<std::string>{"Select Browser", "Select Pdf Browser"}));
  run([](SoftwarePreferencesDialog* d) {
    setField(d->Browsers()->HtmlField(), "");
    // The close box acts as Cancel, so emptying the HTML field does not remove its key.
    d->Close();
    EXPECT_FALSE(d->IsModal());
  });
  EXPECT_EQ(option("HTML_BROWSER"), "/bin/true");
  EXPECT_EQ(option("AUTO_LAUNCH"), "<absent>");
  EXPECT_EQ(option("LOG_LEVEL"), "<absent>");
}

TEST_F(Preferences, BrowserNotFoundIsSaidAndTheDialogStaysOpen) {
  TempDir dir;
  const std::string plain = dir / "notes.txt";
  writeFile(plain, "text");
  const std::string script = dir / "browser";
  writeFile(script, "#!/bin/sh\n");
  chmod(script.c_str(), 0755);
  struct Case {
    std::string text;
    bool found;
  } cases[] = {{"/bin/true", true},        {" /bin/true ", true},   {"true", true},
               {script, true},             {plain, false},          {dir.path(), false},
               {dir / "missing", false},   {"no-such-program-kw", false}, {"", false}};
  // browserProgramFound trims blanks, looks a bare name up on PATH, and accepts only an existing
  // executable file: a plain text file, a directory, a missing path, an unknown name and empty
  // text all fail.
  for (const Case& c : cases) EXPECT_EQ(browserProgramFound(c.text), c.found) << c.text;

  ini.SetInt("OPTIONS", "LOG_LEVEL", 1);
  const std::string missing = dir / "missing";
  run([&](SoftwarePreferencesDialog* d) {
    setField(d->Browsers()->HtmlField(), "/bin/true");
    // The leading blanks are kept in the field when it is shown back, while the check itself
    // ignores them.
    setField(d->Browsers()->PdfField(), ("  " + missing).c_str());
    d->Options()->LogLevel()->SetSelection(2);
    // Moving to the Options tab first shows that a failed check brings the Browsers tab back to
    // the front.
    d->Tabs()->ClickTab(2);
    clickButton(d->OkayButton());
    // Said in a box; still open on the Browsers tab with every entry.
    EXPECT_TRUE(d->IsModal());
    EXPECT_EQ(d->Tabs()->Selection(), 1);
    EXPECT_EQ(d->Browsers()->PdfField()->GetValue(), wxString::FromUTF8("  " + missing));
    EXPECT_EQ(d->Options()->LogLevel()->GetSelection(), 2);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_NE(services.boxes[0].text.find(missing), std::string::npos);
    EXPECT_NE(services.boxes[0].text.find("Pdf Browser"), std::string::npos);
    // Nothing is stored while any browser fails the check, not even the valid HTML entry.
    EXPECT_EQ(option("HTML_BROWSER"), "<absent>");
    // Corrected, "&Okay" stores and closes.
    setField(d->Browsers()->PdfField(), script.c_str());
    clickButton(d->OkayButton());
    EXPECT_FALSE(d->IsModal());
  });
  EXPECT_EQ(option("HTML_BROWSER"), "/bin/true");
  EXPECT_EQ(option("PDF_BROWSER"), script);
  // The level chosen before the failed attempt is stored on the later "&Okay".
  EXPECT_EQ(option("LOG_LEVEL"), "2");
}
