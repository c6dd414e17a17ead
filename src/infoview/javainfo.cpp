// Sections of the Java information view (tag "Java").
#include "infoview/infoview.h"

#include "kdb/model/kdb_info.h"

namespace {

const InfoSectionRow kSections[] = {
    {"Called By", 16938, 1, 0, 1},
    {"Calls", 16938, 1, 0, 1},
    {"Classes", 512, 1, 0, 0},
    {"Contains", 512, 1, 0, 0},
    {"Couples", 0, 1, 0, 0},
    {"Default", 0, 1, 0, 0},
    {"Default Classes", 512, 1, 0, 0},
    {"Default Interfaces", 512, 1, 0, 0},
    {"Default Methods", 648, 1, 0, 0},
    {"Default Variables", 4608, 1, 0, 0},
    {"Defined In", 2, 0, 0, 0},
    {"Extended By", 34, 0, 0, 1},
    {"Extends", 34, 0, 0, 1},
    {"Implemented By", 546, 0, 0, 0},
    {"Implements", 546, 0, 0, 0},
    {"Imported By", 546, 1, 0, 0},
    {"Imports", 546, 1, 0, 0},
    {"Interfaces", 512, 1, 0, 0},
    {"Members", 0, 1, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Overrides", 545, 1, 0, 0},
    {"Overridden By", 545, 1, 0, 0},
    {"Package", 2, 1, 0, 0},
    {"Parameters", 4096, 1, 1, 0},
    {"Private", 0, 1, 0, 0},
    {"Private Classes", 512, 1, 0, 0},
    {"Private Interfaces", 512, 1, 0, 0},
    {"Private Methods", 648, 1, 0, 0},
    {"Private Variables", 4608, 1, 0, 0},
    {"Protected", 0, 1, 0, 0},
    {"Protected Classes", 512, 1, 0, 0},
    {"Protected Interfaces", 512, 1, 0, 0},
    {"Protected Methods", 648, 1, 0, 0},
    {"Protected Variables", 4608, 1, 0, 0},
    {"Public", 0, 1, 0, 0},
    {"Public Classes", 512, 1, 0, 0},
    {"Public Interfaces", 512, 1, 0, 0},
    {"Public Methods", 648, 1, 0, 0},
    {"Public Variables", 4608, 1, 0, 0},
    {"References", 4195354, 1, 0, 0},
    {"Return Type", 0, 0, 0, 0},
    {"Throws", 514, 1, 0, 0},
    {"Title", 1, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
    {"Variables", 4608, 1, 0, 0},
};

}  // namespace

// Root callback bound to the language's kinds. The view's section builders
// are not part of this program yet, so its entities show no sections.
InfoField** javainfoRoot(InfoField*) { return nullptr; }

void javainfoInit() {
    infoBindKinds("java", javainfoRoot);
    infoRegisterSections("Java", kSections, static_cast<int>(sizeof kSections / sizeof kSections[0]));
}
