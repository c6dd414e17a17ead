// Database observers.
//
// Modules that keep caches or windows tied to the open database derive from
// Kdb::Observer; an observer registers itself when constructed and is called
// on eight database events, in registration order. The database interface
// raises the events through the static broadcasters below.
#pragma once

namespace Kdb {

class Observer {
public:
    Observer();
    virtual ~Observer();
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    // Events; the defaults do nothing. Declared in their table order.
    virtual void DbClosed() {}
    virtual void DbOpened() {}
    virtual void DbSwitched() {}
    virtual void ProjectWritten() {}
    virtual void AnalyzeEnd() {}
    virtual void DbClosing() {}
    virtual void ProjectWriting() {}
    virtual void AnalyzeBegin() {}

    // Scoped broadcasts: after each observer the database that was current
    // before the broadcast is made current again, so no observer changes what
    // the next one sees.
    static void BroadcastDbOpened();
    static void BroadcastDbClosing();
    static void BroadcastDbClosed();
    static void BroadcastAnalyzeBegin();
    static void BroadcastAnalyzeEnd();
    // Plain broadcasts.
    static void BroadcastDbSwitched();
    static void BroadcastProjectWriting();
    static void BroadcastProjectWritten();
};

}  // namespace Kdb
