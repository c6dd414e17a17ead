// The "Options" and "File Types" tabs of a C/C++ project on a real project
// database and option file.
#include <wx/radiobox.h>

#include "gui/config/panel_host.h"
#include "gui/projcfg/cppoptions.h"
#include "gui/projcfg/filetypes.h"
#include "lang/proj/lang_c_proj.h"

namespace {

// "(none)" stands for a null compiler name.
std::string compilerKey() {
  const char* name = nullptr;
  cProjGetCompiler(&name);
  return name ? name : "(none)";
}

std::string includeKey() {
  const char* text = nullptr;
  cProjGetCompilerInclude(&text);
  return text ? text : "(none)";
}

std::string kept(IniFile* file, const char* key) {
  std::string value;
  // The entry comes from the option file's compiler section, or "(absent)" when the file has none.
  return file->GetString(kCompilerSection, key, value) ? value : "(absent)";
}

class AnalyzerOptions : public PanelHost {
 protected:
  // Tests call load() before open(). Fields set on project between the two are what the panel
  // shows.
  AnalyzerOptionsPanel* open() {
    panel = new AnalyzerOptionsPanel(host(), view(), project.get(), nullptr);
    return panel;
  }
  AnalyzerOptionsPanel* panel = nullptr;
};

using Box = AnalyzerOptionsPanel;

TEST_F(AnalyzerOptions, BoxesFollowTheKeysAndSaveWritesThem) {
  // These keys are stored before load, so the panel reads them rather than the defaults.
  cProjSetStoreLocalObjectRefs(0);
  cProjSetSaveDuplRefs(1);
  cProjSetCommentStyle(2);
  load();
  AnalyzerOptionsPanel* p = open();
  // Absent keys show their defaults; stored ones their values.
  const std::vector<std::pair<Box::Box, bool>> shown = {
      {Box::kLocalObjects, false},      {Box::kMacroExpansionRefs, false}, {Box::kParameterRefs, true},
      {Box::kInactiveRefs, true},       {Box::kDuplicateRefs, true},       {Box::kMacroExpansionText, false},
      {Box::kNestedComments, false},    {Box::kOldCountLineCode, false},   {Box::kSpecialMembers, false}};
  for (const auto& [box, value] : shown) EXPECT_EQ(p->CheckBox(box)->GetValue(), value) << box;
  EXPECT_EQ(p->CheckBox(Box::kNestedComments)->GetName(), "C_NestedComment");
  // The stored comment style 2 selects the third association entry.
  EXPECT_EQ(p->AssociationChoice()->GetSelection(), 2);
  // "comments after definitions": the metric box starts disabled; any other
  // box enables it, "never" disables it again.
  EXPECT_FALSE(p->CountCommentsBox()->IsEnabled());
  EXPECT_FALSE(p->Changed());
  // userCheck sends the event a user would, so the enabling rule and the changed flag both run.
  userCheck(p->CheckBox(Box::kLocalObjects), true);
  EXPECT_TRUE(p->CountCommentsBox()->IsEnabled());
  EXPECT_TRUE(p->Changed());
  userChoose(p->AssociationChoice(), 0);
  EXPECT_FALSE(p->CountCommentsBox()->IsEnabled());
  userChoose(p->AssociationChoice(), 1);
  EXPECT_TRUE(p->CountCommentsBox()->IsEnabled());

  for (Box::Box box : {Box::kMacroExpansionRefs, Box::kInactiveRefs, Box::kDuplicateRefs,
                       Box::kMacroExpansionText, Box::kOldCountLineCode, Box::kSpecialMembers,
                       Box::kParameterRefs})
    p->CheckBox(box)->SetValue(!p->CheckBox(box)->GetValue());
  p->CountCommentsBox()->SetValue(true);
  EXPECT_TRUE(p->Save(project.get()));
  int local = 0, parameters = 0, nested = 1;
  cProjGetStoreLocalObjectRefs(&local);
  cProjGetStoreParameterRefs(&parameters);
  cProjGetNestedComment(&nested);
  EXPECT_EQ(local, 1);
  EXPECT_EQ(parameters, 0);
  // Save also updates the project's own field, not just the key.
  EXPECT_EQ(project->storeParameterRefs, 0);
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(cProjGetStoreMacroExpansionRefs(), 1);
  EXPECT_EQ(cProjGetStoreInactiveRefs(), 0);
  EXPECT_EQ(cProjGetSaveDuplRefs(), 0);
  EXPECT_EQ(cProjGetSaveMacroExpansionText(), 1);
  EXPECT_EQ(cProjGetMetricOldCountLineCode(), 1);
  EXPECT_EQ(cProjGetCreateSpecialMembers(), 1);
  // Comment style 1 is the association chosen last.
  EXPECT_EQ(cProjGetCommentStyle(), 1);
  EXPECT_EQ(cProjGetAssociatedCommentsCountMetric(), 1);
}

TEST_F(AnalyzerOptions, NestedCommentsAskOnlyWhenChecked) {
  load();
  AnalyzerOptionsPanel* p = open();
  wxCheckBox* nested = p->CheckBox(Box::kNestedComments);
  // The queued No answers the question that checking the box raises.
  services.answers = {wxNO};
  userCheck(nested, true);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].title, "Option Information");
  EXPECT_EQ(services.boxes[0].text.rfind("Nested comments are not a standard feature of c/c++.\n", 0), 0u);
  EXPECT_EQ(services.boxes[0].style & (wxYES_NO | wxICON_INFORMATION), wxYES_NO | wxICON_INFORMATION);
  // The refused box goes back to unchecked, yet the tab is still marked changed.
  EXPECT_FALSE(nested->GetValue());
  EXPECT_TRUE(p->Changed());
  services.answers = {wxYES};
  userCheck(nested, true);
  EXPECT_TRUE(nested->GetValue());
  userCheck(nested, false);
  // Unchecking asks nothing, so there are still two boxes.
  EXPECT_EQ(services.boxes.size(), 2u);
}

