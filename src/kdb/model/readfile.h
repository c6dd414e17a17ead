// Readfile: the one way to the text of a source file.
//
// readfileLookup chooses the stored copy of a snapshot when the database has
// one, else the file on disk; Read gives the text, optionally with every CR
// LF and lone CR turned into LF and a final LF ensured.
#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

#include "kdb/objects/kdb_snapshot.h"

class Readfile {
 public:
  Readfile();                                                   // invalid
  explicit Readfile(const std::string& name);                   // on disk
  Readfile(const Kdb::Snapshot& snapshot, const std::string& name);  // stored copy

  bool IsValid() const { return valid; }
  void Name(std::string& out) const;
  void ShortName(std::string& out);  // the last path component, computed once
  // The file's time: the modification time on disk, or the stored copy's
  // timestamp (reading it makes the copy's snapshot current). 0 when unknown.
  time_t Time();
  bool IsOnDisk() const;
  // 0 and the text; 1 when the file cannot be measured, opened or found, or
  // the file status of a short read. Text from disk ends at its first NUL
  // unless keepNul is set (then every byte is kept).
  int Read(std::string& text, bool convert, bool keepNul = false);
  // The file on disk read whole, as it is, into the block `block(size)`
  // returns for its size in bytes (the caller makes it as large as it needs,
  // at least size bytes; not called when the file cannot be measured, is
  // larger than `limit` or cannot be opened). 0, 1 for those failures, or
  // the file status of a short read (the block is then the caller's to
  // release).
  int ReadDisk(long long limit, const std::function<char*(std::size_t size)>& block) const;

  // Line ends to LF, and a final LF (in the text's own storage).
  static std::string ConvertLineEnds(std::string text);

 private:
  Kdb::Snapshot snapshot;
  bool valid = false;
  bool onDisk = false;
  std::string name;
  std::string shortName;
  time_t time = 0;
};

// With the current snapshot, or a given one: the stored copy when a database
// is open, the snapshot valid and a copy exists; else the disk file when it
// exists; else an invalid object. The result is the object's validity.
bool readfileLookup(const std::string& name, Readfile& out);
bool readfileLookup(const Kdb::Snapshot& snapshot, const std::string& name, Readfile& out);
