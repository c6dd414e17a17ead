// Sections of the Jovial information view (tag "Jovial"). "Metrics" is
// registered although the view shows no metrics: its key and option values
// exist like every other section's.
#include "infoview/infoview.h"

#include "kdb/model/kdb_info.h"

namespace {

const InfoSectionRow kSections[] = {
    {"Accesses", 544, 1, 0, 0},
    {"Called By", 554, 1, 0, 1},
    {"Calls", 554, 1, 0, 1},
    {"Contents", 5152, 1, 0, 0},
    {"Copy", 546, 1, 0, 0},
    {"Copy By", 546, 1, 0, 0},
    {"Defined As", 0, 0, 0, 0},
    {"Defined In", 2, 0, 0, 0},
    {"External", 0, 1, 0, 0},
    {"External Constants", 5152, 1, 0, 0},
    {"External Macros", 1056, 1, 0, 0},
    {"External Subroutines", 9256, 1, 0, 0},
    {"External Types", 5152, 1, 0, 0},
    {"External Variables", 5152, 1, 0, 0},
    {"Like", 546, 1, 0, 0},
    {"Local", 0, 1, 0, 0},
    {"Local Constants", 5152, 1, 0, 0},
    {"Local Subroutines", 9256, 1, 0, 0},
    {"Local Types", 5152, 1, 0, 0},
    {"Local Variables", 5152, 1, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Overlays", 544, 1, 0, 0},
    {"Parameters", 0, 1, 1, 0},
    {"Parameters Input", 4096, 1, 1, 0},
    {"Parameters Output", 4096, 1, 1, 0},
    {"References", 4195354, 1, 0, 0},
    {"Return Type", 0, 0, 0, 0},
    {"Title", 2, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
};

}  // namespace

// Root callback bound to the language's kinds. The view's section builders
// are not part of this program yet, so its entities show no sections.
InfoField** jovinfoRoot(InfoField*) { return nullptr; }

void jovinfoInit() {
    infoBindKinds("jovial", jovinfoRoot);
    infoRegisterSections("Jovial", kSections,
                         static_cast<int>(sizeof kSections / sizeof kSections[0]));
}
