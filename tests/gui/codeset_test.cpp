// The code set dialogs on a real database: naming, the frame and saving.
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/project/guiproject.h"
#include "gui/widgets/codeset.h"
#include "gui/widgets/filetree.h"
#include "kdb/objects/kdb_collection.h"
#include "kdb/objects/kdb_project.h"
#include "project_db.h"

namespace {

// Fixture for the code set tests: each test runs on the database made by create() after the base
// set-up, and any code set frame is closed and deleted again before the base tear-down.
class CodeSets : public ProjectDb {
 protected:
  void SetUp() override {
    ProjectDb::SetUp();
    create();
  }
  // The frame is closed first so that deleteClosedWindows removes it, and both steps come before
  // ProjectDb::TearDown so no code set window is left behind when the base tear-down runs.
  void TearDown() override {
    CloseCodeSetFrame();
    deleteClosedWindows();
    ProjectDb::TearDown();
  }

  // NewCodeSet with the name typed and answered by Enter.
  int newCodeSet(const std::string& typed) {
    // The answer runs later, inside NewCodeSet, when its naming dialog goes modal. It captures the
    // name by value, fills the "text" field and sends a text-enter event as if Enter were pressed,
    // so the dialog's own Enter handling decides whether the name is taken.
    whenModal([typed](wxDialog* dialog) {
      auto* text = findControl<wxTextCtrl>(dialog, "text");
      text->SetValue(wxString::FromUTF8(typed));
      wxCommandEvent enter(wxEVT_TEXT_ENTER, text->GetId());
      enter.SetEventObject(text);
      text->ProcessWindowEvent(enter);
    });
    // NewCodeSet returns 1 when a code set was created and 0 when the name was refused or the
    // dialog cancelled, as the tests below expect.
    return NewCodeSet(nullptr, &project, nullptr);
  }

  // ListCollections points names at its array of names and returns the count, which is copied here
  // in the order given.
  static std::vector<std::string> collections() {
    const char* const* names = nullptr;
    int n = Collection::ListCollections(&names);
    return std::vector<std::string>(names, names + n);
  }
  static std::vector<std::string> files(const char* name) {
    const char* const* list = nullptr;
    int n = Collection::ListFiles(name, &list, 1);
    return std::vector<std::string>(list, list + n);
  }

  // Records the message boxes the code under test raises; the tests read their text and title from
  // boxes.
  RecordingServices services;
  GuiProject project;
};

}  // namespace

TEST_F(CodeSets, NewMakesAnEmptyCodeSetAndOpensItsFrame) {
  EXPECT_EQ(newCodeSet("beta"), 1);
  EXPECT_EQ(collections(), std::vector<std::string>{"beta"});
  EXPECT_TRUE(files("beta").empty());
  CodeSetFrame* frame = CodeSetFrame::Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetTitle(), "Modify Code Set: beta");
  // A successful New raises no message box.
  EXPECT_TRUE(services.boxes.empty());

  // While it is open, New only creates; the open frame stays the one.
  EXPECT_EQ(newCodeSet(" gamma"), 1);
  EXPECT_EQ(CodeSetFrame::Open(), frame);
  // The leading space is kept as part of the stored name, and both code sets are listed.
  EXPECT_EQ(collections(), (std::vector<std::string>{" gamma", "beta"}));

  // Closing makes Open() return null at once, before the closed window is even deleted.
  CloseCodeSetFrame();
  EXPECT_EQ(CodeSetFrame::Open(), nullptr);
  deleteClosedWindows();
  EXPECT_EQ(CodeSetFrame::Open(), nullptr);
}

