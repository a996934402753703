#pragma once

#include <QNetworkReply>

#include <QCoro/QCoroTask>

namespace orvane::net {

// Waits until the reply has finished, then goes on from the event loop. Qt announces the end
// of a reply from inside abort() and so from inside our time-out and stop handlers; code after
// the wait deletes the reply and those timers, which must not happen in the middle of them.
QCoro::Task<void> finished(QNetworkReply* reply);

// Goes on from the event loop, out of whatever signal resumed the caller.
QCoro::Task<void> continueFromEventLoop();

} // namespace orvane::net
