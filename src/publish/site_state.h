// The module state of the navigational site, shared by its sources, and the
// operations of the site's writers on one another.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "publish/site.h"

struct SiteState {
  SiteProgress progress = nullptr;  // kept after the run (the tree-view copy reports through it)
  int stage = 0;                    // 2 pages, 4 indexes, 10 finished, 1 stopped or failed
  int total = 0;
  int done = 0;
  float fraction = 0.0f;
  SiteDirList tree;
  std::vector<KdbEntity*> entities;
  std::map<int, int> fileSequence;     // file id -> position among the project's files
  std::vector<std::string> dirNames;   // directory parts of the files, first seen first
};

SiteState& siteState();

// The site's message: the text (null: a bare progress tick) and the fraction
// to the progress callback; 1 once the callback asked to stop or the site
// failed.
int siteReport(const char* text);
int siteInfoMsg(const std::string& text);
// Marks the site stopped and reports the text: 1.
int siteError(const std::string& text);
void siteSetTotal(int count);  // total = count + 197
void siteSetStage(int stage);
void siteSetDone(int done);
// The writers' cancellation check every siteProgressStep items: true when
// the host asked to stop.
bool siteTick(int count, int* lastCheck);
int siteCreateSubDirs(const std::string& nav, int highestId);

void sitePutOptions(const std::string& nav);
void sitePutDataScripts(const std::string& nav);
void sitePutDirPages(const std::string& nav);
void sitePutProjDataFile(const std::string& nav);
void sitePutFilterPages(const std::string& nav);
void sitePutAboutPage(const std::string& nav);
int sitePutIndexes(const std::string& nav);
