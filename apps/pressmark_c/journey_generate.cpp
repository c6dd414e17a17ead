// The journey "generate DB": the program started with the project DB on its
// command line; Next, Next, Generate; the end of the run awaited; "Save to
// file" answered with log.txt in DB's directory; "&Exit". Afterwards log.txt
// holds the run's "Finished".
#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/button.h>
#include <wx/textctrl.h>

#include "gui/main/generatepage.h"
#include "gui/mainwindow.h"
#include "pressmark_c/journeys.h"

namespace {

// Yields null whenever journeyMain() finds no main window, as after "&Exit"; only the third step's
// expectation tests for that.
GeneratePage* generatePage() {
  MainWindow* main = journeyMain();
  return main ? main->GetGeneratePage() : nullptr;
}

// Searches each line for text as a substring and stops at the first hit; an empty log gives false.
// Example: {"Start", "Run Finished in 3 s"} with "Finished" is true at the second line.
bool logHolds(const std::vector<std::string>& log, const std::string& text) {
  for (const std::string& line : log)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Copies the whole file through its buffer. When the file cannot be opened nothing is copied and
// the result is empty, so the check below fails instead of throwing.
std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Every path comes from db. Example: "/work/app/demo.kdc" gives name "demo", directory
// "/work/app", logFile "/work/app/log.txt" and the expected output directory "/work/app/zp_demo".
Journey generateJourney(JourneyServices& services, const std::string& db) {
  const std::filesystem::path path(db);
  const std::string name = path.stem().string();
  const std::string directory = path.parent_path().string();
  const std::string logFile = (path.parent_path() / "log.txt").string();
  Journey j;
  j.programArgs = {db};
  // Only waits, with 30 s instead of the default 10 s, while the program opens the project it was
  // given.
  j.steps.push_back({"the main window names the project " + name, nullptr,
                     [name] { return title() == "Pressmark (Project: " + name + ")" && nextEnabled(); },
                     "no main window \"Pressmark (Project: " + name + ")\" with Next enabled", 30000});
  j.steps.push_back({"\"Next\"", [] { postClick(journeyMain()->NextButton()); },
                     [] { return onPage(1) && nextEnabled(); },
                     "the reports page did not show with Next enabled"});
  j.steps.push_back({"\"Next\"", [] { postClick(journeyMain()->NextButton()); },
                     [] {
                       // Here the page is tested for null, since the second page change may not
                       // have built or shown it yet.
                       GeneratePage* page = generatePage();
                       return onPage(2) && page && page->IsShown() &&
                              page->GenerateButton()->IsEnabled();
                     },
                     "the Generate page did not show with Generate enabled"});
  j.steps.push_back({"the output directory is " + directory + "/zp_" + name, nullptr,
                     [directory, name] {
                       return generatePage()->OutputField()->GetValue().utf8_string() ==
                              directory + "/zp_" + name;
                     },
                     "another output directory"});
  // The run has ended only when all four hold together: the main window idle, the page's running
  // flag cleared, a saved log and "Save to file" enabled. The limit is 300 s.
  j.steps.push_back({"\"Generate\", until the run ended",
                     [] { postClick(generatePage()->GenerateButton()); },
                     [] {
                       GeneratePage* page = generatePage();
                       return journeyMain()->Idle() && !page->running &&
                              !page->SavedLog().empty() && page->SaveButton()->IsEnabled();
                     },
                     "the run did not end with a log", 300000});
  j.steps.push_back({"the log says \"Finished\"", nullptr,
                     [] { return logHolds(generatePage()->SavedLog(), "Finished"); },
                     "no \"Finished\" in the log"});
  // The answer must be queued before the click: the chooser takes the front of services.files, and
  // with the queue empty it would be cancelled and no file written.
  j.steps.push_back({"\"Save to file\", the file dialog answered " + logFile,
                     [&services, logFile] {
                       services.files.push_back(logFile);
                       postClick(generatePage()->SaveButton());
                     },
                     [logFile] { return isFile(logFile); }, "no log file"});
  j.steps.push_back({"\"&Exit\" of \"&File\"",
                     [] { postMenu(journeyMain(), "&File", "&Exit"); },
                     [] { return journeyMain() == nullptr; }, "the main window is still open"});

  // Runs after the program ended and reads the file from disk, so it sees what was really saved.
  j.checks.push_back({logFile + " holds \"Finished\"", nullptr,
                      [logFile] { return fileText(logFile).find("Finished") != std::string::npos; },
                      "not written"});
  return j;
}
