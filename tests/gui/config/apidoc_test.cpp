// The "Configure: ApiDoc" frame on a real project database: the options it
// shows, what its buttons store, the HTML Help compiler field, and the end
// of its modality.
#include <cstdlib>
#include <sys/stat.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "gui/config/frame_host.h"
#include "gui/config/pagesetup.h"
#include "gui/config/tabstrip.h"
#include "gui/project/guiproject.h"
#include "gui/repcfg/apidoc.h"
#include "publish/report_scripts.h"

namespace {

using ApidocGet = int (*)(const char**);

// The ten check boxes with their keys.
const std::pair<const char*, ApidocGet> kBoxes[] = {
    {"Document classes", cProjGetApidocDocumentClasses},
    {"Show class derivations", cProjGetApidocShowGraphicalDerivations},
    {"Show protected members", cProjGetApidocShowProtectedMembers},
    {"Document global functions", cProjGetApidocDocumentGlobalFunctions},
    {"Document global objects", cProjGetApidocDocumentGlobalObjects},
    {"Document namespaces", cProjGetApidocDocumentNamespaces},
    {"Document types", cProjGetApidocDocumentTypes},
    {"Show Parameter Details", cProjGetApidocShowParameterDetail},
    {"Show Parameter Names", cProjGetApidocShowParameterNames},
    {"Create Html Help (.chm) output", cProjGetApidocChmCreateOutput},
};

// Calls the getter, passes its status out when asked, and returns "" for a null value. The tests
// treat status 0 as a stored key and a nonzero status as an absent one.
std::string apidocKey(ApidocGet get, int* status = nullptr) {
  const char* value = nullptr;
  const int s = get(&value);
  if (status) *status = s;
  return value ? value : "";
}

// PATH set to one directory for the scope; the compiler kept by the
// process forgotten before and after.
class PathOnly {
 public:
  // Saves PATH (an unset PATH is saved as ""), sets it to the one directory and clears the
  // remembered compiler, so the frame's compiler search sees only that directory.
  explicit PathOnly(const std::string& dir) {
    const char* old = std::getenv("PATH");
    old_ = old ? old : "";
    setenv("PATH", dir.c_str(), 1);
    SetChmCompiler(nullptr);
  }
  // Puts the old PATH back and clears the remembered compiler again so later tests do not inherit
  // it.
  ~PathOnly() {
    setenv("PATH", old_.c_str(), 1);
    SetChmCompiler(nullptr);
  }

 private:
  std::string old_;
};

// Opens the ApiDoc frame over the fixture's other window so the tests can check that window's
// enabled state.
class ApidocFrames : public FrameHost<ApidocConfigFrame> {
 protected:
  void SetUp() override {
    FrameHost::SetUp();
    mkdir(bin.c_str(), 0755);
  }
  ApidocConfigFrame* open(int tab = 1) {
    frame = new ApidocConfigFrame(other, tab, &project, nullptr);
    return frame;
  }
  void hhcOnPath() {
    // A script that exits 0, made executable so it counts as the Html Help compiler found on PATH.
    writeFile(bin + "/hhc", "#!/bin/sh\nexit 0\n");
    chmod((bin + "/hhc").c_str(), 0755);
  }

  std::string bin = dir / "bin";
};

}  // namespace

// Only a text whose first character is '1' counts as on: "1x" is on, while " 1", "" and null are
// off.
TEST(ApidocFlagTest, OnWhenTheTextBeginsWithOne) {
  EXPECT_TRUE(apidocFlagOn("1"));
  EXPECT_TRUE(apidocFlagOn("1x"));
  EXPECT_FALSE(apidocFlagOn(""));
  EXPECT_FALSE(apidocFlagOn("0"));
  EXPECT_FALSE(apidocFlagOn(" 1"));
  EXPECT_FALSE(apidocFlagOn(nullptr));
}

