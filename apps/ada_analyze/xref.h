// The cross-reference rows of ada_analyze -xref: for each file as the driver
// hands it to the database writer, one tab-separated row per declaration
// (D), per relation or reference (R) and per failing semantic action (E).
#pragma once

namespace ada_analyze {

// Installs the recording semantic actions and the writer observer; rows go
// to standard output.
void xrefInstall();
// Prints the action results not yet printed with a file, and removes what
// xrefInstall installed.
void xrefFinish();

}  // namespace ada_analyze
