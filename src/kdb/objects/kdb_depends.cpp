/*
 * Stores each file's dependency map as compact XML inside a DEPENDS block and rebuilds the map
 * from that XML. A DependsIndex maps absolute file names to their blocks; indexes() keeps one per
 * open KdbDb, loaded at OnDbOpened and erased at OnDbClosing. The public Depends Read, Write and
 * Delete reach an index only through latestIndex, which returns none unless the current snapshot
 * is valid and the latest, so other snapshots' records are never changed. Writes put the payload
 * (version, time, name, packed XML) in a new block and free the old one within one write begin/end
 * pair.
 */
#include "kdb/objects/kdb_depends.h"

#include <ctime>

#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/store/kdb_payload.h"
#include "kdb/objects/kdb_snapshot.h"
#include "kdb/model/readfile.h"
#include "kdb/store/kdb_store.h"
#include "kdb/xml/reader.h"
#include "kdb/xml/writer.h"
#include "util/system/dbc.h"
#include "util/system/fil.h"

namespace Kdb {

namespace {

// The version byte written at the start of each payload.
constexpr int kVersion = 1;

bool isKindChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_' || c == ':';
}

// The name and the XML text of a DEPENDS payload; false when the name does
// not fit. The XML is empty when its field is damaged.
bool decode(const std::string& payload, std::string* name, std::string* xml) {
  kdbpayload::Cursor in(payload);
  // The version and time are read only to move the cursor to the name.
  in.Byte();  // version: not examined
  in.Int();   // time
  std::string n = in.Text();
  if (!in.Ok()) return false;
  if (name) *name = std::move(n);
  if (xml) {
    *xml = in.Packed();
    // A damaged packed field gives empty XML, which ParseXml turns into an empty object.
    if (!in.Ok()) xml->clear();
  }
  return true;
}

}  // namespace

bool Depends::IsValidKind(const std::string& kind) {
  if (kind.empty()) return false;
  for (char c : kind)
    if (!isKindChar(c)) return false;
  return true;
}

void Depends::Add(const std::string& kind, const Values& values, bool replace) {
  DBC_REQUIRE(IsValidKind(kind), "kind is not valid");
  // The precondition is checked again, so an invalid kind is ignored even when the assertion does
  // not stop the program.
  if (!IsValidKind(kind)) return;
  auto it = kinds.find(kind);
  // With {"a"} stored, Add(k, {"b"}, false) gives {"a", "b"}, while replace gives {"b"}.
  if (it == kinds.end() || replace)
    kinds[kind] = values;
  else
    it->second.insert(it->second.end(), values.begin(), values.end());
}

bool Depends::Lookup(const std::string& kind, Values& values) const {
  // Cleared even when the kind is absent.
  values.clear();
  auto it = kinds.find(kind);
  if (it == kinds.end()) return false;
  values = it->second;
  return true;
}

void Depends::Kinds(std::set<std::string>& names) const {
  names.clear();
  for (const auto& [kind, values] : kinds) names.insert(kind);
}

std::string Depends::Xml() const {
  XmlWriter w(false);
  w.BeginElement("depends");
  for (const auto& [kind, values] : kinds) {
    w.BeginElement("kind");
    w.Attribute("name", kind);
    for (const auto& value : values) {
      w.BeginElement("data");
      w.Attribute("value", value);
      w.EndElement();
    }
    w.EndElement();
  }
  w.EndElement();
  std::string text;
  w.Text(text);
  return text;
}

