// The journeys of pressmark_c_journey: each is a list of steps that the
// driver works through while the program runs, and checks made after it
// ended. One file each (journey_<name>.cpp); journey.cpp lists them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pressmark_c/journey_driver.h"

struct Journey {
  std::vector<JourneyStep> steps;
  std::vector<JourneyStep> checks;  // after the program ended
  // The program's own arguments (a project to open); none by default.
  std::vector<std::string> programArgs;
};

// What several journeys check.
bool isFile(const std::string& path);
std::string title();      // the main window's title
bool onPage(int index);   // the main window shows page `index`
bool nextEnabled();       // "Next" is shown and enabled
// The option file's value of OPTIONS/HTML_BROWSER as written on disk.
std::optional<std::string> writtenBrowser(const std::string& optionPath);

// The journeys. optionPath receives the option file's path once the program
// has opened it.
Journey newProjectJourney(JourneyServices& services, const std::string& dir,
                          std::string& optionPath);
Journey generateJourney(JourneyServices& services, const std::string& db);
// The report configuration frames on the project db; header is the HTML
// header file chosen for the table of contents.
Journey reportsJourney(JourneyServices& services, const std::string& db,
                       const std::string& header, std::string& optionPath);
Journey configureJourney(JourneyServices& services, const std::string& db, const std::string& src,
                         std::string& optionPath);
// The configure journey's steps on the tabs after "Sources".
void addConfigureTabSteps(Journey& journey, JourneyServices& services, const std::string& src);
