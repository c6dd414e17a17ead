// The GUI's bridge to the analysis engine.
#include "graph/maini.h"

#include "graph/diagrams/diagram.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_kind.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_proj.h"
#include "util/system/fil.h"
#include "util/system/vlthome.h"

namespace {

// The module buffers of the path functions.
std::string htmlDir;
std::string htmlIndex;
std::string librarySrcDir;

const char* keep(std::string& buffer, std::string text) {
  buffer = std::move(text);
  return buffer.c_str();
}

std::string normalisedFile(const std::string& path) { return langTakeText(filNameStd(path.c_str(), 1, nullptr)); }

constexpr const char* kCorruptMessage = "Unable to open database.\nDatabase is corrupt";
constexpr const char* kFailedMessage = "Unable to open database.\nDatabase does not exist or is unreadable.";

}  // namespace

const char* mainiAppendHtmlDir(const char* directory, const char* name) {
  if (!directory || !name) return nullptr;
  return keep(htmlDir, normalisedFile(std::string(directory) + "/" + name + "_html"));
}

const char* mainiGetHtmlIndex(const char* directory) {
  if (!directory) return nullptr;
  return keep(htmlIndex, normalisedFile(std::string(directory) + "/index.html"));
}

const char* mainiGetLibrarySrcDir() {
  if (kdbDbLanguage() != KDB_LANG_ADA) return nullptr;
  const char* dir = nullptr;
  switch (adaProjGetLanguage(nullptr)) {
    case 1: dir = "conf/kenwise/ada/ada83"; break;
    case 2: dir = "conf/kenwise/ada/ada95"; break;
    default: return nullptr;
  }
  return keep(librarySrcDir, langTakeText(vlthomeBuildDir(dir)));
}

int maini_OpenDatabase(const char* path, std::string* message, int* code) {
  int dummyCode = 0;
  std::string dummyMessage;
  if (!code) code = &dummyCode;
  if (!message) message = &dummyMessage;
  *code = MAINI_OPEN_OK;
  message->clear();
  if (!path) return 0;

  const int status = kdbDbOpen(path);
  // Only a database left open counts as opened: a status that reads like
  // success but leaves none open is a failure to open.
  if (status == Kdb_DBCorrupt) {
    *code = MAINI_OPEN_CORRUPT;
    *message = kCorruptMessage;
    return 0;
  }
  const bool opened = status == Kdb_Okay || status == Kdb_DBAlreadyOpen || status == Kdb_DBOldVersion ||
                      status == Kdb_DBUnknownVersion;
  if (!opened || !kdbDbIsOpen()) {
    *code = MAINI_OPEN_FAILED;
    *message = kFailedMessage;
    return 0;
  }
  if (status == Kdb_DBOldVersion) *code = MAINI_OPEN_OLD_VERSION;
  if (status == Kdb_DBUnknownVersion) *code = MAINI_OPEN_UNKNOWN_VERSION;
  return 1;
}

void mainiCloseProject() {
  diagDestroyAll();
  kdbDbClose();
}

void mainiInit() {
  // The diagram list and the colour registry are made on their first use;
  // asking for their sizes makes them now.
  diagCount();
  drawColorCount();
}