TEST_F(AnalyzerOptions, CompilerChoiceFillsTheIncludeText) {
  ini->SetString(kCompilerSection, "Linux", "/opt/linux/include");
  // A text of one blank stands for a compiler kept with an empty include path.
  ini->SetString(kCompilerSection, "GNU C Linux", " ");
  load();
  // The project's own compiler and include text are set after load, so they are what the panel
  // opens with.
  project->compiler = "Linux";
  project->compilerInclude = "/project/own";
  AnalyzerOptionsPanel* p = open();
  wxChoice* choice = p->CompilerChoice();
  EXPECT_EQ(choice->GetString(0), "[ None ]");
  const int gnu = choice->FindString("GNU C Linux", true);
  const int linux = choice->FindString("Linux", true);
  // Index 0 is "[ None ]", so a real compiler must be found above it.
  ASSERT_GT(gnu, 0);
  ASSERT_GT(linux, 0);
  EXPECT_EQ(choice->GetSelection(), linux);
  EXPECT_EQ(p->CompilerIncludeText()->GetValue(), "/project/own");

  // The project's own compiler restores its text, not the option file's; a
  // compiler kept with an empty text (" ") shows an empty field.
  userChoose(choice, gnu);
  EXPECT_EQ(p->CompilerIncludeText()->GetValue(), "");
  userChoose(choice, linux);
  EXPECT_EQ(p->CompilerIncludeText()->GetValue(), "/project/own");
  userChoose(choice, 0);
  EXPECT_EQ(p->CompilerIncludeText()->GetValue(), "");
  // With no compiler the include field is emptied and disabled.
  EXPECT_FALSE(p->CompilerIncludeText()->IsEnabled());

  // Saved with an empty text: written as one blank, read back as empty.
  userChoose(choice, gnu);
  p->Save(project.get());
  EXPECT_EQ(compilerKey(), "GNU C Linux");
  // An empty include text leaves the project's include unset.
  EXPECT_FALSE(project->compilerInclude.has_value());
  EXPECT_EQ(kept(ini.get(), "lastselection"), "GNU C Linux");
  EXPECT_EQ(kept(ini.get(), "GNU C Linux"), " ");

  // Without a compiler: lastselection " ", the compilers' keys stay.
  userChoose(choice, 0);
  p->Save(project.get());
  EXPECT_EQ(project->compiler, "");
  EXPECT_EQ(kept(ini.get(), "lastselection"), " ");
  // Entries for the other compilers in the option file stay as they were.
  EXPECT_EQ(kept(ini.get(), "Linux"), "/opt/linux/include");
}

