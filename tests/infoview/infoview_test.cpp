// The registered sections of the eight language views, and views built over
// a real database written through the analysis writer: kind bindings, the
// order of the sections a builder gives, and the per-view reference caches.
#include "infoview/infoview.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "infoview/view_db.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_info.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/store/kdb_store.h"
#include "kdb/write/kdb_writer.h"
#include "lang/lang_profiles.h"
#include "util/containers/ls.h"

namespace {

// Options of a registered section with their default texts.
std::vector<std::string> options(const char* fullName) {
    // Each option is rendered as "name=default". A text default wins over the integer one, and the
    // integer default shows as "on" when nonzero and "off" when zero. For example, Sort with text
    // "Name" gives "Sort=Name", and Parameter with no text and 0 gives "Parameter=off". The order
    // of the returned vector is the order in which infoSectionOptions lists the names.
    char** names = nullptr;
    int n = infoSectionOptions(fullName, &names);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        const char* text = nullptr;
        int index = -1;
        infoSectionOptionDefaultText(fullName, names[i], &text);
        infoSectionOptionDefault(fullName, names[i], &index);
        out.push_back(std::string(names[i]) + "=" + (text ? text : index ? "on" : "off"));
    }
    return out;
}

// The second infoRegisterViews call must also return 1, so a repeated registration is accepted.
// The header totals below are then the totals of a single registration, with no duplicates.
TEST(InfoViews, EveryLanguageRegistersItsSections) {
    EXPECT_EQ(infoRegisterViews(), 1);
    EXPECT_EQ(infoRegisterViews(), 1) << "runs once";
    char** headers = nullptr;
    int count = 0;
    infoHeaderList(&headers, &count);
    std::map<std::string, int> perTag;
    for (int i = 0; i < count; ++i) {
        const std::string key = headers[i];
        // The tag is the key up to its first space, so "c# Internal Protected Methods" counts
        // under "c#". A key without a space has find return npos and counts under the whole key.
        perTag[key.substr(0, key.find(' '))]++;
    }
    EXPECT_EQ(perTag["Ada"], 55);
    EXPECT_EQ(perTag["C++"], 65);
    EXPECT_EQ(perTag["c#"], 55);
    EXPECT_EQ(perTag["Ftn"], 29);
    EXPECT_EQ(perTag["Java"], 45);
    EXPECT_EQ(perTag["Jovial"], 29);
    EXPECT_EQ(perTag["Pascal"], 55);
    EXPECT_EQ(perTag["Plm"], 24);

    // Each expected vector fixes both the set of options and the order in which the registry
    // reports them. A reordered registration fails even if every default is right.
    EXPECT_EQ(options("C++ Calls"),
              (std::vector<std::string>{"Fullname=off", "Parameter=off", "Reference=Simple",
                                        "Return Type=off", "Sort=Name", "Defn File=None",
                                        "Filename=Short"}));
    EXPECT_EQ(options("Ada References"),
              (std::vector<std::string>{"Fullname=off", "Parameter=off", "Reference=Full",
                                        "Return Type=off", "Sort=File", "Dot Ref=off",
                                        "Filename=Short"}));
    EXPECT_EQ(options("c# Internal Protected Methods"),
              (std::vector<std::string>{"Parameter=off", "Return Type=off", "Sort=Name"}));
    EXPECT_EQ(options("C++ Enumerators"),
              (std::vector<std::string>{"Reference=Simple", "Sort=Name", "Filename=Short",
                                        "Value=Decimal"}));
    // A count of 0 means the section is registered without options, and -1 means the name is not
    // registered at all. A null names pointer is passed because only the count is checked.
    EXPECT_EQ(infoSectionOptions("Jovial Metrics", nullptr), 0);
    EXPECT_EQ(infoSectionOptions("Ftn Return Type", nullptr), -1) << "used but not registered";
    EXPECT_EQ(infoSectionLevel("C++ Parameters"), 1);
    EXPECT_EQ(infoSectionLevel("Ada Priority"), 1);
    EXPECT_EQ(infoSectionEnabled("Pascal Extends"), 0);
}

// C kinds used below.
constexpr int kCodeFile = 260, kFunction = 263, kGlobalObject = 273;
constexpr int kCall = 519, kDefine = 533;

// This is global because testRoot is a plain function pointer handed to infoBindKinds and cannot
// capture state. It records the reference list each section saw, and is cleared before testRoot is
// called directly.
std::vector<KdbReference**> seenRefs;

// A root builder in the shape the views have: sections in a fixed order,
// each asking the view's reference caches.
InfoField** testRoot(InfoField* root) {
    // The four sections are made in a fixed order under root, and each section's entity reference
    // list is recorded as it is made. The Ls list becomes the returned array, which the caller
    // releases with infoFieldFreeList.
    Ls* list = nullptr;
    for (const char* key : {"C++ Title", "C++ Calls", "C++ Called By", "C++ References"}) {
        InfoField* section = infoFieldSection(key, root, nullptr);
        seenRefs.push_back(infoFieldEntityRefs(section));
        infoFieldsAdd(&list, section);
    }
    return infoFieldsList(list);
}

