// The installation's C sample project (home: sample/kenwise_c/fastgrep).
#pragma once

#include <string>

// Prepares the sample's database (created with its settings when missing,
// replaced when it cannot be opened) and leaves it closed; path receives its
// name in every case. 0, 12 when a database is open already, 13 when the
// sample is not usable.
int kencSampleProject(std::string& path);
