// kgr_draw: draws configured views of entities through the diagram image
// renderer; a test and benchmark driver, not installed.
//
//   kgr_draw DB VIEW ENTITY FILE [-options TEXT] [-limits W H AREA]
//       draws the view of the entity (by unique name, else long name) into
//       FILE and prints the renderer's result code; exit status 0 only for 0.
//   kgr_draw DB VIEW -all KINDS DIR [-options TEXT] [-limits W H AREA]
//       draws the view of every entity of the kinds (a kind-filter text) as
//       DIR/e<id>.<VIEW>.png and prints how many images each result code
//       gave; exit status 0 unless a file could not be written.
//
// Limits of 0 or less mean none (the default).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "graph/diagrams/kgr.h"
#include "graph/views/viewconfig.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "lang/lang_profiles.h"
#include "util/system/vlthome.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: kgr_draw DB VIEW ENTITY FILE [-options TEXT] [-limits W H AREA]\n"
               "       kgr_draw DB VIEW -all KINDS DIR [-options TEXT] [-limits W H AREA]\n");
  return 2;
}

KdbEntity* findEntity(const char* name) {
  if (KdbEntity* entity = kdbLookupUniquename(name)) return entity;
  KdbEntity** list = nullptr;
  int count = 0;
  kdbLookupEntity(name, nullptr, 0, &list, &count);
  KdbEntity* entity = count > 0 ? list[0] : nullptr;
  kdbListEntityFree(list);
  return entity;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return usage();
  const char* db = argv[1];
  const char* view = argv[2];
  const bool all = std::strcmp(argv[3], "-all") == 0;
  if (all && argc < 6) return usage();
  const char* options = "";
  int maxWidth = 0, maxHeight = 0;
  long long maxArea = 0;
  for (int i = all ? 6 : 5; i < argc; ++i) {
    if (std::strcmp(argv[i], "-options") == 0 && i + 1 < argc) {
      options = argv[++i];
    } else if (std::strcmp(argv[i], "-limits") == 0 && i + 3 < argc) {
      maxWidth = std::atoi(argv[++i]);
      maxHeight = std::atoi(argv[++i]);
      maxArea = std::atoll(argv[++i]);
    } else {
      return usage();
    }
  }

  vlthomeInit(argv[0]);
  langInstall();
  kdb_kInit();
  configInstall();
  if (const int status = kdbDbOpen(db)) {
    std::fprintf(stderr, "kgr_draw: cannot open %s (status %d)\n", db, status);
    return 3;
  }

  int exitStatus = 0;
  if (!all) {
    KdbEntity* entity = findEntity(argv[3]);
    if (!entity) {
      std::fprintf(stderr, "kgr_draw: no entity %s\n", argv[3]);
      exitStatus = 4;
    } else {
      const int result = kgr_FileDrawView(view, entity, options, argv[4], maxWidth, maxHeight, maxArea, 0);
      std::printf("%d\n", result);
      exitStatus = result == KGR_OK ? 0 : 1;
    }
  } else {
    const char* kinds = argv[4];
    const std::string dir = argv[5];
    KdbEntity** entities = nullptr;
    int count = 0;
    kdbListEntity(&entities, &count);
    std::map<int, int> results;
    for (int i = 0; i < count; ++i) {
      KdbEntity* entity = entities[i];
      if (!entity || !kdbEntityIsKind(entity, kinds)) continue;
      const std::string path = dir + "/e" + std::to_string(kdbEntityId(entity)) + "." + view + ".png";
      const int result = kgr_FileDrawView(view, entity, options, path.c_str(), maxWidth, maxHeight, maxArea, 0);
      ++results[result];
      if (result == KGR_NO_FILE || result == KGR_BAD_TYPE) exitStatus = 1;
    }
    std::printf("written %d, too big %d, not applicable %d, no image %d, failed %d\n", results[KGR_OK],
                results[KGR_TOO_BIG], results[KGR_NO_RELATION], results[KGR_NO_IMAGE],
                results[KGR_NO_FILE] + results[KGR_BAD_TYPE]);
  }
  kdbDbClose();
  return exitStatus;
}
