// The lexer dialect of a file entity from the project settings of its
// language, installed into the database lexer by langInstall.
#include "lang/scan/lang_lexer.h"

#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_lexer.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_c_proj.h"

namespace {

constexpr int kUnsupported = 21;

int cDialect(int setting) {
  switch (setting) {
    case 1: return LANG_DIALECT_C;
    case 0: case 2: return LANG_DIALECT_CPP;
    default: return LANG_DIALECT_NONE;
  }
}

}  // namespace

int langLexerSetup(KdbEntity* fileEntity, int language, int* dialect, int* fixedFormat,
                   int* truncateColumn) {
  const char* name = kdb_eLongname(fileEntity);
  *dialect = LANG_DIALECT_NONE;
  *fixedFormat = 0;
  *truncateColumn = 0;
  switch (language) {
    case KDB_LANG_ADA: {
      const int setting = adaProjGetLanguage(name);
      // A database without the setting reads as the language's default, Ada 95.
      *dialect = setting >= 1 && setting <= 3 ? setting : LANG_DIALECT_ADA95;
      return 0;
    }
    case KDB_LANG_C: {
      int setting = cProjGetLanguage(name);
      if (setting == -1) setting = cProjGetLanguage(nullptr);
      *dialect = cDialect(setting);
      return 0;
    }
    case KDB_LANG_JAVA:
      *dialect = LANG_DIALECT_JAVA;
      return 0;
    case KDB_LANG_PASCAL:
      // The Pascal profile's "Language" setting is not kept by this program:
      // its default, setting 2, applies.
      *dialect = LANG_DIALECT_PASCAL;
      return 0;
    default:
      // Fortran: the source form of a file is not known without the Fortran
      // profile's settings.
      return kUnsupported;
  }
}

void langLexerInstall() { kdb_lxSetLanguageSetup(langLexerSetup); }
