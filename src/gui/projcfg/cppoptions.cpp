/*
 * Fills the Analyze Options tab from the project and the analyzer's getters, tracks edits in
 * changed_, and writes everything back in Save. Nine check boxes come from kFlagKeys; two are
 * fields of GuiProject, the rest go through getter and setter pairs. The comment association
 * choice enables the count-comments box, and the compiler choice drives the include paths text,
 * which IncludeFor fills from the project, the option file or the analyzer. Save also records the
 * chosen compiler and its include text in the option file's compiler section.
 */
#include "gui/projcfg/cppoptions.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/inifile.h"
#include "gui/projcfg/controls.h"
#include "gui/project/guiproject.h"
#include "gui/services.h"
#include "lang/proj/lang_c_proj.h"

namespace {

const int kChoiceWidth = 300;
// Always item 0 of the compiler choice, so selection 0 means no compiler.
const char kNoCompiler[] = "[ None ]";

// The analyzer keys without a field of the project object: their getter
// and setter (the two store flags live in GuiProject).
struct FlagKey {
  const char* label;
  const char* key;
  // Null for the two rows held in GuiProject; the constructor and Save call these only for other
  // rows.
  int (*get)();
  int (*set)(int);
};

// Adapts the out-parameter getter to the int() shape of FlagKey::get.
int nestedComment() {
  int value = 0;
  cProjGetNestedComment(&value);
  return value;
}

// The nine check boxes in their order; a null getter is a project field.
const FlagKey kFlagKeys[AnalyzerOptionsPanel::kBoxCount] = {
    {"Record local object declarations", "C_StoreLocalObjectRefs", nullptr, nullptr},
    {"Record references during intermediate macro expansion", "C_StoreMacroExpansionRefs",
     cProjGetStoreMacroExpansionRefs, cProjSetStoreMacroExpansionRefs},
    {"Record parameter references", "C_StoreParameterRefs", nullptr, nullptr},
    {"Record references in inactive code", "C_StoreInactiveRefs", cProjGetStoreInactiveRefs,
     cProjSetStoreInactiveRefs},
    {"Save duplicate references", "SaveDuplRefs", cProjGetSaveDuplRefs, cProjSetSaveDuplRefs},
    {"Record macro expansion text", "C_SaveMacroExpansionText", cProjGetSaveMacroExpansionText,
     cProjSetSaveMacroExpansionText},
    {"Allow nested comments", "C_NestedComment", nestedComment, cProjSetNestedComment},
    {"Calculate metric CountLineCode using old method", "C_MetricOldCountLineCode",
     cProjGetMetricOldCountLineCode, cProjSetMetricOldCountLineCode},
    {"Always create implicit special member functions", "C_CreateSpecialMembers",
     cProjGetCreateSpecialMembers, cProjSetCreateSpecialMembers},
};

// Shown only when the nested comments box is turned on.
const char kNestedQuestion[] =
    "Nested comments are not a standard feature of c/c++.\nEnabling nested comment support can "
    "produce unexpected\nresults and, in general, poor analysis, if your source\ncode has not been "
    "written specifically to require\nthis feature.\n\nEnable this option?";

// A text that holds nothing but blanks stands for no value: the option
// file writes one blank for an empty one.
bool blank(const std::string& text) {
  // Both "" and " " count as blank.
  return text.find_first_not_of(' ') == std::string::npos;
}

std::string choiceText(const wxChoice* choice) {
  // With no selection the text is empty.
  return std::string(choice->GetStringSelection().utf8_str());
}

}  // namespace

