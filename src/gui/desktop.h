// The GUI's desktop services: the option file's directory, the screen and
// the placement of windows on it, opening documents with other programs,
// the clipboard, the completion sound and the locations of the manuals.
#pragma once

#include <optional>
#include <string>

class IniFile;
class wxString;
class wxWindow;

// The directory of the option file <name>.ini: the environment variable
// VLT_INIDIR when set (none when it names no directory), otherwise the
// directory VLT under $XDG_CONFIG_HOME (default ~/.config), made when
// missing. With report set, problems are shown in message boxes ("Unable to
// Open Option File", "Unable to Write a Option File") and a missing option
// file is created empty; the answer is then none when it cannot be created
// or is read-only.
std::optional<std::string> findOptionDirectory(const char* name, int report);

// Creates the directory with its missing parents: 1 when it exists afterwards.
int makeDirectoryPath(const std::string& path);

// The screen measures, in pixels.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};
// The primary display's usable area (less panels and task bars); it is
// taken to start at (0, 0).
void workAreaSize(int* width, int* height);
// The primary display's full size.
void primaryScreenSize(int* width, int* height);
// The bounding rectangle of all displays.
ScreenRect virtualScreen();
int monitorCount();
// The virtual screen's size with two or more monitors, else the work area's.
void screenSize(int* width, int* height);

// The window's position, pulled back into the screen.
void windowPositionOnScreen(wxWindow* window, int* x, int* y);
// Shrinks the window to the work area when larger and centres it there.
void centerWindowOnScreen(wxWindow* window);
// Adjusts a stored geometry so that it fits the screen: section SCREEN's
// width and height of the option file when both are nonzero, else the
// virtual screen with two or more monitors, else the primary display.
// -1 for both x and y means an automatic position.
void keepWindowOnScreen(int* x, int* y, int* width, int* height, IniFile* ini);
// The same against a given screen rectangle.
void keepGeometryOnScreen(int* x, int* y, int* width, int* height, const ScreenRect& screen);

// Opens the target (a document, a directory or an address) with the
// program (blanks around it trimmed; blank or none: the desktop's own
// choice through xdg-open). The program is started with the argument vector
// [program, target], never through a shell. 1 when it was started (for
// xdg-open: when it also answered 0), else 0.
int openWithProgram(const char* program, const char* target);

// Replaces the clipboard's content with the text; none or "" does nothing.
void copyTextToClipboard(const char* text);
// The completion sound.
void completionBeep();

// Manual kinds: 0 compiled help, 1 HTML, 2 PDF.
// <home>/doc/manuals/help/<name>.chm, html/<name>/index.html, pdf/<name>.pdf.
std::string manualLocation(const char* name, int kind);
// <home>/bin/Perl/VLT/Kenwise.html: the help page of the Perl interface.
std::string perlApiHelpPage();
// The web address of the latest manual of the kind, or none.
const char* onlineManualLocation(int kind);

// Lets the window system dispatch the pending events once (also when no
// event loop runs yet, as during start-up).
void guiYield();

// The size of a text (of one or more lines) in the window's font.
void textExtentOf(wxWindow* window, const wxString& text, int* width, int* height);