// A name that differs from an existing one only in case, or is blank, is refused with a message
// box and creates nothing.
TEST_F(CodeSets, NamesTakenInAnyCaseOrBlankAreRefused) {
  const std::string file = dir / "a.c";
  const char* list[] = {file.c_str()};
  kdb_pSetFileList(list, 1);
  // "Alpha" is stored with one file so the test can check that a refused name leaves it alone.
  Collection::SetFiles("Alpha", 1, list);

  EXPECT_EQ(newCodeSet("alpha"), 0);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].text, "A code set already exists by that name");
  // The message box title is the name as typed, not the stored "Alpha".
  EXPECT_EQ(services.boxes[0].title, "alpha");
  EXPECT_EQ(files("Alpha"), std::vector<std::string>{file}) << "the existing files were lost";

  // A blank name gets a second, different message, one that mentions the name.
  EXPECT_EQ(newCodeSet("   "), 0);
  ASSERT_EQ(services.boxes.size(), 2u);
  EXPECT_NE(services.boxes[1].text.find("name"), std::string::npos);
  EXPECT_EQ(collections(), std::vector<std::string>{"Alpha"});
  EXPECT_EQ(CodeSetFrame::Open(), nullptr);

  // Cancel says nothing.
  whenModal([](wxDialog* dialog) { clickButton(findControl<wxButton>(dialog, "cancel")); });
  // Cancel returns 0 like a refusal but adds no third box.
  EXPECT_EQ(NewCodeSet(nullptr, &project, nullptr), 0);
  EXPECT_EQ(services.boxes.size(), 2u);
}

TEST_F(CodeSets, SaveStoresTheEnabledFiles) {
  std::vector<std::string> sources;
  for (const char* name : {"a.c", "b.c", "c.c"}) {
    sources.push_back(dir / name);
    writeFile(sources.back(), "int x;\n");
  }
  std::vector<const char*> list;
  for (const std::string& s : sources) list.push_back(s.c_str());
  kdb_pSetFileList(list.data(), 3);
  project.sources = sources;
  // This path is added to the project sources without a file on disk, so the tree holds 3 leaves
  // and not 4.
  project.sources.push_back(dir / "missing.c");  // not shown: it does not exist
  // The stored set starts with only a.c enabled, which the tree label shows as "1 of 3 enabled".
  Collection::SetFiles("set", 1, list.data());

  wxFont font(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
  OpenCodeSetFrame(nullptr, &project, "set", &font);
  CodeSetFrame* frame = CodeSetFrame::Open();
  ASSERT_NE(frame, nullptr);
  FileTree* tree = frame->Panel()->Tree();
  EXPECT_EQ(tree->Model().LeafPaths().size(), 3u);
  EXPECT_EQ(tree->EnabledFiles(), std::vector<std::string>{sources[0]});
  EXPECT_EQ(std::string(tree->Label()->GetLabel().utf8_str()), "Code set: set (1 of 3 enabled)");

  // State 0 disables a.c and state 1 enables b.c and c.c, so Save must store exactly those two, in
  // source order.
  tree->Model().SetStateByList({sources[0]}, 0);
  tree->Model().SetStateByList({sources[1], sources[2]}, 1);
  clickButton(frame->SaveButton());
  EXPECT_EQ(CodeSetFrame::Open(), nullptr);
  EXPECT_EQ(files("set"), (std::vector<std::string>{sources[1], sources[2]}));
}

// The main frame is disabled while the code set frame is open and must be enabled again even when
// the frame is destroyed without its close handler.
TEST_F(CodeSets, ADestroyedFrameIsForgottenAndFreesTheOtherWindows) {
  wxFrame other(nullptr, wxID_ANY, "Main");
  other.Show();
  OpenCodeSetFrame(nullptr, &project, "x", nullptr);
  CodeSetFrame* frame = CodeSetFrame::Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(other.IsEnabled());
  // Destroy bypasses the close handler, yet after deletion Open() forgets the frame and the other
  // window is enabled again.
  frame->Destroy();  // not through its close handler
  deleteClosedWindows();
  EXPECT_EQ(CodeSetFrame::Open(), nullptr);
  EXPECT_TRUE(other.IsEnabled());
}
