// Named project resources of a multi-language database (the PROJECT2 block).
//
// A multi-language database keeps its settings as resources: for the project
// and for each source file, a set of names, each with a list of text values
// (a value may itself be missing, and a resource may have no values and still
// exist). In memory they live in the Kdb::Project of the open database; on
// disk in one PROJECT2 block, zlib-compressed when that works.
//
// PROJECT2 payload: compression flag (1 byte), uncompressed data length
// (4 bytes), then the data, compressed or not. The data: entry count (4), five
// widths (name length + 1, resources per entry, resource-name length, values
// per resource, value length + 1), then per entry in table order: its name
// length + 1 (0 for the project entry) and name, its resource count, and per
// resource the name length and name, the value count, and per value its length
// + 1 (0 for a missing value) and bytes.
//
// Every call passes an access level (kdb_resource.h): internal calls skip the
// registry checks, ordinary and privileged calls are checked and breaches go
// to the project error reporter.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kdb/objects/kdb_resource.h"

using KdbProjectHook = void (*)();

namespace Kdb {

struct ProjectResource {
  std::string name;
  std::vector<std::optional<std::string>> values;

  // The values as a list terminated by none; valid until the resource changes.
  const char* const* List();

 private:
  std::vector<const char*> view_;
};

struct ProjectFileEntry {
  std::optional<std::string> name;  // none for the project entry
  std::map<std::string, ProjectResource> resources;
};

class Project {
 public:
  // Results of Read.
  enum { ReadOk = 0, ReadFailed = 1, ReadNoStore = 3, ReadNoBlock = 4 };
  // Results of Write (and Save). WriteCorrupt: the stored block could not be
  // read, so it is kept as it is rather than replaced by what little is known.
  enum { WriteOk = 0, WriteClean = 2, WriteNoProject = 3, WriteCorrupt = 4, WriteLocked = 5 };

  Project();

  // File table: none (the project entry) sorts first, then names in byte order.
  std::map<std::optional<std::string>, ProjectFileEntry> files;
  int dirty = 0;
  // Set when the stored block could not be decompressed or decoded.
  bool corrupt = false;
  // Statistics of the last read.
  int dataLength = 0;
  int blockSize = 0;
  int valuesRead = 0;

  // The uncompressed data of the block, and its decoding into this project
  // (internal access, so no checks). Decoding fails on data that runs out.
  std::vector<unsigned char> EncodeData() const;
  bool DecodeData(const unsigned char* data, size_t size);
  // The whole payload around the data, and the data back out of a payload
  // (false when the payload is damaged or does not decompress).
  static std::vector<unsigned char> PackPayload(const std::vector<unsigned char>& data);
  static bool UnpackPayload(const unsigned char* payload, size_t size, std::vector<unsigned char>& data);

  // The project of the current database (read first when there is none yet,
  // and a database is bound), or none.
  static Project* Current();
  static Project* ProjAlloc();
  static void ProjFree();

  static int Read();
  static int Write();
  static int Save();

  static ProjectResource* ProjectLookup(const char* key, const char* file, int create, int access);
  static void ProjectSet(ProjectResource* resource, int count, const char* const* values);
  static void Add(const char* key, const char* value, const char* file, int access);
  static void SetDefaults(int languageFlags);
};

}  // namespace Kdb

// Turns a file name into the multi-language project's own (written) form of
// it, or none when the file is not in the project. Installed by the
// multi-language source-file table; without one no file is in the project.
using KdbProjectFileNameFn = const char* (*)(const char* name, int absolute);
void kdbProjectSetFileNameResolver(KdbProjectFileNameFn resolver);
// The project's own name of a file through the installed resolver (absolute
// 1 or the written form 0); none when the file is not in the project.
const char* kdbProjectFileName(const char* name, int absolute);

int kdbProjectLookupList(const char* key, const char* const** values, const char* file, int access);
const char* kdbProjectLookupFile(const char* key, const char* file, int access);
const char* kdbProjectLookup(const char* key, int access);
int kdbProjectExists(const char* key);
int kdbProjectExistsFile(const char* key, const char* file);
void kdbProjectSetList(const char* key, int count, const char* const* values, const char* file, int access);
void kdbProjectSet(const char* key, const char* value, const char* file, int access);
void kdbProjectDelete(const char* key, const char* file, int access);
void kdbProjectRegisterHooks(KdbProjectHook readHook, KdbProjectHook writeHook);
void kdbProjectStats(int* length, int* blockSize, int* values);
void kdbProjectForEach(void (*function)(const char* key, const char* value, const char* file));
// Sets the display case of each of the database's languages that has one
// (Ada, Fortran, Jovial, Pascal) from its "DisplayCase" setting; run when a
// database is opened, once its settings are read.
void kdbDisplayCaseInit();
// Forwards to the switch that shortens long unique entity names.
void kdbProjectSetNameHashing(int value);
