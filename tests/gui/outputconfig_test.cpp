// The output options dialog over a real project database: what it shows,
// the refusals of a missing or relative directory, what "Okay" stores (the
// directory without the blanks around it, also into the Generate page's
// field), and that "Cancel" and the close box store nothing.
#include <functional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "gui/dialogs/outputconfig.h"
#include "gui/project/guiproject.h"
#include "gui/project_db.h"

namespace {

// A key's text, "<absent>" when the project has none.
std::string stored(int (*get)(const char**)) {
  // Starts null so that either a nonzero return from the getter or a null text gives "<absent>",
  // which lets a test tell an unset key from one stored empty.
  const char* value = nullptr;
  if (get(&value) != 0 || !value) return "<absent>";
  return value;
}

// The getter's return is ignored; the value starts at -1, so a getter that writes nothing shows up
// as -1 in the expectation instead of passing silently.
int storedFlag(int (*get)(int*)) {
  int value = -1;
  get(&value);
  return value;
}

// Each test starts from a freshly created database with the project's defaults and no option file;
// the frame's text field, starting at "/old/site", plays the Generate page's field so a test can
// see whether "Okay" copied the directory into it.
class OutputConfig : public ProjectDb {
 protected:
  void SetUp() override {
    ProjectDb::SetUp();
    create();
    project = GuiProject::LoadDefaults(db.c_str(), nullptr);
    frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(400, 200));
    generateField = new wxTextCtrl(frame, wxID_ANY, "/old/site");
    frame->Show();
  }
  void TearDown() override {
    // The frame takes the Generate field down with it; closed windows are then cleared before the
    // base fixture's own teardown.
    frame->Destroy();
    deleteClosedWindows();
    ProjectDb::TearDown();
  }

  // The dialog as "Configure..." opens it, worked by the action while modal.
  void run(std::function<void(OutputConfigDialog*)> action) {
    bool ran = false;
    // The hook runs once the dialog is modal; if the action left it open, EndModal(wxID_ABORT)
    // ends it so that configureOutput returns, and ran proves the dialog was shown at all.
    whenModal([&ran, action](wxDialog* dialog) {
      ran = true;
      auto* d = dynamic_cast<OutputConfigDialog*>(dialog);
      ASSERT_TRUE(d);
      action(d);
      if (d->IsModal()) d->EndModal(wxID_ABORT);
    });
    // The frame is the parent and the Generate field is handed over for "Okay" to update.
    configureOutput(frame, project.get(), nullptr, generateField);
    EXPECT_TRUE(ran);
  }

  RecordingServices services;
  std::unique_ptr<GuiProject> project;
  wxFrame* frame = nullptr;
  wxTextCtrl* generateField = nullptr;
};

// A fresh project: empty output field, cleanup checked, server mode off, and both server fields
// disabled until server mode is checked.
TEST_F(OutputConfig, ShowsTheKeysAndTheirDefaults) {
  run([](OutputConfigDialog* d) {
    OutputOptionsPanel* p = d->Page();
    EXPECT_EQ(d->GetTitle(), "Configure output options");
    EXPECT_EQ(p->OutputField()->GetValue(), "");
    EXPECT_TRUE(p->CleanupBox()->GetValue());
    EXPECT_FALSE(p->ServerModeBox()->GetValue());
    EXPECT_FALSE(p->CgiBinField()->IsEnabled());
    EXPECT_FALSE(p->PublishField()->IsEnabled());
    EXPECT_EQ(p->CleanupBox()->GetLabel(), "Purge unused files from output directory.");
    EXPECT_EQ(findControl<wxTextCtrl>(d, "output_dir"), p->OutputField());
    // "Okay" left of "Cancel", both of one size, under the page.
    EXPECT_LT(d->OkayButton()->GetPosition().x, d->CancelButton()->GetPosition().x);
    EXPECT_EQ(d->OkayButton()->GetSize(), d->CancelButton()->GetSize());
    // The buttons stand 25 pixels under the page content and the client area ends 15 pixels under
    // them: content + 25 + button height + 15 gives the 40 below.
    EXPECT_EQ(d->OkayButton()->GetPosition().y, p->ContentHeight() + 25);
    EXPECT_EQ(d->GetClientSize().y, p->ContentHeight() + d->CancelButton()->GetSize().y + 40);
    // The browse button stands right of the output field, inside the page.
    EXPECT_GT(p->BrowseButton()->GetPosition().x,
              p->OutputField()->GetPosition().x + p->OutputField()->GetSize().x);
    EXPECT_LE(p->BrowseButton()->GetRect().GetRight(), p->GetSize().x);
  });

  // Stored values; Zp_Mode anything but 1 is server mode.
  cProjSetZpOutputDir("/srv/site");
  cProjSetZpCleanup(0);
  cProjSetZpMode(0);
  cProjSetZpCGIBin("/srv/cgi");
  cProjSetZpPublish("/srv/pub");
  run([](OutputConfigDialog* d) {
    OutputOptionsPanel* p = d->Page();
    EXPECT_EQ(p->OutputField()->GetValue(), "/srv/site");
    EXPECT_FALSE(p->CleanupBox()->GetValue());
    EXPECT_TRUE(p->ServerModeBox()->GetValue());
    EXPECT_TRUE(p->CgiBinField()->IsEnabled());
    EXPECT_EQ(p->CgiBinField()->GetValue(), "/srv/cgi");
    EXPECT_EQ(p->PublishField()->GetValue(), "/srv/pub");
    clickButton(d->OkayButton());
    EXPECT_FALSE(d->IsModal());
  });
  // Mode 0 was read as server mode and "Okay" wrote it back as 2, so any non-1 mode comes back
  // from the dialog as 2; the cleanup 0 is kept.
  EXPECT_EQ(storedFlag(cProjGetZpMode), 2);
  EXPECT_EQ(storedFlag(cProjGetZpCleanup), 0);
}

