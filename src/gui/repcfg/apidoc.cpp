/*
 * Builds the "Configure: ApiDoc" frame and its "Options" page, whose ten check boxes and comment
 * association choice mirror project keys through the cProjGet/cProjSet pairs in kFlagKeys. The
 * page constructor lays the boxes out in kFlagKeys order, puts the choice row before
 * kBeforeAssociation, and reads each key. Save writes the values back in kSaveOrder, where a null
 * entry stands for the association. The static Save and Cancel handlers find the frame as the
 * button's grandparent. gOpenFrame holds the registered frame, so the report opener reuses it
 * instead of building another.
 */
#include "gui/repcfg/apidoc.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/config/pagesetup.h"
#include "gui/pages/reportspage.h"
#include "gui/repcfg/labels.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/report_scripts.h"

// Only a non-null text whose first character is '1' counts as on: "1" and "10" are on, while "0"
// and null are off.
bool apidocFlagOn(const char* text) { return text && text[0] == '1'; }

namespace {

using KeyGet = int (*)(const char**);
using KeySet = int (*)(const char*);

// The check boxes, top to bottom, with their keys; indented ones follow
// "Document classes".
struct FlagKey {
  // This is both the box text and its lookup key. flagKey and Box match labels exactly, so a
  // changed text must also change in kSaveOrder and in the literals used below.
  const char* label;
  // Reads the key into its out-parameter; the int it returns is not used here.
  KeyGet get;
  KeySet set;
  // Places the box at x 30 instead of 10.
  bool indented;
};
const FlagKey kFlagKeys[] = {
    {"Document classes", cProjGetApidocDocumentClasses, cProjSetApidocDocumentClasses, false},
    {"Show class derivations", cProjGetApidocShowGraphicalDerivations,
     cProjSetApidocShowGraphicalDerivations, true},
    {"Show protected members", cProjGetApidocShowProtectedMembers,
     cProjSetApidocShowProtectedMembers, true},
    {"Document global functions", cProjGetApidocDocumentGlobalFunctions,
     cProjSetApidocDocumentGlobalFunctions, false},
    {"Document global objects", cProjGetApidocDocumentGlobalObjects,
     cProjSetApidocDocumentGlobalObjects, false},
    {"Document namespaces", cProjGetApidocDocumentNamespaces, cProjSetApidocDocumentNamespaces,
     false},
    {"Document types", cProjGetApidocDocumentTypes, cProjSetApidocDocumentTypes, false},
    {"Show Parameter Details", cProjGetApidocShowParameterDetail,
     cProjSetApidocShowParameterDetail, false},
    {"Show Parameter Names", cProjGetApidocShowParameterNames, cProjSetApidocShowParameterNames,
     false},
    {"Create Html Help (.chm) output", cProjGetApidocChmCreateOutput,
     cProjSetApidocChmCreateOutput, false},
};
// The comment association choice stands after "Document types".
const char kBeforeAssociation[] = "Show Parameter Details";
// The choice lists these in this order; a stored value outside them leaves the choice with no
// selection.
const char* const kAssociations[] = {"after", "before", "both", "none"};

// The order Save writes the check boxes in.
const char* const kSaveOrder[] = {
    "Show class derivations", "Document classes",       "Document global objects",
    "Document global functions", "Document namespaces", nullptr /* association */,
    "Show protected members", "Show Parameter Details", "Show Parameter Names",
    "Document types",         "Create Html Help (.chm) output",
};

// Searches linearly for the exact text and returns null for an unknown label. Save dereferences
// the result, so every non-null kSaveOrder entry must appear in kFlagKeys.
const FlagKey* flagKey(const std::string& label) {
  for (const FlagKey& key : kFlagKeys)
    if (label == key.label) return &key;
  return nullptr;
}

// Register sets it, and Unregister clears it only while it still points at the unregistering
// frame.
ApidocConfigFrame* gOpenFrame = nullptr;

}  // namespace