// Every loop below runs while the reader is at an element or attribute and
// each step moves it forward, so a damaged text ends the walk in Error or
// EndOfDocument.
void Depends::ParseXml(const std::string& xml) {
  kinds.clear();
  XmlReader r(xml, true);
  // Empty or unreadable text leaves the object empty.
  if (r.State() != XmlReader::Element) return;
  std::string name, attr, value;
  r.EnterElement(name, true);
  // A root other than <depends> is skipped, leaving the object empty.
  if (name != "depends") {
    r.SkipElement();
    return;
  }
  while (r.State() == XmlReader::Attribute) r.ReadAttribute(attr, value);
  while (r.State() == XmlReader::Element) {
    r.EnterElement(name, true);
    if (name == "kind") {
      std::string kind;
      Values values;
      while (r.State() == XmlReader::Attribute) {
        // An attribute cut off by damage is not used.
        if (r.ReadAttribute(attr, value) != XmlReader::Error && attr == "name") kind = value;
      }
      while (r.State() == XmlReader::Element) {
        r.EnterElement(name, true);
        if (name == "data") {
          while (r.State() == XmlReader::Attribute) {
            if (r.ReadAttribute(attr, value) != XmlReader::Error && attr == "value") values.push_back(value);
          }
        }
        // Skips the rest of each child element, including any nested content.
        r.SkipElement();
      }
      // Because replace is false, two <kind> elements with the same name append into one list. An
      // empty or invalid name drops the kind.
      if (IsValidKind(kind)) Add(kind, values, false);
    }
    r.SkipElement();
  }
  r.SkipElement();
}

void Depends::BlockName(KdbBlock* block, std::string& name) {
  DBC_REQUIRE(block != 0, "block is null");
  DBC_REQUIRE(kdb_sBlockKind(block) == Kdbs_Depends, "block is not Depends");
  name.clear();
  if (!block || kdb_sBlockKind(block) != Kdbs_Depends) return;
  // Offset 5 is past the version byte and the 4-byte time, at the name's length field.
  name = kdbpayload::TextAt(block, 5);  // only the head of the payload
}

void DependsIndex::Load(KdbStore* store) {
  blocks.clear();
  std::vector<KdbBlock*> found;
  kdb_sBlockCollectGlobal(store, found, Kdbs_Depends);
  std::string name;
  for (KdbBlock* block : found) {
    Depends::BlockName(block, name);
    // A later block with the same name overwrites the earlier one, and blocks with empty names are
    // skipped.
    if (!name.empty()) blocks[name] = block;
  }
}

int DependsIndex::Read(const std::string& filename, Depends& depends) const {
  depends.Clear();
  KdbBlock* block = Lookup(filename);
  if (!block) return 1;
  std::string payload, xml;
  // A payload that cannot be read leaves xml empty, so the record comes back empty but the result
  // is still 0.
  if (kdbpayload::Read(block, payload)) decode(payload, nullptr, &xml);
  depends.ParseXml(xml);
  return 0;
}

int DependsIndex::Write(KdbStore* store, const std::string& filename, const Depends& depends) {
  std::string payload;
  kdbpayload::PutByte(payload, kVersion);
  // The time of writing is stored in 32 bits.
  kdbpayload::PutInt(payload, static_cast<uint32_t>(time(nullptr)));
  kdbpayload::PutText(payload, filename);
  kdbPackedTextWrite(payload, depends.Xml());

  int status = kdb_sDbWriteBegin(store);
  if (status != Kdb_Okay) return status;
  KdbBlock* block =
      kdb_sBlockCreateExtra(store, payload.data(), static_cast<int>(payload.size()), Kdbs_Depends, -1);
  if (!block) {
    status = kdb_sDbLastStatus(store);
    kdb_sDbWriteEnd(store);
    // When the store reports no error for the failed create, Kdb_DBUnableWrite is returned
    // instead.
    return status != Kdb_Okay ? status : Kdb_DBUnableWrite;
  }
  // The new block is in place before the old one goes.
  KdbBlock*& slot = blocks[filename];
  if (slot) kdb_sBlockFree(slot);
  slot = block;
  return kdb_sDbWriteEnd(store);
}

int DependsIndex::Delete(KdbStore* store, const std::string& filename) {
  auto it = blocks.find(filename);
  if (it == blocks.end()) return 1;
  int status = kdb_sDbWriteBegin(store);
  if (status != Kdb_Okay) return status;
  kdb_sBlockFree(it->second);
  blocks.erase(it);
  // The result of ending the write is not passed on; a found record always gives 0.
  kdb_sDbWriteEnd(store);
  return 0;
}

