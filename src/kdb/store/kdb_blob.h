// Blobs: texts stored once per database under a small kind number.
//
// Each blob is one BLOB block with extra word -1, so it belongs to no
// snapshot: it reads the same whichever snapshot is current and is not copied
// into new snapshots. Payload: version (1, 1) | blob kind (1) | the text as a
// packed text field. Blobs are not cached; every call goes to the file.
#pragma once

#include <string>

struct KdbBlock;
struct KdbStore;

namespace Kdb {

class Blob {
 public:
  enum Kind { ChangeReportConfigurations = 0, INISettings = 1 };

  // On the store of the current database (a contract check requires one).
  static void Save(int kind, const std::string& text);
  static bool Read(int kind, std::string& text);
  static void Delete(int kind);

  // The same on a given store. Save and Delete give 0 or the store's status.
  static int Save(KdbStore* store, int kind, const std::string& text);
  static bool Read(KdbStore* store, int kind, std::string& text);
  static int Delete(KdbStore* store, int kind);

  // The blob kind byte of a BLOB block (-1 when the block is too short).
  static int BlockKind(KdbBlock* block);
  // "ChangeReportConfigurations", "INISettings", or "INVALID".
  static const char* KindName(int kind);
};

}  // namespace Kdb