TEST_F(ApidocFrames, NewProjectShowsEveryBoxOnAndSaveWritesThem) {
  PathOnly path(bin);
  hhcOnPath();
  ApidocConfigFrame* f = open();
  EXPECT_EQ(f->GetTitle(), "Configure: ApiDoc");
  EXPECT_EQ(OpenApidocFrame(), f);
  EXPECT_FALSE(other->IsEnabled());
  EXPECT_EQ(f->Tabs()->TabLabel(1), "Options");
  EXPECT_EQ(f->Tabs()->TabLabel(2), "Formatting");
  ApidocOptionsPanel* p = f->Options();
  for (const auto& [label, get] : kBoxes) {
    ASSERT_TRUE(p->Box(label)) << label;
    EXPECT_TRUE(p->Box(label)->GetValue()) << label;
    int status = 0;
    apidocKey(get, &status);
    // A fresh project shows every box checked, yet none of their keys is stored before Save.
    EXPECT_NE(status, 0) << label << " is stored before Save";
  }
  EXPECT_EQ(p->Association()->GetStringSelection(), "after");
  EXPECT_EQ(p->Association()->GetCount(), 4u);
  // The compiler found on PATH fills a read-only field, and the not-found note stays hidden.
  EXPECT_EQ(p->Compiler()->GetValue(), bin + "/hhc");
  EXPECT_FALSE(p->Compiler()->IsEditable());
  EXPECT_FALSE(p->CompilerNote()->IsShown());
  // One column: the class boxes indented, each row one step below the last.
  EXPECT_EQ(p->Box("Document classes")->GetPosition(), wxPoint(10, 10));
  EXPECT_EQ(p->Box("Show class derivations")->GetPosition().x, 30);
  const int step = p->Box("Document classes")->GetBestSize().y + 3;
  EXPECT_EQ(p->Box("Show protected members")->GetPosition().y, 10 + 2 * step);

  clickButton(f->SaveButton());
  deleteClosedWindows();
  EXPECT_FALSE(frame);
  EXPECT_EQ(OpenApidocFrame(), nullptr);
  EXPECT_TRUE(other->IsEnabled());
  for (const auto& [label, get] : kBoxes) {
    int status = -1;
    // Save writes "1" for every checked box, with status 0.
    EXPECT_EQ(apidocKey(get, &status), "1") << label;
    EXPECT_EQ(status, 0) << label;
  }
  int status = -1;
  EXPECT_EQ(apidocKey(cProjGetApidocCommentAssociation, &status), "after");
  EXPECT_EQ(status, 0);
  // The never-shown "Formatting" tab wrote what it was built with.
  EXPECT_EQ(apidocKey(cProjGetApidocPageSize, &status), "letter");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(apidocKey(cProjGetApidocTabsize, &status), "8");
  EXPECT_EQ(status, 0);
  // Saving also remembers the compiler from the field.
  ASSERT_TRUE(GetChmCompiler());
  EXPECT_EQ(std::string(GetChmCompiler()), bin + "/hhc");
}

