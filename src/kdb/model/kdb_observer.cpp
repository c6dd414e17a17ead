#include "kdb/model/kdb_observer.h"

#include "kdb/model/kdb_db.h"
#include "kdb/objects/kdb_snapshot.h"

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

// After each observer the snapshot view that was current before is made
// current again while it is still valid, else the database that was; so no
// observer changes what the next one sees. Views are not restored for events
// raised after the database's store was closed.
void Scoped(Event event, bool views) {
    KdbDb* remembered = kdb_dbCurrent();
    kdbState* rememberedState = kdb_dbCurrentState();
    Snapshot snapshot;
    if (views && remembered)
        Snapshot::Current(snapshot);
    auto& registry = Registry();
    for (size_t i = 0; i < registry.size(); ++i) {
        (registry[i]->*event)();
        if (kdb_dbCurrent() == remembered && kdb_dbCurrentState() == rememberedState)
            continue;
        if (snapshot.IsValid() && snapshot.Db() == remembered) {
            Snapshot now;
            Snapshot::Current(now);
            if (!now.IsValid() || now != snapshot)
                snapshot.MakeCurrent();
        }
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

void Observer::BroadcastDbOpened() { Scoped(&Observer::DbOpened, true); }
void Observer::BroadcastDbClosing() { Scoped(&Observer::DbClosing, true); }
void Observer::BroadcastDbClosed() { Scoped(&Observer::DbClosed, false); }
void Observer::BroadcastAnalyzeBegin() { Scoped(&Observer::AnalyzeBegin, true); }
void Observer::BroadcastAnalyzeEnd() { Scoped(&Observer::AnalyzeEnd, true); }
void Observer::BroadcastDbSwitched() { Plain(&Observer::DbSwitched); }
void Observer::BroadcastProjectWriting() { Plain(&Observer::ProjectWriting); }
void Observer::BroadcastProjectWritten() { Plain(&Observer::ProjectWritten); }

}  // namespace Kdb
