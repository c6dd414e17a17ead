// Every plain key of every profile: the default read from a
// fresh database, a written value read back after the database was saved,
// closed and opened again from its file. Each key gets a value of its own,
// so two keys that share a stored slot show up as a wrong value.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_c_proj.h"
#include "lang/proj/lang_cs_proj.h"
#include "lang/proj/lang_ftn_proj.h"
#include "lang/proj/lang_java_proj.h"
#include "lang/proj/lang_jov_proj.h"
#include "lang/proj/lang_pas_proj.h"
#include "proj_test_support.h"

namespace {

using projtest::texts;

// The file that per-file keys are written to; it is added as a source before any key is touched.
const char* const kFile = "src/unit1.c";

struct Profile {
  const char* name;
  const LangProjKey* (*keys)(int* count);
  // A non-zero dialect selects createSingle; zero selects createMulti with the flags.
  int dialect;  // single-language dialect; 0 for a multi-language database
  int flags;    // language flags of the multi-language database
};

const Profile kProfiles[] = {
    {"C single", cProjKeys, LANG_DIALECT_C, 0},
    {"Ada single", adaProjKeys, LANG_DIALECT_ADA95, 0},
    {"C multi", cProjKeys, 0, 2},
    {"Ada multi", adaProjKeys, 0, 1},
    {"Java single", javaProjKeys, LANG_DIALECT_JAVA, 0},
    {"Java multi", javaProjKeys, 0, 16},
    {"Pascal single", pasProjKeys, LANG_DIALECT_PASCAL, 0},
    {"Pascal multi", pasProjKeys, 0, 64},
    {"Jovial single", jovProjKeys, LANG_DIALECT_JOVIAL, 0},
    {"Jovial multi", jovProjKeys, 0, 32},
    {"Fortran single", ftnProjKeys, LANG_DIALECT_FORTRAN90, 0},
    {"Fortran multi", ftnProjKeys, 0, 8},
    {"CSharp single", csProjKeys, LANG_DIALECT_CS, 0},
    {"CSharp multi", csProjKeys, 0, 4},
};

// The value written for the key at position i of its table.
int numberFor(const LangProjKey& key, int i) { return key.type == LangKey_Byte ? 3 + i % 200 : 100000 + i; }
// The index and the key's name make each text unique, so a wrong value shows which key it came
// from.
std::string textFor(const LangProjKey& key, int i) { return "v" + std::to_string(i) + "-" + key.name; }

void expectDefault(const LangProjKey& key) {
  SCOPED_TRACE(key.name);
  const char* file = key.perFile ? kFile : nullptr;
  switch (key.type) {
    case LangKey_Byte:
    case LangKey_Int: {
      // The sentinel is overwritten only if the getter writes the default; status-form keys must
      // also report that no value is stored.
      int value = -12345;
      int status = key.getNum(file, &value);
      EXPECT_EQ(value, key.numDefault);
      if (key.form == LangForm_Status) {
        EXPECT_NE(status, 0);
      }
      break;
    }
    case LangKey_String: {
      const char* value = "unset";
      int status = key.getText(file, &value);
      if (key.textDefault)
        EXPECT_STREQ(value, key.textDefault);
      else
        EXPECT_EQ(value, nullptr);
      if (key.form == LangForm_Status) {
        EXPECT_NE(status, 0);
      }
      break;
    }
    case LangKey_List: {
      // The key's own address serves as a non-null sentinel, so the check that items comes back
      // null proves the getter wrote it.
      const char* const* items = reinterpret_cast<const char* const*>(&key);
      int count = -1;
      int result = key.getList(file, &items, &count);
      EXPECT_EQ(items, nullptr);
      EXPECT_EQ(count, 0);
      // Count-form keys return the item count, 0 here; the others return a nonzero status when
      // nothing is stored.
      if (key.form == LangForm_Count)
        EXPECT_EQ(result, 0);
      else
        EXPECT_NE(result, 0);
      break;
    }
  }
}

void writeValue(const LangProjKey& key, int i) {
  SCOPED_TRACE(key.name);
  const char* file = key.perFile ? kFile : nullptr;
  std::string text = textFor(key, i);
  // Lists get two items, so both the order and the count can be checked after the reopen.
  std::string second = std::string("second-") + key.name;
  const char* items[] = {text.c_str(), second.c_str()};
  switch (key.type) {
    case LangKey_Byte:
    case LangKey_Int: EXPECT_EQ(key.setNum(file, numberFor(key, i)), 0); break;
    case LangKey_String: EXPECT_EQ(key.setText(file, text.c_str()), 0); break;
    case LangKey_List: EXPECT_EQ(key.setList(file, items, 2), 0); break;
  }
}

void expectValue(const LangProjKey& key, int i) {
  SCOPED_TRACE(key.name);
  const char* file = key.perFile ? kFile : nullptr;
  switch (key.type) {
    case LangKey_Byte:
    case LangKey_Int: {
      int value = -1;
      EXPECT_EQ(key.getNum(file, &value), 0);
      EXPECT_EQ(value, numberFor(key, i));
      break;
    }
    case LangKey_String: {
      const char* value = nullptr;
      EXPECT_EQ(key.getText(file, &value), 0);
      EXPECT_STREQ(value, textFor(key, i).c_str());
      break;
    }
    case LangKey_List: {
      const char* const* items = nullptr;
      int count = 0;
      int result = key.getList(file, &items, &count);
      // Count-form list keys return the count of 2; the other forms return 0 on success.
      EXPECT_EQ(result, key.form == LangForm_Count ? 2 : 0);
      ASSERT_EQ(count, 2);
      EXPECT_EQ(texts(items, count),
                (std::vector<std::string>{textFor(key, i), std::string("second-") + key.name}));
      break;
    }
  }
}

// One fixture per profile, each with its own database made by projtest::ProjTest.
class ProjKeysTest : public projtest::ProjTest, public ::testing::WithParamInterface<Profile> {};

TEST_P(ProjKeysTest, DefaultsThenWrittenValuesSurviveReopen) {
  const Profile& profile = GetParam();
  if (profile.dialect)
    createSingle("keys.kdb", profile.dialect);
  else
    createMulti("keys.kdb", profile.flags);
  ASSERT_EQ(kdb_pSourceAdd(kFile), 0);
  int count = 0;
  const LangProjKey* keys = profile.keys(&count);
  // Guards against a key table that comes back empty or cut short.
  ASSERT_GT(count, 40);

  for (int i = 0; i < count; ++i) expectDefault(keys[i]);
  for (int i = 0; i < count; ++i) writeValue(keys[i], i);
  // Reopening reads every value back from the saved file rather than from memory.
  reopen();
  for (int i = 0; i < count; ++i) expectValue(keys[i], i);
  // A per-file value is the file's own: the project-wide value stays absent.
  for (int i = 0; i < count; ++i) {
    if (!keys[i].perFile) continue;
    const char* const* items = nullptr;
    int n = 0;
    // A project-wide read of a per-file key must report a nonzero status.
    EXPECT_NE(keys[i].getList(nullptr, &items, &n), 0) << keys[i].name;
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProjKeysTest, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) {
                           // Spaces become '_', since test names may hold only letters, digits and
                           // underscores.
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

// Ids are field codes of the stored block: two keys of one profile with one
// id would overwrite each other. Names are unique too.
TEST(ProjKeyTable, IdsAndNamesAreUniquePerProfile) {
  for (auto keysOf : {cProjKeys, adaProjKeys, javaProjKeys, pasProjKeys, jovProjKeys, ftnProjKeys, csProjKeys}) {
    int count = 0;
    const LangProjKey* keys = keysOf(&count);
    std::set<int> ids;
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
      // insert reports false for a value already in the set, which marks a duplicate id or name.
      EXPECT_TRUE(ids.insert(keys[i].id).second) << "id " << keys[i].id << " of " << keys[i].name;
      EXPECT_TRUE(names.insert(keys[i].name).second) << keys[i].name;
    }
  }
}

}  // namespace
