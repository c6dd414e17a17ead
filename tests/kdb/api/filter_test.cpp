// Entity filters and categories over real databases written through the
// analysis writer: what each filter lists and in which order, the display
// options, tree orders, multi-language titles and the colouring categories.
#include "kdb/objects/kdb_filter.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_category.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/write/kdb_writer.h"
#include "lang/proj/lang_c_proj.h"
#include "lang/lang_profiles.h"

namespace {

// C kinds.
constexpr int kCodeFile = 260, kHeaderFile = 267, kEnum = 261, kEnumerator = 262;
// Fixed kind ids written straight to the writer; the filters themselves pick entities by kind
// text, as with "c object" below.
constexpr int kFunction = 263, kFunctionStatic = 266, kMacro = 269, kNamespace = 272;
constexpr int kObjectGlobal = 273, kObjectStatic = 274, kClass = 259, kPublicClass = 308;
constexpr int kStruct = 323, kTypedef = 324;
// Reference kinds; the call and use references carry the line and column that the colouring test
// looks up.
constexpr int kCall = 519, kDefine = 533, kUse = 585, kPublicBase = 573, kInclude = 559;
// The database and every file are written in this dialect.
constexpr int kDialectCpp = 5;

// Lists the names the filter expands to, in its order. A null name becomes "<null>", so it shows
// in a failing comparison instead of a std::string being built from a null pointer. No progress
// callback is given.
std::vector<std::string> expand(KdbFilter* filter) {
    KdbEntity** items = nullptr;
    const char** names = nullptr;
    int count = 0;
    filterExpand(filter, &items, &names, &count, nullptr);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(names[i] ? names[i] : "<null>");
    return out;
}

// When the title names no filter, the failure is recorded and the null filter is still passed on;
// count stays 0 when filterExpand lists nothing, so the result is then an empty list.
std::vector<std::string> expand(const char* title) {
    KdbFilter* filter = filterLookup(title);
    EXPECT_NE(filter, nullptr) << title;
    return expand(filter);
}

// Each test makes its own temporary directory. writeProgram, where a test calls it, creates and
// opens the database there, and TearDown closes the database before the directory is removed.
class FilterDb : public ::testing::Test {
protected:
    void SetUp() override {
        // Languages are installed before any database is created or any filter is built.
        langInstall();
        char tmpl[] = "/tmp/kdbfilter.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // Closed first, since the database file lives in the directory removed next.
        kdbDbClose();
        std::filesystem::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // A small C++ program: functions that call each other, objects, types,
    // macros, a namespace with nested classes, in two code files and a header.
    void writeProgram() {
        const std::string db = path("p.kdc");
        ASSERT_EQ(kdbDbCreate(db.c_str(), kDialectCpp), 0);
        ASSERT_EQ(kdbDbOpen(db.c_str()), 0);
        // Entities and references are written between kdbAnalyzeBegin and kdbAnalyzeEnd; the last
        // filter test shows that such a pass also drops the filters made before it.
        ASSERT_EQ(kdbAnalyzeBegin(), 0);
        // Gives the header a path one directory deeper than the code files, which puts it first in
        // "Files" and "Files Tree".
        std::filesystem::create_directories(path("src/inc"));

        const std::string h = path("src/inc/a.h");
        // The header defines both macros at column 8 of its first two lines; only MAX is used
        // later.
        KdbWEntity* header = kdbWriteFileBegin(h.c_str(), nullptr, kHeaderFile, kDialectCpp, nullptr);
        KdbWEntity* max = kdbWriteEntity("MAX", "MAX", nullptr, "10", kMacro, nullptr);
        KdbWEntity* debug = kdbWriteEntity("DEBUG", "DEBUG", nullptr, "1", kMacro, nullptr);
        kdbWriteReference(header, max, kDefine, 1, 8, nullptr, 0);
        kdbWriteReference(header, debug, kDefine, 2, 8, nullptr, 0);
        ASSERT_EQ(kdbWriteFileEnd(), 0);

        const std::string a = path("src/a.c");
        KdbWEntity* file = kdbWriteFileBegin(a.c_str(), nullptr, kCodeFile, kDialectCpp, nullptr);
        // Named by the header's full path, this is the header's file entity seen from a.c, so the
        // include makes a.h the one entry of "Root Includebys".
        KdbWEntity* inc = kdbWriteEntity("a.h", h.c_str(), nullptr, nullptr, kHeaderFile, nullptr);
        kdbWriteReference(file, inc, kInclude, 1, 0, nullptr, 0);
        KdbWEntity* main = kdbWriteEntity("main", "main", nullptr, "int", kFunction, nullptr);
        KdbWEntity* f = kdbWriteEntity("f", "f", nullptr, "int", kFunction, nullptr);
        KdbWEntity* g = kdbWriteEntity("g", "g", nullptr, "int", kFunctionStatic, nullptr);
        KdbWEntity* hfun = kdbWriteEntity("h", "h", nullptr, "int", kFunction, nullptr);
        KdbWEntity* unused = kdbWriteEntity("unused", "unused", nullptr, "int", kFunction, nullptr);
        KdbWEntity* counter = kdbWriteEntity("counter", "counter", nullptr, "int", kObjectGlobal, nullptr);
        KdbWEntity* local = kdbWriteEntity("s_local", "s_local", nullptr, "int", kObjectStatic, nullptr);
        KdbWEntity* ns = kdbWriteEntity("ns", "ns", nullptr, nullptr, kNamespace, nullptr);
        // Parents nest Inner in Shape and Shape in ns; the long names carry the same nesting as
        // "::" paths, which the tree option splits.
        KdbWEntity* shape = kdbWriteEntity("Shape", "ns::Shape", nullptr, nullptr, kClass, ns);
        KdbWEntity* inner = kdbWriteEntity("Inner", "ns::Shape::Inner", nullptr, nullptr, kPublicClass, shape);
        KdbWEntity* base = kdbWriteEntity("Base", "Base", nullptr, nullptr, kClass, nullptr);
        KdbWEntity* point = kdbWriteEntity("Point", "Point", nullptr, nullptr, kStruct, nullptr);
        KdbWEntity* size = kdbWriteEntity("Size", "Size", nullptr, "int", kTypedef, nullptr);
        KdbWEntity* color = kdbWriteEntity("Color", "Color", nullptr, nullptr, kEnum, nullptr);
        // RED's parent Color is what filterItemPath later returns as the enumerator's path.
        KdbWEntity* red = kdbWriteEntity("RED", "Color::RED", nullptr, nullptr, kEnumerator, color);
        // Each entity is defined from a.c on its own line, from 2 for main up to 16 for RED, all
        // at column 4.
        int line = 2;
        for (KdbWEntity* e : {main, f, g, hfun, unused, counter, local, ns, shape, inner, base,
                              point, size, color, red})
            kdbWriteReference(file, e, kDefine, line++, 4, nullptr, 0);
        // The calls form main -> f -> h and main -> g. main calls but is never called, so it alone
        // is in "Root Calls"; g and h are called and call nothing, so they are "Root Callbys";
        // unused is in neither and is the one unused function.
        kdbWriteReference(main, f, kCall, 30, 2, nullptr, 0);
        kdbWriteReference(main, g, kCall, 31, 2, nullptr, 0);
        kdbWriteReference(f, hfun, kCall, 32, 2, nullptr, 0);
        // counter is used and s_local is not; both are objects, and objects have no colouring
        // category.
        kdbWriteReference(main, counter, kUse, 33, 2, nullptr, 0);
        // The header's writer entities ended with it: a.c writes its own
        // record of the macro, which merges with the header's.
        KdbWEntity* maxHere = kdbWriteEntity("MAX", "MAX", nullptr, "10", kMacro, nullptr);
        // The use at (34, 9) is where the colouring test looks for MAX.
        kdbWriteReference(main, maxHere, kUse, 34, 9, nullptr, 0);
        kdbWriteReference(main, size, kUse, 35, 2, nullptr, 0);
        // Shape derives from Base, which keeps Shape out of "Root Classes" while Base and Inner
        // stay in it; the colouring test looks up Base at (36, 20).
        kdbWriteReference(shape, base, kPublicBase, 36, 20, nullptr, 0);
        ASSERT_EQ(kdbWriteFileEnd(), 0);

        const std::string b = path("src/b.c");
        // b.c holds nothing, yet it still appears in "Files" and "Code Files"; the returned entity
        // is not needed.
        kdbWriteFileBegin(b.c_str(), nullptr, kCodeFile, kDialectCpp, nullptr);
        ASSERT_EQ(kdbWriteFileEnd(), 0);
        ASSERT_EQ(kdbAnalyzeEnd(), 0);
    }

    std::string dir_;
};

TEST_F(FilterDb, EachFilterListsItsEntitiesInOrder) {
    writeProgram();
    // Each title maps to the names its filter lists, in order; the unused macro DEBUG and the
    // unused function still appear in their general lists.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Functions", {"f", "g", "h", "main", "unused"}},
        {"Global Functions", {"f", "h", "main", "unused"}},
        {"Main Functions", {"main"}},
        {"Root Calls", {"main"}},
        {"Root Callbys", {"g", "h"}},
        {"Unused Functions", {"unused"}},
        {"Global Objects", {"counter"}},
        {"Macros", {"DEBUG", "MAX"}},
        {"Classes", {"Base", "ns::Shape", "ns::Shape::Inner"}},
        {"Root Classes", {"Base", "ns::Shape::Inner"}},
        {"Types", {"Color", "Point", "Size"}},
        {"Enumerators", {"Color::RED"}},
        {"Namespaces", {"ns"}},
        // Files are a tree by paths with relative names: deeper paths first.
        {"Files", {"src/inc/a.h", "src/a.c", "src/b.c"}},
        {"Files Tree", {"src/inc/a.h", "src/a.c", "src/b.c"}},
        {"Code Files", {"a.c", "b.c"}},
        {"Header Files", {"a.h"}},
        {"Root Includebys", {"a.h"}},
    };
    // std::map walks the titles alphabetically, and each expansion is checked on its own.
    for (const auto& [title, names] : expected) EXPECT_EQ(expand(title.c_str()), names) << title;

