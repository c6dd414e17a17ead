// pressmark_c_journey JOURNEY ARGS...: the GUI program with a driver that
// works its windows as a user would and checks what each step shows. Exit
// status 0 only when every step and every final check saw what it expected.
//
// The journeys are listed in kJourneys below; each is built in its own file
// (journeys.h).
#include <cstdio>
#include <filesystem>
#include <functional>

#include <wx/button.h>

#include "gui/inifile.h"
#include "gui/mainwindow.h"
#include "pressmark_c/journeys.h"
#include "pressmark_c/pm_app.h"

bool isFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::string title() {
  MainWindow* main = journeyMain();
  return main ? std::string(main->GetTitle().utf8_str()) : std::string();
}

bool onPage(int index) {
  MainWindow* main = journeyMain();
  return main && main->PageIndex() == index;
}

bool nextEnabled() {
  MainWindow* main = journeyMain();
  return main && main->NextButton()->IsShown() && main->NextButton()->IsEnabled();
}

// The option file's value of OPTIONS/HTML_BROWSER as written on disk.
std::optional<std::string> writtenBrowser(const std::string& optionPath) {
  std::filesystem::path path(optionPath);
  IniFile ini(path.filename().c_str(), path.parent_path().c_str());
  std::string value;
  if (!ini.GetString("OPTIONS", "HTML_BROWSER", value)) return std::nullopt;
  return value;
}

namespace {

// One journey: its name, its arguments, and what builds its steps.
struct JourneyEntry {
  const char* name;
  const char* usage;  // its arguments, for the usage line
  size_t arguments;
  std::function<Journey(JourneyServices&, const std::vector<std::string>&, std::string&)> make;
};

const JourneyEntry kJourneys[] = {
    {"new", "DIR", 1,
     [](JourneyServices& services, const std::vector<std::string>& args, std::string& optionPath) {
       return newProjectJourney(services, args[0], optionPath);
     }},
    {"generate", "DB", 1,
     [](JourneyServices& services, const std::vector<std::string>& args, std::string&) {
       return generateJourney(services, args[0]);
     }},
    {"reports", "DB HEADER", 2,
     [](JourneyServices& services, const std::vector<std::string>& args, std::string& optionPath) {
       return reportsJourney(services, args[0], args[1], optionPath);
     }},
    {"configure", "DB SRC", 2,
     [](JourneyServices& services, const std::vector<std::string>& args, std::string& optionPath) {
       return configureJourney(services, args[0], args[1], optionPath);
     }},
};

const JourneyEntry* findJourney(const std::vector<std::string>& args) {
  if (args.empty()) return nullptr;
  for (const JourneyEntry& entry : kJourneys) {
    if (args[0] == entry.name && args.size() == entry.arguments + 1) return &entry;
  }
  return nullptr;
}

void printUsage() {
  for (const JourneyEntry& entry : kJourneys) {
    std::fprintf(stderr, "usage: pressmark_c_journey %s %s\n", entry.name, entry.usage);
  }
}

class JourneyApp : public MainApp {
 public:
  bool OnInit() override {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i].utf8_str());
    const JourneyEntry* entry = findJourney(args);
    if (!entry) {
      printUsage();
      return false;
    }
    journey_ = entry->make(services_, {args.begin() + 1, args.end()}, optionPath_);
    // The application starts with the journey's own arguments only.
    programArgs_.assign(1, std::string(argv[0].utf8_str()));
    programArgs_.insert(programArgs_.end(), journey_.programArgs.begin(),
                        journey_.programArgs.end());
    for (std::string& arg : programArgs_) programArgv_.push_back(arg.data());
    programArgv_.push_back(nullptr);
    argv.Init(static_cast<int>(programArgs_.size()), programArgv_.data());
    argc = static_cast<int>(programArgs_.size());
    if (!MainApp::OnInit()) return false;
    driver_.Begin(journey_.steps);
    return true;
  }

  int OnRun() override {
    int status = MainApp::OnRun();
    int journey = driver_.Finish(journey_.checks);
    return status != 0 ? status : journey;
  }

 private:
  JourneyServices services_;
  JourneyDriver driver_;
  Journey journey_;
  std::string optionPath_;
  std::vector<std::string> programArgs_;
  std::vector<char*> programArgv_;
};

}  // namespace

// The application object is a JourneyApp; the rest of the program knows it
// as the MainApp it is.
MainApp& wxGetApp() { return *static_cast<MainApp*>(wxApp::GetInstance()); }
wxAppConsole* wxCreateApp() {
  wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "pressmark_c_journey");
  return new JourneyApp;
}
wxAppInitializer wxTheAppInitializer(wxCreateApp);
wxIMPLEMENT_WXWIN_MAIN
