// Sections of the PL/M information view (tag "Plm").
#include "infoview/infoview.h"

#include "kdb/model/kdb_info.h"

namespace {

const InfoSectionRow kSections[] = {
    {"Based On", 0, 0, 0, 0},
    {"Called By", 554, 1, 0, 1},
    {"Calls", 554, 1, 0, 1},
    {"Declared In", 2, 0, 0, 0},
    {"Defined As", 0, 0, 0, 0},
    {"Defined In", 2, 0, 0, 0},
    {"Fullname", 0, 0, 0, 0},
    {"Includebys", 4194848, 1, 0, 1},
    {"Includes", 4194848, 1, 0, 1},
    {"Members", 0, 0, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Module Local", 0, 0, 0, 0},
    {"Module Public", 0, 0, 0, 0},
    {"Parameters", 0, 1, 1, 0},
    {"Macro Local", 4194848, 1, 0, 0},
    {"Label Local", 0, 0, 0, 0},
    {"Label Public", 0, 0, 0, 0},
    {"Procedure Local", 0, 0, 0, 0},
    {"Procedure Public", 0, 0, 0, 0},
    {"Variable Local", 0, 0, 0, 0},
    {"Variable Public", 0, 0, 0, 0},
    {"References", 4195354, 1, 0, 0},
    {"Title", 2, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
};

}  // namespace

// Root callback bound to the language's kinds. The view's section builders
// are not part of this program yet, so its entities show no sections.
InfoField** plminfoRoot(InfoField*) { return nullptr; }

void plminfoInit() {
    infoBindKinds("plm", plminfoRoot);
    infoRegisterSections("Plm", kSections, static_cast<int>(sizeof kSections / sizeof kSections[0]));
}
