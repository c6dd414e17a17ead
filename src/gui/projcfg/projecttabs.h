// The language tabs of the Project Configuration frame of a C/C++ project
// ("Options", "Include", "Macros", "MSVC", "File Types") and what the
// frame's Save asks of them.
#pragma once

class ProjectConfigFrame;

// Adds the tabs after "Sources", in tab order.
void addProjectLanguageTabs(ProjectConfigFrame* frame);
// Whether the tabs that check their input accept it ("File Types"; a
// refusal has said why). Nothing is stored.
bool projectTabsCheck(ProjectConfigFrame* frame);
// Whether a tab changed the analysis settings (include, macros, options,
// file types, Visual C++ synchronisation).
bool projectTabsChanged(ProjectConfigFrame* frame);
// Whether the Visual C++ synchronisation tab was changed, and its Apply.
bool projectMsvcChanged(ProjectConfigFrame* frame);
void projectMsvcApply(ProjectConfigFrame* frame);
