// Sections of the Pascal information view (tag "Pascal").
#include "infoview/infoview.h"

#include "kdb/model/kdb_info.h"

namespace {

const InfoSectionRow kSections[] = {
    {"Ancestor", 0, 1, 0, 0},
    {"Called By", 554, 1, 0, 1},
    {"Calls", 554, 1, 0, 1},
    {"Columns", 512, 1, 0, 0},
    {"Compilation Units", 512, 1, 0, 0},
    {"Contains", 544, 1, 0, 0},
    {"Defined In", 2, 0, 0, 0},
    {"Enumerators", 4194848, 1, 0, 0},
    {"Extended By", 34, 0, 0, 1},
    {"Extends", 34, 0, 0, 1},
    {"Fields", 5152, 1, 0, 0},
    {"Globals", 0, 1, 0, 0},
    {"Global Constants", 544, 1, 0, 0},
    {"Global Routines", 680, 1, 0, 0},
    {"Global Types", 8736, 1, 0, 0},
    {"Global Variables", 8736, 1, 0, 0},
    {"Helper Classes", 546, 1, 0, 0},
    {"Helper For", 2, 1, 0, 0},
    {"Implemented By", 546, 0, 0, 0},
    {"Implements", 546, 0, 0, 0},
    {"Inherited By", 544, 1, 0, 0},
    {"Inherits", 544, 1, 0, 0},
    {"Locals", 0, 1, 0, 0},
    {"Local Constants", 544, 1, 0, 0},
    {"Local Routines", 680, 1, 0, 0},
    {"Local Types", 8736, 1, 0, 0},
    {"Local Variables", 8736, 1, 0, 0},
    {"Members", 0, 1, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Overrides", 513, 1, 0, 0},
    {"Overridden By", 513, 1, 0, 0},
    {"Parameters", 4096, 1, 1, 0},
    {"Private", 0, 1, 0, 0},
    {"Private Fields", 5152, 1, 0, 0},
    {"Private Methods", 680, 1, 0, 0},
    {"Private Properties", 5152, 1, 0, 0},
    {"Protected", 0, 1, 0, 0},
    {"Protected Fields", 5152, 1, 0, 0},
    {"Protected Methods", 680, 1, 0, 0},
    {"Protected Properties", 5152, 1, 0, 0},
    {"Public", 0, 1, 0, 0},
    {"Public Fields", 5152, 1, 0, 0},
    {"Public Methods", 680, 1, 0, 0},
    {"Public Properties", 5152, 1, 0, 0},
    {"Published", 0, 1, 0, 0},
    {"Published Fields", 5152, 1, 0, 0},
    {"Published Methods", 680, 1, 0, 0},
    {"Published Properties", 5152, 1, 0, 0},
    {"References", 4195354, 1, 0, 0},
    {"Return Type", 0, 0, 0, 0},
    {"Title", 0, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
    {"Used By", 544, 1, 0, 0},
    {"Uses", 544, 1, 0, 0},
    {"Value", 0, 0, 0, 0},
};

}  // namespace

// Root callback bound to the language's kinds. The view's section builders
// are not part of this program yet, so its entities show no sections.
InfoField** pasinfoRoot(InfoField*) { return nullptr; }

void pasinfoInit() {
    infoBindKinds("pascal", pasinfoRoot);
    infoRegisterSections("Pascal", kSections,
                         static_cast<int>(sizeof kSections / sizeof kSections[0]));
}
