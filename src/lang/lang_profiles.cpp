/*
 * Registers the eight languages of kProfiles with the database and installs the services around
 * them. Each profile row holds a language's name, its language bit, its kind and metrics
 * initialisers, and its reference-kind predicates. langInstall hands the table over first, then
 * installs scanners, naming rules, project handling and lexers, the standard-library adder and the
 * project query used by entity filters.
 */
#include "lang/lang_profiles.h"

#include "kdb/kdb.h"
#include "kdb/objects/kdb_filter.h"
#include "kdb/model/kdb_kind.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/kinds/lang_ada_kinds.h"
#include "lang/kinds/lang_c_kinds.h"
#include "lang/proj/lang_c_proj.h"
#include "lang/kinds/lang_cs_kinds.h"
#include "lang/proj/lang_cs_proj.h"
#include "lang/kinds/lang_ftn_kinds.h"
#include "lang/kinds/lang_java_kinds.h"
#include "lang/proj/lang_java_proj.h"
#include "lang/kinds/lang_jov_kinds.h"
#include "lang/scan/lang_lexer.h"
#include "lang/metrics/lang_metrics.h"
#include "lang/lang_names.h"
#include "lang/proj/lang_proj.h"
#include "lang/kinds/lang_pas_kinds.h"
#include "lang/kinds/lang_plm_kinds.h"
#include "lang/scan/lang_scan.h"

namespace {

// Only the C/C++ predicate distinguishes inactive references.
template <int (*Links)(int)>
int linksLexeme(int kind, int) {
  // Calls a predicate of the reference kind alone in the profile's two-argument form, ignoring the
  // second argument.
  return Links(kind);
}

// The C/C++ declare-in and define-in tests look only at the second argument.
int cDeclarein(int, int refKind) { return cRefKindIsDeclarein(refKind); }
int cDefinein(int, int refKind) { return cRefKindIsDefinein(refKind); }

// The C/C++ entity filters have rows of their own for a project that names
// an assembler.
int cNamesAssembler() { return cProjGetAssembler() != nullptr; }

// Only C/C++ has a kind-lists initialiser, and only Ada and C/C++ have declare-in and define-in
// tests; the other rows leave those entries null.
const KdbLanguageProfile kProfiles[] = {
    {"Ada", KDB_LANG_ADA, 99, 130, adaKindsInit, nullptr, adaMetricsInit, adaKindIsSubprogram,
     linksLexeme<adaRefKindLinksLexeme>, adaRefKindIsDeclarein, adaRefKindIsDefinein},
    {"C/C++", KDB_LANG_C, 177, 90, cKindsInit, cKindListsInit, cMetricsInit, cKindIsSubprogram,
     cRefKindLinksLexeme, cDeclarein, cDefinein},
    {"C#", KDB_LANG_CS, 262, 44, csKindsInit, nullptr, csMetricsInit, csKindIsSubprogram,
     linksLexeme<csRefKindLinksLexeme>, nullptr, nullptr},
    {"Fortran", KDB_LANG_FORTRAN, 28, 46, ftnKindsInit, nullptr, ftnMetricsInit,
     ftnKindIsSubprogram, linksLexeme<ftnRefKindLinksLexeme>, nullptr, nullptr},
    {"Java", KDB_LANG_JAVA, 100, 44, javaKindsInit, nullptr, javaMetricsInit, javaKindIsSubprogram,
     linksLexeme<javaRefKindLinksLexeme>, nullptr, nullptr},
    {"Jovial", KDB_LANG_JOVIAL, 63, 48, jovKindsInit, nullptr, jovMetricsInit, jovKindIsSubprogram,
     linksLexeme<jovRefKindLinksLexeme>, nullptr, nullptr},
    {"Pascal", KDB_LANG_PASCAL, 265, 66, pasKindsInit, nullptr, pasMetricsInit,
     pasKindIsSubprogram, linksLexeme<pasRefKindLinksLexeme>, nullptr, nullptr},
    {"PL/M", KDB_LANG_PLM, 43, 30, plmKindsInit, nullptr, plmMetricsInit, plmKindIsSubprogram,
     linksLexeme<plmRefKindLinksLexeme>, nullptr, nullptr},
};

// The standard libraries that kdbDbAddStandardLibraries asks for: the Ada
// and C# standard files and the default Java classpath. 1 when the project
// may have changed.
int addStandardLibraries(int languageBits) {
  // Example: Java alone with javaProjInitClasspath returning 0 gives 0. Any request that includes
  // Ada or C# gives 1, because those libraries are added unconditionally.
  int changed = 0;
  if (languageBits & KDB_LANG_ADA) {
    adaProjAddStandardLibrary(nullptr);
    changed = 1;
  }
  if ((languageBits & KDB_LANG_JAVA) && javaProjInitClasspath()) changed = 1;
  if (languageBits & KDB_LANG_CS) {
    csProjAddStandardLibrary(nullptr);
    changed = 1;
  }
  return changed;
}

}  // namespace

void langInstall() {
  kdb_kProfilesSet(kProfiles, static_cast<int>(sizeof kProfiles / sizeof kProfiles[0]));
  lexScannersInstall(langScanner);
  langNamingInstall();
  langProjInstall();
  langLexerInstall();
  kdbSetStandardLibraryAdder(addStandardLibraries);
  // Only the assembler query is given; the second query stays null.
  filterSetProjectQueries(cNamesAssembler, nullptr);
}
