// A small kind table and metric set-up in the C/C++ id ranges, installed in
// place of the language profiles so that the engine is tested on its own.
#pragma once

#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"

namespace testtables {

inline KdbMetricClass* gFunctions;
inline KdbMetricClass* gFiles;

inline void metricsInit() {
  if (gFunctions) return;
  gFunctions = kdb_mClassCreate(KDB_LANG_C, "Functions");
  kdb_mInit();
  for (const char* m : {"Cyclomatic", "CountLineComment", "CountLine", "CountLineCode"})
    kdb_mClassAddMetric(kdbMetricLookupName(m), gFunctions, nullptr);
  gFiles = kdb_mClassCreate(KDB_LANG_C, "Files");
  for (const char* m : {"CountLine", "CountLineCode", "CountLineComment"})
    kdb_mClassAddMetric(kdbMetricLookupName(m), gFiles, nullptr);
  for (const char* m : {"CountDeclFile", "CountDeclFileCode", "CountDeclFileHeader", "CountLine",
                        "CountLineCode", "CountLineComment", "RatioCommentToCode"})
    kdb_mAddProjectFunction(kdbMetricLookupName(m), KDB_LANG_C, nullptr);
  kdb_mAddFunction(kdbMetricLookupName("RatioCommentToCode"), KDB_LANG_C, "c function", nullptr);
}

// 7 entity definitions (262 twice, 300 outside every block and not counted)
// and 3 reference definitions (515's inverse lies outside every block).
inline void kindsInit() {
  metricsInit();
  KdbKindBlock* e = kdb_kInitBlock(0, 256, 263);
  kdb_kDefineEntity(e, 257, 3, "C Function", "Function", 0x11, gFunctions);
  kdb_kDefineEntity(e, 258, 3, "C Function Static", "Static Function", 0x10, gFunctions);
  kdb_kDefineEntity(e, 259, 5, "C Macro Functional", "Macro", 0x11, nullptr);
  kdb_kDefineEntity(e, 260, 2, "C Code File", "File", 0x05, gFiles);
  kdb_kDefineEntity(e, 261, 2, "C Header File", "File", 0x05, gFiles);
  kdb_kDefineEntity(e, 262, 7, "C Old Name", "Old", 0x01, nullptr);
  kdb_kDefineEntity(e, 262, 7, "C Private Member Object", "Private Object", 0x09, nullptr);
  kdb_kDefineEntity(e, 300, 7, "C Lost", "Lost", 0, nullptr);
  KdbKindBlock* r = kdb_kInitBlock(1, 512, 516);
  kdb_kDefineReference(r, 513, "C Call", "Call", REF_CALL, 514, "C Callby", "Call", REF_CALLBY);
  kdb_kDefineReference(r, 515, "C Use", "Use", REF_USE, 600, "C Useby", "Use", REF_USEBY);
}

inline int subprogram(int kind) { return kdbIsKind(kind, "c function, c macro functional"); }

inline const KdbLanguageProfile kProfiles[] = {
    {"Test", KDB_LANG_C, 7, 3, kindsInit, nullptr, metricsInit, subprogram, nullptr, nullptr,
     nullptr},
};

// The same table declared one kind too many: the start-up must stop.
inline const KdbLanguageProfile kWrongCount[] = {
    {"Test", KDB_LANG_C, 8, 3, kindsInit, nullptr, metricsInit, nullptr, nullptr, nullptr,
     nullptr},
};

inline void install() {
  kdb_kProfilesSet(kProfiles, 1);
  kdb_kInit();
}

}  // namespace testtables