AnalyzerOptionsPanel::AnalyzerOptionsPanel(wxWindow* parent, const wxRect& view,
                                           GuiProject* project, const wxFont* font)
    : ConfigPage(parent, view, project, font, project ? project->optionFile : nullptr,
                 "analyzeroptions") {
  auto* heading = configLabel(this, "Analyze Options", wxPoint(10, 5));
  // Boxes stack directly below each other at their own heights, starting 20 below the heading.
  int y = heading->GetSize().y + 20;
  for (int i = 0; i < kBoxCount; ++i) {
    const FlagKey& flag = kFlagKeys[i];
    boxes_[i] = new wxCheckBox(this, wxID_ANY, flag.label, wxPoint(10, y), wxDefaultSize, 0,
                               wxDefaultValidator, flag.key);
    int value = 0;
    // Only kLocalObjects and kParameterRefs read GuiProject fields; every other row calls its
    // getter, so those two constants must name the rows whose getter is null.
    if (i == kLocalObjects)
      value = project_->storeLocalObjectRefs;
    else if (i == kParameterRefs)
      value = project_->storeParameterRefs;
    else
      value = flag.get();
    boxes_[i]->SetValue(value != 0);
    // The nested comments box alone gets a handler that asks before the option is turned on.
    boxes_[i]->Bind(wxEVT_CHECKBOX, i == kNestedComments ? &AnalyzerOptionsPanel::OnNestedComments
                                                         : &AnalyzerOptionsPanel::OnBox,
                    this);
    y += boxes_[i]->GetSize().y;
  }
  const int boxHeight = boxes_[0]->GetSize().y;

  y += 10;
  auto* assocLabel = configLabel(this, "Associate Comments", wxPoint(10, y));
  const wxString associations[] = {"never", "comments before definitions",
                                   "comments after definitions"};
  association_ = new wxChoice(this, wxID_ANY, wxPoint(20 + assocLabel->GetSize().x, y),
                              wxSize(kChoiceWidth, -1), 3, associations, 0, wxDefaultValidator,
                              "AssociateComments");
  // A stored style outside 0..2 is clamped, e.g. 5 shows as "comments after definitions".
  const int style = std::clamp(cProjGetCommentStyle(), 0, 2);
  association_->SetSelection(style);
  association_->Bind(wxEVT_CHOICE, &AnalyzerOptionsPanel::OnAssociation, this);
  const int choiceHeight = association_->GetSize().y;
  y += choiceHeight + 10;
  countComments_ = new wxCheckBox(this, wxID_ANY,
                                  "Include associated comments in metric CountLineComment",
                                  wxPoint(20, y), wxDefaultSize, 0, wxDefaultValidator,
                                  "C_AssociatedCommentsCountMetric");
  countComments_->SetValue(cProjGetAssociatedCommentsCountMetric() != 0);
  countComments_->Enable(style == 1);
  countComments_->Bind(wxEVT_CHECKBOX, &AnalyzerOptionsPanel::OnBox, this);

  // countComments_ is spaced by the first check box's height rather than its own.
  y += boxHeight + 10;
  auto* compilerLabel = configLabel(this, "Compiler", wxPoint(10, y));
  compiler_ = new wxChoice(this, wxID_ANY, wxPoint(association_->GetPosition().x, y),
                           wxSize(kChoiceWidth, -1), 0, nullptr, 0, wxDefaultValidator, "Compiler");
  compiler_->Append(kNoCompiler);
  std::vector<std::string> compilers;
  project_->ListCompilers(compilers);
  for (const std::string& name : compilers) compiler_->Append(wxString::FromUTF8(name));
  const std::string& current = project_->compiler;
  // Item 0, "[ None ]", stays selected when the project's compiler is empty or only blanks.
  compiler_->SetSelection(0);
  if (!blank(current)) {
    int found = compiler_->FindString(wxString::FromUTF8(current), true);
    // A compiler whose definition is gone stays the project's compiler: it
    // is listed after the configured ones instead of turning into none.
    if (found == wxNOT_FOUND) found = compiler_->Append(wxString::FromUTF8(current));
    compiler_->SetSelection(found);
  }
  compiler_->Bind(wxEVT_CHOICE, &AnalyzerOptionsPanel::OnCompiler, this);

  y += choiceHeight + 10;
  auto* includeLabel = configLabel(this, "Compiler Include Paths", wxPoint(10, y));
  include_ = new wxTextCtrl(this, wxID_ANY, "", wxPoint(association_->GetPosition().x, y),
                            wxSize(kChoiceWidth, -1), 0, wxDefaultValidator,
                            "CompilerIncludePaths");
  // ChangeValue sends no text event, so filling the field does not mark the page changed.
  if (project_->compilerInclude && !blank(*project_->compilerInclude))
    include_->ChangeValue(wxString::FromUTF8(*project_->compilerInclude));
  // The include text is editable only while a compiler is set.
  include_->Enable(!blank(current));
  include_->Bind(wxEVT_TEXT, &AnalyzerOptionsPanel::OnIncludeText, this);

  // The three fields in one column right of the widest label, each label
  // on its field's middle line.
  const int fieldX = 20 + std::max({assocLabel->GetSize().x, compilerLabel->GetSize().x,
                                    includeLabel->GetSize().x});
  // Example: a field 28 high and a label 16 high put the label 6 below the field's top.
  for (auto [label, field] : {std::pair<wxWindow*, wxWindow*>{assocLabel, association_},
                              {compilerLabel, compiler_},
                              {includeLabel, include_}}) {
    field->Move(fieldX, field->GetPosition().y);
    label->Move(10, field->GetPosition().y + (field->GetSize().y - label->GetSize().y) / 2);
  }
  // From here on text events count as edits.
  filling_ = false;
}

// Any association other than item 0, "never", enables the count-comments box.
void AnalyzerOptionsPanel::EnableCountComments() {
  countComments_->Enable(association_->GetSelection() != 0);
}

