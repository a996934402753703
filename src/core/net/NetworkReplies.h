#pragma once

#include <QNetworkReply>

#include <QCoro/QCoroTask>

#include <stop_token>

namespace orvane::net {

class ReplyGuard;

// Waits until the reply has finished, then goes on from the event loop. Qt announces the end
// of a reply from inside abort() and so from inside our time-out and stop handlers; code after
// the wait deletes the reply and those timers, which must not happen in the middle of them.
QCoro::Task<void> finished(QNetworkReply* reply);

// finished(), for a reply that `guard` watches: the reply is also aborted when `stop` is
// triggered (from any thread). Throws CancellationError after a stop, URLError
// dataLengthExceedsMaximum past the guard's size bound, and URLError timedOut past its deadline
// or the request's own transfer time-out (which Qt reports as a cancellation).
QCoro::Task<void> finishedGuarded(QNetworkReply* reply, const ReplyGuard& guard, std::stop_token stop);

// Goes on from the event loop, out of whatever signal resumed the caller.
QCoro::Task<void> continueFromEventLoop();

} // namespace orvane::net
