#pragma once

#include "support/LoadScale.h"
#include "support/TestTimeLimit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace orvane::test {

// Spins the event loop until the condition holds or the time is up; true when it held.
// Tests wait with this instead of sleeping for a fixed time. The limit is what an idle machine
// needs; it stretches with the machine's load (support/LoadScale.h). The events waiting are
// handled at least once, however late a loaded machine lets the wait run. No wait runs into
// the test's own time limit (support/TestTimeLimit.h).
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    QDeadlineTimer deadline(std::min(scaled(timeout), timeLeftForWaits()));
    while (!condition()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (deadline.hasExpired())
            return condition();
        QThread::msleep(1);
    }
    return true;
}

// Until the calls queued on the GUI thread so far have run, and those they queued in turn,
// `rounds` deep: a call queued behind them has run when they have.
inline bool queuedCallsRan(int rounds = 1)
{
    for (int round = 0; round < rounds; ++round) {
        const auto reached = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
        if (!waitUntil([&reached] { return *reached; }))
            return false;
    }
    return true;
}

} // namespace orvane::test
