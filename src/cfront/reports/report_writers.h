// The writers of the 19 C reports, one per row of the report table.
//
// A writer walks the entities selected for its report, reads what the
// report shows about each of them and hands every item to the page writers
// of the outputs that are on, the text side first. It returns 0, or 1 when
// an output of the report could not be opened or written.
#pragma once

struct Ls;

using ReportWriter = int (*)(Ls* entities);

// The writer of report `index` (0..18), or null outside.
ReportWriter report_Writer(int index);
