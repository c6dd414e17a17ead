// Dependency records: what each analysed source file depends on.
//
// A Kdb::Depends object maps kind names ("includes", "declares",
// "depends_on", "renames", ...) to ordered lists of texts. It is stored for
// one file as a small XML document in a DEPENDS block (extra word -1):
//
//   version (1, 1) | time of writing (4) | name length N (4) | name (N) |
//   the XML text as a packed text field
//
// The XML is <depends><kind name="K"><data value="V"/>...</kind>...</depends>
// written compactly. Records exist for the live contents only: they are read
// and written only while the latest snapshot is current.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct KdbBlock;
struct KdbStore;

namespace Kdb {

class Depends {
 public:
  using Values = std::vector<std::string>;

  // Not empty, and only ASCII letters, digits, '.', '-', '_' and ':'.
  static bool IsValidKind(const std::string& kind);

  // Adds a kind: the list is copied when the kind is new or replace is set,
  // appended to the kind's list otherwise.
  void Add(const std::string& kind, const Values& values, bool replace);
  // Clears values; true and the kind's list when the kind is present.
  bool Lookup(const std::string& kind, Values& values) const;
  void Kinds(std::set<std::string>& names) const;
  void Clear() { kinds.clear(); }
  bool operator==(const Depends& other) const { return kinds == other.kinds; }

  // The record as compact XML, and the object rebuilt from such a text (a
  // damaged text gives what was read before the damage; kinds with invalid
  // names are dropped).
  std::string Xml() const;
  void ParseXml(const std::string& xml);

  // On the current database, while the latest snapshot is current; names
  // are absolute. Read: 1 (object cleared) when another snapshot is current
  // or the file has no record, else 0. Write does nothing while another
  // snapshot is current.
  int Read(const std::string& filename);
  void Write(const std::string& filename);
  // 0 while another snapshot is current; 1 when the file has no record;
  // else the record is freed and the result is 0.
  static int Delete(const std::string& filename);
  // The files with records (latest snapshot only) and every file of the
  // current file database.
  static void Files(std::set<std::string>& names);
  // 2: no file record of the current file database; 3: no readable file;
  // 1: the file is newer than its analysis; 0: up to date.
  static int FileStatus(const std::string& filename);
  // After the snapshot set and the stored-file index at open; at DbClosing.
  static void OnDbOpened();
  static void OnDbClosing();

  // The file name of a DEPENDS block; empty when the block is too short.
  static void BlockName(KdbBlock* block, std::string& name);

 private:
  std::map<std::string, Values> kinds;
};

// The records of one store by absolute file name. The public operations on
// the current database keep one index per open database and act on it.
class DependsIndex {
 public:
  // Rebuilt from every DEPENDS block in file order; a later block of a name
  // wins.
  void Load(KdbStore* store);
  // 1 when the name has no record (depends cleared); else the record is
  // decoded into depends and the result is 0.
  int Read(const std::string& filename, Depends& depends) const;
  // Stores the record as a new block, then frees the name's old block.
  // 0, or the store's status (the old record then stays).
  int Write(KdbStore* store, const std::string& filename, const Depends& depends);
  // 1 when the name has no record; else the block is freed and the result 0.
  int Delete(KdbStore* store, const std::string& filename);
  void Names(std::set<std::string>& names) const;
  KdbBlock* Lookup(const std::string& filename) const;

 private:
  std::map<std::string, KdbBlock*> blocks;
};

}  // namespace Kdb
