/*
 * Keeps the project settings of the bound database. In a single-language store they are a PROJECT
 * block decoded into project-wide and per-file attribute lists keyed by numeric id; in a
 * multi-language store the calls go to the keyed project functions or to the installed source
 * hooks. kdb_pDbBind records the store and its absolute path, the settings are read on first
 * access, each change marks them dirty, and kdb_pDbWrite encodes the whole block again only when
 * it is dirty and not corrupt. Texts and lists that getters hand out live in module storage until
 * the next call of the same getter. Project files are linked to database file records to report
 * source states and to purge records.
 */
#include "kdb/objects/kdb_project.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "kdb/objects/kdb_collection.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_observer.h"
#include "kdb/store/kdb_pcoding.h"
#include "kdb/store/kdb_pblock.h"
#include "kdb/objects/kdb_project2.h"
#include "kdb/store/kdb_status.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"

namespace {

// Attribute ids of the keys this module owns.
enum {
  // These ids are written into the stored block, so a new value would make existing blocks read
  // under another key.
  kIdPrevDbName = 0,
  kIdLibrary = 255,
  kIdUserTools = 502,
  kIdGraphicFilters = 503,
  kIdKenHtmlReportLogo = 504,
  kIdGraphicFiltersEnable = 505,
  kIdOpenFilesHistory = 506,
  kIdTab = 507,
};

// The one bound database; its format decides which branch every getter and setter takes, and
// settings exist only in the single format, after the first read.
struct Binding {
  KdbStore* store = nullptr;
  std::string name;
  KdbProjectFormat format = KdbFormat_None;
  std::unique_ptr<KdbPSettings> settings;
};
Binding gDb;
// Both bind and unbind raise this, and bind unbinds first, so one bind from 0 leaves 2; any change
// of binding gives a new value.
int gBindings = 0;
// Read hooks run in registration order after each successful read; write hooks run before each
// write attempt.
std::vector<KdbProjectHook> gReadHooks;
std::vector<KdbProjectHook> gWriteHooks;
KdbProjectSourceHooks gSourceHooks;

// Module-owned results, replaced by the next call of the same getter.
std::string gString;
// The optional entries keep an absent text apart from an empty one; the pointer view turns absent
// texts into null.
std::vector<std::optional<std::string>> gStringList;
std::vector<const char*> gStringListView;
std::string gPathResult;
std::string gNameResult;
std::vector<std::string> gFileNames;
std::vector<const char*> gFileNamesView;
std::vector<KdbPFile*> gPFiles;
// Four parallel vectors with the same index; only the view has an extra trailing null.
struct SourceStates {
  std::vector<std::string> names;
  std::vector<const char*> view;
  std::vector<int> states;
  std::vector<KdbEntity*> entities;
} gSourceStates;
// Names plus six integer lists, each accepted only when it is as long as the names.
struct OpenFiles {
  std::vector<std::optional<std::string>> names;
  std::vector<const char*> view;
  std::vector<int> lists[6];
} gOpenFiles;

bool isSingle() { return gDb.format == KdbFormat_Single; }
bool isMulti() { return gDb.format == KdbFormat_Multi; }

// The settings of the bound single-language database, read on first use.
KdbPSettings* settings() {
  if (!isSingle()) return nullptr;
  // kdb_pDbRead sets gDb.settings before it reads any key, so the getters and setters it calls
  // find settings present and do not read again.
  if (!gDb.settings) kdb_pDbRead();
  return gDb.settings.get();
}

// The trailing null marks the end of the view, but an absent entry is also null, so callers need
// the count to walk the whole list.
const char* const* exposeList(const std::vector<std::optional<std::string>>& items,
                              std::vector<const char*>& view) {
  view.clear();
  for (const auto& item : items) view.push_back(item ? item->c_str() : nullptr);
  view.push_back(nullptr);
  return view.data();
}

// The attribute owner a file argument selects: the file's attributes, or the
// project's when no file is given or the file is not in the project.
KdbPAttributes* ownerFor(KdbPSettings* s, const char* file) {
  // A file that is not in the project falls back to the project's attributes here; kdb_pSetRaw
  // refuses such a file instead.
  if (file) {
    if (KdbPFile* record = kdb_pFileFind(file)) return &record->attributes;
  }
  return &s->project;
}

// "/p/x.udb" gives "/p"; "/x" and a name without a slash give the empty string.
std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// lexically_normal resolves "." and ".." without touching the disk; "/a/b/../c/" becomes "/a/c",
// and "/" itself keeps its slash.
std::string normalise(const std::string& path) {
  std::string result = std::filesystem::path(path).lexically_normal().string();
  if (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

}  // namespace

// ---- attributes ----

KdbPAttribute* KdbPAttributes::find(int id) {
  // The last item is checked first, then the others from the start; with [a, b, c] a lookup of c's
  // id needs one comparison.
  if (items.empty()) return nullptr;
  if (items.back().id == id) return &items.back();
  for (size_t i = 0; i + 1 < items.size(); ++i)
    if (items[i].id == id) return &items[i];
  return nullptr;
}

// Last item first, then the rest in insertion order: [a, b, c] gives [c, a, b]. EncodeBlock writes
// in this order and decoding appends, so a saved block reads back as [c, a, b].
std::vector<const KdbPAttribute*> KdbPAttributes::ringOrder() const {
  std::vector<const KdbPAttribute*> order;
  if (items.empty()) return order;
  order.push_back(&items.back());
  for (size_t i = 0; i + 1 < items.size(); ++i) order.push_back(&items[i]);
  return order;
}

void kdb_pAttributeAllocate(KdbPAttributes* owner, int id, const void* data, int length) {
  // A null owner or a negative length stores nothing; null data stores an empty value whatever the
  // length.
  if (!owner || length < 0) return;
  const auto* bytes = static_cast<const unsigned char*>(data);
  owner->items.push_back({id, std::vector<unsigned char>(bytes, bytes + (bytes ? length : 0))});
}

// ---- the PROJECT payload ----

std::vector<unsigned char> KdbPSettings::EncodeBlock() const {
  // First pass: the widest id, count and length decide W and L. A count
  // wider than every id still gets a W that holds it.
  uint32_t widestIdOrCount = 0, longest = 0;
  // Counts are written with width W as well, so W must hold the largest count as well as the
  // largest id; with ids up to 507 and three items, the id decides.
  auto measure = [&](const KdbPAttributes& owner) {
    widestIdOrCount = std::max<uint32_t>(widestIdOrCount, owner.items.size());
    for (const auto& a : owner.items) {
      widestIdOrCount = std::max<uint32_t>(widestIdOrCount, static_cast<uint32_t>(a.id));
      longest = std::max<uint32_t>(longest, a.data.size());
    }
  };
  for (const auto& [name, file] : byName) measure(file->attributes);
  measure(project);
  // The widths are computed over every owner, so a single W and L in the block header serve all
  // attribute lists.
  const int W = kdbPayloadIntWidth(widestIdOrCount);
  const int L = kdbPayloadIntWidth(longest);

  KdbPayloadWriter out;
  auto emit = [&](const KdbPAttributes& owner) {
    out.putInt(owner.items.size(), W);
    for (const KdbPAttribute* a : owner.ringOrder()) {
      out.putInt(static_cast<uint32_t>(a->id), W);
      out.putInt(a->data.size(), L);
      out.putBytes(a->data.data(), a->data.size());
    }
  };
  // Layout: file count in four bytes, W, L, then each file's name and attributes in byName's
  // iteration order, and the project's attributes last.
  out.putInt(byName.size(), 4);
  out.putByte(W);
  out.putByte(L);
  for (const auto& [name, file] : byName) {
    out.putCString(name);
    emit(file->attributes);
  }
  emit(project);
  return out.take();
}

bool KdbPSettings::DecodeBlock(const unsigned char* payload, size_t size) {
  KdbPayloadReader in(payload, size);
  uint32_t files = 0, W = 0, L = 0;
  // Any header field that cannot be read fails the whole decode.
  if (!in.readInt(4, files) || !in.readInt(1, W) || !in.readInt(1, L)) return false;
  auto readAttributes = [&](KdbPAttributes* owner) {
    uint32_t count = 0;
    if (!in.readInt(W, count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t id = 0, length = 0;
      const unsigned char* data = nullptr;
      if (!in.readInt(W, id) || !in.readInt(L, length) || !in.readBytes(length, data)) return false;
      // An id above the largest int would turn negative as an int, so it fails the decode.
      if (id > 0x7FFFFFFFu) return false;
      // With no owner the attributes are still read, which keeps the reader in step with the data.
      if (owner) kdb_pAttributeAllocate(owner, static_cast<int>(id), data, static_cast<int>(length));
    }
    return true;
  };
  for (uint32_t f = 0; f < files; ++f) {
    std::string name;
    if (!in.readCString(name)) return false;
    // A name that is already present loses the attributes of its repeat.
    KdbPFile* file = FileAdd(name.c_str());
    if (!readAttributes(file ? &file->attributes : nullptr)) return false;
  }
  // Bytes left after the project's attributes also fail the decode.
  return readAttributes(&project) && in.atEnd();
}

KdbPFile* KdbPSettings::FileAdd(const char* name) {
  // A name is refused when it, or its absolute form, is already listed: with the database in /p,
  // "src/a.c" and "/p/src/a.c" share an absolute name, so the second add returns null.
  if (!name) return nullptr;
  const char* abs = kdb_pFileNameAbs(name);
  // The absolute name sits in a shared module buffer and is copied here before another call can
  // overwrite it.
  std::string absName = abs ? abs : name;
  if (byName.count(name) || byAbsName.count(absName)) return nullptr;
  auto record = std::make_unique<KdbPFile>();
  record->name = name;
  record->absName = absName;
  KdbPFile* result = record.get();
  // byName owns the record and byAbsName only points at it, so a removal has to erase both
  // entries, as kdb_pFileFree does.
  byName.emplace(name, std::move(record));
  byAbsName.emplace(absName, result);
  dirty = 1;
  return result;
}

// ---- binding ----

void kdb_pDbBind(KdbStore* store, const char* dbName) {
  // The previous settings are dropped before the new store is recorded.
  kdb_pDbUnbind();
  ++gBindings;
  gDb.store = store;
  // A relative database name is made absolute against the working directory; this path is the base
  // for relative project file names.
  gDb.name = dbName ? normalise(std::filesystem::absolute(dbName).string()) : std::string();
  gDb.format = kdbProjectStoreFormat(store);
}

void kdb_pDbUnbind() {
  // The settings are dropped here without being written; unsaved changes are lost.
  kdb_pProjectClose();
  Kdb::Project::ProjFree();
  gDb = Binding{};
  ++gBindings;
}

int kdb_pDbLoad() {
  int status = 0;
  switch (gDb.format) {
    case KdbFormat_Single:
      status = kdb_pDbRead();
      break;
    case KdbFormat_Multi:
      // A failed resource read maps to 4, the code kdb_pDbRead also uses for a damaged block.
      status = Kdb::Project::Read() == Kdb::Project::ReadFailed ? 4 : 0;
      break;
    default:
      break;
  }
  // The display case of the language comes from the settings just read.
  kdbDisplayCaseInit();
  return status;
}

KdbStore* kdb_pDbStore() { return gDb.store; }
const char* kdb_pDbName() { return gDb.store ? gDb.name.c_str() : nullptr; }
int kdb_pDbFormat() { return gDb.format; }
int kdb_pDbBinding() { return gBindings; }

// ---- reading and writing ----

int kdb_pDbRead() {
  if (!isSingle()) return 0;
  // Each read replaces the settings, so unsaved changes are discarded.
  gDb.settings = std::make_unique<KdbPSettings>();
  KdbPSettings* s = gDb.settings.get();
  std::vector<unsigned char> payload;
  // A nonzero result other than 4 means the block could not be loaded; the settings then stay
  // empty but are not marked corrupt, and reading goes on.
  int found = kdbProjectBlockLoad(gDb.store, KDB_BLOCK_PROJECT, payload);
  if (found == 0 && !s->DecodeBlock(payload.data(), payload.size())) found = 4;
  if (found == 4) {
    // Keep nothing of a damaged block, and never write over it.
    gDb.settings = std::make_unique<KdbPSettings>();
    gDb.settings->corrupt = true;
    return 4;
  }
  const char* prev = nullptr;
  // The saved path is read before it is overwritten, so prevDbName keeps the path of the last
  // save, or the current path when the key is absent; kdb_pGetOpenfiles compares the two.
  s->prevDbName = kdb_pGetString(kIdPrevDbName, "PrevDbName", nullptr, &prev) == 0 && prev ? prev : gDb.name;
  // The database's own path goes with the next save of a real change; by
  // itself it writes nothing (but the first settings block of a new file),
  // so listing a read-only or moved file works.
  kdb_pSetString(kIdPrevDbName, "PrevDbName", nullptr, gDb.name.c_str());
  if (found == 0) s->dirty = 0;
  // The collection and the read hooks run after the settings are in place, so they can read keys.
  Collection::Read();
  for (KdbProjectHook hook : gReadHooks)
    if (hook) hook();
  return 0;
}

int kdb_pDbWrite() {
  // The collection and the write hooks run before the dirty check, so they run even when nothing
  // is written, and values they set go into this write.
  Collection::Write();
  for (KdbProjectHook hook : gWriteHooks)
    if (hook) hook();
  KdbPSettings* s = gDb.settings.get();
  // Clean settings return 0 before the store is checked; missing settings or store give 9; corrupt
  // settings give 4 so that the damaged block is not replaced.
  if (s && !s->dirty) return 0;
  if (!gDb.store || !s) return 9;
  if (s->corrupt) return 4;
  int status = kdbProjectWriteBegin(gDb.store);
  if (status != 0) return status;
  status = kdbProjectBlockReplace(gDb.store, KDB_BLOCK_PROJECT, s->EncodeBlock());
  // The write lock is released even when the replace fails, and dirty stays set, so a later save
  // tries again.
  kdbProjectWriteEnd(gDb.store);
  if (status != 0) return status;
  s->dirty = 0;
  return 0;
}

int kdb_pDbSave() {
  switch (gDb.format) {
    case KdbFormat_Multi:
      // The resource project answers in its own terms; callers want a status.
      switch (Kdb::Project::Save()) {
        case Kdb::Project::WriteCorrupt:
          return Kdb_DBCorrupt;
        case Kdb::Project::WriteLocked:
          return Kdb_DBUnableWrite;
        default:
          return Kdb_Okay;  // written, nothing to write, or no project
      }
    case KdbFormat_Single: {
      // The written notice is sent even when the write fails.
      Kdb::Observer::BroadcastProjectWriting();
      int status = kdb_pDbWrite();
      Kdb::Observer::BroadcastProjectWritten();
      return status;
    }
    default:
      return 0;
  }
}

void kdb_pRegisterHooks(KdbProjectHook readHook, KdbProjectHook writeHook) {
  if (readHook) {
    gReadHooks.push_back(readHook);
    // A read hook registered after the settings are loaded runs at once, so it does not wait for
    // the next read.
    if (gDb.settings) readHook();
  }
  if (writeHook) gWriteHooks.push_back(writeHook);
}

// The next settings() access reads the block again.
void kdb_pProjectClose() { gDb.settings.reset(); }

int kdb_pHasProjectBlock() { return gDb.store ? kdbProjectBlockExists(gDb.store, KDB_BLOCK_PROJECT) : 0; }

// ---- value encodings ----

void kdb_pEncodeByte(std::vector<unsigned char>& buffer, int value) {
  // Only the low eight bits are kept: 300 is stored as 44.
  buffer.push_back(static_cast<unsigned char>(value));
}

void kdb_pEncodeInt(std::vector<unsigned char>& buffer, int value) {
  const auto v = static_cast<uint32_t>(value);
  // Four bytes, most significant first: 507 gives 00 00 01 FB and -1 gives FF FF FF FF.
  for (int shift = 24; shift >= 0; shift -= 8) buffer.push_back(static_cast<unsigned char>(v >> shift));
}

void kdb_pEncodeString(std::vector<unsigned char>& buffer, const char* text) {
  // Null text becomes 00 00 and empty text 00 01; any other text is stored with its terminating
  // zero and never starts with 0, so the first byte tells the forms apart.
  if (!text || !*text) {
    buffer.push_back(0);
    buffer.push_back(text ? 1 : 0);
    return;
  }
  buffer.insert(buffer.end(), text, text + std::strlen(text) + 1);
}

void kdb_pEncodeStringList(std::vector<unsigned char>& buffer, const char* const* values, int count) {
  // A negative count is written as 0; with a null array every entry is written as absent text.
  if (count < 0) count = 0;
  kdb_pEncodeInt(buffer, count);
  for (int i = 0; i < count; ++i) kdb_pEncodeString(buffer, values ? values[i] : nullptr);
}

void kdb_pEncodeIntList(std::vector<unsigned char>& buffer, const int* values, int count) {
  if (count < 0) count = 0;
  kdb_pEncodeInt(buffer, count);
  for (int i = 0; i < count; ++i) kdb_pEncodeInt(buffer, values ? values[i] : 0);
}

int kdb_pDecodeByte(KdbPCursor* cursor) {
  // At the end of data this returns 0 and does not move the cursor.
  if (!cursor || cursor->pos >= cursor->end) return 0;
  return *cursor->pos++;
}

int kdb_pDecodeInt(KdbPCursor* cursor) {
  // With fewer than four bytes left, the cursor jumps to the end so that later reads fail as well.
  if (!cursor || cursor->end - cursor->pos < 4) {
    if (cursor) cursor->pos = cursor->end;
    return 0;
  }
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | *cursor->pos++;
  return static_cast<int>(v);
}

std::optional<std::string> kdb_pDecodeString(KdbPCursor* cursor) {
  if (!cursor || cursor->pos >= cursor->end) return std::nullopt;
  if (*cursor->pos == 0) {
    // Two bytes: 0x00 0x01 is the empty text, 0x00 0x00 no text.
    bool empty = cursor->end - cursor->pos >= 2 && cursor->pos[1] == 1;
    // The minimum keeps the cursor inside the data when only the single 0 byte remains.
    cursor->pos = std::min(cursor->pos + 2, cursor->end);
    return empty ? std::optional<std::string>(std::string()) : std::nullopt;
  }
  const void* nul = std::memchr(cursor->pos, 0, cursor->end - cursor->pos);
  if (!nul) {
    cursor->pos = cursor->end;  // a text without its end is not a text
    return std::nullopt;
  }
  std::string text(reinterpret_cast<const char*>(cursor->pos), static_cast<const unsigned char*>(nul) - cursor->pos);
  cursor->pos = static_cast<const unsigned char*>(nul) + 1;
  return text;
}

std::vector<std::optional<std::string>> kdb_pDecodeStringList(KdbPCursor* cursor) {
  std::vector<std::optional<std::string>> items;
  if (!cursor) return items;
  // The count is read as unsigned, so a stored -1 becomes a very large count, but the loop stops
  // when the data runs out.
  const auto count = static_cast<uint32_t>(kdb_pDecodeInt(cursor));
  for (uint32_t i = 0; i < count && cursor->pos < cursor->end; ++i) items.push_back(kdb_pDecodeString(cursor));
  return items;
}

std::vector<int> kdb_pDecodeIntList(KdbPCursor* cursor) {
  std::vector<int> items;
  if (!cursor) return items;
  const auto count = static_cast<uint32_t>(kdb_pDecodeInt(cursor));
  // Each element needs four bytes; a shorter tail ends the list early.
  for (uint32_t i = 0; i < count && cursor->end - cursor->pos >= 4; ++i) items.push_back(kdb_pDecodeInt(cursor));
  return items;
}

// ---- raw attributes ----

int kdb_pGetRaw(int id, const char* file, const unsigned char** data, int* length) {
  // The outputs are cleared first, so every failure leaves null and 0.
  if (data) *data = nullptr;
  if (length) *length = 0;
  if (isMulti()) {
    // Raw bytes exist only in the single-language block; a multi-language call is reported and
    // fails.
    Kdb_Project("called kdb_pGetRaw in ML project", nullptr, 0);
    return 1;
  }
  KdbPSettings* s = settings();
  if (!s) return 1;
  KdbPAttribute* attribute = ownerFor(s, file)->find(id);
  if (!attribute) return 1;
  if (data) *data = attribute->data.data();
  if (length) *length = static_cast<int>(attribute->data.size());
  return 0;
}

void kdb_pSetRaw(int id, const char* file, const void* data, int length) {
  KdbPSettings* s = settings();
  // Unlike kdb_pGetRaw, an unknown file makes the setter store nothing rather than fall back to
  // the project's attributes.
  if (!s || length < 0) return;
  KdbPAttributes* owner = &s->project;
  if (file) {
    KdbPFile* record = kdb_pFileFind(file);
    if (!record) return;
    owner = &record->attributes;
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::vector<unsigned char> value(bytes, bytes + (bytes ? length : 0));
  if (KdbPAttribute* attribute = owner->find(id)) {
    // Setting an equal value on clean settings keeps them clean, so a read followed by writing
    // back the same value saves nothing.
    if (!s->dirty && attribute->data == value) return;
    attribute->data = std::move(value);
  } else {
    // A new id is appended, so it becomes the last item, the one find checks first.
    owner->items.push_back({id, std::move(value)});
  }
  s->dirty = 1;
}

namespace {

// The attribute data of an id as a cursor; false when absent.
bool rawCursor(int id, const char* file, KdbPCursor& cursor) {
  const unsigned char* data = nullptr;
  int length = 0;
  if (kdb_pGetRaw(id, file, &data, &length) != 0) return false;
  // The cursor points into the attribute's own storage and is valid only until that attribute
  // changes.
  cursor = {data, data + length};
  return true;
}

int setEncoded(int id, const char* file, const std::vector<unsigned char>& bytes) {
  // kdb_pSetRaw returns nothing, so the two cases in which it would store nothing are checked here
  // to return 1.
  if (!settings()) return 1;
  if (file && !kdb_pFileFind(file)) return 1;
  kdb_pSetRaw(id, file, bytes.data(), static_cast<int>(bytes.size()));
  return 0;
}

}  // namespace

// ---- typed getters and setters ----

int kdb_pGetByte(int id, const char* key, const char* file, int* value) {
  if (value) *value = 0;
  if (isMulti()) {
    const char* const* values = nullptr;
    // The first value of the key's list is read as decimal; text that is not a number reads as 0.
    if (kdbProjectLookupList(key, &values, file, 0) <= 0) return 1;
    if (value) *value = values[0] ? std::atoi(values[0]) : 0;
    return 0;
  }
  KdbPCursor cursor{};
  // An attribute that is not one byte was written as another type under the
  // same id: it is no value of this key.
  if (!rawCursor(id, file, cursor) || cursor.end - cursor.pos != 1) return 1;
  if (value) *value = kdb_pDecodeByte(&cursor);
  return 0;
}

int kdb_pGetInt(int id, const char* key, const char* file, int* value) {
  // Besides the four-byte form, a one-byte value is accepted, so a key stored by kdb_pSetByte
  // reads as an int.
  if (isMulti()) {
    const char* const* values = nullptr;
    if (kdbProjectLookupList(key, &values, file, 0) <= 0) return 1;
    if (value) *value = values[0] ? std::atoi(values[0]) : 0;
    return 0;
  }
  if (value) *value = 0;
  KdbPCursor cursor{};
  if (!rawCursor(id, file, cursor)) return 1;
  const auto length = cursor.end - cursor.pos;
  if (length != 1 && length != 4) return 1;  // another type under the same id
  if (value) *value = length == 1 ? kdb_pDecodeByte(&cursor) : kdb_pDecodeInt(&cursor);
  return 0;
}

int kdb_pGetString(int id, const char* key, const char* file, const char** value) {
  if (value) *value = nullptr;
  if (isMulti()) {
    const char* const* values = nullptr;
    if (kdbProjectLookupList(key, &values, file, 0) <= 0) return 1;
    if (value) *value = values[0];
    return 0;
  }
  KdbPCursor cursor{};
  if (!rawCursor(id, file, cursor)) return 1;
  std::optional<std::string> text = kdb_pDecodeString(&cursor);
  if (cursor.pos != cursor.end) return 1;  // not one text: another type under the same id
  // The text is copied into gString, which the next call replaces; a stored absent text (00 00)
  // succeeds with a null value.
  gString = text ? *text : std::string();
  if (value) *value = text ? gString.c_str() : nullptr;
  return 0;
}

int kdb_pGetStringList(int id, const char* key, const char* file, const char* const** values, int* count) {
  if (values) *values = nullptr;
  if (count) *count = 0;
  if (isMulti()) {
    const char* const* list = nullptr;
    int n = kdbProjectLookupList(key, &list, file, 0);
    // In a multi-language project an empty list is a success, whereas the scalar getters fail on a
    // count of 0.
    if (n < 0) return 1;
    if (values) *values = list;
    if (count) *count = n;
    return 0;
  }
  KdbPCursor cursor{};
  if (!rawCursor(id, file, cursor)) return 1;
  // A copy of the cursor reads the stated count without consuming it; when the data runs out
  // before that many texts (3 stated, 2 present) the sizes differ and the getter fails.
  KdbPCursor counted = cursor;
  const auto stated = static_cast<uint32_t>(kdb_pDecodeInt(&counted));
  gStringList = kdb_pDecodeStringList(&cursor);
  if (cursor.pos != cursor.end || gStringList.size() != stated) {
    gStringList.clear();  // not a list: another type under the same id
    return 1;
  }
  if (values) *values = exposeList(gStringList, gStringListView);
  if (count) *count = static_cast<int>(gStringList.size());
  return 0;
}

// Returns the number of files, or 0 on any failure, with null outputs; the six lists must each be
// as long as the names.
int kdb_pGetOpenfiles(int id, const char* /*key*/, const char* const** names, const int* lists[6]) {
  if (names) *names = nullptr;
  for (int i = 0; lists && i < 6; ++i) lists[i] = nullptr;
  if (!isSingle()) return 0;
  KdbPSettings* s = settings();
  // Open files are not restored for a database that was moved elsewhere.
  if (!s || strcasecmp(directoryOf(s->prevDbName).c_str(), directoryOf(gDb.name).c_str()) != 0) return 0;
  KdbPCursor cursor{};
  if (!rawCursor(id, nullptr, cursor)) return 0;
  gOpenFiles.names = kdb_pDecodeStringList(&cursor);
  for (auto& list : gOpenFiles.lists) {
    list = kdb_pDecodeIntList(&cursor);
    if (list.size() != gOpenFiles.names.size()) return 0;  // a damaged value restores nothing
  }
  if (names) *names = exposeList(gOpenFiles.names, gOpenFiles.view);
  // The lists point into gOpenFiles and are replaced by the next call.
  for (int i = 0; lists && i < 6; ++i) lists[i] = gOpenFiles.lists[i].data();
  return static_cast<int>(gOpenFiles.names.size());
}

int kdb_pSetByte(int id, const char* key, const char* file, int value) {
  // The multi-language project has no byte type, so the value is stored as an int text.
  if (isMulti()) return kdb_pSetInt(id, key, file, value);
  std::vector<unsigned char> bytes;
  kdb_pEncodeByte(bytes, value);
  return setEncoded(id, file, bytes);
}

int kdb_pSetInt(int id, const char* key, const char* file, int value) {
  if (isMulti()) {
    std::string text = std::to_string(value);
    // Multi-language setters return 0 whatever kdbProjectSet does.
    kdbProjectSet(key, text.c_str(), file, 0);
    return 0;
  }
  std::vector<unsigned char> bytes;
  kdb_pEncodeInt(bytes, value);
  return setEncoded(id, file, bytes);
}

int kdb_pSetString(int id, const char* key, const char* file, const char* value) {
  if (isMulti()) {
    kdbProjectSet(key, value, file, 0);
    return 0;
  }
  std::vector<unsigned char> bytes;
  kdb_pEncodeString(bytes, value);
  return setEncoded(id, file, bytes);
}

int kdb_pSetStringList(int id, const char* key, const char* file, const char* const* values, int count) {
  if (isMulti()) {
    kdbProjectSetList(key, count < 0 ? 0 : count, values, file, 0);
    return 0;
  }
  std::vector<unsigned char> bytes;
  kdb_pEncodeStringList(bytes, values, count);
  return setEncoded(id, file, bytes);
}

int kdb_pSetOpenfiles(int id, const char* /*key*/, const char* const* names, const int* const lists[6], int count) {
  if (!isSingle()) return 1;
  std::vector<unsigned char> bytes;
  kdb_pEncodeStringList(bytes, names, count);
  // Each list is written with the same count as the names, so the reader's length checks pass;
  // null lists are written as zeros.
  for (int i = 0; i < 6; ++i) kdb_pEncodeIntList(bytes, lists ? lists[i] : nullptr, count);
  return setEncoded(id, nullptr, bytes);
}

// ---- generic keys ----

int kdb_pGetUserTools(const char* const** values, int* count) {
  kdb_pGetStringList(kIdUserTools, "UserTools", nullptr, values, count);
  // Returns the count the getter wrote, so a null count argument gives 0 even when a list exists.
  return count ? *count : 0;
}
int kdb_pSetUserTools(const char* const* values, int count) {
  return kdb_pSetStringList(kIdUserTools, "UserTools", nullptr, values, count);
}

// The languages' own graphics-hide lists are not consulted here yet; an
// absent key reads as an empty list and a switch of 0.
int kdb_pGetGraphicFilters(const char* const** values, int* count) {
  kdb_pGetStringList(kIdGraphicFilters, "GraphicFilters", nullptr, values, count);
  return count ? *count : 0;
}
int kdb_pSetGraphicFilters(const char* const* values, int count) {
  return kdb_pSetStringList(kIdGraphicFilters, "GraphicFilters", nullptr, values, count);
}

int kdb_pGetKenHtmlReportLogo(const char** value) {
  return kdb_pGetString(kIdKenHtmlReportLogo, "KenHtmlReportLogo", nullptr, value);
}
int kdb_pSetKenHtmlReportLogo(const char* value) {
  return kdb_pSetString(kIdKenHtmlReportLogo, "KenHtmlReportLogo", nullptr, value);
}

int kdb_pGetGraphicFiltersEnable(int* value) {
  return kdb_pGetByte(kIdGraphicFiltersEnable, "GraphicFiltersEnable", nullptr, value);
}
int kdb_pSetGraphicFiltersEnable(int value) {
  return kdb_pSetByte(kIdGraphicFiltersEnable, "GraphicFiltersEnable", nullptr, value);
}

int kdb_pGetOpenFilesHistory(const char* const** values, int* count) {
  kdb_pGetStringList(kIdOpenFilesHistory, "OpenFilesHistory", nullptr, values, count);
  return count ? *count : 0;
}
int kdb_pSetOpenFilesHistory(const char* const* values, int count) {
  return kdb_pSetStringList(kIdOpenFilesHistory, "OpenFilesHistory", nullptr, values, count);
}

int kdb_pGetTab(int* value) {
  int result = kdb_pGetInt(kIdTab, "Tab", nullptr, value);
  // An absent or mistyped Tab reads as -1.
  if (result != 0 && value) *value = -1;
  return result;
}
int kdb_pSetTab(int value) { return kdb_pSetInt(kIdTab, "Tab", nullptr, value); }

const char* kdb_pGetLibrary(const char* file) {
  const char* library = nullptr;
  if (isMulti()) {
    // In a multi-language project the library is per file only; without a file the result is null.
    if (!file) return nullptr;
    library = kdbProjectLookupFile("Library", file, 1);
  } else if (kdb_pGetString(kIdLibrary, "Library", file, &library) != 0) {
    return nullptr;
  }
  // An empty text counts as no library.
  return library && *library ? library : nullptr;
}

int kdb_pSetLibrary(const char* file, const char* library) {
  if (isMulti()) {
    if (!file) return 1;
    // A null library deletes the key in a multi-language project; in a single one it stores the
    // absent text, which reads back as no library.
    if (library)
      kdbProjectSet("Library", library, file, 1);
    else
      kdbProjectDelete("Library", file, 1);
    return 0;
  }
  return kdb_pSetString(kIdLibrary, "Library", file, library);
}

// ---- project files ----

const char* kdb_pFileNameAbs(const char* name) {
  if (!name || !*name) return nullptr;
  // Absolute names are copied as given, without normalising; a relative name is resolved against
  // the database's directory and normalised, so with "/p/x.udb" the name "src/../a.c" gives
  // "/p/a.c". Without a bound database the name stays relative.
  if (name[0] == '/') {
    gPathResult = name;
  } else {
    std::string dir = directoryOf(gDb.name);
    gPathResult = normalise(dir.empty() ? std::string(name) : dir + "/" + name);
  }
  return gPathResult.c_str();
}

const char* kdb_pFileNameRel(const char* name, const char* dbName, int allowClimb) {
  if (!name) return nullptr;
  // kdb_pFileNameAbs writes gPathResult, which is read here at once.
  std::string file = name[0] == '/' ? normalise(name) : (kdb_pFileNameAbs(name) ? gPathResult : name);
  std::string db = dbName ? normalise(std::filesystem::absolute(dbName).string()) : gDb.name;
  size_t common = 0;
  while (common < file.size() && common < db.size() && file[common] == db[common]) ++common;
  // Cut back to just after the last separator of the common part.
  size_t slash = file.rfind('/', common ? common - 1 : 0);
  common = (slash == std::string::npos || common == 0) ? 0 : slash + 1;
  // Sharing only the root, as "/a/f" and "/b/g" do (cut to 1), keeps the name absolute.
  if (common <= 2) {
    gNameResult = file;
    return gNameResult.c_str();
  }
  std::string climb;
  for (size_t i = common; i < db.size(); ++i)
    if (db[i] == '/') climb += "../";
  // With database "/p/db/x.udb" the same file would need "../src/a.c"; without allowClimb the
  // absolute name is returned instead.
  if (!climb.empty() && !allowClimb) {
    gNameResult = file;
    return gNameResult.c_str();
  }
  gNameResult = climb + file.substr(common);
  return gNameResult.c_str();
}

KdbPFile* kdb_pFileAdd(const char* name) {
  KdbPSettings* s = settings();
  // Null for a name that is already listed, as well as without settings.
  return s ? s->FileAdd(name) : nullptr;
}

KdbPFile* kdb_pFileFind(const char* name) {
  KdbPSettings* s = settings();
  if (!s || !name) return nullptr;
  auto it = s->byName.find(name);
  if (it != s->byName.end()) return it->second.get();
  // kdb_pFileUnknown is true only for an absolute name not listed as given; that name is then
  // tried in its relative form, climbing allowed.
  if (kdb_pFileUnknown(name)) {
    it = s->byName.find(kdb_pFileNameRel(name, nullptr, 1));
    if (it != s->byName.end()) return it->second.get();
  }
  return nullptr;
}

int kdb_pFileUnknown(const char* name) {
  KdbPSettings* s = settings();
  if (!s || !name || name[0] != '/') return 0;
  return s->byName.count(name) ? 0 : 1;
}

const char* kdb_pFileLookupName(const char* name, int absolute) {
  KdbPSettings* s = settings();
  const char* abs = kdb_pFileNameAbs(name);
  if (!s || !abs) return nullptr;
  auto it = s->byAbsName.find(abs);
  if (it == s->byAbsName.end()) return nullptr;
  // The match goes by absolute form; the flag chooses whether the stored absolute name or the name
  // as given is returned.
  return absolute ? it->second->absName.c_str() : it->second->name.c_str();
}

void kdb_pFileFree(KdbPFile* file) {
  KdbPSettings* s = settings();
  if (!s || !file) return;
  // The absolute-name entry is erased first, because erasing from byName frees the record whose
  // absName is the key.
  s->byAbsName.erase(file->absName);
  s->byName.erase(file->name);  // frees the record
  s->dirty = 1;
}

int kdb_pGetFileList(const char* const** names, int* count, int languageBit, int absolute) {
  if (names) *names = nullptr;
  if (count) *count = 0;
  if (isMulti()) {
    if (!gSourceHooks.list) return 0;
    const char* const* listed = nullptr;
    // In a multi-language project the list belongs to the source hook.
    int n = gSourceHooks.list(&listed, languageBit, absolute);
    if (names) *names = listed;
    if (count) *count = n;
    return n;
  }
  KdbPSettings* s = settings();
  if (!s) return 0;
  gFileNames.clear();
  for (const auto& [name, file] : s->byName) gFileNames.push_back(absolute ? file->absName : name);
  gFileNamesView.clear();
  for (const auto& name : gFileNames) gFileNamesView.push_back(name.c_str());
  gFileNamesView.push_back(nullptr);
  if (names) *names = gFileNamesView.data();
  if (count) *count = static_cast<int>(gFileNames.size());
  return static_cast<int>(gFileNames.size());
}

int kdb_pGetPFileList(KdbPFile* const** files, int* count) {
  if (files) *files = nullptr;
  if (count) *count = 0;
  KdbPSettings* s = settings();
  if (!s) return 0;
  gPFiles.clear();
  for (const auto& [name, file] : s->byName) gPFiles.push_back(file.get());
  gPFiles.push_back(nullptr);
  if (files) *files = gPFiles.data();
  // The count leaves out the trailing null.
  if (count) *count = static_cast<int>(gPFiles.size() - 1);
  return count ? *count : 0;
}

void kdb_pSetFileList(const char* const* names, int count) {
  if (isMulti()) {
    Kdb_Project("called kdb_pSetFileList in ML project", nullptr, 0);
    return;
  }
  KdbPSettings* s = settings();
  if (!s) return;
  std::vector<std::string> keep;
  // Null entries are skipped; a repeated name is added only once, by the check before FileAdd.
  for (int i = 0; i < count && names; ++i)
    if (names[i]) keep.emplace_back(names[i]);
  std::vector<KdbPFile*> gone;
  // Files to drop are collected first, because freeing erases from byName and would disturb this
  // loop.
  for (const auto& [name, file] : s->byName)
    if (std::find(keep.begin(), keep.end(), name) == keep.end()) gone.push_back(file.get());
  for (KdbPFile* file : gone) kdb_pFileFree(file);
  for (const auto& name : keep)
    if (!s->byName.count(name)) s->FileAdd(name.c_str());
  // Marked dirty even when the list was unchanged.
  s->dirty = 1;
}

// ---- links between project files and database file records ----

namespace {

// When the file database lets a record go, its project file forgets it.
void detachProjectFile(KdbFile* file) {
  // The project file's link is cleared only when it points at this record; the record's link is
  // always cleared.
  if (file->project && file->project->dbFile == file) file->project->dbFile = nullptr;
  file->project = nullptr;
}

void installDetachHook() {
  // The function pointer is compared so that repeated attaches install the hook only once.
  if (kdb_fHooks().detachProject == detachProjectFile) return;
  KdbFdbHooks hooks = kdb_fHooks();
  hooks.detachProject = detachProjectFile;
  kdb_fSetHooks(hooks);
}

// The file database of the bound database: the current state's, when that
// state reads the bound store.
KdbFdb* boundFdb() {
  kdbState* state = kdb_dbCurrentState();
  // Null unless the current state reads the bound store, so no record work happens on another
  // database.
  return gDb.store && state && state->fdb && state->store == gDb.store ? state->fdb : nullptr;
}

// The database file record of a project file, linked on the way.
KdbFile* recordOf(KdbPFile* file) {
  // A cached link is used as is; otherwise the record is looked up by absolute name and, when
  // found, linked.
  if (file->dbFile) return file->dbFile;
  KdbFdb* fdb = boundFdb();
  KdbFile* record = fdb ? kdb_fFileLookupAbs(fdb, file->absName.c_str()) : nullptr;
  if (record) kdb_pFileAttach(file, record);
  return record;
}

bool existsOnDisk(const std::string& path) { return filPathExists(path.c_str()) != 0; }

}  // namespace

KdbPFile::~KdbPFile() {
  // The record's back link is cleared so that it does not point at the freed project file.
  if (dbFile && dbFile->project == this) dbFile->project = nullptr;
}

void kdb_pFileAttach(KdbPFile* file, KdbFile* dbFile) {
  if (!isSingle() || !file) return;
  // The hook is installed before any link is made, so a released record can always reach its
  // project file.
  installDetachHook();
  if (file->dbFile == dbFile) return;
  // The old record's back link is cleared only when it points at this file.
  if (file->dbFile && file->dbFile->project == file) file->dbFile->project = nullptr;
  file->dbFile = nullptr;
  if (!dbFile) return;
  kdb_fFileAttach(dbFile, file);  // unlinks the record's old project file
  file->dbFile = dbFile;
}

// ---- source files ----

void kdb_pSetSourceHooks(const KdbProjectSourceHooks& hooks) { gSourceHooks = hooks; }

int kdb_pSourceStateOfMulti(int state) {
  // Code 3 and any unknown code map to KDB_SOURCE_NONE.
  switch (state) {
    case 0: return KDB_SOURCE_CHANGED;
    case 1: return KDB_SOURCE_STALE;
    case 2: return KDB_SOURCE_NEW;
    case 4: return KDB_SOURCE_MISSING;
    case 5: return KDB_SOURCE_CURRENT;
    default: return KDB_SOURCE_NONE;
  }
}

int kdb_pSourceAdd(const char* name) {
  if (!name || !*name) return Kdb_DBUnableModify;
  if (isMulti()) return gSourceHooks.add ? gSourceHooks.add(name) : Kdb_DBUnableModify;
  if (!isSingle()) return 0;
  if (!settings()) return Kdb_DBUnableModify;
  KdbPFile* file = kdb_pFileFind(name);
  if (!file) {
    std::string form = name;
    // An absolute name takes its letter case as found on disk, when filMakeRealCase gives one.
    if (filNameAbs(name)) {
      if (char* real = filMakeRealCase(name, nullptr)) {
        form = real;
        memFree(real, "kdb_pSourceAdd");
      }
    }
    file = kdb_pFileAdd(form.c_str());
    // FileAdd refuses a name whose absolute form is already listed; the file is then looked up by
    // that form.
    if (!file) file = kdb_pFileFind(form.c_str());
  }
  if (!file) return Kdb_DBUnableModify;
  KdbFile* record = recordOf(file);
  // Without a record the file has not been analysed, so there is no time to reset, and this
  // succeeds.
  if (!record) return 0;
  // The reset time word must reach the file, or the next open would take the
  // file for analysed again: it is written under the store's write lock.
  int status = kdbProjectWriteBegin(gDb.store);
  if (status != 0) return status;
  // A stored time of 0 will differ from the disk time, so kdb_pSourceState reports the file as
  // changed.
  status = kdb_fFileSetModTime(record, 0);
  kdbProjectWriteEnd(gDb.store);
  return status;
}

int kdb_pSourceDelete(const char* name) {
  if (isMulti()) {
    if (!gSourceHooks.remove || !name) return Kdb_DBUnableModify;
    gSourceHooks.remove(name);
    return 0;
  }
  if (!isSingle()) return 0;
  KdbPFile* file = name ? kdb_pFileFind(name) : nullptr;
  if (!file) return Kdb_DBUnableModify;
  KdbFile* record = recordOf(file);
  // The record was looked up before the project file is freed; it is deleted only while the file
  // database is updating, otherwise it stays and later reads as an orphan.
  kdb_pFileFree(file);
  KdbFdb* fdb = boundFdb();
  if (record && fdb && kdb_fDbIsUpdating(fdb)) return kdb_fFileDelete(record);
  return 0;
}

int kdb_pSourceState(KdbPFile* file, const char* name, int* state, KdbEntity** entity) {
  int result = KDB_SOURCE_NONE;
  KdbEntity* own = nullptr;
  if (gDb.format == KdbFormat_V3) {
    // Stores of the V3 format always report every file as current.
    result = KDB_SOURCE_CURRENT;
  } else if (isMulti()) {
    if (gSourceHooks.fileState && name) result = kdb_pSourceStateOfMulti(gSourceHooks.fileState(name));
  } else if (isSingle()) {
    if (!file && name) file = kdb_pFileFind(name);
    KdbFile* record = nullptr;
    if (file) {
      record = recordOf(file);
      // A missing file wins over a new one, and a new one over the time comparison, which
      // truncates the disk time to 32 bits.
      if (!existsOnDisk(file->absName))
        result = KDB_SOURCE_MISSING;
      else if (!record)
        result = KDB_SOURCE_NEW;
      else
        result = static_cast<uint32_t>(filModTime(file->absName.c_str())) == kdb_fFileModTime(record)
                     ? KDB_SOURCE_CURRENT
                     : KDB_SOURCE_CHANGED;
    } else if (KdbFdb* fdb = boundFdb()) {
      // With no project file, a name known only to the file database is an orphan.
      const char* abs = kdb_pFileNameAbs(name);
      record = abs ? kdb_fFileLookupAbs(fdb, abs) : nullptr;
      result = record ? KDB_SOURCE_ORPHAN : KDB_SOURCE_NONE;
    }
    if (record) {
      // The state is also kept on the record.
      record->sourceState = result;
      own = kdb_fFileOwnEntity(record);
    }
  }
  if (state) *state = result;
  if (entity) *entity = own;
  return result;
}

int kdb_pDependencyChanged(const char* dependency, const char* dependent) {
  KdbFdb* fdb = isSingle() ? boundFdb() : nullptr;
  if (!fdb || !dependency || !dependent) return 0;
  // A dependency gone from disk counts as changed; with its own record, its stored time is
  // compared, otherwise its time must not be later than the dependent's analysis.
  if (!existsOnDisk(dependency)) return 1;
  const auto now = static_cast<uint32_t>(filModTime(dependency));
  if (KdbFile* own = kdb_fFileLookupAbs(fdb, dependency)) return own->modTime != now ? 1 : 0;
  KdbFile* by = kdb_fFileLookupAbs(fdb, dependent);
  return by && now > by->analysisTime ? 1 : 0;
}

int kdb_pSourceStates(const char* const** names, const int** states, int languageBit, KdbEntity* const** entities,
                      int* count, int absolute) {
  SourceStates& out = gSourceStates;
  // Clearing the previous results makes pointers from the last call invalid.
  out = SourceStates{};
  if (isMulti() && gSourceHooks.checkStates) {
    const char* const* listed = nullptr;
    const int* codes = nullptr;
    int n = gSourceHooks.checkStates(&listed, &codes, languageBit, absolute);
    for (int i = 0; i < n; ++i) {
      // Null names become empty texts; there are no entities in multi-language projects.
      out.names.emplace_back(listed[i] ? listed[i] : "");
      out.states.push_back(kdb_pSourceStateOfMulti(codes[i]));
      out.entities.push_back(nullptr);
    }
  } else if (isSingle()) {
    KdbPFile* const* files = nullptr;
    int n = 0;
    kdb_pGetPFileList(&files, &n);
    std::vector<KdbPFile*> records(files, files + n);  // the list is replaced by later calls
    for (KdbPFile* file : records) {
      int state = 0;
      KdbEntity* own = nullptr;
      kdb_pSourceState(file, nullptr, &state, &own);
      out.names.push_back(absolute ? file->absName : file->name);
      out.states.push_back(state);
      out.entities.push_back(own);
    }
  }
  for (const std::string& name : out.names) out.view.push_back(name.c_str());
  out.view.push_back(nullptr);
  const int n = static_cast<int>(out.names.size());
  if (names) *names = out.view.data();
  if (states) *states = out.states.data();
  if (entities) *entities = out.entities.data();
  if (count) *count = n;
  return n;
}

int kdb_pPurgeRecords(int (*inProject)(KdbFile* file)) {
  KdbFdb* fdb = boundFdb();
  // Records are purged only while the file database is updating.
  if (!fdb || !kdb_fDbIsUpdating(fdb) || !inProject) return 0;
  // A failure to raise the version stops the purge before anything is deleted.
  int status = kdb_fDbUpdateVersion(fdb);
  if (status != 0) return status;
  // Records to delete are collected first, so the loop over fdb->files is not changed while it
  // runs.
  std::vector<KdbFile*> doomed;
  for (KdbFile& file : fdb->files)
    if (!inProject(&file) || (!kdb_fFileIsSystem(&file) && !existsOnDisk(file.absName))) doomed.push_back(&file);
  for (KdbFile* file : doomed) {
    int deleted = kdb_fFileDelete(file);
    // The first error is kept and the remaining deletions still run.
    if (status == 0) status = deleted;
  }
  return status;
}

int kdb_pPurgeFiles() {
  if (!isSingle()) return 0;
  return kdb_pPurgeRecords([](KdbFile* file) {
    // A record belongs to the project when it is linked to a project file or its absolute name is
    // listed.
    if (file->project) return 1;
    KdbPSettings* s = settings();
    return s && s->byAbsName.count(file->absName) ? 1 : 0;
  });
}
