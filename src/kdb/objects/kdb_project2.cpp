/*
 * Keeps the project's named settings in one in-memory table and moves it to and from a single
 * stored block. Read allocates a fresh Project, loads and unpacks the block, decodes it into the
 * table, then runs collections and read hooks. Write runs collections and write hooks, then
 * encodes, compresses and replaces the block, but only when something changed and the stored block
 * was readable. Every lookup, set and delete goes through entryKey to map a file argument to its
 * table key, and through ProjectLookup, which can create entries. All callers share gProject, the
 * resolver and the hook lists.
 */
#include "kdb/objects/kdb_project2.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kdb/objects/kdb_collection.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_name.h"
#include "kdb/model/kdb_observer.h"
#include "kdb/store/kdb_pcoding.h"
#include "kdb/store/kdb_pblock.h"
#include "kdb/objects/kdb_platform.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/store/kdb_store.h"

namespace Kdb {

namespace {

// The one project of the bound database. Each Read replaces it as a whole and ProjFree drops it,
// so any pointer into it dies with it.
std::unique_ptr<Project> gProject;
KdbProjectFileNameFn gResolver = nullptr;
// Hooks run in registration order, and the same hook can be listed twice. Read hooks run after a
// Read that reaches the block; write hooks run before Write checks dirty.
std::vector<KdbProjectHook> gReadHooks;
std::vector<KdbProjectHook> gWriteHooks;

// A null pointer becomes a missing value, so a caller's null stays none and does not turn into a
// string.
std::optional<std::string> optText(const char* text) {
  return text ? std::optional<std::string>(text) : std::nullopt;
}

// True only when the resource holds exactly count values and each one equals its argument. A null
// values array compares as count missing values.
bool sameValues(const ProjectResource& resource, int count, const char* const* values) {
  if (static_cast<int>(resource.values.size()) != count) return false;
  for (int i = 0; i < count; ++i)
    if (resource.values[i] != optText(values ? values[i] : nullptr)) return false;
  return true;
}

// The file table key of a file argument: the project entry (none) for no
// file; otherwise the project's own form of the name, or, for a file the
// project does not know, the name itself on internal calls and the project
// entry on all others. False when a named file has no entry key.
std::optional<std::string> entryKey(const char* file, int access) {
  if (!file) return std::nullopt;
  const char* own = gResolver ? gResolver(file, 0) : nullptr;
  if (own) return std::string(own);
  if (access == KDB_ACCESS_INTERNAL) return std::string(file);
  return std::nullopt;
}

}  // namespace

// The list is rebuilt on every call and points into the current values. A missing value also shows
// as null here, so callers should read by the count from kdbProjectLookupList and not stop at the
// first null.
const char* const* ProjectResource::List() {
  view_.clear();
  for (const auto& value : values) view_.push_back(value ? value->c_str() : nullptr);
  view_.push_back(nullptr);
  return view_.data();
}

// The project entry is made up front, so even an empty project has it. Because none sorts first,
// it is always written first.
Project::Project() { files[std::nullopt].name = std::nullopt; }

// ---- payload coding ----

std::vector<unsigned char> Project::EncodeData() const {
  // The first pass gathers counts and maxima. These choose each field's width and the exact output
  // size.
  uint32_t entries = 0, longestFile = 0, mostResources = 0, longestKey = 0, mostValues = 0, longestValue = 0;
  size_t textBytes = 0, resources = 0, values = 0;
  for (const auto& [key, entry] : files) {
    ++entries;
    if (key) longestFile = std::max<uint32_t>(longestFile, key->size()), textBytes += key->size();
    mostResources = std::max<uint32_t>(mostResources, entry.resources.size());
    for (const auto& [name, resource] : entry.resources) {
      ++resources;
      longestKey = std::max<uint32_t>(longestKey, name.size());
      textBytes += name.size();
      mostValues = std::max<uint32_t>(mostValues, resource.values.size());
      for (const auto& value : resource.values) {
        ++values;
        if (value) longestValue = std::max<uint32_t>(longestValue, value->size()), textBytes += value->size();
      }
    }
  }
  // Name and value lengths are stored plus one so that 0 can mark the project entry or a missing
  // value. For example, file "a.c" is written as 4 followed by its 3 bytes.
  const int nameW = kdbPayloadIntWidth(longestFile + 1);
  const int countW = kdbPayloadIntWidth(mostResources);
  const int keyW = kdbPayloadIntWidth(longestKey);
  const int valuesW = kdbPayloadIntWidth(mostValues);
  const int valueW = kdbPayloadIntWidth(longestValue + 1);
  // The 9 is the 4-byte entry count plus the five width bytes. Each name, key and value then adds
  // its text and its length field.
  const size_t expected =
      9 + textBytes + (nameW + countW) * entries + (keyW + valuesW) * resources + valueW * values;

  KdbPayloadWriter out;
  out.bytes().reserve(expected);
  // The header order must match the order in which DecodeData reads it.
  out.putInt(entries, 4);
  out.putByte(nameW), out.putByte(countW), out.putByte(keyW), out.putByte(valuesW), out.putByte(valueW);
  for (const auto& [key, entry] : files) {
    if (key) {
      out.putInt(key->size() + 1, nameW);
      out.putBytes(key->data(), key->size());
    } else {
      out.putInt(0, nameW);
    }
    out.putInt(entry.resources.size(), countW);
    for (const auto& [name, resource] : entry.resources) {
      out.putInt(name.size(), keyW);
      out.putBytes(name.data(), name.size());
      out.putInt(resource.values.size(), valuesW);
      for (const auto& value : resource.values) {
        if (value) {
          out.putInt(value->size() + 1, valueW);
          out.putBytes(value->data(), value->size());
        } else {
          out.putInt(0, valueW);
        }
      }
    }
  }
  // A size mismatch only goes to the reporter; the data is still returned.
  if (out.size() != expected) Kdb_Project("bad size checksum on write", nullptr, 0);
  return out.take();
}

bool Project::DecodeData(const unsigned char* data, size_t size) {
  KdbPayloadReader in(data, size);
  uint32_t entries = 0, nameW = 0, countW = 0, keyW = 0, valuesW = 0, valueW = 0;
  if (!in.readInt(4, entries) || !in.readInt(1, nameW) || !in.readInt(1, countW) || !in.readInt(1, keyW) ||
      !in.readInt(1, valuesW) || !in.readInt(1, valueW))
    return false;
  // Entries merge into the existing table. The constructor's project entry is reused, and a
  // repeated file name or key adds to what is there instead of replacing it.
  for (uint32_t e = 0; e < entries; ++e) {
    uint32_t nameLength = 0, resourceCount = 0;
    std::optional<std::string> file;
    if (!in.readInt(nameW, nameLength)) return false;
    if (nameLength > 0) {
      std::string name;
      if (!in.readText(nameLength - 1, name)) return false;
      file = std::move(name);
    }
    if (!in.readInt(countW, resourceCount)) return false;
    ProjectFileEntry& entry = files[file];
    entry.name = file;
    for (uint32_t r = 0; r < resourceCount; ++r) {
      uint32_t keyLength = 0, valueCount = 0;
      std::string key;
      if (!in.readInt(keyW, keyLength) || !in.readText(keyLength, key) || !in.readInt(valuesW, valueCount))
        return false;
      // The stated value count is added before the values are read, so a decode that stops early
      // still counts them.
      valuesRead += valueCount;
      ProjectResource& resource = entry.resources[key];
      resource.name = key;
      for (uint32_t v = 0; v < valueCount; ++v) {
        uint32_t valueLength = 0;
        if (!in.readInt(valueW, valueLength)) return false;
        if (valueLength == 0) {
          resource.values.emplace_back(std::nullopt);
        } else {
          std::string value;
          if (!in.readText(valueLength - 1, value)) return false;
          resource.values.emplace_back(std::move(value));
        }
      }
    }
  }
  // Trailing bytes are reported but do not fail the decode.
  if (!in.atEnd()) Kdb_Project("bad size checksum on read", nullptr, 0);
  return true;
}

// If compress fails, the data is stored raw under flag 0, so a payload is always produced. The
// 4-byte length is the uncompressed size either way.
std::vector<unsigned char> Project::PackPayload(const std::vector<unsigned char>& data) {
  KdbPayloadWriter out;
  uLongf packed = compressBound(data.size());
  std::vector<unsigned char> buffer(packed);
  if (compress(buffer.data(), &packed, data.data(), data.size()) == Z_OK) {
    out.putByte(1);
    out.putInt(data.size(), 4);
    out.putBytes(buffer.data(), packed);
  } else {
    out.putByte(0);
    out.putInt(data.size(), 4);
    out.putBytes(data.data(), data.size());
  }
  return out.take();
}

bool Project::UnpackPayload(const unsigned char* payload, size_t size, std::vector<unsigned char>& data) {
  KdbPayloadReader in(payload, size);
  uint32_t flag = 0, length = 0;
  if (!in.readInt(1, flag) || !in.readInt(4, length)) return false;
  const unsigned char* rest = nullptr;
  const size_t restSize = in.remaining();
  // Everything after the 5-byte header is taken as the body.
  in.readBytes(restSize, rest);
  if (flag == 0) {
    // A raw body must hold at least length bytes; any bytes beyond that are ignored.
    if (restSize < length) return false;
    data.assign(rest, rest + length);
    return true;
  }
  if (flag != 1) return false;
  // zlib expands at most about 1032 to 1: a larger stated length is damage,
  // and must not make us allocate gigabytes before finding out.
  if (length > restSize * 1032 + 64) return false;
  data.resize(length);
  uLongf produced = length;
  // The output must fill exactly the stated length. On failure, data is emptied so no partial
  // result is left.
  if (uncompress(data.data(), &produced, rest, restSize) != Z_OK || produced != length) {
    data.clear();
    return false;
  }
  return true;
}

// ---- the project of the current database ----

Project* Project::ProjAlloc() {
  // The debug level is set before the first project exists, so reports made from then on use it.
  kdbProjectDebugLevelInit();
  gProject = std::make_unique<Project>();
  return gProject.get();
}

void Project::ProjFree() { gProject.reset(); }

Project* Project::Current() {
  // Only a multi-format database is read on demand. For any other format this stays none until
  // ProjAlloc or Read is called.
  if (!gProject && kdb_pDbFormat() == KdbFormat_Multi) Read();
  return gProject.get();
}

int Project::Read() {
  // Allocation comes first, so every outcome, including no store, leaves a fresh empty project in
  // place of the old one.
  Project* project = ProjAlloc();
  KdbStore* store = kdb_pDbStore();
  if (!store) return ReadNoStore;
  std::vector<unsigned char> payload;
  int found = kdbProjectBlockLoad(store, KDB_BLOCK_PROJECT2, payload);
  int result = ReadOk;
  // A load result of 1 counts as no block: the project stays empty but is treated as read. Any
  // other non-zero result, or a payload that will not unpack, marks the project corrupt so that
  // Write keeps the stored block.
  if (found == 1) {
    result = ReadNoBlock;
  } else {
    std::vector<unsigned char> data;
    project->blockSize = static_cast<int>(payload.size());
    if (found != 0 || !UnpackPayload(payload.data(), payload.size(), data)) {
      project->corrupt = true;
      return ReadFailed;
    }
    project->dataLength = static_cast<int>(data.size());
    if (!project->DecodeData(data.data(), data.size())) {
      // Keep nothing of a half-read block; the block itself stays untouched.
      ProjAlloc()->corrupt = true;
      return ReadFailed;
    }
  }
  // Dirty is cleared before collections and read hooks run. Anything they store therefore leaves
  // the project dirty for the next Write.
  gProject->dirty = 0;
  Collection::Read();
  for (KdbProjectHook hook : gReadHooks)
    if (hook) hook();
  return result;
}

int Project::Write() {
  Project* project = gProject.get();
  if (!project) return WriteNoProject;
  // Collections and write hooks run before the dirty check, so anything they put into the project
  // is part of this write.
  Collection::Write();
  for (KdbProjectHook hook : gWriteHooks)
    if (hook) hook();
  if (!project->dirty) return WriteClean;
  if (project->corrupt) return WriteCorrupt;
  KdbStore* store = kdb_pDbStore();
  if (!store) return WriteNoProject;
  // Any non-zero begin or replace result is reported as WriteLocked. After a failed replace, dirty
  // stays set so the next Write tries again.
  if (kdbProjectWriteBegin(store) != 0) return WriteLocked;
  std::vector<unsigned char> payload = PackPayload(project->EncodeData());
  int status = kdbProjectBlockReplace(store, KDB_BLOCK_PROJECT2, payload);
  // The write is ended whether or not the replace succeeded.
  kdbProjectWriteEnd(store);
  if (status != 0) return WriteLocked;
  project->dirty = 0;
  return WriteOk;
}

int Project::Save() {
  // Observers get both broadcasts whatever Write returns.
  Observer::BroadcastProjectWriting();
  int result = Write();
  Observer::BroadcastProjectWritten();
  return result;
}

ProjectResource* Project::ProjectLookup(const char* key, const char* file, int create, int access) {
  Project* project = Current();
  if (!project || !key) return nullptr;
  std::optional<std::string> name = entryKey(file, access);
  auto entryIt = project->files.find(name);
  if (entryIt == project->files.end()) {
    if (!create) return nullptr;
    // Creating an entry or resource marks the project dirty before any value is set, so an empty
    // resource is still written.
    entryIt = project->files.emplace(name, ProjectFileEntry{}).first;
    entryIt->second.name = name;
    project->dirty = 1;
  }
  auto& resources = entryIt->second.resources;
  auto it = resources.find(key);
  if (it == resources.end()) {
    if (!create) return nullptr;
    it = resources.emplace(key, ProjectResource{}).first;
    it->second.name = key;
    project->dirty = 1;
  }
  // The pointer stays valid until that resource or its entry is erased, or the project is re-read
  // or freed. Map nodes do not move on insert.
  return &it->second;
}

void Project::ProjectSet(ProjectResource* resource, int count, const char* const* values) {
  // This uses gProject rather than Current, because the resource came from ProjectLookup, which
  // has already loaded the project.
  Project* project = gProject.get();
  if (!project || !resource || count < 0) return;
  // An unchanged list is skipped only while the project is clean. Once dirty, the values are
  // rewritten regardless.
  if (!project->dirty && sameValues(*resource, count, values)) return;
  project->dirty = 1;
  resource->values.clear();
  for (int i = 0; i < count; ++i) resource->values.push_back(optText(values ? values[i] : nullptr));
}

void Project::Add(const char* key, const char* value, const char* file, int access) {
  KdbResource::CheckSet(key, access, 1, &value);
  ProjectResource* resource = ProjectLookup(key, file, 1, access);
  if (!resource) return;
  // Add appends rather than replaces, so repeated calls build a list of values.
  resource->values.push_back(optText(value));
  gProject->dirty = 1;
}

// Every default is appended. Calling this on a project that already holds these resources adds the
// values a second time.
void Project::SetDefaults(int languageFlags) {
  const bool c = languageFlags & (2 | 4);
  const bool ada = languageFlags & 1;
  if (c) {
    Add("C_AddFoundInclude", "0", nullptr, 0);
    Add("C_AddFoundSysInclude", "0", nullptr, 0);
    Add("C_CacheInclude", "1", nullptr, 0);
  }
  if (ada || c) {
    Add("CommentCollect", "0", nullptr, 0);
    Add("CommentStyle", "after", nullptr, 0);
  }
  if (c) {
    const char* compiler = cCompilerDefault();
    Add("C_Compiler", compiler, nullptr, 0);
    // With no default compiler, C_CompilerInclude gets a single missing value.
    Add("C_CompilerInclude", compiler ? cCompilerInclude(compiler) : nullptr, nullptr, 0);
    const char* const flags[][2] = {
        {"C_LazyInclude", "1"},          {"C_NestedComment", "0"},           {"C_MSVCSync", "0"},
        {"C_NoCaseInclude", "0"},        {"C_StoreLocalObjectRefs", "1"},    {"C_StoreMacroExpansionRefs", "0"},
        {"C_StoreParameterRefs", "1"},   {"C_SystemAsUserInclude", "1"},     {"C_WarnMissingInclude", "1"},
    };
    for (const auto& [key, value] : flags) Add(key, value, nullptr, 0);
  }
  if (languageFlags & (1 | 8 | 32)) Add("DisplayCase", "Original", nullptr, 0);
  static const char* const kExtensions[] = {
      ".ada=Ada",      ".adb=Ada",      ".ads=Ada",      ".c=C",         ".cc=C++",         ".cpp=C++",
      ".cxx=C++",      ".cs=C#",        ".C=C++",        ".h=C++",       ".hh=C++",         ".H=C++",
      ".hpp=C++",      ".hxx=C++",      ".f=Fortran",    ".for=Fortran", ".ftn=Fortran",    ".f77=Fortran77",
      ".f90=Fortran90", ".f95=Fortran95", ".java=Java",  ".jov=Jovial",  ".cpl=Jovial",     ".pas=Pascal",
      ".sp=Pascal",
  };
  // Each extension becomes one value of the single "Extensions" resource, in the order listed.
  for (const char* extension : kExtensions) Add("Extensions", extension, nullptr, 0);
  // "Reports" is protected: the default is added with privileged access.
  Add("Reports", "-InvocationTrees", nullptr, 1);
}

}  // namespace Kdb

