// Sections of the C# information view (tag "c#"). The seven member-group
// sections are registered once per access, in the order Public, Private,
// Protected, Internal, Internal Protected.
#include "infoview/infoview.h"

#include <string>
#include <vector>

#include "kdb/model/kdb_info.h"

namespace {

const InfoSectionRow kSections[] = {
    {"Alias For", 0, 0, 0, 0},
    {"Base", 0, 0, 0, 0},
    {"Base Classes", 545, 1, 0, 0},
    {"Called By", 4211370, 1, 0, 1},
    {"Calls", 4211370, 1, 0, 1},
    {"Defined In", 2, 0, 0, 0},
    {"Derived Classes", 545, 1, 0, 0},
    {"Enumerators", 37749280, 0, 0, 0},
    {"Fullname", 0, 0, 0, 0},
    {"Implements", 545, 1, 0, 0},
    {"Members", 0, 1, 0, 0},
};

const InfoSectionRow kAccessSections[] = {
    {"Members", 0, 1, 0, 0},
    {"Events", 512, 1, 0, 0},
    {"Fields", 4608, 1, 0, 0},
    {"Indexers", 512, 1, 0, 0},
    {"Methods", 648, 1, 0, 0},
    {"Properties", 512, 1, 0, 0},
    {"Types", 512, 1, 0, 0},
};

const char* const kAccesses[] = {"Public", "Private", "Protected", "Internal",
                                 "Internal Protected"};

const InfoSectionRow kMoreSections[] = {
    {"Method Parameters", 4096, 1, 0, 0},
    {"Method Variables", 4096, 1, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Namespace", 0, 0, 0, 0},
    {"Namespace Members", 4608, 1, 0, 0},
    {"Property Accessors", 0, 1, 0, 0},
    {"References", 4457498, 1, 0, 0},
    {"Title", 0, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
};

template <size_t N>
void registerRows(const InfoSectionRow (&rows)[N]) {
    infoRegisterSections("c#", rows, static_cast<int>(N));
}

}  // namespace

// Root callback bound to the language's kinds. The view's section builders
// are not part of this program yet, so its entities show no sections.
InfoField** csinfoRoot(InfoField*) { return nullptr; }

void csinfoInit() {
    infoBindKinds("c#", csinfoRoot);
    registerRows(kSections);
    for (const char* access : kAccesses) {
        for (const InfoSectionRow& row : kAccessSections) {
            const std::string title = std::string(access) + " " + row.title;
            InfoSectionRow named = row;
            named.title = title.c_str();
            infoRegisterSections("c#", &named, 1);
        }
    }
    registerRows(kMoreSections);
}