void AnalyzerOptionsPanel::OnBox(wxCommandEvent&) {
  changed_ = true;
  EnableCountComments();
}

void AnalyzerOptionsPanel::OnAssociation(wxCommandEvent&) {
  changed_ = true;
  EnableCountComments();
}

void AnalyzerOptionsPanel::OnNestedComments(wxCommandEvent&) {
  changed_ = true;
  wxCheckBox* box = boxes_[kNestedComments];
  // Unchecking asks nothing; a refusal unchecks the box again, and SetValue sends no event, so the
  // handler is not re-entered. changed_ stays set either way.
  if (!box->GetValue()) return;
  const int answer = guiServices().MessageBox(kNestedQuestion, "Option Information",
                                              wxYES_NO | wxICON_INFORMATION, GetParent());
  if (answer != wxYES) box->SetValue(false);
}

std::string AnalyzerOptionsPanel::IncludeFor(const std::string& name) const {
  // For the project's current compiler only its stored include counts, empty if blank; other names
  // try the option file's entry under that name, then the analyzer's derived path, and a null
  // result gives empty text.
  if (name == project_->compiler)
    return project_->compilerInclude && !blank(*project_->compilerInclude) ? *project_->compilerInclude
                                                                           : std::string();
  std::string text;
  if (project_->optionFile && guiOptionText(project_->optionFile, kCompilerSection, name.c_str(), text))
    return text;
  const char* derived = nullptr;
  cProjCompilerInclude(name.c_str(), &derived);
  return derived ? derived : "";
}

void AnalyzerOptionsPanel::OnCompiler(wxCommandEvent&) {
  changed_ = true;
  // Item 0 or no selection clears and disables the include text; ChangeValue sends no event, so
  // changed_ is set here instead.
  if (compiler_->GetSelection() <= 0) {
    include_->ChangeValue("");
    include_->Disable();
    return;
  }
  include_->Enable();
  include_->ChangeValue(wxString::FromUTF8(IncludeFor(choiceText(compiler_))));
}

void AnalyzerOptionsPanel::OnIncludeText(wxCommandEvent&) {
  // An edited include text is a setting of the analysis like the others.
  if (!filling_) changed_ = true;
}

bool AnalyzerOptionsPanel::Save(GuiProject* project) {
  // The two project fields are stored first, then passed to SetStoreOptions with the unchanged
  // cacheInclude.
  project->storeLocalObjectRefs = boxes_[kLocalObjects]->GetValue() ? 1 : 0;
  project->storeParameterRefs = boxes_[kParameterRefs]->GetValue() ? 1 : 0;
  project->SetStoreOptions(project->cacheInclude, project->storeLocalObjectRefs,
                           project->storeParameterRefs);
  cProjSetStoreMacroExpansionRefs(boxes_[kMacroExpansionRefs]->GetValue() ? 1 : 0);
  cProjSetStoreInactiveRefs(boxes_[kInactiveRefs]->GetValue() ? 1 : 0);

  // An empty name stands for none and reaches SetCompiler as null.
  project->compiler = compiler_->GetSelection() > 0 ? choiceText(compiler_) : std::string();
  project->SetCompiler(project->compiler.empty() ? nullptr : project->compiler.c_str());
  const std::string include(include_->GetValue().utf8_str());
  // A blank include is dropped rather than stored, so IncludeFor later treats it as empty.
  if (blank(include))
    project->compilerInclude.reset();
  else
    project->compilerInclude = include;
  project->SetCompilerInclude(project->compilerInclude ? project->compilerInclude->c_str() : nullptr);

  if (IniFile* ini = project->optionFile) {
    if (!project->compiler.empty()) {
      ini->SetString(kCompilerSection, "lastselection", project->compiler);
      // An empty include is written as one blank, the form blank() reads back as no value; with no
      // compiler, lastselection is set to one blank too.
      ini->SetString(kCompilerSection, project->compiler.c_str(),
                     project->compilerInclude ? *project->compilerInclude : std::string(" "));
    } else {
      ini->SetString(kCompilerSection, "lastselection", " ");
    }
  }

  // The choice index 0..2 is the stored comment style.
  cProjSetCommentStyle(association_->GetSelection());
  cProjSetAssociatedCommentsCountMetric(countComments_->GetValue() ? 1 : 0);
  // The remaining rows with setters; kLocalObjects and kParameterRefs have null setters and went
  // through project fields, and the macro expansion and inactive reference flags were set earlier.
  for (int box : {kMacroExpansionText, kDuplicateRefs, kNestedComments, kOldCountLineCode,
                  kSpecialMembers})
    kFlagKeys[box].set(boxes_[box]->GetValue() ? 1 : 0);
  // Save always reports success.
  return true;
}
