/*
 * Asks the desktop's screen saver service over D-Bus to stay off, and gives the request back
 * later. The service answers a request with a cookie, which must be sent back to end it. As the
 * answer arrives later, wanted_ holds what the caller last asked for, pending_ marks a request on
 * its way and cookie_ a granted one; the reply handler settles them.
 */
#include "core/platform/ScreenSaverInhibitor.h"

#include "core/platform/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace orvane {

namespace {

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString interface = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , bus_(bus)
{}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    uninhibit();
}

void ScreenSaverInhibitor::inhibit(const QString& application, const QString& reason)
{
    wanted_ = true;
    // wanted_ is already true here, so inhibit() after an uninhibit() during the wait keeps the
    // grant that is still coming.
    if (cookie_ || pending_)
        return;
    if (!bus_.isConnected()) {
        reportUnavailable(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Inhibit"));
    call << application << reason;
    pending_ = true;
    // The watcher is a child of this object, so no reply handler runs once the object is gone.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        // Cleared before the error check, so that a refused request can be tried again by a later
        // inhibit().
        pending_ = false;
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            reportUnavailable(reply.error().name());
            return;
        }
        cookie_ = reply.value();
        // keepScreenOff came while the request was on its way.
        if (!wanted_)
            uninhibit();
    });
}

void ScreenSaverInhibitor::uninhibit()
{
    wanted_ = false;
    if (!cookie_)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("UnInhibit"));
    call << *cookie_;
    cookie_.reset();
    // NoBlock sends the message without waiting for an answer.
    bus_.call(call, QDBus::NoBlock);
}

void ScreenSaverInhibitor::reportUnavailable(const QString& why)
{
    if (reported_)
        return;
    // Stays set for the object's life, so repeated failures add no further log lines.
    reported_ = true;
    ORV_LOG(QStringLiteral("keepScreenOn()"),
            QStringLiteral("cannot keep the screen awake (%1); the screen saver may blank it during playback")
                .arg(why));
}

} // namespace orvane

#include "moc_ScreenSaverInhibitor.cpp"
