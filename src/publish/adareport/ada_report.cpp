#include "publish/adareport/ada_report.h"

void ada_report_InitOnce() {}
void ada_reportSelect(int, const char* const*) {}
void ada_reportEnable(const char*) {}
void ada_reportSetHtml(const char*, int, int) {}
void ada_reportSetSeparate(const char*, const char*) {}
void ada_reportSetText(const char*) {}
void ada_reportSetCommentStyle(int) {}
void ada_reportSetDate(int) {}
void ada_reportSetEmptyInv(int) {}
void ada_reportSetFullnames(int) {}
void ada_reportSetFullFilenames(int) {}
void ada_reportSetMaxInvSubtrees(int) {}
void ada_reportSetMaxWithSubtrees(int) {}
void ada_reportSetXrefDetailed(int) {}
void ada_reportSetXrefDotRef(int) {}
void ada_reportSetRedundantWithsUnneeded(int) {}
void ada_reportSetUnusedSubtrees(int) {}
void ada_reportSetProfiles(int) {}
void ada_reportAddMain(const char*) {}
int adaReport_Run() { return 0; }
void ada_reportStop() {}
void adaMetricsCsvSetFullFilenames(int) {}
void adaMetricsCsvSetTitles(int) {}
void adaMetricsCsvSetFuncFilenames(int) {}
void adaMetricsCsvSetFuncLines(int) {}
int adaMetricsCsvExport(const char*) { return 0; }
