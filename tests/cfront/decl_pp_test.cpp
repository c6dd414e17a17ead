// The preprocessor's file loop with the declaration model as its partner,
// writing a real database.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cfront/declarations/decl.h"
#include "cfront/declarations/declsink.h"
#include "cfront/parser/met.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/write/kdb_raw.h"
#include "kdb/store/kdb_store.h"
#include "lang/lang_profiles.h"
#include "pp_fixture.h"

namespace {

TEST(DeclPreprocessor, FilesIncludesMacrosAndInactiveLinesReachTheDatabase) {
  langInstall();
  kdb_kInit();
  PpRun pp;
  const std::string db = pp.write("p.kdc", "");
  // The path written by pp.write is removed so that kdb_sDbCreateSL starts a new database there.
  std::remove(db.c_str());
  ASSERT_EQ(kdb_sDbCreateSL(db.c_str(), 0x130049, 5), 0);
  ASSERT_EQ(kdb_dbOpen(db.c_str(), 0, 0), 0);
  KdbFdb* fdb = kdb_dbCurrentState()->fdb;
  ASSERT_EQ(kdb_fDbLoadEntities(fdb), 0);
  // The entities are loaded and an update is begun before the preprocessor runs. The update ends
  // only after the partners are cleared.
  ASSERT_EQ(kdb_fUpdateBegin(fdb), 0);
  metReset();
  decl_init();
  ppSetPartners(declPpPartners());

  const std::string h = pp.write("h.h", "#define M 1\n");
  const std::string a = pp.write("a.c", "#include \"h.h\"\n#if 0\nint x;\n#endif\nint a = M;\n");
  EXPECT_EQ(pp.run({a, h}), 0);
  ppSetPartners(nullptr);
  ASSERT_EQ(kdb_fUpdateEnd(fdb), 0);

  KdbEntity** all = nullptr;
  int count = 0;
  kdb_elList(&all, &count);
  KdbEntity* file = nullptr;
  KdbEntity* header = nullptr;
  KdbEntity* macro = nullptr;
  for (int i = 0; i < count; i++) {
    // Entities are picked by name together with a kind number, and the kind numbers are compared
    // exactly as given.
    if (std::strcmp(kdb_eName(all[i]), "a.c") == 0 && kdb_eKind(all[i]) == 260) file = all[i];
    if (std::strcmp(kdb_eName(all[i]), "h.h") == 0 && kdb_eKind(all[i]) == 267) header = all[i];
    if (std::strcmp(kdb_eName(all[i]), "M") == 0 && kdb_eKind(all[i]) == 269) macro = all[i];
  }
  ASSERT_NE(file, nullptr);
  ASSERT_NE(header, nullptr);
  ASSERT_NE(macro, nullptr) << "C Macro";
  KdbReference** refs = nullptr;
  kdb_eRefs(file, &refs, &count);
  bool includes = false;
  for (int i = 0; i < count; i++) includes = includes || (refs[i]->kind == 559 && refs[i]->entity == header);
  kdb_eReferenceListFree(refs);
  EXPECT_TRUE(includes) << "C Include";
  kdb_eRefs(macro, &refs, &count);
  int definein = 0;
  for (int i = 0; i < count; i++) definein += refs[i]->kind == 534 && refs[i]->entity == header && refs[i]->line == 1;
  kdb_eReferenceListFree(refs);
  EXPECT_EQ(definein, 1) << "defined in the header";

  std::vector<KdbWRange> ranges;
  kdb_rInactive(kdb_fFileLookup(fdb, a.c_str()), ranges);
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_EQ(ranges[0].first, 3) << "the lines between the directives";
  EXPECT_EQ(ranges[0].second, 3);

  // Teardown resets the model and met first, then closes the file database before the database
  // itself.
  decl_reset();
  metReset();
  kdb_fDbClose(kdb_dbCurrent()->current->fdb);
  kdb_dbClose(kdb_dbCurrent());
}

}  // namespace
