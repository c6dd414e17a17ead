// The C/C++ project of the open database, as the analysis driver sees it
// (KencProject).
#pragma once

// Installs the language profiles (once) and the project of the open database
// as the driver's project; kenc does this before it touches any database.
void kencDbProjectInstall();

