// Stored copies of source files, one per file name and snapshot.
//
// STOREDFILE block (extra word: the snapshot current when written):
// version (1, 1) | timestamp (4) | type (1: 0 Delete, 1 Full, 2 Patch) |
// name length and bytes | types 1 and 2: the content as a packed text field.
// Only Full copies are written. An index per open store maps each file name
// to its copies by snapshot id, so finding a copy never scans the file.
#pragma once

#include <string>
#include <vector>

struct KdbBlock;
struct KdbStore;

namespace Kdb {

class Snapshot;

class StoredFile {
 public:
  enum Type { TypeDelete = 0, TypeFull = 1, TypePatch = 2 };

  // On the current snapshot of the current database. Names are absolute.
  static void Store(const std::string& name, const std::string& content, int timestamp);
  static int Read(const std::string& name, std::string& text);
  // 0 and the content of the snapshot's Full copy; 1 otherwise (text untouched).
  static int Read(const std::string& name, std::string& text, const Snapshot& snapshot);
  static bool Exists(const std::string& name);
  static bool Exists(const std::string& name, const Snapshot& snapshot);
  // 0 and the copy's timestamp; 1 and 0 when there is no copy.
  static int Timestamp(const std::string& name, int& timestamp);
  static void Delete(const std::string& name);
  static void List(std::vector<std::string>& names);  // in name order

  // Name, type text ("Delete", "Full", "Patch", "unknown") and timestamp of a
  // STOREDFILE block; returns the timestamp.
  static int BlockInfo(KdbBlock* block, std::string& name, std::string& type, int& timestamp);
  // Drops every entry of the snapshot id from the current index (the
  // snapshot's deletion frees the blocks).
  static void ForgetSnapshot(int id);

  // Database events: after the snapshot set was made at open, after a
  // switch of database, and after DbClosed.
  static void OnDbOpened();
  static void OnDbSwitched();
  static void OnDbClosed();
};

}  // namespace Kdb