TEST_F(OutputConfig, AMissingOrRelativeDirectoryIsRefused) {
  // 600 characters plus "/end" checks that the message quotes the whole path rather than cutting
  // it short.
  const std::string longPath = std::string(600, 'd') + "/end";
  struct Case {
    std::string typed;
    std::string message;
  } cases[] = {
      {"", "Need to enter an output directory"},
      {"   ", "Need to enter an output directory"},
      {"out/site", "Directory out/site is not an absolute name.\nNeed to enter a absolute directory"},
      {"  out/site ", "Directory out/site is not an absolute name.\nNeed to enter a absolute directory"},
      {"C:out", "Directory C:out is not an absolute name.\nNeed to enter a absolute directory"},
      {"\\\\server\\share", "Directory \\\\server\\share is not an absolute name.\nNeed to enter a absolute directory"},
      // A long path is still named whole.
      {longPath, "Directory " + longPath + " is not an absolute name.\nNeed to enter a absolute directory"},
  };
  run([&](OutputConfigDialog* d) {
    for (const Case& c : cases) {
      // Cleared for each case so every refusal must raise exactly one box of its own.
      services.boxes.clear();
      d->Page()->OutputField()->SetValue(c.typed);
      clickButton(d->OkayButton());
      EXPECT_TRUE(d->IsModal()) << c.typed;
      ASSERT_EQ(services.boxes.size(), 1u) << c.typed;
      EXPECT_EQ(services.boxes[0].text, c.message);
      EXPECT_EQ(services.boxes[0].title, "Warning");
      EXPECT_EQ(services.boxes[0].style, wxOK | wxICON_EXCLAMATION);
      // The entry stays as typed.
      EXPECT_EQ(d->Page()->OutputField()->GetValue(), c.typed);
    }
  });
  // All cases were refused and the fixture ended the dialog with an abort, so neither the key nor
  // the Generate field changed.
  EXPECT_EQ(stored(cProjGetZpOutputDir), "<absent>");
  EXPECT_EQ(generateField->GetValue(), "/old/site");
}

