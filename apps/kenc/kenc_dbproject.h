// The C/C++ project of the open database, as the analysis driver sees it
// (KencProject), and the analysis states of its source files.
#pragma once

#include <string>
#include <vector>

#include "cfront/kenc_project.h"

// Installs the project of the open database as the driver's project.
void kencDbProjectInstall();

// Every project file with its state (1 up to date, 2 changed, 3 depends on
// a changed file, 4 never analysed, 5 missing on disk), then every file the
// database holds that the project does not (6). Names absolute or as stored.
std::vector<KencFileState> kencSourceStates(bool absolute);

// Drops the database records of files that left the project or vanished
// from disk; only inside an analysis pass.
void kencPurgeFiles();