void DependsIndex::Names(std::set<std::string>& names) const {
  // Adds to names without clearing it, so the caller's set accumulates.
  for (const auto& [name, block] : blocks) names.insert(name);
}

KdbBlock* DependsIndex::Lookup(const std::string& filename) const {
  auto it = blocks.find(filename);
  return it == blocks.end() ? nullptr : it->second;
}

namespace {

std::map<KdbDb*, DependsIndex>& indexes() {
  // Allocated once and never freed, so the map stays usable during static destruction.
  static auto* map = new std::map<KdbDb*, DependsIndex>();
  return *map;
}

// The index of the current database while its latest snapshot is current.
DependsIndex* latestIndex() {
  KdbDb* db = kdb_dbCurrent();
  DBC_REQUIRE(db != 0, "no current db");
  Snapshot current;
  Snapshot::Current(current);
  // None without a database, with an invalid or older snapshot current, or when the database was
  // never loaded by OnDbOpened.
  if (!db || !current.IsValid() || !current.IsLatest()) return nullptr;
  auto it = indexes().find(db);
  return it == indexes().end() ? nullptr : &it->second;
}

bool absolute(const std::string& filename) {
  // Asserts and also returns the result, so relative names are still rejected when assertions do
  // not stop the program.
  DBC_REQUIRE(filNameAbs(filename.c_str()), "filename not absolute");
  return filNameAbs(filename.c_str()) != 0;
}

}  // namespace

int Depends::Read(const std::string& filename) {
  kinds.clear();
  // A relative name, or no usable index, gives 1 with the object cleared.
  DependsIndex* index = absolute(filename) ? latestIndex() : nullptr;
  return index ? index->Read(filename, *this) : 1;
}

void Depends::Write(const std::string& filename) {
  DependsIndex* index = absolute(filename) ? latestIndex() : nullptr;
  if (index) index->Write(kdb_dbStore(kdb_dbCurrent()), filename, *this);
}

int Depends::Delete(const std::string& filename) {
  if (!absolute(filename)) return 1;
  DependsIndex* index = latestIndex();
  if (!index) return 0;
  return index->Delete(kdb_dbStore(kdb_dbCurrent()), filename);
}

void Depends::Files(std::set<std::string>& names) {
  KdbDb* db = kdb_dbCurrent();
  DBC_REQUIRE(db != 0, "no current db");
  names.clear();
  if (!db) return;
  // The result is the union of the names in the index and the files of the file database.
  if (DependsIndex* index = latestIndex()) index->Names(names);
  kdbState* state = kdb_dbState(db);
  if (!state || !state->fdb) return;
  // The long names of the files, taken from their records.
  for (const KdbFile& file : state->fdb->files) names.insert(file.absName.empty() ? file.name : file.absName);
}

int Depends::FileStatus(const std::string& filename) {
  if (!absolute(filename)) return 2;
  KdbDb* db = kdb_dbCurrent();
  kdbState* state = db ? kdb_dbState(db) : nullptr;
  KdbFile* file = state && state->fdb ? kdb_fFileLookupAbs(state->fdb, filename.c_str()) : nullptr;
  if (!file) return 2;
  Readfile readfile;
  if (!readfileLookup(filename, readfile)) return 3;
  // A file changed after its analysis time gives 1; otherwise the result is 0.
  return static_cast<time_t>(kdb_fFileAnalysisTime(file)) < readfile.Time() ? 1 : 0;
}

void Depends::OnDbOpened() {
  KdbDb* db = kdb_dbCurrent();
  if (!db) return;
  // operator[] creates the index when needed, and Load rebuilds it from scratch.
  indexes()[db].Load(kdb_dbStore(db));
}

void Depends::OnDbClosing() { indexes().erase(kdb_dbCurrent()); }

}  // namespace Kdb
