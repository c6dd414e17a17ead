/*
 * Brings the project's files, macros, include directories and forced includes in step with a
 * Visual C++ model by comparing what the model lists now with what was recorded at the last
 * import. kenc_msvcSync builds the Msvc model and stops without change when any part is
 * unreadable. It then diffs the imported file list, and for each project of the model and each of
 * its files, the three per-file lists through syncList. Each diff writes the import record first
 * and then edits the project's own list by the same removals and additions, so entries added by
 * hand survive. kenc_msvcRemove clears the records and, unless asked to keep them, drops the
 * imported files from the file list.
 */
#include "cfront/projimport/msvc_sync.h"

#include <strings.h>

#include <optional>
#include <vector>

#include "cfront/kenc_host.h"
#include "cfront/projimport/msvc.h"
#include "kdb/objects/kdb_project.h"
#include "lang/proj/lang_c_proj.h"

namespace {

using Strings = std::vector<std::string>;

// Cleared at the start of each kenc_msvcSync call, then set to the unreadable file when the model
// could not be read whole; read through kencMsvcUnreadable.
std::string g_unreadable;

// Copies count C strings and skips null entries; a null array, or a count of zero or less, gives
// an empty list.
Strings strings(const char* const* items, int count) {
  Strings out;
  for (int i = 0; items && i < count; ++i)
    if (items[i]) out.emplace_back(items[i]);
  return out;
}

// A null-terminated array of pointers into items for the project setters. It is valid only while
// items lives unchanged, and its size is one more than items.size().
std::vector<const char*> view(const Strings& items) {
  std::vector<const char*> out;
  for (const std::string& s : items) out.push_back(s.c_str());
  out.push_back(nullptr);
  return out;
}

// Path lists compare with strcasecmp, which ignores ASCII case; macros compare exactly.
bool same(const std::string& a, const std::string& b, bool noCase) {
  return noCase ? strcasecmp(a.c_str(), b.c_str()) == 0 : a == b;
}

// A linear search, so minus, unique and edited take time quadratic in the list lengths.
bool contains(const Strings& list, const std::string& item, bool noCase) {
  for (const std::string& s : list)
    if (same(s, item, noCase)) return true;
  return false;
}

// The items of a that b does not hold.
Strings minus(const Strings& a, const Strings& b, bool noCase) {
  // Keeps the order of a; for example, a [x,y,z] minus b [y] gives [x,z].
  Strings out;
  for (const std::string& s : a)
    if (!contains(b, s, noCase)) out.push_back(s);
  return out;
}

// The list without later duplicates.
Strings unique(const Strings& list, bool noCase) {
  // The first occurrence wins: ["A","a","B"] with noCase gives ["A","B"].
  Strings out;
  for (const std::string& s : list)
    if (!contains(out, s, noCase)) out.push_back(s);
  return out;
}

// The list less the removed items, with the added ones appended unless the
// list already holds them (so that an entry never appears twice, also after
// the import was removed and synchronised again).
Strings edited(const Strings& list, const Strings& removed, const Strings& added, bool noCase) {
  // Example: list [x,y,z], removed [y] and added [w,x] give [x,z,w]; x is not appended again
  // because it is already there.
  Strings out = minus(list, removed, noCase);
  for (const std::string& s : added)
    if (!contains(out, s, noCase)) out.push_back(s);
  return out;
}

Strings sources(int absolute) {
  const char* const* names = nullptr;
  int count = 0;
  // Stored names are returned as written when absolute is 0, which editFileList relies on to keep
  // relative names relative.
  cProjGetSources(&names, &count, absolute, 1);
  return strings(names, count);
}

Strings msvcSources() {
  const char* const* items = nullptr;
  int count = 0;
  // The file list that the last import recorded, which is the 'old' side of the source diff.
  cProjGetMSVCSources(&items, &count);
  return strings(items, count);
}

// The project's file list less the removed files, with the added ones
// appended. Stored names are kept as they are (relative ones stay relative)
// and compared by their absolute form.
void editFileList(const Strings& removed, const Strings& added) {
  Strings stored = sources(0);
  Strings kept, keptAbsolute;
  for (const std::string& name : stored) {
    // A name that has no absolute form is compared as it is stored.
    const char* abs = kdb_pFileNameAbs(name.c_str());
    std::string absolute = abs ? abs : name;
    if (contains(removed, absolute, true)) continue;
    kept.push_back(name);
    keptAbsolute.push_back(absolute);
  }
  // keptAbsolute grows with each added file, so an added file that is listed twice, or that is
  // already present under a relative name, is not appended a second time.
  for (const std::string& file : added)
    if (!contains(keptAbsolute, file, true)) {
      kept.push_back(file);
      keptAbsolute.push_back(file);
    }
  std::vector<const char*> names = view(kept);
  // kept.size() is passed, so the null terminator is not counted.
  cProjSetFileList(names.data(), static_cast<int>(kept.size()));
}

// One per-file list and its record of what was imported last time.
struct FileList {
  // getImported and setImported read and write the import record of one file; getOwn and setOwn
  // read and write the project's own list, which the user also edits.
  int (*getImported)(const char* file, const char* const** items, int* count);
  int (*setImported)(const char* file, const char* const* items, int count);
  int (*getOwn)(const char* const** items, int* count, const char* file, int raw);
  int (*setOwn)(const char* file, const char* const* items, int count);
  bool noCase;
};

// Macros compare case-sensitively; include and forced-include paths compare ignoring case.
const FileList kDefines{cProjGetMSVCDefines, cProjSetMSVCDefines, cProjGetDefines, cProjSetDefines, false};
const FileList kIncludes{cProjGetMSVCIncludes, cProjSetMSVCIncludes, cProjGetIncludes, cProjSetIncludes, true};
const FileList kAutoIncludes{cProjGetMSVCAutoIncludes, cProjSetMSVCAutoIncludes, cProjGetAutoIncludes,
                             cProjSetAutoIncludes, true};

// Brings one list of one file in step; true when it changed.
bool syncList(const FileList& list, const std::string& file, const Strings& wanted) {
  const char* const* items = nullptr;
  int count = 0;
  // What was imported for this file at the last synchronisation.
  list.getImported(file.c_str(), &items, &count);
  Strings old = strings(items, count);
  // Duplicates in the wanted list are dropped first, so the record holds each entry once.
  Strings now = unique(wanted, list.noCase);
  Strings added = minus(now, old, list.noCase);
  Strings removed = minus(old, now, list.noCase);
  // Nothing is written when the import did not change, so the result reports only real changes.
  if (added.empty() && removed.empty()) return false;
  std::vector<const char*> imported = view(now);
  // A file that is not in the project has no settings to bring in step.
  if (list.setImported(file.c_str(), imported.data(), static_cast<int>(now.size())) != 0) return false;
  // The own list is edited by the same diff. For example, old [A,B] and now [B,C] remove A and add
  // C, while a hand-added D stays.
  list.getOwn(&items, &count, file.c_str(), 1);
  Strings own = edited(strings(items, count), removed, added, list.noCase);
  std::vector<const char*> ownView = view(own);
  list.setOwn(file.c_str(), ownView.data(), static_cast<int>(own.size()));
  return true;
}

Strings concat(Strings a, const Strings& b) {
  // a is taken by value and extended. Callers put a file's own entries first, then the
  // project-wide ones.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A list the model could not give counts as no entries.
Strings orNone(const std::optional<Strings>& list) { return list ? *list : Strings{}; }

}  // namespace

const std::string& kencMsvcUnreadable() { return g_unreadable; }

int kencMsvcSync() { return kenc_msvcSync(); }

int kenc_msvcSync() {
  // Cleared first, so that a run which reads everything, or which does nothing, reports no
  // unreadable file.
  g_unreadable.clear();
  const char* text = nullptr;
  cProjGetMSVCProject(&text);
  // With synchronisation off, or no project file named, nothing is read and 0 is returned.
  if (!cProjGetMSVCSync() || !text || !*text) return 0;
  const std::string projectFile = text;
  const char* toolsText = cProjGetMSVCTool();
  const std::optional<std::string> tools = toolsText ? std::optional<std::string>(toolsText) : std::nullopt;

  Msvc msvc(projectFile.c_str(), tools ? tools->c_str() : nullptr);
  if (!msvc.Built() || !msvc.Unreadable().empty()) {
    // Without the whole model nothing can be told apart from a removal:
    // change nothing.
    g_unreadable = msvc.Built() ? msvc.Unreadable().front() : projectFile;
    // The name reported is the model's first unreadable file, or the project file itself when no
    // model was built.
    kencMsgOpenFailed(g_unreadable.c_str());
    return 0;
  }

  std::optional<std::string> target;
  if (!cProjGetMSVCUseDefaultTarget()) {
    const char* t = nullptr;
    cProjGetMSVCTarget(&t);
    if (t) target = t;
  }
  // configuration stays null when the default target is chosen or when no target is stored.
  const char* configuration = target ? target->c_str() : nullptr;
  bool changed = false;

  Strings old = msvcSources();
  // With source import off, now is empty, so every file imported before counts as removed and
  // leaves the file list.
  Strings now = cProjGetMSVCImportSources() ? orNone(msvc.ListFiles(configuration, nullptr)) : Strings{};
  Strings added = minus(now, old, true);
  Strings removed = minus(old, now, true);
  if (!added.empty() || !removed.empty()) {
    changed = true;
    // The record is written before the file list is edited; editFileList then drops the removed
    // names and appends the added ones.
    std::vector<const char*> names = view(now);
    cProjSetMSVCSources(names.data(), static_cast<int>(now.size()));
    editFileList(removed, added);
  }

  const bool importDefines = cProjGetMSVCImportDefines() != 0;
  const bool importIncludes = cProjGetMSVCImportIncludes() != 0;
  // Project-wide lists are fetched once per project. A file listed by several projects ends with
  // the last project as its library.
  for (const std::string& project : msvc.ListProjects()) {
    const char* p = project.c_str();
    Strings files = orNone(msvc.ListFiles(configuration, p));
    Strings autoIncludes = orNone(msvc.ListAutoIncludes(configuration, nullptr, p));
    Strings defines = orNone(msvc.ListDefines(configuration, nullptr, p));
    Strings includes = orNone(msvc.ListIncludes(configuration, nullptr, p, 0));
    for (const std::string& file : files) {
      const char* f = file.c_str();
      const char* library = kdb_pGetLibrary(f);
      // The library is set only when it is missing or differs, and a change counts only when the
      // setter returns 0.
      if ((!library || project != library) && kdb_pSetLibrary(f, p) == 0) changed = true;
      // With define or include import off, the wanted list is empty, so syncList takes out every
      // entry imported earlier. Forced includes are always imported.
      Strings fileDefines =
          importDefines ? concat(orNone(msvc.ListDefines(configuration, f, p)), defines) : Strings{};
      Strings fileIncludes =
          importIncludes ? concat(orNone(msvc.ListIncludes(configuration, f, p, 0)), includes) : Strings{};
      Strings fileAutoIncludes = concat(orNone(msvc.ListAutoIncludes(configuration, f, p)), autoIncludes);
      // The |= lets every list be synced even after an earlier one changed.
      changed |= syncList(kDefines, file, fileDefines);
      changed |= syncList(kIncludes, file, fileIncludes);
      changed |= syncList(kAutoIncludes, file, fileAutoIncludes);
    }
  }
  return changed ? 1 : 0;
}

int kencMsvcRemove(int keepFiles) {
  kenc_msvcRemove(keepFiles);
  return 0;
}

void kenc_msvcRemove(int keepFiles) {
  Strings imported = msvcSources();
  for (const std::string& file : imported) {
    // Each imported file loses its library and its define and include records; its own lists are
    // left as they are.
    kdb_pSetLibrary(file.c_str(), nullptr);
    cProjSetMSVCDefines(file.c_str(), nullptr, 0);
    cProjSetMSVCIncludes(file.c_str(), nullptr, 0);
  }
  // Turning synchronisation off makes kenc_msvcSync return at once on later calls instead of
  // importing again.
  cProjSetMSVCSync(0);
  cProjSetMSVCDefines(nullptr, nullptr, 0);
  cProjSetMSVCIncludes(nullptr, nullptr, 0);
  cProjSetMSVCSources(nullptr, 0);
  // imported was read before the record was cleared, so it still names the files to drop.
  if (!keepFiles) editFileList(imported, {});
}