using Kdb::Project;
using Kdb::ProjectResource;

void kdbProjectSetFileNameResolver(KdbProjectFileNameFn resolver) { Kdb::gResolver = resolver; }

const char* kdbProjectFileName(const char* name, int absolute) {
  return Kdb::gResolver && name ? Kdb::gResolver(name, absolute) : nullptr;
}

// Returns -1 when the resource does not exist, and otherwise its value count, which may be 0.
// *values is cleared first, so it is null on failure.
int kdbProjectLookupList(const char* key, const char* const** values, const char* file, int access) {
  if (values) *values = nullptr;
  KdbResource::CheckLookup(key, access, nullptr);
  ProjectResource* resource = Project::ProjectLookup(key, file, 0, access);
  if (!resource) return -1;
  if (values) *values = resource->List();
  return static_cast<int>(resource->values.size());
}

const char* kdbProjectLookupFile(const char* key, const char* file, int access) {
  const char* const* values = nullptr;
  // Returns null both for a missing resource and for one with no values. The first value can
  // itself be null.
  if (kdbProjectLookupList(key, &values, file, access) <= 0) return nullptr;
  return values[0];
}

const char* kdbProjectLookup(const char* key, int access) { return kdbProjectLookupFile(key, nullptr, access); }

int kdbProjectExistsFile(const char* key, const char* file) {
  // No registry check runs here. Privileged access makes a file the resolver does not know fall
  // back to the project entry.
  return Project::ProjectLookup(key, file, 0, KDB_ACCESS_PRIVILEGED) != nullptr;
}

