// Databases of the languages no analyzer writes (PL/M, Java, Fortran, C#,
// Jovial) for view tests: files of entities and references named by text,
// kinds by their long names, written through the analysis writer; and the
// printed tree of one section of an entity's view.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "infoview/infoview.h"
#include "infoview/infoview_common.h"
#include "infoview/view_db.h"
#include "kdb/model/kdb_info.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/write/kdb_writer.h"

struct LangEnt {
    const char* key;   // long name, also the fixture's key
    const char* name;  // short name
    const char* kind;  // long kind name without the language ("Method Public Member")
    const char* type;
    const char* parent;
};
struct LangRef {
    const char* from;
    const char* to;
    const char* kind;  // long reference kind name without the language
    int line;
};
struct LangText {
    const char* entity;
    int option;
    const char* text;
};
struct LangFile {
    const char* name;
    const char* kind;
    bool system;
    std::vector<LangEnt> entities;
    std::vector<LangRef> refs;
    std::vector<LangText> texts = {};
    int dialect = 0;  // 0: the database's
};

class LangViewTest : public ViewDbTest {
protected:
    // The kind id of "<language> <name>", else of the name itself as a long
    // kind name; 0 (and a test failure) when there is none.
    static int KindId(const std::string& language, const std::string& name) {
        static std::map<std::string, int> ids;
        if (ids.empty()) {
            for (auto* list : {kdb_kListEntity, kdb_kListReference}) {
                int* kinds = nullptr;
                const int n = list(&kinds);
                for (int i = 0; i < n; ++i) ids[kdbKindLongname(kinds[i])] = kinds[i];
                kdbListKindFree(kinds);
            }
        }
        for (const std::string& longname : {language + " " + name, name})
            if (auto found = ids.find(longname); found != ids.end()) return found->second;
        ADD_FAILURE() << "no kind " << name;
        return 0;
    }
    // Writes the files; an entity's long name is also its unique name, so
    // that its records in several files are one entity.
    void Write(const char* language, int dialect, const std::vector<LangFile>& files) {
        CreateDb(
            [&] {
                for (const LangFile& file : files) {
                    const std::string path = dir_ + "/" + file.name;
                    const int kind = KindId(language, file.kind);
                    const int fileDialect = file.dialect ? file.dialect : dialect;
                    std::map<std::string, KdbWEntity*> handles;
                    handles[file.name] =
                        file.system
                            ? kdbWriteFileBeginSystem(file.name, path.c_str(), kind, fileDialect,
                                                      nullptr)
                            : kdbWriteFileBegin(path.c_str(), nullptr, kind, fileDialect, nullptr);
                    for (const LangEnt& e : file.entities)
                        handles[e.key] = kdbWriteEntity(
                            e.name, e.key, e.key, e.type, KindId(language, e.kind),
                            e.parent ? handles.at(e.parent) : nullptr);
                    for (const LangRef& r : file.refs)
                        kdbWriteReference(handles.at(r.from), handles.at(r.to),
                                          KindId(language, r.kind), r.line, 1, nullptr, 0);
                    for (const LangText& t : file.texts)
                        kdbWriteFreetext(handles.at(t.entity), t.option, t.text);
                    ASSERT_EQ(file.system ? kdbWriteFileEndSystem() : kdbWriteFileEnd(), 0);
                }
            },
            dialect);
    }
    // The printed tree of the section (by key) of the entity's view, or of
    // the whole view without a key; "" when the view lacks the section.
    static std::string Show(const std::string& entity, const char* key, bool full = false) {
        KdbEntity* e = Find(entity);
        EXPECT_NE(e, nullptr) << entity;
        InfoView* view = e ? infoView(e) : nullptr;
        EXPECT_NE(view, nullptr) << entity;
        if (!view) return {};
        std::string text;
        InfoField** sections = nullptr;
        const int n = infoViewSections(view, &sections);
        for (int i = 0; i < n; ++i)
            if (!key || (infoFieldSectionName(sections[i]) &&
                         std::string(key) == infoFieldSectionName(sections[i])))
                infoWalkFields(&sections[i], 1, 0, full, &text);
        infoViewDestroy(view);
        return text;
    }
    // The fully unfolded trees of every entity's view, one after the other:
    // the walk ends only when every unfolding does.
    static std::string WalkEveryView() {
        KdbEntity** all = nullptr;
        int count = 0;
        kdbListEntity(&all, &count);
        std::string text;
        for (int i = 0; i < count; ++i) {
            InfoView* view = all[i] ? infoView(all[i]) : nullptr;
            if (!view) continue;
            text += infoViewText(view, true);
            infoViewDestroy(view);
        }
        return text;
    }
    struct Case {
        const char* entity;
        const char* section;
        bool full;
        const char* tree;
    };
    static void Check(std::initializer_list<Case> cases) {
        for (const Case& c : cases)
            EXPECT_EQ(Show(c.entity, c.section, c.full), c.tree) << c.entity << " " << c.section;
    }
};