    // A single-language database: no prefixes and no multi-language set.
    KdbFilter** filters = nullptr;
    int count = 0;
    // Case flag 0; the returned array ends with a null entry after the last filter.
    filterList(&filters, &count, 0);
    ASSERT_GT(count, 0);
    EXPECT_EQ(filters[count], nullptr);
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i) titles.emplace_back(filterName(filters[i]));
    // The titles come sorted, ignoring case.
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end(), [](const std::string& x, const std::string& y) {
        return strcasecmp(x.c_str(), y.c_str()) < 0;
    }));
    // Exactly one plain "Functions", since a single language means no language prefixes.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Functions"), 1);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Sections"), 0) << "no assembler named";
    // Marking differs by filter: "Functions" is marked and "Unused Functions" is not.
    EXPECT_FALSE(filterMarked(filterLookup("Unused Functions")));
    EXPECT_TRUE(filterMarked(filterLookup("Functions")));
}

TEST_F(FilterDb, AnAssemblerAddsItsRows) {
    writeProgram();
    EXPECT_EQ(filterLookup("Sections"), nullptr);
    ASSERT_EQ(cProjSetAssembler("MASM IA32"), 0);
    // Rebuilds the filters so the new assembler setting takes effect on them.
    filterDbRead();
    ASSERT_NE(filterLookup("Sections"), nullptr);
    ASSERT_NE(filterLookup("Functions (assembly)"), nullptr);
    // With an assembler set, "Functions" becomes a plain kind list with no options, and the C/C++
    // functions are listed under "Functions (c/c++)".
    EXPECT_EQ(filterOptions(filterLookup("Functions"), nullptr), nullptr) << "plain kind list";
    EXPECT_EQ(expand("Functions (c/c++)"), (std::vector<std::string>{"f", "g", "h", "main", "unused"}));
}