int kdbProjectExists(const char* key) { return kdbProjectExistsFile(key, nullptr); }

void kdbProjectSetList(const char* key, int count, const char* const* values, const char* file, int access) {
  KdbResource::CheckSet(key, access, count, values);
  // If no project can be had, lookup returns null and ProjectSet does nothing, but the checks
  // above still report.
  ProjectResource* resource = Project::ProjectLookup(key, file, 1, access);
  Project::ProjectSet(resource, count, values);
}

void kdbProjectSet(const char* key, const char* value, const char* file, int access) {
  kdbProjectSetList(key, 1, &value, file, access);
}

// With a key, only that resource is removed and the file's entry stays. With no key, the whole
// entry of a named file goes.
void kdbProjectDelete(const char* key, const char* file, int access) {
  Project* project = Project::Current();
  if (!project) return;
  if (key) {
    KdbResource::CheckLookup(key, access, nullptr);
    // Uses the same mapping as lookup. On non-internal access an unknown file maps to the project
    // entry, so its resource is the one removed.
    auto entryIt = project->files.find(Kdb::entryKey(file, access));
    if (entryIt == project->files.end()) return;
    if (entryIt->second.resources.erase(key)) project->dirty = 1;
    return;
  }
  if (!file) return;
  // This is reported but not refused; the delete goes ahead unless the reporter ends the program.
  if (access == KDB_ACCESS_ORDINARY) Kdb_Project("attempted delete of all resources for a file", nullptr, 0);
  // Only a real file entry goes; the project entry always stays.
  std::optional<std::string> name = Kdb::entryKey(file, access);
  if (name && project->files.erase(name)) project->dirty = 1;
}

