/*
 * Reads a source file's text either from a file on disk or from a copy stored in a database
 * snapshot. readfileLookup picks the source and builds the object. Read then branches on onDisk:
 * stored copies go through Kdb::StoredFile, and disk files go through ReadDisk. Either path can
 * normalize line ends through ConvertLineEnds. Time and ShortName compute their values on first
 * use and cache them in the object.
 */
#include "kdb/model/readfile.h"

#include <utility>

#include "kdb/objects/kdb_storedfile.h"
#include "util/system/dbc.h"
#include "util/system/fil.h"
#include "util/system/sysfile.h"

Readfile::Readfile() = default;

Readfile::Readfile(const std::string& name) : valid(true), onDisk(true), name(name) {}

Readfile::Readfile(const Kdb::Snapshot& snapshot, const std::string& name)
    : snapshot(snapshot), valid(true), onDisk(false), name(name) {}

void Readfile::Name(std::string& out) const {
  DBC_REQUIRE(IsValid(), "File is not valid");
  out = name;
}

void Readfile::ShortName(std::string& out) {
  DBC_REQUIRE(IsValid(), "File is not valid");
  // An empty result from filNameBaseCopy leaves shortName empty, so the base name is computed
  // again on the next call.
  if (shortName.empty() && !name.empty()) {
    const char* base = filNameBaseCopy(name.c_str());
    shortName = base ? base : "";
  }
  out = shortName;
}

bool Readfile::IsOnDisk() const {
  DBC_REQUIRE(IsValid(), "File is not valid");
  return onDisk;
}

time_t Readfile::Time() {
  DBC_REQUIRE(IsValid(), "File is not valid");
  // A cached nonzero time is answered at once. An unknown time stays 0 and is looked up again on
  // every call.
  if (time != 0 || !valid) return time;
  if (onDisk) {
    time = filModTime(name.c_str());
    if (time < 0) time = 0;  // tried again next time
  } else if (snapshot.IsValid()) {
    // The stored timestamp is read with this object's snapshot made current, and the snapshot
    // stays current after the call.
    snapshot.MakeCurrent();
    int stamp = 0;
    if (Kdb::StoredFile::Timestamp(name, stamp) == 0) time = stamp;
  }
  return time;
}

std::string Readfile::ConvertLineEnds(std::string text) {
  // CR LF and a lone CR become LF: the text moves down over the dropped
  // characters, from the first CR on.
  size_t to = text.find('\r');
  // Example: "a\r\nb\rc" gives "a\nb\nc" here, and the final LF is added below. The write index
  // never passes the read index, so the copy can work in place.
  if (to != std::string::npos) {
    for (size_t from = to; from < text.size(); ++from) {
      char c = text[from];
      if (c == '\r') {
        if (from + 1 < text.size() && text[from + 1] == '\n') ++from;
        c = '\n';
      }
      text[to++] = c;
    }
    text.resize(to);
  }
  // An empty text becomes "\n".
  if (text.empty() || text.back() != '\n') text += '\n';
  return text;
}

namespace {

// Cuts the text at its first NUL byte.
void cutAtNul(std::string& text) {
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
}

}  // namespace

int Readfile::Read(std::string& text, bool convert, bool keepNul) {
  DBC_REQUIRE(IsValid(), "File is not valid");
  text.clear();
  if (!valid) return 1;
  if (!onDisk) {
    // Unconverted stored text comes back whole. With convert, stored text is always cut at its
    // first NUL, and keepNul plays no part for stored copies.
    if (!convert) return Kdb::StoredFile::Read(name, text, snapshot);
    std::string scratch;
    int status = Kdb::StoredFile::Read(name, scratch, snapshot);
    if (status == 0) {
      cutAtNul(scratch);
      text = ConvertLineEnds(std::move(scratch));
    }
    return status;
  }
  std::string buffer;
  // The callback sizes the buffer to exactly the file size and hands its storage to ReadDisk to
  // fill. The limit keeps the size within the int that ReadDisk passes to sysfileRead.
  const int status = ReadDisk(0x7FFFFFFF, [&buffer](std::size_t size) {
    buffer.resize(size);
    return buffer.data();
  });
  if (status != 0) return status;
  if (!keepNul) cutAtNul(buffer);
  text = convert ? ConvertLineEnds(std::move(buffer)) : std::move(buffer);
  return 0;
}

int Readfile::ReadDisk(long long limit, const std::function<char*(std::size_t size)>& block) const {
  DBC_REQUIRE(IsValid() && onDisk, "File is not on disk");
  long size = 0;
  int fd = -1;
  // Negative or oversized files fail with 1 before the file is opened, so block is never called
  // for them.
  if (filSize(name.c_str(), &size) != 0 || size < 0 || size > limit) return 1;
  if (sysfileOpen(name.c_str(), 0, &fd) != SYSFILE_OK) return 1;
  char* const data = block(static_cast<std::size_t>(size));
  // An empty file still gets a zero-sized block, but no read is made.
  const int status = size ? sysfileRead(fd, data, static_cast<int>(size), nullptr) : SYSFILE_OK;
  // The descriptor is closed whatever the read status.
  sysfileClose(fd);
  return status;
}

bool readfileLookup(const std::string& name, Readfile& out) {
  Kdb::Snapshot current;
  Kdb::Snapshot::Current(current);
  return readfileLookup(current, name, out);
}

bool readfileLookup(const Kdb::Snapshot& snapshot, const std::string& name, Readfile& out) {
  DBC_REQUIRE(filNameAbs(name.c_str()) == 1, "name not absolute");
  Kdb::Snapshot current;
  Kdb::Snapshot::Current(current);
  // The stored copy is preferred only when some database state is current. A directory counts as
  // not found.
  if (current.IsValid() && snapshot.IsValid() && Kdb::StoredFile::Exists(name, snapshot))
    out = Readfile(snapshot, name);
  else if (filExists(name.c_str()) && !filIsDir(name.c_str()))
    out = Readfile(name);
  else
    out = Readfile();
  return out.IsValid();
}
