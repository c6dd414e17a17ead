/*
 * Implements the operations the further language profiles share, on top of the kdb project store.
 * Store lists are read into local vectors, filtered, and then copied into the LangFurtherProfile's
 * owned lists or vectors, so the pointers handed back point into the profile record. Report
 * switches are read and written through the profile's report row table, which is looked up by
 * title. Comment style and the "bin" suffix test are standalone helpers.
 */
#include "lang/proj/lang_proj_further.h"

#include <strings.h>

#include <cstdlib>
#include <string>

#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"
#include "kdb/objects/kdb_resource.h"
#include "kdb/store/kdb_store.h"

namespace {

// Whether a listed file stays when library files are left out.
bool keepSource(int all, const char* name) { return all || !name || !kdb_pGetLibrary(name); }

}  // namespace

// The order matters: defaults run against the database opened just before and are then saved. A
// failing create or open returns its status before any defaults are applied.
int langFurtherCreate(const char* path, int dialect, void (*defaults)(const void* arg), const void* arg) {
  int status = kdb_sDbCreateSL(path, 0, dialect);
  if (status != 0) return status;
  status = langProjDbOpen(path);
  if (status != 0) return status;
  if (defaults) defaults(arg);
  kdb_pDbSave();
  langProjDbClose();
  return 0;
}

int langFurtherGetSources(LangFurtherProfile& profile, int all, const char* const** names, int* count,
                          int absolute) {
  const char* const* listed = nullptr;
  int n = 0;
  // Example with all 0: listed {a.java, core.java}, where only core.java has a library, keeps
  // {a.java}, so *count and the result are 1. With all nonzero, or for a null name, every entry is
  // kept.
  kdb_pGetFileList(&listed, &n, profile.languageBit, absolute);
  // The library of a file is looked up by its project name, which the
  // absolute form also finds.
  std::vector<const char*> kept;
  for (int i = 0; i < n; ++i)
    if (keepSource(all, listed[i])) kept.push_back(listed[i]);
  *names = profile.sources.assign(kept.data(), static_cast<int>(kept.size()));
  *count = static_cast<int>(kept.size());
  return *count;
}

int langFurtherSourceStates(LangFurtherProfile& profile, int all, const char* const** names, const int** states,
                            int* count, int absolute) {
  const char* const* listed = nullptr;
  const int* found = nullptr;
  int n = 0;
  // Names and states stay parallel: found[i] is pushed only when listed[i] is kept, so states[k]
  // belongs to names[k]. Clearing profile.states first keeps an earlier call's states out. The
  // data() pointer handed out is replaced by the next call.
  kdb_pSourceStates(&listed, &found, profile.languageBit, nullptr, &n, absolute);
  std::vector<const char*> kept;
  profile.states.clear();
  for (int i = 0; i < n; ++i) {
    if (!keepSource(all, listed[i])) continue;
    kept.push_back(listed[i]);
    profile.states.push_back(found[i]);
  }
  *names = profile.stateNames.assign(kept.data(), static_cast<int>(kept.size()));
  *states = profile.states.data();
  *count = static_cast<int>(kept.size());
  return *count;
}

int langFurtherGetReports(LangFurtherProfile& profile, const char* const** titles, const int** flags, int* count) {
  return langProjGetReports(profile.reports, profile.reportCount, profile.reportTitles, profile.reportFlags, titles,
                            flags, count);
}

void langFurtherGetReportEnabled(const LangFurtherProfile& profile, const char* title, int* flag) {
  // The store's value for the row's key comes back through langKeyByte, with the row's default
  // passed along for the case where it is absent.
  if (const LangReportRow* row = langProjReportRow(profile.reports, profile.reportCount, title))
    *flag = langKeyByte(row->id, row->key, nullptr, row->def);
}

void langFurtherSetReportEnabled(const LangFurtherProfile& profile, const char* title, int flag) {
  if (const LangReportRow* row = langProjReportRow(profile.reports, profile.reportCount, title))
    kdb_pSetByte(row->id, row->key, nullptr, flag);
}

void langFurtherSetReports(const LangFurtherProfile& profile, const char* const* titles, const int* flags,
                           int count) {
  // A null titles or flags array, or a count of 0 or less, sets nothing.
  for (int i = 0; i < count && titles && flags; ++i) langFurtherSetReportEnabled(profile, titles[i], flags[i]);
}

int langFurtherGetMetrics(LangFurtherProfile& profile, const char* const** names, int* count) {
  return langProjMetricNames(profile.exportMetricsId, "ExportMetrics", profile.languageBit, profile.metrics, names,
                             count);
}

int langFurtherGetOpenFiles(const LangFurtherProfile& profile, const char* const** names, const int* lists[6]) {
  return kdb_pGetOpenfiles(profile.openFilesId, "OpenFiles", names, lists);
}

int langFurtherSetOpenFiles(const LangFurtherProfile& profile, const char* const* names,
                            const int* const lists[6], int count) {
  return kdb_pSetOpenfiles(profile.openFilesId, "OpenFiles", names, lists, count);
}

int langFurtherAddFile(const char* file, const char* library) {
  int status = kdb_pSourceAdd(file);
  if (library) return kdb_pSetLibrary(file, library);
  return status;
}

const char* langFurtherGetLibrary(const char* file, const char** library) {
  const char* result = kdb_pGetLibrary(file);
  if (library) *library = result;
  return result;
}

int langFurtherCommentStyleMulti(int uncollected) {
  const char* collect = kdbProjectLookup("CommentCollect", KDB_ACCESS_PRIVILEGED);
  // atoi turns non-numeric text into 0, so a "CommentCollect" of "yes" counts as off and returns
  // `uncollected`.
  if (!collect || std::atoi(collect) == 0) return uncollected;
  const char* style = kdbProjectLookup("CommentStyle", KDB_ACCESS_PRIVILEGED);
  return style && strcasecmp(style, "after") == 0 ? 2 : 1;
}

bool langEndsWithBin(const std::string& text) {
  // "bin" alone is too short and is rejected. For "C:\\Tools\\BIN" the tail is "\\BIN", giving
  // true. For "/usr/sbin" the tail is "sbin", and 's' is not a separator, giving false.
  if (text.size() < 4) return false;
  const char* tail = text.c_str() + text.size() - 4;
  return (tail[0] == '/' || tail[0] == '\\') && strcasecmp(tail + 1, "bin") == 0;
}
