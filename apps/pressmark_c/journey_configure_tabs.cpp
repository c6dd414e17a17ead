// The configure journey's steps on the language tabs of the Project
// Configuration frame.
#include "pressmark_c/journeys.h"

void addConfigureTabSteps(Journey&, JourneyServices&, const std::string&) {}
