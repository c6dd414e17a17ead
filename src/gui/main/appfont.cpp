// The application font of section APPLICATION_FONT and the mouse wheel's
// lines per notch.
#include <wx/event.h>
#include <wx/font.h>

#include "gui/inifile.h"
#include "gui/mainwindow.h"

namespace {

// The section's codes are the toolkit's own family, style and weight
// numbers; a code outside their ranges falls back to the default, so that
// a hand-edited option file cannot make an invalid font.
wxFontFamily familyOf(int code) {
  return code >= wxFONTFAMILY_DEFAULT && code <= wxFONTFAMILY_TELETYPE
             ? static_cast<wxFontFamily>(code)
             : wxFONTFAMILY_ROMAN;
}

wxFontStyle styleOf(int code) {
  switch (code) {
    case wxFONTSTYLE_ITALIC: return wxFONTSTYLE_ITALIC;
    case wxFONTSTYLE_SLANT: return wxFONTSTYLE_SLANT;
    default: return wxFONTSTYLE_NORMAL;
  }
}

// The section keeps the old weight codes (90 normal, 91 light, 92 bold),
// not the toolkit's current numeric weights.
wxFontWeight weightOf(int code) {
  switch (code) {
    case 91: return wxFONTWEIGHT_LIGHT;
    case 92: return wxFONTWEIGHT_BOLD;
    default: return wxFONTWEIGHT_NORMAL;
  }
}

constexpr size_t kFaceMax = 255;
constexpr size_t kDescriptionMax = 1023;

}  // namespace

wxFont applicationFont(IniFile* ini) {
  int family = 72, style = 90, weight = 90, ptsize = 10, charset = 1;
  std::string face, description;
  if (ini) {
    const char* section = "APPLICATION_FONT";
    ini->GetInt(section, "family", family);
    ini->GetInt(section, "style", style);
    ini->GetInt(section, "weight", weight);
    ini->GetInt(section, "ptsize", ptsize);
    ini->GetString(section, "face", face);
    ini->GetString(section, "xlsfontstr", description);
    ini->GetInt(section, "charset", charset);
  }
  if (face.size() > kFaceMax) face.resize(kFaceMax);
  if (description.size() > kDescriptionMax) description.resize(kDescriptionMax);
  if (ptsize <= 0) ptsize = 10;

  wxFont font;
  // A font description of the toolkit (on GTK a Pango description such as
  // "DejaVu Sans Bold 12") replaces the other keys.
  if (!description.empty()) font.SetNativeFontInfo(wxString::FromUTF8(description));
  if (!font.IsOk()) {
    font = wxFont(ptsize, familyOf(family), styleOf(style), weightOf(weight), false,
                  wxString::FromUTF8(face));
  }
  // The character set codes name the code pages of another platform; here
  // text is Unicode throughout, so every code means the default encoding.
  (void)charset;
  font.SetEncoding(wxFONTENCODING_DEFAULT);
  return font;
}

int mouseWheelLines() { return 3; }

int mouseWheelLines(const wxMouseEvent& event) {
  int lines = event.GetLinesPerAction();
  return lines >= 0 ? lines : 3;
}

WheelTurn wheelTurn(int delta, int linesPerNotch) {
  int notches = delta / 120;  // truncates toward zero
  return WheelTurn{notches, -notches * linesPerNotch};
}
