// The C/C++ tabs of the Project Configuration frame and its "Options" tab.
//
// A C/C++ project's frame shows, after "Sources" (tab 1), the tabs of
// kCppOptionTabs in that order: "Options" (AnalyzerOptionsPanel),
// "Include" (IncludeOptionsPanel), "Macros", "MSVC" (MsvcSyncPanel) and
// "File Types" (FileTypesPanel). The frame creates the panels in the order
// include, macros, file types, options, MSVC, each at its PageRect() with
// the frame's font and the project.
//
// AnalyzerOptionsPanel shows the analyzer's recording options, the comment
// association, the compiler and its include paths. Its Save stores the tab
// into the project keys (and the "COMPILER" section of the option file);
// it never refuses. Changed() tells the frame's Save that the project needs
// a full re-analysis.
#pragma once

#include <array>
#include <string>

#include "gui/config/configframe.h"

class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxTextCtrl;

// The tab ids of a C/C++ project's frame (4 is not used).
enum CppTabId {
  kCppTabSources = 1,
  kCppTabOptions = 2,
  kCppTabInclude = 3,
  kCppTabMacros = 5,
  kCppTabMsvc = 6,
  kCppTabFileTypes = 7,
};

struct CppOptionTab {
  int id;
  const char* label;
};
// The tabs after "Sources", in the order the frame adds them.
inline constexpr std::array<CppOptionTab, 5> kCppOptionTabs{{{kCppTabOptions, "Options"},
                                                             {kCppTabInclude, "Include"},
                                                             {kCppTabMacros, "Macros"},
                                                             {kCppTabMsvc, "MSVC"},
                                                             {kCppTabFileTypes, "File Types"}}};

// The option-file section of the compilers' include texts.
inline constexpr const char* kCompilerSection = "COMPILER";

class AnalyzerOptionsPanel : public ConfigPage {
 public:
  // The check boxes, in their order on the tab; each is named by its key.
  enum Box {
    kLocalObjects,
    kMacroExpansionRefs,
    kParameterRefs,
    kInactiveRefs,
    kDuplicateRefs,
    kMacroExpansionText,
    kNestedComments,
    kOldCountLineCode,
    kSpecialMembers,
    kBoxCount
  };

  AnalyzerOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                       const wxFont* font);

  // Stores the tab (the frame's SaveCompiler step); always true.
  bool Save(GuiProject* project) override;
  bool Changed() const { return changed_; }

  wxCheckBox* CheckBox(Box box) const { return boxes_[box]; }
  // "Include associated comments in metric CountLineComment".
  wxCheckBox* CountCommentsBox() const { return countComments_; }
  wxChoice* AssociationChoice() const { return association_; }
  wxChoice* CompilerChoice() const { return compiler_; }
  wxTextCtrl* CompilerIncludeText() const { return include_; }

 private:
  void OnBox(wxCommandEvent& event);
  void OnNestedComments(wxCommandEvent& event);
  void OnAssociation(wxCommandEvent& event);
  void OnCompiler(wxCommandEvent& event);
  void OnIncludeText(wxCommandEvent& event);
  void EnableCountComments();
  // The include text for a compiler chosen in the list.
  std::string IncludeFor(const std::string& compiler) const;

  std::array<wxCheckBox*, kBoxCount> boxes_{};
  wxCheckBox* countComments_ = nullptr;
  wxChoice* association_ = nullptr;
  wxChoice* compiler_ = nullptr;
  wxTextCtrl* include_ = nullptr;
  bool changed_ = false;
  bool filling_ = true;
};
