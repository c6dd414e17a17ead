// The C/C++ project of the open database, as the analysis driver sees it
// (KencProject), and the lists of its settings as texts.
#pragma once

#include <string>
#include <vector>

// Installs the language profiles (once) and the project of the open database
// as the driver's project; kenc, zp and the GUI do this before they touch
// any database.
void kencDbProjectInstall();

// The texts of a list handed out by the project profile (count items; null
// entries skipped).
std::vector<std::string> kencStrings(const char* const* items, int count);
