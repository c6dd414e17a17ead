/*
 * Builds, for a language mask, a case-ignoring table from category names to comma-joined kind
 * filters, taken from the fixed rows. Categories lists the names for the current database's
 * languages in a module-owned array. EntityCategories parses each filter once per file and, for an
 * identifier at a position, answers with the first category, in name order, whose kinds contain
 * the entity's kind. The environment switch is read once during static initialisation and turns
 * both off.
 */
#include "kdb/model/kdb_category.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "util/memory/mem.h"
#include "util/text/nocase.h"

namespace {

struct CategoryRow {
    int language;
    const char* name;
    const char* kinds;
};

// In the order they are added; PL/M has none.
const CategoryRow kRows[] = {
    {KDB_LANG_ADA, "Package Names", "ada package"},
    {KDB_LANG_ADA, "Subprogram Names", "ada function,ada procedure"},
    {KDB_LANG_ADA, "Type Names", "ada type"},
    {KDB_LANG_C, "Class Names", "c class"},
    {KDB_LANG_C, "Enumerator Names", "c enumerator"},
    {KDB_LANG_C, "Function Names", "c function"},
    {KDB_LANG_C, "Macro Names", "c macro"},
    {KDB_LANG_C, "Namespace Names", "c namespace"},
    {KDB_LANG_C, "Type Names", "c typedef,c struct,c union,c enum"},
    {KDB_LANG_CS, "Class Names", "cs class"},
    {KDB_LANG_CS, "Enumerator Names", "cs enumerator"},
    {KDB_LANG_CS, "Function Names", "cs function"},
    {KDB_LANG_CS, "Macro Names", "cs macro"},
    {KDB_LANG_CS, "Namespace Names", "cs namespace"},
    {KDB_LANG_CS, "Type Names", "cs typedef,cs struct,cs union,cs enum"},
    {KDB_LANG_FORTRAN, "Block Names", "fortran pointer,fortran common,fortran datapool"},
    {KDB_LANG_FORTRAN, "Module Names", "fortran module"},
    {KDB_LANG_FORTRAN, "Subprogram Names",
     "fortran block data,fortran entry,fortran function,fortran main,fortran subroutine"},
    {KDB_LANG_FORTRAN, "Type Names", "fortran type"},
    {KDB_LANG_JAVA, "Class Names", "java class ~anonymous"},
    {KDB_LANG_JAVA, "Interface Names", "java interface"},
    {KDB_LANG_JAVA, "Method Names", "java method"},
    {KDB_LANG_JAVA, "Package Names", "java package"},
    {KDB_LANG_JOVIAL, "Compool Names", "jovial compool"},
    {KDB_LANG_JOVIAL, "Subroutine Names", "jovial subroutine"},
    {KDB_LANG_JOVIAL, "Type Names", "jovial type"},
    {KDB_LANG_PASCAL, "Module Names", "pascal module"},
    {KDB_LANG_PASCAL, "Routine Names", "pascal function,pascal procedure"},
    {KDB_LANG_PASCAL, "Type Names", "pascal type"},
};

bool disabledAtStart() { return std::getenv("VLT_DISABLE_ENTITY_SYNTAX_HIGHLIGHT") != nullptr; }

// Read once, before the program's main entry.
const bool gDisabled = disabledAtStart();

// Names to kind-filter texts; a name added again appends its kinds.
using CategoryTable = std::map<std::string, std::string, NoCaseLess>;

// Rows whose language bit is in the mask are merged by name. With C and C# both set, "Class Names"
// maps to "c class,cs class", because emplace fails on the second row and its kinds are appended
// after a comma.
CategoryTable tableOf(int languages) {
    CategoryTable table;
    for (const CategoryRow& row : kRows) {
        if (!(languages & row.language)) continue;
        auto [at, added] = table.emplace(row.name, row.kinds);
        if (!added) at->second += std::string(",") + row.kinds;
    }
    return table;
}

char** gNames = nullptr;

}  // namespace

// The previous array and each of its strings are freed before the new one is built, so pointers
// from an earlier call dangle. When colouring is disabled, the old array is kept untouched.
int Categories(char*** names) {
    if (gDisabled) return 0;
    if (gNames) {
        for (char** p = gNames; *p; ++p) memFree(*p, "Categories");
        memFree(gNames, "Categories");
    }
    const CategoryTable table = tableOf(kdbDbLanguage());
    gNames = static_cast<char**>(
        memAlloc(static_cast<int>(sizeof(char*) * (table.size() + 1)), "Categories"));
    int n = 0;
    for (const auto& entry : table) gNames[n++] = memString(entry.first.c_str(), "Categories");
    gNames[n] = nullptr;
    if (names) *names = gNames;
    return n;
}

// The kinds vector runs parallel to the map's iteration order; CategoryAt pairs each map entry
// with kinds[i] by counting.
struct EntityCategories::Table {
    CategoryTable categories;
    // Each category's kinds parsed once, in the order of categories.
    std::vector<KdbKindList*> kinds;
    ~Table() {
        for (KdbKindList* list : kinds) kdbKindListFree(list);
    }
};

EntityCategories::EntityCategories(KdbEntity* file)
    : file_(file), table_(new Table{tableOf(kdbEntityLanguage(file)), {}}) {
    for (const auto& entry : table_->categories) table_->kinds.push_back(kdbKindListParse(entry.second.c_str()));
    // The parsed lists are built before this check, so lookups work even when the file's
    // entity-name table is skipped.
    if (gDisabled || std::getenv("VLT_DISABLE_ENTITY_SYNTAX_HIGHLIGHT_OPTIMIZE")) return;
    KdbFEntity* record = kdb_ePrimary(file);
    if (record && record->file) kdb_fFileNameTable(record->file);
}

EntityCategories::~EntityCategories() { delete table_; }

const char* EntityCategories::CategoryAt(const char* text, int line, int column) {
    if (gDisabled || !text) return nullptr;
    const unsigned char first = static_cast<unsigned char>(text[0]);
    // Only texts that start with a letter, '~', '_' or '$' are looked up. An empty text fails here
    // too, because its first byte is the terminator.
    if (!std::isalpha(first) && first != '~' && first != '_' && first != '$') return nullptr;
    KdbEntity* entity = kdbLookupEntityFile(file_, text, line, column);
    if (!entity) return nullptr;
    const int kind = kdbEntityKind(entity);
    // When several categories match, the alphabetically first name wins, since entries are tried
    // in the map's case-ignoring order and a null parsed list is skipped.
    size_t i = 0;
    for (const auto& entry : table_->categories) {
        const KdbKindList* kinds = table_->kinds[i++];
        if (kinds && kdbKindListContains(kind, kinds)) return entry.first.c_str();
    }
    return nullptr;
}