TEST_F(AnalyzerOptions, StoredCompilerMissingFromTheListIsKept) {
  load();
  project->compiler = "Retired Compiler";
  project->compilerInclude = "/retired/include";
  AnalyzerOptionsPanel* p = open();
  // A compiler absent from the option file's list is still shown as selected, with its include
  // text enabled.
  EXPECT_EQ(p->CompilerChoice()->GetStringSelection(), "Retired Compiler");
  EXPECT_TRUE(p->CompilerIncludeText()->IsEnabled());
  EXPECT_EQ(p->CompilerIncludeText()->GetValue(), "/retired/include");
  p->Save(project.get());
  EXPECT_EQ(compilerKey(), "Retired Compiler");
  EXPECT_EQ(includeKey(), "/retired/include");
  // Saving keeps it as the project's compiler and records it as the last selection.
  EXPECT_EQ(kept(ini.get(), "lastselection"), "Retired Compiler");
}

TEST_F(AnalyzerOptions, EditingOnlyTheIncludeTextMarksTheTabChanged) {
  load();
  project->compiler = "Linux";
  AnalyzerOptionsPanel* p = open();
  EXPECT_FALSE(p->Changed());
  p->CompilerIncludeText()->SetValue("/usr/include/extra");
  // A change to the include text alone marks the tab changed.
  EXPECT_TRUE(p->Changed());
  p->Save(project.get());
  EXPECT_EQ(includeKey(), "/usr/include/extra");
  // The include text is written to the project key and under that compiler's entry in the option
  // file.
  EXPECT_EQ(kept(ini.get(), "Linux"), "/usr/include/extra");
}

class FileTypes : public PanelHost {
 protected:
  FileTypesPanel* open() {
    panel = new FileTypesPanel(host(), view(), project.get(), nullptr);
    return panel;
  }
  FileTypesPanel* panel = nullptr;
};

TEST_F(FileTypes, ModeEnablesExtensionsAndSaveStoresThem) {
  // Language 1 is stored before load, so mode 1 is selected when the panel opens.
  cProjSetLanguage(1, nullptr);
  load();
  FileTypesPanel* p = open();
  EXPECT_EQ(p->ModeBox()->GetSelection(), 1);
  EXPECT_EQ(p->CText()->GetValue(), "c");
  EXPECT_EQ(p->CppText()->GetValue(), "cpp cc cxx");
  EXPECT_EQ(p->HeaderText()->GetValue(), "h hpp hxx H");
  // In this mode the C and C++ fields are disabled and only headers can be edited.
  EXPECT_FALSE(p->CText()->IsEnabled());
  EXPECT_FALSE(p->CppText()->IsEnabled());
  EXPECT_TRUE(p->HeaderText()->IsEnabled());
  EXPECT_FALSE(p->Changed());

  // wxRadioBox::SetSelection sends no event, so the selection event is sent by hand to run the
  // enabling rule.
  p->ModeBox()->SetSelection(2);
  wxCommandEvent choose(wxEVT_RADIOBOX, p->ModeBox()->GetId());
  choose.SetEventObject(p->ModeBox());
  choose.SetInt(2);
  p->ModeBox()->ProcessWindowEvent(choose);
  EXPECT_TRUE(p->CText()->IsEnabled());
  EXPECT_TRUE(p->Changed());
  p->CText()->SetValue("c i");
  // An empty header list is accepted and stored as "".
  p->HeaderText()->SetValue("");
  EXPECT_TRUE(p->Save(project.get()));
  EXPECT_TRUE(services.boxes.empty());
  EXPECT_EQ(cProjGetLanguage(nullptr), 2);
  EXPECT_STREQ(cProjGetExtC(), "c i");
  EXPECT_STREQ(cProjGetExtHeader(), "");
  // Save also updates the project's extC field.
  EXPECT_EQ(project->extC, "c i");
}

TEST_F(FileTypes, EmptyExtensionsAreRefusedAndNothingIsStored) {
  load();
  FileTypesPanel* p = open();
  for (wxTextCtrl* emptied : {p->CText(), p->CppText()}) {
    services.boxes.clear();
    const wxString old = emptied->GetValue();
    emptied->SetValue("");
    p->HeaderText()->SetValue("hh");
    // Check and Save each refuse, which is why two boxes are recorded.
    EXPECT_FALSE(p->Check());
    EXPECT_FALSE(p->Save(project.get()));
    ASSERT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(services.boxes[0].text, "Need to enter a valid file extension");
    EXPECT_EQ(services.boxes[0].title, "Warning");
    // The header key keeps its default, so the "hh" typed in the field was not stored.
    EXPECT_STREQ(cProjGetExtHeader(), "h hpp hxx H");
    // The old text is restored so the next field's case starts from valid extensions.
    emptied->SetValue(old);
  }
  EXPECT_TRUE(p->Check());
}

}  // namespace
