/*
 * Runs each callback once from a single-shot QTimer, kept in timers_ under its ticket until it
 * fires or is cancelled.
 */
#include "peer/PeerTimer.h"

#include <QTimer>

namespace orvane {

QtPeerTimer::QtPeerTimer() = default;
// Defined here because unique_ptr needs the complete QTimer to delete it.
QtPeerTimer::~QtPeerTimer() = default;

int QtPeerTimer::schedule(std::chrono::milliseconds delay, std::function<void()> callback)
{
    const int ticket = nextTicket_++;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, [this, ticket, callback = std::move(callback)] {
        // The callback may schedule or cancel; the timer goes only after it has run.
        const auto found = timers_.find(ticket);
        if (found == timers_.end())
            return;
        // Out of the map before the callback runs, so cancelling its own ticket from there does
        // nothing.
        std::unique_ptr<QTimer> fired = std::move(found->second);
        timers_.erase(found);
        fired.release()->deleteLater();
        callback();
    });
    // Even a zero delay fires only from the event loop, so the entry below is there in time.
    timer->start(delay);
    timers_.emplace(ticket, std::move(timer));
    return ticket;
}

void QtPeerTimer::cancel(int ticket)
{
    const auto found = timers_.find(ticket);
    if (found == timers_.end())
        return;
    found->second->stop();
    found->second.release()->deleteLater();
    timers_.erase(found);
}

} // namespace orvane