class InfoViewDb : public ViewDbTest {
protected:
    void SetUp() override {
        CreateDb([this] {
            const std::string path = dir_ + "/a.c";
            KdbWEntity* a =
                kdbWriteFileBegin(path.c_str(), nullptr, kCodeFile, kDialectCpp, nullptr);
            KdbWEntity* f = kdbWriteEntity("f", "f", nullptr, "int", kFunction, nullptr);
            KdbWEntity* main = kdbWriteEntity("main", "main", nullptr, "int", kFunction, nullptr);
            KdbWEntity* g = kdbWriteEntity("g", "g", nullptr, "int", kGlobalObject, nullptr);
            kdbWriteReference(a, f, kDefine, 1, 4, nullptr, 0);
            kdbWriteReference(a, main, kDefine, 3, 4, nullptr, 0);
            kdbWriteReference(a, g, kDefine, 5, 4, nullptr, 0);
            kdbWriteReference(main, f, kCall, 4, 2, nullptr, 0);
            ASSERT_EQ(kdbWriteFileEnd(), 0);
        });
    }
    static KdbEntity* find(const char* name) { return Find(name); }
};

// Rebinding "c function", alone or in a list, must leave the earlier binding in place.
// infoViewHasKind being true for main and g shows that both the function and object kinds still
// have a builder.
TEST_F(InfoViewDb, EveryKindKeepsItsFirstBindingAndFieldsShareTheViewCaches) {
    infoBindKinds("c function", testRoot);  // ignored: the C view bound it first
    infoBindKinds("c function,c object", nullptr);  // ignored
    KdbEntity* main = find("main");
    KdbEntity* g = find("g");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(infoViewHasKind(main));
    EXPECT_TRUE(infoViewHasKind(g));

    InfoView* view = infoView(main);
    ASSERT_NE(view, nullptr);
    InfoField** viewSections = nullptr;
    ASSERT_GE(infoViewSections(view, &viewSections), 2);
    EXPECT_STREQ(infoFieldSectionName(viewSections[0]), "C++ Title") << "the C view's root";

    // Fields of a root builder in the view's shape, made under the view's root.
    seenRefs.clear();
    // The fields are built under the parent of the view's first section, that is, under the view's
    // own root. This is what lets them reach the same per-view caches as the real sections.
    InfoField** sections = testRoot(infoFieldParent(viewSections[0]));
    std::vector<std::string> keys;
    for (int i = 0; i < 4; ++i) keys.emplace_back(infoFieldSectionName(sections[i]));
    EXPECT_EQ(keys, (std::vector<std::string>{"C++ Title", "C++ Calls", "C++ Called By",
                                              "C++ References"}));
    // These options are the registered defaults read through the fields: Sort=Name for C++ Calls,
    // as the options test also lists, and full references for C++ References. The entity of the
    // Title field is the view's entity, main.
    EXPECT_EQ(infoOptionSort(sections[1]), INFO_SORT_NAME);
    EXPECT_EQ(infoOptionReferenceFull(sections[3]), 1);
    EXPECT_EQ(infoFieldEntity(sections[0], 1), main);

    // One reference list per entity and view, shared by every field.
    ASSERT_EQ(seenRefs.size(), 4u);
    ASSERT_NE(seenRefs[0], nullptr);
    for (KdbReference** refs : seenRefs) EXPECT_EQ(refs, seenRefs[0]);
    KdbReference** direct = nullptr;
    int n = infoViewEntityRefs(sections[2], main, &direct);
    EXPECT_EQ(direct, seenRefs[0]);
    bool calls = false;
    for (int i = 0; i < n; ++i)
        calls = calls || (direct[i]->kind == kCall && direct[i]->entity == find("f"));
    EXPECT_TRUE(calls);
    // File references are filled only for a file entity, so a field about main gets null.
    EXPECT_EQ(infoFieldFileRefs(sections[0]), nullptr) << "a function is not a file";

    // The file's references come from the other cache.
    KdbEntity* file = nullptr;
    KdbEntity** all = nullptr;
    int count = 0;
    kdb_elList(&all, &count);
    // The scan keeps the last code-file entity it meets, and the fixture writes only a.c.
    for (int i = 0; i < count; ++i)
        if (kdb_eKind(all[i]) == kCodeFile) file = all[i];
    ASSERT_NE(file, nullptr);
    // Pointing a child field at the file switches it to the file cache. That list is
    // null-terminated and holds at least the three definitions and the call. Asking a second time
    // must return the same pointer, showing the list is cached per view rather than rebuilt.
    InfoField* entry = infoFieldChild(sections[3]);
    infoFieldSetEntity(entry, file);
    KdbReference** inFile = infoFieldFileRefs(entry);
    ASSERT_NE(inFile, nullptr);
    int located = 0;
    while (inFile[located]) ++located;
    EXPECT_GE(located, 4);
    EXPECT_EQ(infoFieldFileRefs(entry), inFile);
    // The sections are freed before the view they hang under is destroyed.
    infoFieldFreeList(sections);
    infoViewDestroy(view);
}

}  // namespace
