// The Ada analyzer's entries as the publishing run takes them.
//
// The publishing library cannot reach the Ada front end (a higher library),
// so a program that runs publishing runs installs the analyzer at its start:
//   runSetAdaAnalyzer(ada::kenadaRunAnalyzer());
// The run then brings Ada databases up to date with kenada_Analyze, stops
// the analyzer or its reports through adaCheckAbortState, and writes the Ada
// reports with kenadaReport.
#pragma once

#include "publish/run.h"

namespace ada {

RunAdaAnalyzer kenadaRunAnalyzer();

}  // namespace ada