ApidocOptionsPanel::ApidocOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                                       const wxFont* font)
    : ConfigPage(parent, view, project, font, nullptr, "apidocoptions") {
  // y is the next row's top. step stays 0 until the first box is measured, then holds that box's
  // best height plus 3 for every later row.
  int y = 10;
  int step = 0;
  for (const FlagKey& key : kFlagKeys) {
    if (std::string(key.label) == kBeforeAssociation) {
      auto* label = pageLabel(this, "Comment association:", wxPoint(10, y));
      wxArrayString items;
      for (const char* item : kAssociations) items.Add(item);
      association_ = new wxChoice(this, wxID_ANY, wxPoint(10 + label->GetSize().x + 5, y),
                                  wxDefaultSize, items, 0, wxDefaultValidator, "association");
      const char* stored = nullptr;
      cProjGetApidocCommentAssociation(&stored);
      association_->SetStringSelection(stored ? stored : "");
      // The choice is taller than a check box: its row grows so that it
      // does not cover the next one, and its label stands on its middle.
      const int height = association_->GetSize().y;
      label->Move(10, y + (height - label->GetSize().y) / 2);
      // The choice row comes after the first box, so step is already set here. For example, a
      // choice 24 high with step 20 advances y by 27.
      y += std::max(step, height + 3);
    }
    auto* box = new wxCheckBox(this, wxID_ANY, key.label, wxPoint(key.indented ? 30 : 10, y),
                               wxDefaultSize, 0, wxDefaultValidator, key.label);
    const char* value = nullptr;
    // The getter's return is ignored; if value stays null, the box starts unchecked.
    key.get(&value);
    box->SetValue(apidocFlagOn(value));
    // Keeps the label pointer with its box so Box can find the box by text.
    flags_.push_back({key.label, box});
    if (step == 0) step = box->GetBestSize().y + 3;
    y += step;
  }
  auto* label = pageLabel(this, "Html Help Compiler", wxPoint(10, y));
  const char* compiler = GetChmCompiler();
  // The field is read-only: it shows what GetChmCompiler returned, and Save hands that same text
  // back.
  compiler_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(compiler ? compiler : ""),
                             wxPoint(10 + label->GetSize().x + 5, y), wxSize(400, -1),
                             wxTE_READONLY, wxDefaultValidator, "compiler");
  // The label is centred on the field's middle, as the association label is centred on the choice.
  const int fieldMiddle = y + compiler_->GetSize().y / 2;
  label->Move(10, fieldMiddle - label->GetSize().y / 2);
  // Without a compiler the empty field says so beside it.
  note_ = pageLabel(this, "Html Help compiler not found",
                      wxPoint(compiler_->GetPosition().x + 405, y), "compilernote");
  note_->Move(note_->GetPosition().x, fieldMiddle - note_->GetSize().y / 2);
  // The note is shown only when GetChmCompiler returned null.
  note_->Show(!compiler);

  // Only these two boxes change what ApplyRules decides; the call after the binding sets the
  // starting state.
  for (const char* governing : {"Document classes", "Create Html Help (.chm) output"})
    Box(governing)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplyRules(); });
  ApplyRules();
}

wxCheckBox* ApidocOptionsPanel::Box(const std::string& label) const {
  for (const Flag& flag : flags_)
    if (label == flag.label) return flag.box;
  return nullptr;
}

void ApidocOptionsPanel::ApplyRules() {
  // Every label used here is in kFlagKeys, so Box finds a box for each.
  const bool classes = Box("Document classes")->GetValue();
  Box("Show class derivations")->Enable(classes);
  Box("Show protected members")->Enable(classes);
  // The field is read-only either way; this only greys it.
  compiler_->Enable(Box("Create Html Help (.chm) output")->GetValue());
}

