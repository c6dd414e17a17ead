#include "kdb/kdb_observer.h"

#include "kdb/kdb_db.h"

#include <algorithm>
#include <vector>

namespace Kdb {

namespace {

// Static observers register during start-up in any order, so the registry
// is made on first use and never destroyed.
std::vector<Observer*>& Registry() {
    static std::vector<Observer*>* registry = new std::vector<Observer*>();
    return *registry;
}

using Event = void (Observer::*)();

// The registry is walked by position, so an observer made or destroyed by
// another one's event cannot leave the walk on a dangling element.
void Plain(Event event) {
    auto& registry = Registry();
    for (size_t i = 0; i < registry.size(); ++i)
        (registry[i]->*event)();
}

void Scoped(Event event) {
    KdbDb* remembered = kdb_dbCurrent();
    auto& registry = Registry();
    for (size_t i = 0; i < registry.size(); ++i) {
        (registry[i]->*event)();
        kdb_dbSetCurrent(remembered);
    }
}

}  // namespace

Observer::Observer() {
    Registry().push_back(this);
}

Observer::~Observer() {
    auto& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
}

void Observer::BroadcastDbOpened() { Scoped(&Observer::DbOpened); }
void Observer::BroadcastDbClosing() { Scoped(&Observer::DbClosing); }
void Observer::BroadcastDbClosed() { Scoped(&Observer::DbClosed); }
void Observer::BroadcastAnalyzeBegin() { Scoped(&Observer::AnalyzeBegin); }
void Observer::BroadcastAnalyzeEnd() { Scoped(&Observer::AnalyzeEnd); }
void Observer::BroadcastDbSwitched() { Plain(&Observer::DbSwitched); }
void Observer::BroadcastProjectWriting() { Plain(&Observer::ProjectWriting); }
void Observer::BroadcastProjectWritten() { Plain(&Observer::ProjectWritten); }

}  // namespace Kdb