TEST_F(ApidocFrames, StoredTextsShowAndSaveAsOneOrZero) {
  PathOnly path(bin);
  // Stored "1x" shows as checked, "" and "0" as unchecked; Save writes them back as "1" or "0".
  cProjSetApidocDocumentTypes("1x");
  cProjSetApidocDocumentNamespaces("");
  cProjSetApidocShowParameterNames("0");
  cProjSetApidocCommentAssociation("both");
  ApidocConfigFrame* f = open();
  ApidocOptionsPanel* p = f->Options();
  EXPECT_TRUE(p->Box("Document types")->GetValue());
  EXPECT_FALSE(p->Box("Document namespaces")->GetValue());
  EXPECT_FALSE(p->Box("Show Parameter Names")->GetValue());
  EXPECT_EQ(p->Association()->GetStringSelection(), "both");

  // Unchecking "Document classes" greys the class boxes, keeps their state.
  p->Box("Show protected members")->SetValue(false);
  p->Box("Document classes")->SetValue(false);
  // ApplyRules greys the two class boxes when "Document classes" is off but keeps their values, so
  // Save still writes derivations "1" and protected "0".
  p->ApplyRules();
  EXPECT_FALSE(p->Box("Show class derivations")->IsEnabled());
  EXPECT_FALSE(p->Box("Show protected members")->IsEnabled());
  EXPECT_TRUE(p->Box("Show class derivations")->GetValue());
  EXPECT_TRUE(p->Box("Document types")->IsEnabled());
  p->Box("Create Html Help (.chm) output")->SetValue(false);
  p->ApplyRules();
  // Turning off .chm output greys the compiler field.
  EXPECT_FALSE(p->Compiler()->IsEnabled());

  clickButton(f->SaveButton());
  deleteClosedWindows();
  EXPECT_FALSE(frame);
  const std::pair<ApidocGet, const char*> written[] = {
      {cProjGetApidocDocumentTypes, "1"},          {cProjGetApidocDocumentNamespaces, "0"},
      {cProjGetApidocShowParameterNames, "0"},     {cProjGetApidocDocumentClasses, "0"},
      {cProjGetApidocShowGraphicalDerivations, "1"}, {cProjGetApidocShowProtectedMembers, "0"},
      {cProjGetApidocChmCreateOutput, "0"},        {cProjGetApidocCommentAssociation, "both"}};
  for (const auto& [get, value] : written) EXPECT_EQ(apidocKey(get), value);
}

TEST_F(ApidocFrames, NoCompilerLeavesTheFieldEmptyAndSaysSo) {
  PathOnly path(bin);
  ApidocConfigFrame* f = open();
  // With nothing found on PATH the field is empty and the note appears to the right of the field.
  EXPECT_EQ(f->Options()->Compiler()->GetValue(), "");
  EXPECT_TRUE(f->Options()->CompilerNote()->IsShown());
  EXPECT_EQ(f->Options()->CompilerNote()->GetLabel(), "Html Help compiler not found");
  EXPECT_GT(f->Options()->CompilerNote()->GetPosition().x,
            f->Options()->Compiler()->GetRect().GetRight());
  f->Tabs()->ClickTab(1);
  // Saving from the Options tab succeeds without a compiler, and none is remembered.
  EXPECT_TRUE(f->SaveAndClose());
  deleteClosedWindows();
  EXPECT_EQ(GetChmCompiler(), nullptr);
}

TEST_F(ApidocFrames, CancelAndCloseBoxStoreNothingAndEnableTheOtherWindows) {
  PathOnly path(bin);
  // A compiler remembered beforehand is shown in the field even though PATH does not have it.
  SetChmCompiler("/opt/help/hhc");
  // Runs once through Cancel and once through the close box; neither may store the edits or change
  // the remembered compiler.
  for (int viaCloseBox = 0; viaCloseBox < 2; ++viaCloseBox) {
    ApidocConfigFrame* f = open(2);
    EXPECT_EQ(f->Tabs()->Selection(), 2);
    EXPECT_EQ(f->Options()->Compiler()->GetValue(), "/opt/help/hhc");
    f->Options()->Box("Document types")->SetValue(false);
    f->Options()->Association()->SetStringSelection("none");
    f->Formatting()->TabSize()->SetValue("3");
    f->Options()->Compiler()->ChangeValue("/elsewhere/hhc");
    if (viaCloseBox) {
      f->Close();
    } else {
      clickButton(f->CancelButton());
    }
    EXPECT_FALSE(f->IsShown());
    deleteClosedWindows();
    EXPECT_FALSE(frame);
    EXPECT_EQ(OpenApidocFrame(), nullptr);
    EXPECT_TRUE(other->IsEnabled());
    int status = 0;
    apidocKey(cProjGetApidocDocumentTypes, &status);
    // The edited Document types and tab size keys stay absent after closing without saving.
    EXPECT_NE(status, 0);
    apidocKey(cProjGetApidocTabsize, &status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(std::string(GetChmCompiler()), "/opt/help/hhc");
  }
}