TEST_F(OutputConfig, OkayStoresTheTrimmedDirectoryAndTheServerSettings) {
  run([](OutputConfigDialog* d) {
    OutputOptionsPanel* p = d->Page();
    // Blanks and a tab on both ends are trimmed on storing, while the space inside the path is
    // kept.
    p->OutputField()->SetValue("  /tmp/my site \t");
    p->CleanupBox()->SetValue(false);
    // Server mode on, texts typed, then off again: they are kept, greyed,
    // and stored.
    p->ServerModeBox()->SetValue(true);
    // wxCheckBox::SetValue sends no event, so the checkbox event is processed by hand to make the
    // panel enable or grey the server fields.
    wxCommandEvent check(wxEVT_CHECKBOX, p->ServerModeBox()->GetId());
    check.SetEventObject(p->ServerModeBox());
    p->ServerModeBox()->ProcessWindowEvent(check);
    EXPECT_TRUE(p->CgiBinField()->IsEnabled());
    p->CgiBinField()->SetValue("/srv/cgi-bin");
    // An emptied field is stored as no key at all, which shows as "<absent>" below.
    p->PublishField()->SetValue("");
    p->ServerModeBox()->SetValue(false);
    p->ServerModeBox()->ProcessWindowEvent(check);
    EXPECT_FALSE(p->CgiBinField()->IsEnabled());
    EXPECT_EQ(p->CgiBinField()->GetValue(), "/srv/cgi-bin");
    clickButton(d->OkayButton());
    EXPECT_FALSE(d->IsModal());
  });
  EXPECT_TRUE(services.boxes.empty());
  EXPECT_EQ(stored(cProjGetZpOutputDir), "/tmp/my site");
  EXPECT_EQ(generateField->GetValue(), "/tmp/my site");
  EXPECT_EQ(stored(cProjGetZpCGIBin), "/srv/cgi-bin");
  EXPECT_EQ(stored(cProjGetZpPublish), "<absent>");
  EXPECT_EQ(storedFlag(cProjGetZpCleanup), 0);
  // Server mode off is stored as 1, while the CGI path typed while it was on is kept.
  EXPECT_EQ(storedFlag(cProjGetZpMode), 1);

  // The next opening shows what was stored.
  run([](OutputConfigDialog* d) {
    EXPECT_EQ(d->Page()->OutputField()->GetValue(), "/tmp/my site");
    EXPECT_FALSE(d->Page()->CgiBinField()->IsEnabled());
  });
}

TEST_F(OutputConfig, TheFolderChooserFillsTheField) {
  // The first chooser returns a folder and the second is cancelled; a cancel leaves the field as
  // the first choice set it.
  services.folders = {std::string("/srv/chosen"), std::nullopt};
  run([](OutputConfigDialog* d) {
    clickButton(d->Page()->BrowseButton());
    EXPECT_EQ(d->Page()->OutputField()->GetValue(), "/srv/chosen");
    clickButton(d->Page()->BrowseButton());  // cancelled
    EXPECT_EQ(d->Page()->OutputField()->GetValue(), "/srv/chosen");
  });
  // Browsing only fills the field; the dialog was ended by the fixture's abort, so nothing reached
  // the project.
  EXPECT_EQ(stored(cProjGetZpOutputDir), "<absent>");
}

TEST_F(OutputConfig, CancelAndTheCloseBoxStoreNothing) {
  // Only the directory is set beforehand; the other keys keep their defaults (cleanup 1, mode 1,
  // no CGI path), which each closer must leave as they were.
  cProjSetZpOutputDir("/srv/site");
  const std::function<void(OutputConfigDialog*)> closers[] = {
      [](OutputConfigDialog* d) { clickButton(d->CancelButton()); },
      [](OutputConfigDialog* d) { d->Close(); },
  };
  // Both closers run against the same database, so the checks after the second also show that the
  // first stored nothing.
  for (const auto& close : closers) {
    run([&close](OutputConfigDialog* d) {
      OutputOptionsPanel* p = d->Page();
      p->OutputField()->SetValue("/elsewhere");
      p->CleanupBox()->SetValue(false);
      p->ServerModeBox()->SetValue(true);
      p->CgiBinField()->SetValue("/cgi");
      close(d);
      EXPECT_FALSE(d->IsModal());
    });
    EXPECT_EQ(stored(cProjGetZpOutputDir), "/srv/site");
    EXPECT_EQ(stored(cProjGetZpCGIBin), "<absent>");
    EXPECT_EQ(storedFlag(cProjGetZpCleanup), 1);
    EXPECT_EQ(storedFlag(cProjGetZpMode), 1);
    EXPECT_EQ(generateField->GetValue(), "/old/site");
  }
}

// The default sits in the database file's directory, named "zp_" plus the project name: "T/my
// dir/s.kdc" with name "s" gives "T/my dir/zp_s".
TEST(OutputDirectory, DefaultsBesideTheDatabaseAndMustBeAbsolute) {
  GuiProject project;
  project.path = "T/my dir/s.kdc";
  project.name = "s";
  EXPECT_EQ(defaultOutputDirectory(project), "T/my dir/zp_s");
  project.path = "/data/p.kdc";
  project.name = "p";
  EXPECT_EQ(defaultOutputDirectory(project), "/data/zp_p");

  struct Case {
    const char* path;
    bool absolute;
  } cases[] = {{"/srv/site", true}, {"/", true},         {"out/site", false}, {"C:/out", false},
               {"\\\\srv\\x", false}, {" /srv", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(isAbsoluteOutputDirectory(c.path), c.absolute) << c.path;
}

}  // namespace
