// Sections of the Ada information view (tag "Ada").
#include "infoview/infoview.h"

#include "kdb/model/kdb_info.h"

namespace {

const InfoSectionRow kSections[] = {
    {"Called By", 682, 1, 0, 1},
    {"Calls", 682, 1, 0, 1},
    {"Children", 552, 1, 0, 0},
    {"Components", 544, 1, 0, 0},
    {"Derived Types", 34, 1, 0, 0},
    {"Entries", 544, 1, 0, 0},
    {"Enumeration Literals", 544, 1, 0, 0},
    {"Formal Parameters", 0, 1, 0, 0},
    {"Fullname", 0, 0, 0, 0},
    {"Global Constants", 4640, 1, 0, 0},
    {"Global Exceptions", 544, 1, 0, 0},
    {"Global Objects", 4640, 1, 0, 0},
    {"Global Objects Used", 546, 1, 0, 0},
    {"Global Packages", 544, 1, 0, 0},
    {"Global Protected", 544, 1, 0, 0},
    {"Global Protected Types", 544, 1, 0, 0},
    {"Global Subprograms", 680, 1, 0, 0},
    {"Global Tasks", 544, 1, 0, 0},
    {"Global Task Types", 544, 1, 0, 0},
    {"Global Types", 544, 1, 0, 0},
    {"Global", 0, 1, 0, 0},
    {"Handles", 546, 1, 0, 0},
    {"Instantiated From", 0, 0, 0, 0},
    {"Instantiation Actuals", 546, 1, 0, 0},
    {"Instantiation Formals", 546, 1, 0, 0},
    {"Instantiations", 546, 1, 0, 0},
    {"Local Constants", 4640, 1, 0, 0},
    {"Local Exceptions", 544, 1, 0, 0},
    {"Local Objects", 4640, 1, 0, 0},
    {"Local Packages", 544, 1, 0, 0},
    {"Local Protected", 544, 1, 0, 0},
    {"Local Protected Types", 544, 1, 0, 0},
    {"Local Subprograms", 680, 1, 0, 0},
    {"Local Tasks", 544, 1, 0, 0},
    {"Local Task Types", 544, 1, 0, 0},
    {"Local Types", 544, 1, 0, 0},
    {"Local", 0, 1, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Operations", 682, 1, 0, 0},
    {"Overrides", 682, 1, 0, 0},
    {"Overridden By", 682, 1, 0, 0},
    {"Parameters", 0, 1, 1, 0},
    {"Parent Types", 34, 1, 0, 0},
    {"Priority", 0, 1, 1, 0},
    {"Raises", 546, 1, 0, 0},
    {"References", 6292634, 1, 0, 0},
    {"References (All Renames)", 6291610, 1, 0, 0},
    {"Renamed By", 546, 1, 0, 0},
    {"Renames", 0, 0, 0, 0},
    {"Return Type", 0, 0, 0, 0},
    {"Title", 0, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
    {"Uses", 546, 1, 0, 1},
    {"Withbys", 546, 1, 0, 1},
    {"Withs", 546, 1, 0, 1},
};

}  // namespace

// Root callback bound to the language's kinds. The view's section builders
// are not part of this program yet, so its entities show no sections.
InfoField** adainfoRoot(InfoField*) { return nullptr; }

void adainfoInit() {
    infoBindKinds("ada", adainfoRoot);
    infoRegisterSections("Ada", kSections, static_cast<int>(sizeof kSections / sizeof kSections[0]));
}