void kdbProjectRegisterHooks(KdbProjectHook readHook, KdbProjectHook writeHook) {
  if (readHook) {
    Kdb::gReadHooks.push_back(readHook);
    // A read hook registered after the project is already loaded runs at once, so it catches up
    // with the settings it would have seen after Read.
    if (Kdb::gProject && kdb_pDbStore()) readHook();
  }
  if (writeHook) Kdb::gWriteHooks.push_back(writeHook);
}

// Every output is 0 when no project exists.
void kdbProjectStats(int* length, int* blockSize, int* values) {
  Project* project = Kdb::gProject.get();
  if (length) *length = project ? project->dataLength : 0;
  if (blockSize) *blockSize = project ? project->blockSize : 0;
  if (values) *values = project ? project->valuesRead : 0;
}

// Calls function once per value: the project entry first, then files in byte order, and resources
// by name. Resources with no values produce no call.
void kdbProjectForEach(void (*function)(const char* key, const char* value, const char* file)) {
  Project* project = Project::Current();
  if (!project || !function) return;
  for (const auto& [file, entry] : project->files)
    for (const auto& [name, resource] : entry.resources)
      for (const auto& value : resource.values)
        function(name.c_str(), value ? value->c_str() : nullptr, file ? file->c_str() : nullptr);
}

void kdbDisplayCaseInit() {
  KdbStore* store = kdb_pDbStore();
  const int flags = store ? kdb_sDbLanguageFlags(store) : 0;
  // Only these four language bits are examined, and each one set calls its naming profile with 0.
  for (int bit : {1, 8, 32, 64}) {
    if (!(flags & bit)) continue;
    const KdbNamingProfile* naming = kdb_eNaming(bit);
    // Profiles without a display-case initializer are skipped.
    if (naming && naming->displayCaseInit) naming->displayCaseInit(0);
  }
}

void kdbProjectSetNameHashing(int value) { cEntitySetNameHashing(value); }
