/*
 * Keeps one process-wide answer to whether the server can be reached, and a notice raised when
 * that turns to no. Reports from other threads are queued to the object's own thread, where
 * changes are applied and signalled.
 */
#include "server/ServerReachability.h"

#include <QCoreApplication>
#include <QThread>

namespace orvane {

ServerReachability& ServerReachability::shared()
{
    static ServerReachability* instance = [] {
        auto* made = new ServerReachability;
        // The first caller may be on a worker thread, so the object is moved to the application's
        // thread for queued reports to run there.
        if (QCoreApplication* app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *instance;
}

ServerReachability::ServerReachability(QObject* parent)
    : QObject(parent)
{}

void ServerReachability::report(bool answered)
{
    if (QThread::currentThread() == thread()) {
        apply(answered);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, answered] { apply(answered); }, Qt::QueuedConnection);
}

void ServerReachability::apply(bool answered)
{
    if (answered == reachable_)
        return;
    reachable_ = answered;
    Q_EMIT reachableChanged();
    // Only a change to unreachable raises the notice; once cleared, it stays away through repeated
    // failures until an answer comes in between.
    if (!answered && !noticeShowing_) {
        noticeShowing_ = true;
        Q_EMIT noticeShowingChanged();
    }
}

void ServerReachability::clearNotice()
{
    if (!noticeShowing_)
        return;
    noticeShowing_ = false;
    Q_EMIT noticeShowingChanged();
}

bool ServerReachability::isUnreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    // Other errors, such as an HTTP error status, don't count as unreachable.
    default:
        return false;
    }
}

} // namespace orvane

#include "moc_ServerReachability.cpp"
