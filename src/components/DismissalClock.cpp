/*
 * Keeps one single-shot timer per pending call, found by its ticket, until it fires or is
 * cancelled.
 */
#include "components/DismissalClock.h"

#include <QTimer>

namespace orvane {

int DismissalClock::schedule(double seconds, const QJSValue& callback)
{
    if (!callback.isCallable())
        return 0;
    const int ticket = nextTicket();
    // The timer is the pending call: cancelling deletes it before it fires.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, ticket, timer, callback]() mutable {
        // The ticket goes before the callback runs, so cancelling it from there finds nothing. The
        // timer is still emitting, hence deleteLater().
        pending_.remove(ticket);
        timer->deleteLater();
        callback.call();
    });
    pending_.insert(ticket, timer);
    timer->start(int(seconds * 1000));
    return ticket;
}

void DismissalClock::cancel(int ticket)
{
    if (QObject* timer = pending_.take(ticket))
        delete timer;
}

} // namespace orvane

#include "moc_DismissalClock.cpp"
