// Snapshots: named, frozen copies of the analysis state kept in the same
// database file.
//
// The live contents are the latest snapshot (id 0); every other snapshot has
// an id above 0, a unique non-empty name, a time, a comment and a mapping
// text; an invalid handle has id -1. Every version-3 block carries in its
// extra word the id of the snapshot it belongs to (0 live, -1 none).
// Creating a snapshot copies the live blocks under the new id; deleting one
// frees every block of its id; making one current opens a database state
// that reads only the blocks of its id.
//
// SNAPSHOT block (extra word -1): version (1, 1) | id (4) | time (4) |
// name length and bytes | comment length and bytes | mapping as a packed
// text field.
//
// Handles share one representation: a rename or delete through one handle is
// seen by all, and a deleted snapshot's handles all become invalid. So do the
// handles of a database that has been closed.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct KdbBlock;
struct KdbDb;
struct kdbState;

namespace Kdb {

class Snapshot;

// Hears of snapshots made, deleted and switched, in registration order.
class SnapshotObserver {
 public:
  SnapshotObserver();
  virtual ~SnapshotObserver();
  SnapshotObserver(const SnapshotObserver&) = delete;
  SnapshotObserver& operator=(const SnapshotObserver&) = delete;

  virtual void BeginDelete(const Snapshot&) {}
  virtual void AfterNew(const Snapshot&) {}
  virtual void BeginSwitch(const Snapshot& previous) { (void)previous; }
  virtual void AfterSwitch() {}
};

class Snapshot {
 public:
  Snapshot();  // invalid
  explicit Snapshot(KdbDb* db);  // the latest of db, viewed by db's current state
  Snapshot(KdbDb* db, int id, const std::string& name, const std::string& comment, int time);

  bool IsValid() const;
  bool IsLatest() const;
  int Id() const;
  void Name(std::string& name) const;
  void Comment(std::string& comment) const;
  void Mapping(std::string& mapping) const;
  int Time() const;
  bool operator==(const Snapshot& rhs) const;
  bool operator!=(const Snapshot& rhs) const { return !(*this == rhs); }
  bool IsCurrent() const;
  KdbDb* Db() const;
  kdbState* State() const;  // null until the view was made

  // Queries on the current database.
  static void Latest(Snapshot& out);
  static void Current(Snapshot& out);  // invalid when no database is open
  static void List(std::vector<Snapshot>& out);  // regular ones by ascending id
  static void Lookup(Snapshot& out, const std::string& name);
  static void LookupId(Snapshot& out, int id);

  // Changes of the current database, which must be writable.
  static void Create(Snapshot& out, const std::string& name, const std::string& comment);
  static void CreateHistoric(Snapshot& out, int time, const Snapshot& copy, const std::string& name,
                             const std::string& comment);
  void Delete();
  void SetComment(const std::string& comment);
  void SetMapping(const std::string& mapping);
  void Rename(const std::string& name);
  // Makes the snapshot's view current. True when the view had to be loaded
  // and loading failed (the snapshot needs a new analysis); it is current
  // all the same.
  bool MakeCurrent();

  // Id, time and name of a SNAPSHOT block, read without looking at the
  // version byte (id -1 when the block is too short).
  static void BlockInfo(KdbBlock* block, std::string& name, int& time, int& id);

  // Database events, called around the observer broadcasts: after open
  // (before DbOpened is heard), after a switch of database, after DbClosed.
  static void OnDbOpened();
  static void OnDbSwitched();
  static void OnDbClosed();

 private:
  struct Rep;
  friend struct SnapshotSetAccess;
  std::shared_ptr<Rep> rep;
};

}  // namespace Kdb
