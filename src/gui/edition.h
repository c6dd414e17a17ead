// The identity of the GUI program's edition (C/C++): its names, its project
// files and the factories of its language-specific parts.
#pragma once

class GuiProject;
class wxFont;
class wxFrame;
class wxWindow;

const char* editionDisplayName();   // "Pressmark for C++"
const char* programIdentity();      // "pressmark_c": the option file's and manuals' name
const char* projectFileExtension();  // ".kdc"
const char* projectFileFilter();    // "*.kdc"
// Creates a new, empty C/C++ project database: 0, or the database status.
int createProjectDatabase(const char* path);
// The edition's Project Configuration frame, built and shown on the tab.
wxFrame* createProjectConfigFrame(wxWindow* parent, int tab, GuiProject* project,
                                  void (*onChange)(), const wxFont* font);
// The language part of that frame's Save: 0 keeps the frame open, 1 with
// *changed set when a panel changed something.
int saveProjectConfigFrame(wxFrame* frame, int* changed);