bool ApidocOptionsPanel::Save(GuiProject*) {
  for (const char* label : kSaveOrder) {
    if (!label) {
      const std::string text(association_->GetStringSelection().utf8_str());
      cProjSetApidocCommentAssociation(text.c_str());
      continue;
    }
    // Greyed boxes are written too, with whatever value they hold.
    flagKey(label)->set(Box(label)->GetValue() ? "1" : "0");
  }
  const std::string compiler(compiler_->GetValue().utf8_str());
  // An empty field passes null rather than an empty string.
  SetChmCompiler(compiler.empty() ? nullptr : compiler.c_str());
  return true;
}

ApidocConfigFrame::ApidocConfigFrame(wxWindow* parent, int initialTab, GuiProject* project,
                                     const wxFont* font)
    : ConfigFrame(parent, "Configure: ApiDoc", project, font) {
  // If AddTab refuses a tab, its page pointer stays null, and OnSave checks for that before
  // saving.
  if (AddTab(1, "Options")) {
    options_ = new ApidocOptionsPanel(BasePanel(), ViewRect(), project, &FrameFont());
    AttachPage(1, options_);
  }
  if (AddTab(2, "Formatting")) {
    formatting_ =
        new PageSetupPanel(BasePanel(), ViewRect(), project, &FrameFont(), PageKeyFamily::ApiDoc);
    AttachPage(2, formatting_);
  }
  // Bound after the common handlers, so called before them; they do not
  // pass the click on.
  SaveButton()->Bind(wxEVT_BUTTON, [](wxCommandEvent& event) {
    // The clicked button is the event object; OnSave climbs two parents from it.
    OnSave(*static_cast<wxButton*>(event.GetEventObject()), event);
  });
  CancelButton()->Bind(wxEVT_BUTTON, [](wxCommandEvent& event) {
    OnCancel(*static_cast<wxButton*>(event.GetEventObject()), event);
  });
  Finish(initialTab, 640, 480, false);
}

// A frame deleted without its close (with its parent) leaves no dangling
// registration behind.
ApidocConfigFrame::~ApidocConfigFrame() { Unregister(); }

void ApidocConfigFrame::OnSave(wxButton& button, wxCommandEvent&) {
  // The button sits on a panel whose parent is the frame. With any other grandparent the cast
  // yields null and the click does nothing.
  auto* frame = dynamic_cast<ApidocConfigFrame*>(button.GetParent()->GetParent());
  if (!frame) return;
  if (frame->options_) frame->options_->Save(frame->Project());
  if (frame->formatting_) frame->formatting_->Save(frame->Project());
  // Close(false) asks rather than forces, so the close can still be vetoed.
  frame->Close(false);
}

void ApidocConfigFrame::OnCancel(wxButton& button, wxCommandEvent&) {
  auto* frame = dynamic_cast<ApidocConfigFrame*>(button.GetParent()->GetParent());
  if (!frame) return;
  // Hiding first takes the frame out of view even if the non-forced close that follows is vetoed.
  frame->Hide();
  frame->Close(false);
}

void ApidocConfigFrame::Register() { gOpenFrame = this; }

void ApidocConfigFrame::Unregister() {
  // The check stops a frame that is not the registered one from clearing another frame's
  // registration.
  if (gOpenFrame == this) gOpenFrame = nullptr;
}

ApidocConfigFrame* OpenApidocFrame() { return gOpenFrame; }

void installApidocOpener() {
  setReportConfigOpener(kReportApiDoc, [](wxWindow* parent, IniFile*, GuiProject* project,
                                          const wxFont& font) {
    // The returned pointer is not kept; the next line reaches the new frame only through the
    // registration made while it is built.
    if (!OpenApidocFrame()) new ApidocConfigFrame(parent, 1, project, &font);
    // Shows and raises the registered frame, whether old or new; the IniFile argument is not used.
    if (ApidocConfigFrame* frame = OpenApidocFrame()) {
      frame->Show();
      frame->Raise();
    }
  });
}
