// Sections of the Fortran information view (tag "Ftn").
#include "infoview/infoview.h"

#include "kdb/model/kdb_info.h"

namespace {

const InfoSectionRow kSections[] = {
    {"Arguments", 0, 1, 1, 0},
    {"Blocks", 512, 1, 0, 0},
    {"Block Variables", 512, 1, 0, 0},
    {"Called By", 680, 1, 0, 1},
    {"Calls", 680, 1, 0, 1},
    {"Components", 512, 1, 0, 0},
    {"Equivalences", 544, 1, 0, 0},
    {"Fullname", 0, 0, 0, 0},
    {"Includes", 544, 1, 0, 1},
    {"Interfaces", 544, 1, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Modules", 544, 1, 0, 0},
    {"Namelist Elements", 544, 1, 0, 0},
    {"Private", 0, 1, 0, 0},
    {"Private Subprograms", 648, 1, 0, 0},
    {"Private Types", 512, 1, 0, 0},
    {"Private Variables", 512, 1, 0, 0},
    {"Public", 0, 1, 0, 0},
    {"Public Subprograms", 648, 1, 0, 0},
    {"Public Types", 512, 1, 0, 0},
    {"Public Variables", 512, 1, 0, 0},
    {"References", 4195480, 1, 0, 0},
    {"Subprograms", 680, 1, 0, 0},
    {"Title", 0, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
    {"Types", 544, 1, 0, 0},
    {"Usedby", 544, 1, 0, 0},
    {"Uses", 544, 1, 0, 0},
    {"Variables", 544, 1, 0, 0},
};

}  // namespace

// Root callback bound to the language's kinds. The view's section builders
// are not part of this program yet, so its entities show no sections.
InfoField** ftninfoRoot(InfoField*) { return nullptr; }

void ftninfoInit() {
    infoBindKinds("fortran", ftninfoRoot);
    infoRegisterSections("Ftn", kSections, static_cast<int>(sizeof kSections / sizeof kSections[0]));
}