TEST_F(FilterDb, OptionsChangeTreeOrderAndNames) {
    writeProgram();
    // Looked up in lower case, yet it finds the "Classes" filter that later checks compare
    // against.
    KdbFilter* classes = filterLookup("classes");
    ASSERT_NE(classes, nullptr);
    int value = -1;
    // Returns 0 on success; the option starts off.
    ASSERT_EQ(filterOptionGetBool(classes, "show as tree", &value), 0);
    EXPECT_EQ(value, 0);

    // As a tree by "::", a name nested below a common prefix comes first.
    EXPECT_EQ(filterOptionSetBool(classes, "show as tree", 1), 0);
    // With "::" as separator, ns::Shape::Inner sits below ns::Shape and is listed before it; Base,
    // with no prefix, comes last.
    EXPECT_EQ(expand(classes), (std::vector<std::string>{"ns::Shape::Inner", "ns::Shape", "Base"}));
    const char* separator = nullptr;
    EXPECT_EQ(filterTree(classes, &separator), FILTER_TREE_SEPARATOR);
    EXPECT_STREQ(separator, "::");

    // Flat again, then short names: each change discards the expansion.
    EXPECT_EQ(filterOptionSetBool(classes, "show as tree", 0), 0);
    // Flat order is plain sorted long names again, so turning the option off leaves no tree order
    // behind.
    EXPECT_EQ(expand(classes), (std::vector<std::string>{"Base", "ns::Shape", "ns::Shape::Inner"}));
    EXPECT_EQ(filterOptionSetBool(classes, "show fullname", 0), 0);
    // Short names sort as Base, Inner, Shape, which differs from the long-name order.
    EXPECT_EQ(expand(classes), (std::vector<std::string>{"Base", "Inner", "Shape"}));
    EXPECT_EQ(filterTree(classes, nullptr), FILTER_TREE_FLAT);

    // Options that do not exist or have another type.
    EXPECT_EQ(filterOptionSetBool(classes, "show nothing", 1), 1);
    EXPECT_EQ(filterOptionGetInt(classes, "show fullname", &value), 1);
    EXPECT_EQ(filterOptionSetChoice(classes, "show fullname", "yes"), 1);
    int type = 0;
    EXPECT_EQ(filterOptionType(classes, "show fullname", &type), 0);
    EXPECT_EQ(type, FILTER_OPTION_BOOL);
    int optionCount = 0;
    // The class filter has exactly these two options, fullname first.
    char** options = filterOptions(classes, &optionCount);
    ASSERT_EQ(optionCount, 2);
    EXPECT_STREQ(options[0], "show fullname");
    EXPECT_STREQ(options[1], "show as tree");

    // "Files Tree" has no tree option: it stays a path tree of relative names.
    KdbFilter* tree = filterLookup("Files Tree");
    // It has no options at all, yet its tree kind is fixed to paths and it ignores case.
    EXPECT_EQ(filterOptions(tree, nullptr), nullptr);
    EXPECT_EQ(filterTree(tree, nullptr), FILTER_TREE_PATH);
    EXPECT_TRUE(filterIgnoreCase(tree));

    // Enumerators are placed under their parent.
    KdbFilter* enumerators = filterLookup("Enumerators");
    KdbEntity** items = nullptr;
    // filterExpand returns the count, here one enumerator; names and count may be passed as null.
    ASSERT_EQ(filterExpand(enumerators, &items, nullptr, nullptr, nullptr), 1);
    // The path is the enumerator's parent Color; macros have no parent, hence no path.
    EXPECT_STREQ(filterItemPath(enumerators, items[0]), "Color");
    EXPECT_TRUE(filterHasPath(enumerators));
    EXPECT_FALSE(filterHasPath(filterLookup("Macros")));

    // A title that exists already is refused and the filter kept.
    EXPECT_EQ(filterNew("C++", "Classes", 0), nullptr);
    EXPECT_EQ(filterLookup("Classes"), classes);
    KdbFilter* mine = filterNew("C++", "Counters", 0);
    ASSERT_NE(mine, nullptr);
    // filterSetMode returns the filter, so the calls chain; the kind text "c object" takes both
    // object kinds, the global counter and the static s_local.
    filterSetKinds(filterSetMode(mine, FILTER_MODE_NONE), "c object");
    EXPECT_EQ(expand(mine), (std::vector<std::string>{"counter", "s_local"}));
    // A kind text that names no kind selects nothing.
    filterSetKinds(mine, "c nonesuch");
    EXPECT_TRUE(expand(mine).empty());

    // Progress runs from 0 to 1 without going back.
    static std::vector<float> fractions;
    fractions.clear();
    // Reset so that this expansion is made again and reports its progress from 0 to 1.
    filterReset(classes);
    filterExpand(classes, nullptr, nullptr, nullptr, [](float f) { fractions.push_back(f); });
    ASSERT_FALSE(fractions.empty());
    EXPECT_EQ(fractions.front(), 0.0f);
    EXPECT_EQ(fractions.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));

    // Everything is safe on NULL.
    EXPECT_EQ(filterExpand(nullptr, &items, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(filterSetKinds(nullptr, "c"), nullptr);
    EXPECT_EQ(filterName(nullptr), nullptr);
}

TEST_F(FilterDb, AnalysisAndCaseFlagDropTheFilters) {
    writeProgram();
    KdbFilter** filters = nullptr;
    int count = 0;
    // First build, with case flag 0.
    filterList(&filters, &count, 0);
    KdbFilter* mine = filterNew("C++", "Mine", 0);
    ASSERT_NE(mine, nullptr);
    // A different case flag rebuilds the filters, dropping the one just made.
    filterList(&filters, &count, 1);  // another case flag: built afresh
    EXPECT_EQ(filterLookup("Mine"), nullptr);
    // Under flag 1, "Functions" compares case, while "Files" still ignores it.
    EXPECT_FALSE(filterIgnoreCase(filterLookup("Functions")));
    EXPECT_TRUE(filterIgnoreCase(filterLookup("Files")));
    // The title is free again, so filterNew succeeds.
    ASSERT_NE(filterNew("C++", "Mine", 0), nullptr);
    // An empty analysis pass is enough to drop the filters.
    ASSERT_EQ(kdbAnalyzeBegin(), 0);
    EXPECT_EQ(kdbAnalyzeEnd(), 0);
    EXPECT_EQ(filterLookup("Mine"), nullptr) << "an analysis pass drops the filters";
    // With no database open, filterList gives a null array and a count of 0.
    kdbDbClose();
    filterList(&filters, &count, 0);
    EXPECT_EQ(filters, nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(FilterDb, CategoriesColourIdentifiers) {
    writeProgram();
    char** names = nullptr;
    // Categories returns the count and fills an array that ends with a null entry; here it holds
    // the six C/C++ categories in alphabetical order.
    int n = Categories(&names);
    std::vector<std::string> got(names, names + n);
    EXPECT_EQ(got, (std::vector<std::string>{"Class Names", "Enumerator Names", "Function Names",
                                             "Macro Names", "Namespace Names", "Type Names"}));
    EXPECT_EQ(names[n], nullptr);

    KdbEntity* file = kdbLookupFile(path("src/a.c").c_str());
    ASSERT_NE(file, nullptr);
    // Categories are looked up per file, by identifier text and by the line and column of a
    // reference written from that file; f at (30, 2) is main's call.
    EntityCategories colours(file);
    EXPECT_STREQ(colours.CategoryAt("f", 30, 2), "Function Names");
    EXPECT_STREQ(colours.CategoryAt("MAX", 34, 9), "Macro Names");
    EXPECT_STREQ(colours.CategoryAt("Size", 35, 2), "Type Names");
    EXPECT_STREQ(colours.CategoryAt("Base", 36, 20), "Class Names");
    // counter is used at (33, 2), but objects have no category.
    EXPECT_EQ(colours.CategoryAt("counter", 33, 2), nullptr) << "objects have no category";
    EXPECT_EQ(colours.CategoryAt("nowhere", 30, 2), nullptr) << "no such entity";
    // A text that is not an identifier gives null, as does a null text.
    EXPECT_EQ(colours.CategoryAt("9f", 30, 2), nullptr);
    EXPECT_EQ(colours.CategoryAt(nullptr, 30, 2), nullptr);
}

// The switch is read before main: the test runs itself again with it set.
TEST_F(FilterDb, ColouringSwitchedOffAtStart) {
    // The switch is read before main, so setting it in this process would come too late. The test
    // forks; the child sets the variable and re-executes the test binary with only this test
    // selected, and the parent passes when the child exits with 0.
    if (!getenv("VLT_DISABLE_ENTITY_SYNTAX_HIGHLIGHT")) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("VLT_DISABLE_ENTITY_SYNTAX_HIGHLIGHT", "1", 1);
            execl("/proc/self/exe", "kdb_tests", "--gtest_filter=FilterDb.ColouringSwitchedOffAtStart",
                  static_cast<char*>(nullptr));
            // Reached only when execl fails; _exit ends the child without running the copied
            // process's exit handlers or flushing its stdio.
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The parent's part ends here; the checks below run only in the child.
        return;
    }
    writeProgram();
    // A sentinel pointer that no real array has, so any write by Categories would show.
    char** names = reinterpret_cast<char**>(this);
    // Switched off, Categories reports 0, leaves names untouched, and no identifier gets a
    // category.
    EXPECT_EQ(Categories(&names), 0);
    EXPECT_EQ(names, reinterpret_cast<char**>(this)) << "left alone";
    EntityCategories colours(kdbLookupFile(path("src/a.c").c_str()));
    EXPECT_EQ(colours.CategoryAt("f", 30, 2), nullptr);
}

TEST_F(FilterDb, MultiLanguageDatabasesPrefixTitles) {
    const std::string db = path("m.kdc");
    // A multi-language database of two language bits, created and listed without writing any
    // entity.
    ASSERT_EQ(kdbDbCreateMultiLanguage(db.c_str(), 1 | 2, 0), 0);
    KdbFilter** filters = nullptr;
    int count = 0;
    filterList(&filters, &count, 0);
    ASSERT_GE(count, 4);
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i) titles.emplace_back(filterName(filters[i]));
    // The first four titles are the shared ones, without prefix; titles of one language carry its
    // name, so "Root Calls" appears only as "C++ Root Calls".
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 4),
              (std::vector<std::string>{"Files", "Files Tree", "Functions", "Types"}));
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Ada Root Withs"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "C++ Root Calls"), titles.end());
    EXPECT_EQ(std::find(titles.begin(), titles.end(), "Root Calls"), titles.end());
    EXPECT_NE(filterLookup("C++ Classes"), nullptr);
    // Classes exist only under the prefixed title.
    EXPECT_EQ(filterLookup("Classes"), nullptr);

    char** names = nullptr;
    int n = Categories(&names);
    std::vector<std::string> got(names, names + n);
    EXPECT_EQ(std::count(got.begin(), got.end(), "Type Names"), 1);
    // The languages' categories are merged: 3 + 6 - 1 shared "Type Names" = 8.
    EXPECT_EQ(got.size(), 8u) << "Ada's three and C/C++'s six, Type Names shared";
}

}  // namespace
