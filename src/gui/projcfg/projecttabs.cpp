#include "gui/projcfg/projecttabs.h"

#include "gui/projcfg/projectconfig.h"

void addProjectLanguageTabs(ProjectConfigFrame*) {}

bool projectTabsChanged(ProjectConfigFrame*) { return false; }

bool projectMsvcChanged(ProjectConfigFrame*) { return false; }

void projectMsvcApply(ProjectConfigFrame*) {}
