// The journey "reports DB HEADER": the project DB opened from the command
// line, Next; the table of contents' "Configure...": a header size of
// letters refused with "Invalid Header Size", then "120" and the header
// file HEADER saved; "&Exit". Afterwards the option file keeps HEADER as
// the last header file.
#include <filesystem>

#include <wx/button.h>
#include <wx/textctrl.h>

#include "gui/inifile.h"
#include "gui/mainwindow.h"
#include "gui/pages/reportspage.h"
#include "gui/repcfg/toc.h"
#include "pressmark_c/journeys.h"

namespace {

const char kTocTitle[] = "Configure: Table Of Contents";

TocConfigFrame* tocFrame() { return dynamic_cast<TocConfigFrame*>(windowTitled(kTocTitle)); }

// The value of section/key in the option file as written on disk.
std::optional<std::string> writtenValue(const std::string& optionPath, const char* section,
                                        const char* key) {
  std::filesystem::path path(optionPath);
  IniFile ini(path.filename().c_str(), path.parent_path().c_str());
  std::string value;
  if (!ini.GetString(section, key, value)) return std::nullopt;
  return value;
}

// Types into the table of contents' fields.
void typeToc(const std::string& size, const std::string* header) {
  TocConfigFrame* frame = tocFrame();
  if (!frame) return;
  frame->Options()->HeaderSize()->SetValue(wxString::FromUTF8(size));
  if (header) frame->Options()->HeaderFile()->SetValue(wxString::FromUTF8(*header));
}

}  // namespace

Journey reportsJourney(JourneyServices& services, const std::string& db,
                       const std::string& header, std::string& optionPath) {
  const std::string name = std::filesystem::path(db).stem().string();
  Journey j;
  j.programArgs = {db};
  j.steps.push_back({"the project " + db + " is open", nullptr,
                     [name, &optionPath] {
                       if (journeyMain() && journeyMain()->Ini())
                         optionPath = journeyMain()->Ini()->Path();
                       return title() == "Pressmark (Project: " + name + ")" && onPage(0) &&
                              nextEnabled();
                     },
                     "the main window does not show the project with Next enabled", 30000});
  j.steps.push_back({"\"Next\"", [] { postClick(controlLabelled(journeyMain(), "Next")); },
                     [] { return onPage(1) && journeyMain()->GetReportsPage()->IsShown(); },
                     "the reports page did not show"});

  // The table of contents.
  j.steps.push_back({"Table Of Contents \"Configure...\"",
                     [] { postClick(journeyMain()->GetReportsPage()->TocButton()); },
                     [] { return tocFrame() != nullptr && !journeyMain()->IsEnabled(); },
                     std::string("no modal \"") + kTocTitle + "\""});
  j.steps.push_back({"\"Html header size:\" \"abc\", \"Save\"",
                     [] {
                       typeToc("abc", nullptr);
                       postClick(controlLabelled(tocFrame(), "Save"));
                     },
                     [&services] {
                       return !services.boxTitles.empty() &&
                              services.boxTitles.back() == "Invalid Header Size" && tocFrame() &&
                              tocFrame()->Options()->HeaderSize()->GetValue() == "abc";
                     },
                     "no \"Invalid Header Size\" with the frame kept open"});
  j.steps.push_back({"\"120\" and " + header + ", \"Save\"",
                     [header] {
                       typeToc("120", &header);
                       postClick(controlLabelled(tocFrame(), "Save"));
                     },
                     [header] {
                       std::string value;
                       IniFile* ini = journeyMain()->Ini();
                       return !tocFrame() && journeyMain()->IsEnabled() &&
                              ini->GetString("TOC", "lastheaderfile", value) && value == header;
                     },
                     "the frame is open or TOC lastheaderfile is not the header"});

  j.steps.push_back({"\"&Exit\" of \"&File\"",
                     [] { postMenu(journeyMain(), "&File", "&Exit"); },
                     [] { return journeyMain() == nullptr; }, "the main window is still open"});

  j.checks.push_back({"the option file holds TOC lastheaderfile " + header, nullptr,
                      [&optionPath, header] {
                        return !optionPath.empty() &&
                               writtenValue(optionPath, "TOC", "lastheaderfile") == header;
                      },
                      "not written"});
  return j;
}
