/*
 * Backs the flag-key queries with one table indexed by the KencFlag value, and keeps the
 * process-wide pointer to the installed project. kencFlagKey and kencFlagDefault cast the flag to
 * an index, and a compile-time check ties that index to the enum's order and count. The base
 * KencProject methods defined here answer as if no database were open. kencProject returns the
 * installed object when one is set, and otherwise a static instance of the base class.
 */
#include "cfront/kenc_project.h"

#include <iterator>

#include "util/system/fil.h"
#include "util/memory/mem.h"

namespace {

// One table row: the flag it describes, the name of its key, and the value a getter returns when
// the key is unset.
struct FlagInfo {
  KencFlag flag;
  const char* key;
  int value;
};

// One row per KencFlag, in the enum's order.
constexpr FlagInfo kFlags[] = {
    {KencFlag::AddFoundInclude, "C_AddFoundInclude", 0},
    {KencFlag::AddFoundSysInclude, "C_AddFoundSysInclude", 0},
    {KencFlag::NestedComment, "C_NestedComment", 0},
    {KencFlag::CacheInclude, "C_CacheInclude", 1},
    {KencFlag::CreateSpecialMembers, "C_CreateSpecialMembers", 0},
    {KencFlag::LazyInclude, "C_LazyInclude", 1},
    {KencFlag::NoCaseInclude, "C_NoCaseInclude", 0},
    {KencFlag::SystemAsUserInclude, "C_SystemAsUserInclude", 1},
    {KencFlag::StoreLocalObjectRefs, "C_StoreLocalObjectRefs", 1},
    {KencFlag::MetricOldCountLineCode, "C_MetricOldCountLineCode", 0},
    {KencFlag::StoreParameterRefs, "C_StoreParameterRefs", 1},
    {KencFlag::StoreInactiveRefs, "C_StoreInactiveRefs", 1},
    {KencFlag::SaveMacroExpansionText, "C_SaveMacroExpansionText", 0},
    {KencFlag::StoreMacroFinalExpansionRefs, "C_StoreMacroFinalExpansionRefs", 1},
    {KencFlag::StoreMacroExpansionRefs, "C_StoreMacroExpansionRefs", 0},
    {KencFlag::SaveDuplRefs, "SaveDuplRefs", 0},
    {KencFlag::WarnUndefinedMacro, "C_WarnUndefinedMacro", 1},
    {KencFlag::MSVCImportIncludes, "C_MSVCImportIncludes", 1},
    {KencFlag::MSVCImportSources, "C_MSVCImportSources", 1},
    {KencFlag::MSVCSync, "C_MSVCSync", 0},
};

// This runs at compile time so that info() can index the table by enum value. Each row must sit at
// its flag's position, and the row count must reach MSVCSync, the last enumerator. Adding a flag
// without a row, or a row out of order, stops the build.
constexpr bool rowsInEnumOrder() {
  for (size_t i = 0; i < std::size(kFlags); ++i)
    if (static_cast<size_t>(kFlags[i].flag) != i) return false;
  return std::size(kFlags) == static_cast<size_t>(KencFlag::MSVCSync) + 1;
}
static_assert(rowsInEnumOrder());

const FlagInfo& info(KencFlag flag) {
  return kFlags[static_cast<size_t>(flag)];
}

// Its methods are the base ones, so callers get the defaults while nothing is installed.
KencProject g_noDatabase;
KencProject* g_project = nullptr;

}  // namespace

const char* kencFlagKey(KencFlag flag) { return info(flag).key; }

int kencFlagDefault(KencFlag flag) { return info(flag).value; }

int KencProject::FileDialect(const std::string&) { return 0; }

std::string KencProject::Library(const std::string&) { return {}; }

// Empty or already absolute names come back as given. Otherwise filMakeAbs builds the absolute
// name; if it yields null, the input is returned unchanged. The result is handed to memFree in
// both cases.
std::string KencProject::FileNameAbs(const std::string& name) {
  if (name.empty() || filIsAbs(name.c_str())) return name;
  char* abs = filMakeAbs(name.c_str());
  std::string out = abs ? abs : name;
  memFree(abs, "KencProject::FileNameAbs");
  return out;
}

KencProject* kencProject() { return g_project ? g_project : &g_noDatabase; }

void kencProjectSet(KencProject* project) { g_project = project; }
