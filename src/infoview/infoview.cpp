/*
 * Registers every language's information view once per process, starting from a namespace-scope
 * initialiser before main, and loops a language's section rows into the engine.
 */
#include "infoview/infoview.h"

#include "kdb/model/kdb_info.h"

void infoRegisterSections(const char* language, const InfoSectionRow* rows, int count) {
    for (int i = 0; i < count; ++i)
        infoSectionRegister(language, rows[i].title, rows[i].flags, rows[i].list, rows[i].level,
                            rows[i].graph);
}

int infoRegisterViews() {
    static bool done = false;
    if (done) return 1;
    // The flag is set before the inits run, so any call made while they run returns 1 at once.
    done = true;
    adainfoInit();
    cinfoInit();
    csinfoInit();
    ftninfoInit();
    javainfoInit();
    jovinfoInit();
    pasinfoInit();
    plminfoInit();
    return 1;
}

namespace {
// Registration before the program's main entry.
[[maybe_unused]] const int registered = infoRegisterViews();
}  // namespace
